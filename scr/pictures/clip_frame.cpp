#include "scr/pictures/clip_frame.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace gelmo {
namespace {

// Where the samples of a frame's planes lie: a step from column to column
// and from row to row, the luma's and the chroma's apart.  4:2:0 formats have
// a chroma sample for each two columns of two rows; YUY2 for two columns of
// each row.
struct Planes {
  const std::uint8_t *luma, *u, *v;
  std::size_t lumaColumn, lumaRow, chromaColumn, chromaRow;
  int chromaRowShift;
};

Planes PlanesOf(const ClipFrame& f) {
  const std::size_t stride = std::size_t(f.stride), lumaBytes = stride * std::size_t(f.height);
  const std::size_t chromaRows = std::size_t(f.height + 1) / 2, quarter = stride / 2 * chromaRows;
  const std::uint8_t* chroma = f.data + lumaBytes;
  switch (f.format) {
    case FrameFormat::kNV12:  // the chroma plane interleaves U and V
      return {f.data, chroma, chroma + 1, 1, stride, 2, stride, 1};
    case FrameFormat::kI420:
      return {f.data, chroma, chroma + quarter, 1, stride, 1, stride / 2, 1};
    case FrameFormat::kYV12:  // V before U
      return {f.data, chroma + quarter, chroma, 1, stride, 1, stride / 2, 1};
    case FrameFormat::kYUY2:  // Y0 U Y1 V for each two pixels
      break;
  }
  return {f.data, f.data + 1, f.data + 3, 2, stride, 4, stride, 0};
}

// One destination column's or row's samples along a stored axis: the two
// luma samples around its centre and the second's weight out of 256, and the
// chroma sample nearest to it.
struct Tap {
  std::uint32_t luma0, luma1, chroma;  // offsets into planes of less than 4 GiB
  int weight;
};

// The taps of `count` destination pixels spread over `length` stored ones,
// the last first where the axis is mirrored; `column`: the stored axis is
// the columns (else the rows).
std::vector<Tap> Taps(int count, int length, bool mirrored, bool column, const Planes& p) {
  std::vector<Tap> taps(static_cast<std::size_t>(count));
  const std::int64_t last = std::int64_t(length - 1) << 16;
  for (int k = 0; k < count; ++k) {
    // The destination pixel's centre in stored pixels, 16.16: (k + 1/2) length / count - 1/2.
    std::int64_t at = (std::int64_t(2 * k + 1) * length << 16) / (2 * std::int64_t(count)) - (1 << 15);
    if (mirrored) at = last - at;
    at = std::clamp<std::int64_t>(at, 0, last);
    const std::size_t i0 = std::size_t(at >> 16), i1 = std::min(i0 + 1, std::size_t(length - 1));
    const std::size_t nearest = std::size_t((at + (1 << 15)) >> 16);
    Tap& t = taps[std::size_t(k)];
    t.weight = int(at >> 8 & 255);
    if (column) {
      t.luma0 = std::uint32_t(i0 * p.lumaColumn);
      t.luma1 = std::uint32_t(i1 * p.lumaColumn);
      t.chroma = std::uint32_t((nearest >> 1) * p.chromaColumn);
    } else {
      t.luma0 = std::uint32_t(i0 * p.lumaRow);
      t.luma1 = std::uint32_t(i1 * p.lumaRow);
      t.chroma = std::uint32_t((nearest >> p.chromaRowShift) * p.chromaRow);
    }
  }
  return taps;
}

// Studio-range YUV to RGB in 16.16, by lookup: the luma's share, and each
// chroma sample's share of red, green and blue.
struct Coefficients {
  int luma[256], redV[256], greenU[256], greenV[256], blueU[256];

