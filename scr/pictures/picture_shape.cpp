/*
 * Tells whether a picture or clip stands wide or tall from its headers alone: a picture by its
 * claimed sides, swapped where its orientation turns them, and a clip by its video's shown sides.
 */
#include "scr/pictures/picture_shape.h"

#include <optional>
#include <utility>

#include "scr/pictures/picture_header.h"
#include "scr/pictures/video_boxes.h"

namespace gelmo {

PictureShape ShapeOf(std::int64_t width, std::int64_t height) {
  if (width <= 0 || height <= 0 || width == height) return PictureShape::kUnknown;
  return width > height ? PictureShape::kWide : PictureShape::kTall;
}

PictureShape ShapeOfPicture(const PictureBytes& bytes) {
  const std::optional<PictureClaim> claim = ClaimedPictureSize(bytes);
  if (!claim) {  // a clip: its video as its track header turns it
    const std::optional<VideoBoxes> video = ReadVideoBoxes(bytes);
    return video ? ShapeOf(video->ShownWidth(), video->ShownHeight()) : PictureShape::kUnknown;
  }
  if (claim->emptySide) return PictureShape::kUnknown;
  std::int64_t width = claim->widest, height = claim->tallest;
  // A 4000 by 3000 photo whose tag turns it a quarter becomes 3000 by 4000, so tall.
  if (OrientationSwapsSides(PictureOrientation(bytes))) std::swap(width, height);
  return ShapeOf(width, height);
}

}  // namespace gelmo
