// A clip's playing times on the sheet: its own clock, which frames the frame
// loop shows when, and when the clip is over.  Pure, so that the frame loop's
// clip player is only the platform's calls around it.
#pragma once

#include <cstddef>
#include <deque>

namespace gelmo {

// Seconds of a clip played: from when its playing began, standing still
// while it is paused (the show's pause, Space).  The times are the frame
// loop's (g_time), which itself stands still while the display is off.
class ClipClock {
 public:
  void Start(double now, bool paused);
  void SetPaused(bool paused, double now);
  double At(double now) const;

 private:
  double start_ = 0;
  double pausedAt_ = -1;  // negative while it runs
};

// How many of the frames waiting (their times from the clip's first frame,
// oldest first) are due at clip time `t`: the last of them is shown, those
// before it passed over.  0 while the oldest is still to come.
std::size_t FramesDue(const std::deque<double>& times, double t);

// What a clip's reading and playing have come to, at a frame.
struct ClipProgress {
  double t = 0;                  // clip time (ClipClock)
  double most = 30;              // the longest it may play, seconds
  bool readerEnded = false;      // its last frame read
  bool readerFailed = false;     // it could not be opened, or its stream broke off
  std::size_t waiting = 0;       // frames read and not yet shown
  double lastShown = -1;         // the time of the frame shown last; negative: none yet
  double frameSeconds = 1 / 30.0;  // how long a frame stands (the last two frames' gap)
  double secondsInRead = 0;      // how long the decoder has been in one call of its reader
};
enum class ClipEnd { kPlaying, kPlayed, kFailed };
// Played: its last frame has stood its time, or its time is up.  Failed:
// its stream broke off or held no frame, or the decoder has not come back
// for 2 s (a codec that hangs), whichever frames were shown before.
constexpr double kClipStallSeconds = 2.0;
ClipEnd ClipEndAt(const ClipProgress& progress);

}  // namespace gelmo
