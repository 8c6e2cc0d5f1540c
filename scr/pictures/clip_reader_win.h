// Clip files read frame by frame through the system's Media Foundation source
// reader: the first video stream alone, decoded to one of the YUV formats the
// reader offers (under Wine it offers no RGB), the sound never read.  Any
// format the installed decoders take: H.264 in .mp4, .m4v and .mov, AVI and
// WMV, and under Wine whatever GStreamer plays.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "scr/pictures/clip_frame.h"
#include "scr/pictures/video_boxes.h"

namespace gelmo::pictures {

// Held by a thread that reads clips, for as long as it does: COM and Media
// Foundation are started for it, and let go at its end.
class ClipThread {
 public:
  ClipThread();
  ~ClipThread();
  ClipThread(const ClipThread&) = delete;
  ClipThread& operator=(const ClipThread&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
  bool comStarted_ = false;
};

// One decoded frame, copied out of the reader's buffer.
struct DecodedFrame {
  double seconds = 0;  // its time from the clip's start
  FrameFormat format = FrameFormat::kNV12;
  int width = 0, height = 0, stride = 0;
  std::vector<std::uint8_t> bytes;  // reused from frame to frame
  ClipFrame View() const { return {format, width, height, stride, bytes.data(), bytes.size()}; }
};

class ClipReader {
 public:
  // The clip opened for reading, on a thread that holds a ClipThread; null
  // where the file cannot be opened, holds no video stream, or no decoder
  // gives one of the YUV formats.  Every call of the reader comes from the
  // thread that opened it.
  static std::unique_ptr<ClipReader> Open(const std::wstring& path);
  ~ClipReader();
  ClipReader(const ClipReader&) = delete;
  ClipReader& operator=(const ClipReader&) = delete;

  enum class Read { kFrame, kEnd, kError };
  // The next frame into `frame`; kEnd after the last, kError where the
  // stream breaks off (a damaged or truncated file).  A read may block for as
  // long as the decoder takes: the callers bound it.
  Read Next(DecodedFrame& frame);
  // How long the clip runs by the reader, in seconds; 0 where it does not say.
  double Seconds() const { return seconds_; }

 private:
  ClipReader() = default;
  struct Detail;
  std::unique_ptr<Detail> detail_;
  double seconds_ = 0;
};

// The clip file's own boxes (ReadVideoBoxes) read through the wide file
// calls, on any thread; none where the file cannot be opened or holds none.
std::optional<VideoBoxes> ReadClipBoxes(const std::wstring& path);

}  // namespace gelmo::pictures
