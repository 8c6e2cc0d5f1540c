/*
 * Checks the two hand-off bitmap readers against files made by the test builders. A good file's
 * pixel bytes come out exactly as stored, padding included, and each broken header or short file
 * maps to its own BmpResult with no pixels kept. Read wraps a byte vector in a MemorySource for
 * the 24-bit reader, while the 32-bit reader is called directly. A refused file still reports its
 * sides once its header was read, and PaddedRowBytes is checked alone, including a product past 32
 * bits.
 */
#include "renderer/bmp_reader.h"

#include <gtest/gtest.h>

#include "tests/common/bmp_builder.h"

namespace gelmo {
namespace {

using testing::BmpLayout;

BmpResult Read(const std::vector<std::uint8_t>& bytes, BmpImage& image) {
  MemorySource source(bytes.data(), bytes.size());
  return ReadHandOffBitmap(source, image);
}

TEST(BmpReader, ComputesPaddedRowsWhenSizeImageIsZero) {
  // Rows pad to a multiple of 4 bytes: width 101 gives 303 bytes, padded to 304, and width 1 gives
  // 3, padded to 4.
  struct Case { int width; std::size_t rowBytes; } cases[] = {{100, 300}, {101, 304}, {1, 4}, {3, 12}};
  for (const Case& c : cases) {
    BmpLayout s;
    s.width = c.width;
    s.height = 50;
    BmpImage image;
    auto bytes = testing::Bmp24(s, [](int x, int y) { return std::uint32_t(x * 7 + y * 131); });
    ASSERT_EQ(Read(bytes, image), BmpResult::kOk) << c.width;
    EXPECT_EQ(image.pixels.size(), 50 * c.rowBytes) << c.width;
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, 50);
    // The pixel bytes are the file's, bottom row first, padding included.
    EXPECT_TRUE(std::equal(image.pixels.begin(), image.pixels.end(), bytes.begin() + 54));
  }
}

TEST(BmpReader, SkipsColourTableBeforePixelData) {
  BmpLayout s;
  s.width = 2;
  s.height = 2;
  s.extraHeaderBytes = 1024;
  auto bytes = testing::Bmp24(s, [](int x, int y) { return y == 0 ? (x ? 0x00FF00u : 0xFF0000u) : 0x0000FFu; });
  BmpImage image;
  ASSERT_EQ(Read(bytes, image), BmpResult::kOk);
  // Each row is 6 pixel bytes plus two padding bytes kept as 0xEE, and a colour is stored lowest
  // byte first, so 0xFF0000 becomes 00 00 FF.
  const std::vector<std::uint8_t> expected = {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xEE, 0xEE,
                                              0xFF, 0x00, 0x00, 0xFF, 0x00, 0x00, 0xEE, 0xEE};
  EXPECT_EQ(image.pixels, expected);
}

TEST(BmpReader, ReadsOnlyWhatTheRowsNeedWhenSizeImageIsLarger) {
  BmpLayout s;
  s.sizeImage = 0xFFFFFFF0u;  // a bogus size must not turn into a huge allocation
  auto bytes = testing::Bmp24Solid(s, 0x123456);
  BmpImage image;
  ASSERT_EQ(Read(bytes, image), BmpResult::kOk);
  // The buffer is the height times the padded row bytes, not the header's image size.
  EXPECT_EQ(image.pixels.size(), 2 * testing::RowBytes24(4));
}

TEST(BmpReader, RefusesBrokenFiles) {
  struct Case {
    const char* what;
    BmpLayout layout;
    long truncateTo;  // -1: the whole file
    BmpResult expected;
  };
  // Starts from the builder's layout and applies one edit, so each case differs from a good file
  // by a single field.
  auto layout = [](auto edit) { BmpLayout s; edit(s); return s; };
  // Worked edges: 13 bytes is one short of the 14-byte file header, an offset of 53 leaves 39
  // header bytes, and the image size 23 and the 54 + 23 cut are each one byte short of the two
  // 12-byte rows.
  const Case cases[] = {
      {"wrong magic", layout([](BmpLayout& s) { s.magic0 = 'M'; s.magic1 = 'B'; }), -1, BmpResult::kWrongMagic},
      {"empty file", BmpLayout{}, 0, BmpResult::kShortFileHeader},
      {"13-byte file", BmpLayout{}, 13, BmpResult::kShortFileHeader},
      {"header area under 40 bytes", layout([](BmpLayout& s) { s.overrideOffBits = true; s.offBits = 53; }), -1, BmpResult::kBadPixelOffset},
      {"offset below the file header", layout([](BmpLayout& s) { s.overrideOffBits = true; s.offBits = 2; }), -1, BmpResult::kBadPixelOffset},
      {"offset past the file", layout([](BmpLayout& s) { s.overrideOffBits = true; s.offBits = 0xFFFFFF00u; }), -1, BmpResult::kBadPixelOffset},
      {"truncated info header", BmpLayout{}, 30, BmpResult::kBadPixelOffset},
      {"zero width", layout([](BmpLayout& s) { s.width = 0; }), -1, BmpResult::kBadWidth},
      {"negative width", layout([](BmpLayout& s) { s.width = -4; }), -1, BmpResult::kBadWidth},
      {"zero height", layout([](BmpLayout& s) { s.height = 0; }), -1, BmpResult::kBadHeight},
      {"top-down rows", layout([](BmpLayout& s) { s.height = -2; }), -1, BmpResult::kBadHeight},
      {"width that overflows row sizes", layout([](BmpLayout& s) { s.width = 0x7FFFFFFF; s.height = 1; }), -1, BmpResult::kTooLarge},
      {"rows beyond the pixel budget", layout([](BmpLayout& s) { s.width = 16384; s.height = 16384; }), -1, BmpResult::kTooLarge},
      {"height beyond the side limit", layout([](BmpLayout& s) { s.width = 1; s.height = kMaxBitmapSide + 1; }), -1, BmpResult::kTooLarge},
      {"size image below the rows", layout([](BmpLayout& s) { s.sizeImage = 23; }), -1, BmpResult::kShortImageSize},
      {"8-bit rows", layout([](BmpLayout& s) { s.bitCount = 8; }), -1, BmpResult::kBadBitCount},
      {"32-bit rows, as long as 24-bit ones would need", layout([](BmpLayout& s) { s.bitCount = 32; }), -1, BmpResult::kBadBitCount},
      {"pixel data cut short", BmpLayout{}, 54 + 23, BmpResult::kShortPixelData},
  };
  for (const Case& c : cases) {
    // Pixel data is drawn only for small positive sizes; zero, negative or huge sides get headers
    // alone, so no case builds a huge buffer.
    std::vector<std::uint8_t> bytes = c.layout.width > 0 && c.layout.height > 0 && c.layout.width < 64
                                          ? testing::Bmp24Solid(c.layout, 0x808080)
                                          : testing::BmpHeaders(c.layout);
    if (c.truncateTo >= 0) bytes.resize(static_cast<std::size_t>(c.truncateTo));
    BmpImage image;
    EXPECT_EQ(Read(bytes, image), c.expected) << c.what;
    // A refused read leaves no pixels behind.
    EXPECT_TRUE(image.pixels.empty()) << c.what;
  }
}

TEST(BmpReader, KeepsDimensionsOfARefusedFileOnceTheHeaderWasRead) {
  BmpLayout s;
  s.width = 640;
  s.height = 480;
  auto bytes = testing::BmpHeaders(s);  // no pixel data at all
  BmpImage image;
  EXPECT_EQ(Read(bytes, image), BmpResult::kShortPixelData);
  // Without pixel data the read still fails, yet the sides read from the header stay filled in.
  EXPECT_TRUE(image.dimensionsRead);
  EXPECT_EQ(image.width, 640);
  EXPECT_EQ(image.height, 480);

  BmpImage early;
  // 20 bytes cut through the width field at offsets 18 to 21, so no dimensions are read.
  bytes.resize(20);
  EXPECT_NE(Read(bytes, early), BmpResult::kOk);
  EXPECT_FALSE(early.dimensionsRead);
}

// The captions' reader: blue-green-red-alpha rows as stored, behind a longer
// header too; only 32-bit BI_RGB files, with the pictures' checks and limits.
TEST(BmpReader, Reads32BitRowsWithTheirAlphaAndRefusesOtherDepthsAndLayouts) {
  BmpLayout s;
  s.width = 3;
  s.height = 2;
  // With a 124-byte info header the pixels start at 14 + 124 = 138.
  s.extraHeaderBytes = 124 - 40;  // as long as a BITMAPV5HEADER's
  const auto bytes = testing::Bmp32(s, [](int x, int y) { return 0x80102030u + std::uint32_t(x + 4 * y); });
  MemorySource source(bytes.data(), bytes.size());
  BmpImage image;
  ASSERT_EQ(ReadHandOffBitmap32(source, image), BmpResult::kOk);
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 2);
  EXPECT_TRUE(std::equal(image.pixels.begin(), image.pixels.end(), bytes.begin() + 124 + 14));
  ASSERT_EQ(image.pixels.size(), 24u);
  // Pixel (1, 1) starts at 4 * 4, one 12-byte row plus one 4-byte pixel; its value 0x80102035 is
  // stored low byte first.
  EXPECT_EQ(image.pixels[4 * 4], 0x35) << "pixel (1, 1): blue first";
  EXPECT_EQ(image.pixels[4 * 4 + 3], 0x80) << "alpha last";

  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    BmpResult expected;
  };
  BmpLayout bitfields;
  bitfields.compression = 3;
  // Each case is refused by the 32-bit reader: the wrong depth, bitfield compression, and a file
  // one byte short of its rows.
  const Case cases[] = {
      {"24-bit rows", testing::Bmp24Solid(BmpLayout{}, 0x808080), BmpResult::kBadBitCount},
      {"BI_BITFIELDS", testing::Bmp32(bitfields, [](int, int) { return 0xFF000000u; }), BmpResult::kBadCompression},
      {"pixel data cut short", [] {
         auto b = testing::Bmp32(BmpLayout{}, [](int, int) { return 0u; });
         b.pop_back();
         return b;
       }(), BmpResult::kShortPixelData},
  };
  for (const Case& c : cases) {
    MemorySource refused(c.bytes.data(), c.bytes.size());
    BmpImage none;
    EXPECT_EQ(ReadHandOffBitmap32(refused, none), c.expected) << c.what;
    EXPECT_TRUE(none.pixels.empty()) << c.what;
  }
}

TEST(BmpReader, PaddedRowBytesFollowsTheFormula) {
  // The rule is (bits * width + 31) / 32 * 4: 24 * 101 = 2424, plus 31 is 2455, divided by 32
  // gives 76, and times 4 gives 304.
  EXPECT_EQ(PaddedRowBytes(24, 100), 300u);
  EXPECT_EQ(PaddedRowBytes(24, 101), 304u);
  EXPECT_EQ(PaddedRowBytes(8, 5), 8u);
  EXPECT_EQ(PaddedRowBytes(32, 3), 12u);
  EXPECT_EQ(PaddedRowBytes(24, 0), 0u);
  // The product here only fits in 64 bits, so the result must not wrap.
  EXPECT_EQ(PaddedRowBytes(0xFFFF, 0x7FFFFFFF), (0xFFFFull * 0x7FFFFFFF + 31) / 32 * 4);
}

}  // namespace
}  // namespace gelmo
