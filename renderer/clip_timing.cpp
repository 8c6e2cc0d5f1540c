#include "renderer/clip_timing.h"

namespace gelmo {

void ClipClock::Start(double now, bool paused) {
  start_ = now;
  pausedAt_ = paused ? now : -1;
}

void ClipClock::SetPaused(bool paused, double now) {
  if (paused && pausedAt_ < 0) {
    pausedAt_ = now;
  } else if (!paused && pausedAt_ >= 0) {
    start_ += now - pausedAt_;  // the pause taken out of the clip's time
    pausedAt_ = -1;
  }
}

double ClipClock::At(double now) const { return (pausedAt_ >= 0 ? pausedAt_ : now) - start_; }

std::size_t FramesDue(const std::deque<double>& times, double t) {
  std::size_t due = 0;
  while (due < times.size() && times[due] <= t) ++due;
  return due;
}

ClipEnd ClipEndAt(const ClipProgress& p) {
  if (p.secondsInRead >= kClipStallSeconds) return ClipEnd::kFailed;
  if (p.t >= p.most) return ClipEnd::kPlayed;
  if (p.waiting > 0) return ClipEnd::kPlaying;
  if (p.readerFailed || (p.readerEnded && p.lastShown < 0)) return ClipEnd::kFailed;
  // The last frame stands for its own time before the clip is over.
  if (p.readerEnded && p.t >= p.lastShown + p.frameSeconds) return ClipEnd::kPlayed;
  return ClipEnd::kPlaying;
}

}  // namespace gelmo
