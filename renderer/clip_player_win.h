// The clip on a monitor's sheet: decoded and converted on a thread of its
// own a few frames ahead, each frame uploaded into the level the sheet's
// texture draws from when its time has come.  At most one clip plays; the
// next one is read ahead behind it.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "renderer/clip_timing.h"
#include "scr/pictures/clip_record.h"

namespace gelmo {

// What a run's clips cost, for the benchmark.
struct ClipPlayStats {
  long clips = 0;           // clips that began playing
  long ended = 0;           // clips that ended of themselves (their end, their time, a failure)
  long decoded = 0;         // frames read and converted
  long shown = 0;           // frames uploaded to a sheet
  long skipped = 0;         // frames passed over, their time gone before a frame loop's turn came
  double longestFrameMs = 0;      // the frame loop's longest frame while a clip played
  double convertMs = 0, longestConvertMs = 0;  // a frame's conversion, mean and longest
  double uploadMs = 0, longestUploadMs = 0;    // a frame's upload, mean and longest
};

// The clip hand-off record read from its file: none where there is none or
// it does not parse.
std::optional<ClipRecord> ReadClipRecordFile(const std::string& utf8Path);

class ClipPlayer {
 public:
  ClipPlayer();
  // Lets go of the clip thread without waiting long for it: a decoder that
  // hangs does not hold the process's end.
  ~ClipPlayer();
  ClipPlayer(const ClipPlayer&) = delete;
  ClipPlayer& operator=(const ClipPlayer&) = delete;

  // Starts the clip thread ahead of the first clip: a thread started in the
  // middle of the frames costs one of them far more than its work.
  void StartThread();
  // The clip of `monitor`'s next picture, whose sheet texture's first level
  // is width x height: decoded from now on where no clip plays, else once
  // the one playing stops.  Replaces a clip prepared before and not begun.
  void Prepare(std::size_t monitor, const ClipRecord& record, int width, int height);
  // The change the prepared clip came with was given up.
  void DropPrepared();
  // The fade into the prepared clip has ended: it plays from `now` (g_time),
  // and the clip playing before, on any monitor, stops.
  void Begin(double now, bool paused);
  // A new change on the monitor: its clip stops at the frame shown.
  void StopOn(std::size_t monitor);
  // Space: the clip stands still, or goes on.
  void SetPaused(bool paused, double now);
  // One frame's step, with the GL context current: the frame due uploaded
  // into the monitor's sheet texture, the clip's end told to the saver.
  void Advance(double now);

  bool Playing() const;
  ClipPlayStats Stats() const;

 private:
  struct Detail;
  std::unique_ptr<Detail> detail_;
};

}  // namespace gelmo
