// Small bitmaps drawn over the scene at their own pixels, each in a corner of
// its viewport: the caption of the picture that shows and the clock.  Where
// they go is plain arithmetic of time and of the changes of picture; the
// texture and its drawing are GL 1.1.
#pragma once

#include <cstdint>
#include <string>

#include "renderer/bmp_reader.h"

namespace gelmo {

enum class Corner { kBottomLeft, kBottomRight, kTopLeft, kTopRight };

// The clock's corner, for good.
constexpr Corner kClockCorner = Corner::kTopRight;

// The corner of a viewport's caption after `changes` changes of its picture:
// the three corners other than the clock's in turn, so that it moves at every
// change and no pixel of it stays lit for hours.
Corner CaptionCorner(unsigned changes);

// The distance of an overlay from its corner's two edges: 3 % of the
// viewport's height, at least 1 pixel.
int CornerMargin(int viewHeight);

// A slow, continuous wander within +-reach pixels on each axis, a pure function
// of the time in seconds: two sines of periods near half an hour, so it moves
// at most 2 * pi * reach pixels in 29 minutes (about 4 a minute for a reach of
// 20), in whole pixels.
struct PixelOffset {
  int x = 0, y = 0;
  bool operator==(const PixelOffset& o) const { return x == o.x && y == o.y; }
};
PixelOffset DriftAt(double seconds, int reach);

// Where a width x height bitmap goes in a viewport of viewWidth x viewHeight
// (its bottom-left pixel, y counted upwards as GL does): at the margin from the
// corner's edges, moved by the drift at `seconds`, whose reach is at most 20
// pixels and never more than the margin, so that it stays on the viewport.
PixelOffset PlaceInCorner(Corner corner, int width, int height, int viewWidth, int viewHeight, double seconds);

// A 32-bit hand-off bitmap (caption, clock) read whole, on any thread; an
// empty image (no pixels) where the file is missing or refused.
BmpImage ReadOverlayBitmap(const std::string& path);

// One overlay bitmap as a texture: the bitmap in the bottom-left corner of a
// power-of-two texture, sampled at the nearest texel, no mipmaps, so that it
// is drawn 1:1 and crisp.  Call its GL members with a context current.
class OverlayTexture {
 public:
  OverlayTexture() = default;
  ~OverlayTexture() { Release(); }
  OverlayTexture(OverlayTexture&& o) noexcept { Swap(o); }
  OverlayTexture& operator=(OverlayTexture&& o) noexcept {
    Swap(o);
    return *this;
  }
  void Swap(OverlayTexture& o) noexcept;

  // Takes the image's blue-green-red-alpha rows (ReadOverlayBitmap).  The
  // texture's memory is kept from one bitmap to the next that fits in it, so
  // that only a larger bitmap costs new memory.  An empty image, or one larger
  // than the context's textures, leaves no bitmap.
  void Upload(const BmpImage& image);
  // Deletes the texture.
  void Release();
  bool HasBitmap() const { return width > 0; }
  // Draws the bitmap with its bottom-left pixel at (x, y) of a projection
  // that maps one unit to one pixel, its alpha times `opacity`; blending and
  // texturing are the caller's.
  void Draw(int x, int y, float opacity) const;

  int width = 0, height = 0;  // the bitmap's; 0 without one

 private:
  std::uint32_t textureId_ = 0;  // the GL name plus one; 0 before the first upload
  int textureWidth_ = 0, textureHeight_ = 0;
};

}  // namespace gelmo
