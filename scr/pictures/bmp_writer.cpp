/*
 * Builds BMP file images in memory. Put16 and Put32 write little-endian fields into the 54 header
 * bytes, EncodeBmp fills those headers and appends the rows, EncodeBmp24 hands its rows straight
 * through, and EncodeBmp32 first reorders top-down pixel rows into bottom-up order. Each row is
 * padded to a multiple of 4 bytes.
 */
#include "scr/pictures/bmp_writer.h"

namespace gelmo {
namespace {

void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  b[at] = v & 0xFF;
  b[at + 1] = (v >> 8) & 0xFF;
}
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}

}  // namespace

std::uint32_t Bmp24RowBytes(std::int32_t width) {
  // Bits rounded up to whole 32-bit words: width 5 gives (120 + 31) / 32 * 4 = 16 bytes, that is
  // 15 of pixels and 1 of padding.
  return width > 0 ? (24u * static_cast<std::uint32_t>(width) + 31) / 32 * 4 : 0;
}

namespace {

// The headers of a BI_RGB file of `bits` per pixel, then `imageBytes` of
// rows from `rows` (bottom row first).
std::vector<std::uint8_t> EncodeBmp(std::int32_t width, std::int32_t height, std::uint16_t bits,
                                    const std::vector<std::uint8_t>& rows) {
  constexpr std::uint32_t kHeaders = 14 + 40;
  // With width at most 0x7FFFFFFF / 32, bits * width + 31 stays within 32 bits for up to 32 bits a
  // pixel.
  if (width <= 0 || height <= 0 || width > 0x7FFFFFFF / 32) return {};
  // Multiplying by the height in 64 bits keeps the product from overflowing.
  const std::uint64_t imageBytes = std::uint64_t((bits * std::uint32_t(width) + 31) / 32 * 4) * std::uint32_t(height);
  // bfSize is a 32-bit field, so the whole file must fit in it. Extra bytes in rows are ignored,
  // because only imageBytes are copied.
  if (imageBytes > 0xFFFFFFFFull - kHeaders || rows.size() < imageBytes) return {};

  std::vector<std::uint8_t> file(kHeaders, 0);
  file[0] = 'B';
  file[1] = 'M';
  Put32(file, 2, static_cast<std::uint32_t>(kHeaders + imageBytes));  // bfSize
  Put32(file, 10, kHeaders);                                          // bfOffBits
  Put32(file, 14, 40);                                                // biSize
  Put32(file, 18, static_cast<std::uint32_t>(width));
  Put32(file, 22, static_cast<std::uint32_t>(height));  // positive: bottom row first
  Put16(file, 26, 1);                                   // biPlanes
  Put16(file, 28, bits);                                // biBitCount
  Put32(file, 30, 0);                                   // BI_RGB
  Put32(file, 34, static_cast<std::uint32_t>(imageBytes));
  Put32(file, 38, 3780);  // 96 dots per inch, in dots per metre
  Put32(file, 42, 3780);
  file.insert(file.end(), rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(imageBytes));
  return file;
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp24(std::int32_t width, std::int32_t height,
                                      const std::vector<std::uint8_t>& rows) {
  return EncodeBmp(width, height, 24, rows);
}

std::vector<std::uint8_t> EncodeBmp32(std::int32_t width, std::int32_t height,
                                      const std::vector<std::uint8_t>& topDownPixels) {
  // Dividing instead of multiplying width * height * 4 keeps the check from overflowing.
  if (width <= 0 || height <= 0 || topDownPixels.size() / 4 / std::size_t(width) < std::size_t(height)) return {};
  std::vector<std::uint8_t> rows;
  rows.reserve(std::size_t(width) * std::size_t(height) * 4);
  const std::size_t stride = std::size_t(width) * 4;
  // y runs from height - 1 down to 0, so the bottom row is copied first. At 4 bytes a pixel each
  // row is already a multiple of 4, so stride matches EncodeBmp's row size with no padding.
  for (std::int32_t y = height; y-- > 0;)
    rows.insert(rows.end(), topDownPixels.begin() + std::ptrdiff_t(stride * std::size_t(y)),
                topDownPixels.begin() + std::ptrdiff_t(stride * std::size_t(y + 1)));
  return EncodeBmp(width, height, 32, rows);
}

}  // namespace gelmo
