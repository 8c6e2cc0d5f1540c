// What a clip's container says of its video, read from the file's own boxes
// without a decoder: the MP4 and QuickTime (.mp4, .m4v, .mov) movie and
// track headers, and the AVI main header.  The show needs a clip's shape
// before it decodes anything (portrait monitors get portrait clips), and its
// turn: a phone films upright clips sideways and records the turn in the
// track header's matrix, which the system's decoders may not apply.
#pragma once

#include <cstdint>
#include <optional>

#include "scr/pictures/picture_orientation.h"

namespace gelmo {

struct VideoBoxes {
  int width = 0, height = 0;  // the video's pictures as they are stored, before the turn
  int rotation = 0;           // 0, 90, 180 or 270: the clockwise turn that shows them upright
  double seconds = 0;         // how long the movie runs; 0 where the file does not say
  // When the movie was made (the movie header's creation time), a date of
  // 1970..9999 in UTC; none where the file leaves it 0 or out of that range.
  std::optional<PhotoDate> createdUtc;

  int ShownWidth() const { return rotation % 180 != 0 ? height : width; }
  int ShownHeight() const { return rotation % 180 != 0 ? width : height; }
};

// The boxes of an MP4 or QuickTime file (its first video track: the first
// track whose handler is "vide"), or of an AVI file's main header (no turn,
// no date); none for any other file, or one without a video track of a
// positive size.  Reads only through `bytes`, never outside them, walking a
// bounded number of boxes; the movie box may stand after the media data
// (a file not made for streaming), where it is found by skipping.
std::optional<VideoBoxes> ReadVideoBoxes(const PictureBytes& bytes);

}  // namespace gelmo
