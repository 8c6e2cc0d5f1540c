// A decoded clip frame turned into the pixels the renderer's textures and the
// hand-off bitmaps take: the decoders give planar or packed YUV (NV12, I420,
// YV12, YUY2; never RGB under Wine), and the conversion is ours.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace gelmo {

enum class FrameFormat { kNV12, kI420, kYV12, kYUY2 };

// One decoded frame as the decoder's buffer holds it: `stride` bytes a luma
// row (a YUY2 row for kYUY2), the chroma planes after the luma plane at the
// same stride (NV12) or half of it (I420, YV12), rows top first.
struct ClipFrame {
  FrameFormat format = FrameFormat::kNV12;
  int width = 0, height = 0;
  int stride = 0;
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
};

// The bytes a frame of that format, size and stride takes; 0 where a side or
// the stride is not positive, the stride is less than a row (a chroma sample
// covers two columns: an odd width's row takes one column more), or the frame
// would take 4 GiB or more.
std::size_t ClipFrameBytes(FrameFormat format, int width, int height, int stride);

// Converts the frame into `bgra` (dstWidth x dstHeight blue-green-red-alpha
// pixels, alpha 255, rows bottom first: the first row is texture row t = 0),
// turned `rotation` degrees clockwise (0, 90, 180, 270) and scaled to fill
// the whole destination (a texture's power-of-two level, or a reduced
// picture).  Studio-range YUV: BT.709 for frames 720 rows high and more,
// BT.601 below.  `pause`, where given, is called every few rows (the clip
// player rests there).  False, with nothing written, where the frame's data
// is shorter than its format, size and stride need (ClipFrameBytes), a size
// is not positive, or the turn is no multiple of 90 (-90 is 270).
bool ConvertClipFrame(const ClipFrame& frame, int rotation, int dstWidth, int dstHeight, std::uint8_t* bgra,
                      const std::function<void()>& pause = {});

}  // namespace gelmo
