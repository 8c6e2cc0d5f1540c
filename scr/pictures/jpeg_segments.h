// The one walk through a JPEG file's segments, for every reader of what they
// hold: the frame header's size, and the Exif block's orientation and date.
#pragma once

#include <cstdint>
#include <functional>

#include "scr/pictures/picture_orientation.h"

namespace gelmo {

// A segment with a length: its marker code, where its contents begin (after
// the two length bytes) and how many bytes they are.  The contents always lie
// inside the file.
struct JpegSegment {
  std::uint8_t code;
  std::uint64_t at;
  std::uint64_t length;
};

enum class JpegWalk {
  kEnded,    // at the start of scan or end of image, or where the file ends or stops being JPEG
  kStopped,  // `segment` answered false
  kBounded,  // the walk's bound was reached with more of the file to go
};

// Hands each segment before the scan of the JPEG in `bytes` (which starts
// with its start-of-image marker) to `segment`, in file order, until it
// answers false.  A segment running past the end of the file ends the walk
// and is not handed over.  Every FF byte, whether it starts a marker or fills
// before one, is a step, and the walk ends after 65536 of them.
JpegWalk WalkJpegSegments(const PictureBytes& bytes, const std::function<bool(const JpegSegment&)>& segment);

}  // namespace gelmo
