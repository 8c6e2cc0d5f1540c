// Any byte string as a clip file for the reader of its movie and track
// headers: no read outside the input, a bounded number of reads whatever the
// boxes claim, the same answer twice, and an answer that holds together.
#include <cmath>
#include <cstdlib>

#include "scr/pictures/video_boxes.h"
#include "tests/fuzz/counted_bytes.h"

namespace {

using gelmo::CountedBytes;

bool Same(const std::optional<gelmo::VideoBoxes>& a, const std::optional<gelmo::VideoBoxes>& b) {
  if (!a || !b) return !a && !b;
  const bool sameDate = !a->createdUtc == !b->createdUtc &&
                        (!a->createdUtc || (a->createdUtc->year == b->createdUtc->year &&
                                            a->createdUtc->second == b->createdUtc->second));
  return a->width == b->width && a->height == b->height && a->rotation == b->rotation &&
         a->seconds == b->seconds && sameDate;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CountedBytes bytes(data, size);
  const std::optional<gelmo::VideoBoxes> video = gelmo::ReadVideoBoxes(bytes);
  // Every step of a walk moves on through the file: the reads grow with the
  // file, not with what its boxes say.
  if (bytes.reads > 64 + 2 * std::uint64_t{size}) std::abort();
  if (!Same(video, gelmo::ReadVideoBoxes(bytes))) std::abort();
  if (video) {
    if (video->width < 1 || video->width > 65535 || video->height < 1 || video->height > 65535) std::abort();
    if (video->rotation % 90 != 0 || video->rotation < 0 || video->rotation > 270) std::abort();
    if (!std::isfinite(video->seconds) || video->seconds < 0) std::abort();
    if (const auto& d = video->createdUtc) {
      if (d->year < 1970 || d->year > 9999 || d->month < 1 || d->month > 12 || d->day < 1 || d->day > 31 ||
          d->hour < 0 || d->hour > 23 || d->minute < 0 || d->minute > 59 || d->second < 0 || d->second > 59)
        std::abort();
    }
  }
  return 0;
}
