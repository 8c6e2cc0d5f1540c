#include "scr/pictures/jpeg_segments.h"

#include <algorithm>

namespace gelmo {
namespace {

constexpr std::uint64_t kMostSteps = 1u << 16;  // a photo has a few dozen markers before its scan

// The first byte at or after `pos` that is not FF, looking at most `most`
// bytes on; pos + most when they are all FF, Size() when the file ends first.
std::uint64_t SkipFill(const PictureBytes& bytes, std::uint64_t pos, std::uint64_t most) {
  const std::uint64_t end = pos + most;
  std::uint8_t chunk[64];
  while (pos < end) {
    const std::size_t got = bytes.ReadAt(pos, chunk, std::size_t(std::min<std::uint64_t>(sizeof chunk, end - pos)));
    if (got == 0) return bytes.Size();
    for (std::size_t i = 0; i < got; ++i)
      if (chunk[i] != 0xFF) return pos + i;
    pos += got;
  }
  return end;
}

}  // namespace

JpegWalk WalkJpegSegments(const PictureBytes& bytes, const std::function<bool(const JpegSegment&)>& segment) {
  const std::uint64_t size = bytes.Size();
  std::uint64_t pos = 2;  // past the start-of-image marker
  for (std::uint64_t steps = kMostSteps;;) {
    if (steps == 0) return JpegWalk::kBounded;
    // A marker is FF, any number of FF fill bytes, then its code.
    std::uint8_t ff;
    if (bytes.ReadAt(pos, &ff, 1) != 1 || ff != 0xFF) return JpegWalk::kEnded;
    const std::uint64_t codeAt = SkipFill(bytes, pos + 1, steps);
    if (codeAt - pos > steps) return JpegWalk::kBounded;  // more FF bytes than steps left
    steps -= codeAt - pos;
    std::uint8_t code;
    if (bytes.ReadAt(codeAt, &code, 1) != 1) return JpegWalk::kEnded;
    pos = codeAt + 1;
    if (code == 0xDA || code == 0xD9) return JpegWalk::kEnded;      // start of scan, end of image
    if ((code >= 0xD0 && code <= 0xD7) || code == 0x01) continue;  // no length follows these

    std::uint8_t lengthBytes[2];
    if (bytes.ReadAt(pos, lengthBytes, 2) != 2) return JpegWalk::kEnded;
    const std::uint64_t length = std::uint64_t{lengthBytes[0]} << 8 | lengthBytes[1];  // counts its own two bytes
    if (length < 2 || length > size - pos) return JpegWalk::kEnded;  // pos <= size: two bytes were read there
    if (!segment(JpegSegment{code, pos + 2, length - 2})) return JpegWalk::kStopped;
    pos += length;
  }
}

}  // namespace gelmo