  explicit Coefficients(bool bt709) {
    const double rv = bt709 ? 1.7927 : 1.5960, gu = bt709 ? 0.2132 : 0.3918, gv = bt709 ? 0.5329 : 0.8130,
                 bu = bt709 ? 2.1124 : 2.0172;
    for (int i = 0; i < 256; ++i) {
      const auto fixed = [](double v) { return int(v * 65536 + (v < 0 ? -0.5 : 0.5)); };
      luma[i] = fixed(1.1644 * (i - 16)) + (1 << 15);  // with the rounding of the result
      redV[i] = fixed(rv * (i - 128));
      greenU[i] = fixed(-gu * (i - 128));
      greenV[i] = fixed(-gv * (i - 128));
      blueU[i] = fixed(bu * (i - 128));
    }
  }
};

std::uint32_t Clamped(int fixed) {
  return std::uint32_t(std::clamp(fixed >> 16, 0, 255));
}

// One destination row: `row` the taps along the other stored axis.
void ConvertRow(const Planes& p, const Coefficients& c, const Tap& row, const Tap* across, int count,
                std::uint8_t* __restrict out) {
  const std::uint8_t *luma0 = p.luma + row.luma0, *luma1 = p.luma + row.luma1;
  const std::uint8_t *u = p.u + row.chroma, *v = p.v + row.chroma;
  const int below = row.weight;
  const int *lumaShare = c.luma, *redV = c.redV, *greenU = c.greenU, *greenV = c.greenV, *blueU = c.blueU;
  for (int i = 0; i < count; ++i) {
    const Tap t = across[i];
    // Bilinear, in 8.8 and then 16.16 fixed point: each step moves from one
    // sample towards the next by its weight.
    const int top = (luma0[t.luma0] << 8) + (luma0[t.luma1] - luma0[t.luma0]) * t.weight;
    const int bottom = (luma1[t.luma0] << 8) + (luma1[t.luma1] - luma1[t.luma0]) * t.weight;
    const int y = lumaShare[((top << 8) + (bottom - top) * below + (1 << 15)) >> 16];
    const int cu = u[t.chroma], cv = v[t.chroma];
    const std::uint32_t pixel = Clamped(y + blueU[cu]) | Clamped(y + greenU[cu] + greenV[cv]) << 8 |
                                Clamped(y + redV[cv]) << 16 | 0xFF000000u;
    std::memcpy(out + 4 * std::size_t(i), &pixel, 4);  // blue, green, red, alpha in memory order
  }
}

}  // namespace

std::size_t ClipFrameBytes(FrameFormat format, int width, int height, int stride) {
  if (width <= 0 || height <= 0 || stride <= 0) return 0;
  // A chroma sample covers two columns: a row takes the width rounded up to even.
  const std::uint64_t evenWidth = (std::uint64_t(width) + 1) & ~std::uint64_t{1};
  const std::uint64_t rows = std::uint64_t(height), chromaRows = (rows + 1) / 2, s = std::uint64_t(stride);
  std::uint64_t total = 0;
  switch (format) {
    case FrameFormat::kYUY2:
      if (s < 2 * evenWidth) return 0;
      total = s * rows;
      break;
    case FrameFormat::kNV12:
      if (s < evenWidth) return 0;
      total = s * (rows + chromaRows);
      break;
    case FrameFormat::kI420:
    case FrameFormat::kYV12:
      if (s < evenWidth) return 0;
      total = s * rows + 2 * (s / 2) * chromaRows;
      break;
  }
  // No decoder gives a frame of 4 GiB: the conversion's offsets take 32 bits.
  return total <= UINT32_MAX ? std::size_t(total) : 0;
}

bool ConvertClipFrame(const ClipFrame& frame, int rotation, int dstWidth, int dstHeight, std::uint8_t* bgra,
                      const std::function<void()>& pause) {
  const std::size_t needed = ClipFrameBytes(frame.format, frame.width, frame.height, frame.stride);
  rotation = (rotation % 360 + 360) % 360;
  if (needed == 0 || !frame.data || frame.size < needed || dstWidth <= 0 || dstHeight <= 0 || !bgra ||
      rotation % 90 != 0)
    return false;
  const Planes p = PlanesOf(frame);
  // Which stored axis each destination axis runs along, and whether it runs
  // backwards.  Turned a quarter clockwise, the stored frame's top-left
  // corner shows at the top right: the shown columns run up the stored rows,
  // the shown rows along the stored columns.
  const bool quarter = rotation % 180 != 0;
  const bool mirrorAcross = rotation == 90 || rotation == 180, mirrorDown = rotation == 180 || rotation == 270;
  const std::vector<Tap> across =
      Taps(dstWidth, quarter ? frame.height : frame.width, mirrorAcross, !quarter, p);
  const std::vector<Tap> down = Taps(dstHeight, quarter ? frame.width : frame.height, mirrorDown, quarter, p);
  static const Coefficients bt601(false), bt709(true);
  const Coefficients& c = frame.height >= 720 ? bt709 : bt601;

  for (int r = 0; r < dstHeight; ++r) {
    if (pause && r > 0 && r % 32 == 0) pause();
    ConvertRow(p, c, down[std::size_t(dstHeight - 1 - r)], across.data(), dstWidth,  // rows bottom first
               bgra + std::size_t(r) * std::size_t(dstWidth) * 4);
  }
  return true;
}

}  // namespace gelmo
