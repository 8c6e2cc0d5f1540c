// The shape a picture shows in once it stands upright, told from its file's
// headers alone: on a desk of monitors of both shapes, the slide show gives a
// monitor taller than wide the pictures taller than wide, and a wide monitor
// the wide ones, without decoding any picture to find out.
#pragma once

#include <cstdint>

#include "scr/pictures/picture_orientation.h"

namespace gelmo {

enum class PictureShape { kUnknown, kWide, kTall };

// A rectangle's shape: unknown when it is square or a side is not positive.
PictureShape ShapeOf(std::int64_t width, std::int64_t height);

// The shape of the sides the file's headers claim (ClaimedPictureSize), turned
// by its orientation (PictureOrientation); for a clip, of its video as its
// container turns it (ReadVideoBoxes).  Unknown for a square picture, a file
// in no format the headers are read for, or one claiming a side of 0.
// A file of several images claims the largest width and height among them,
// which may be no single image's.
PictureShape ShapeOfPicture(const PictureBytes& bytes);

}  // namespace gelmo
