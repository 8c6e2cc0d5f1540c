/*
 * Works out where the caption and clock bitmaps go and draws them as textured quads. CaptionCorner
 * picks the corner, and PlaceInCorner turns it into a bottom-left pixel from CornerMargin plus
 * DriftAt. ReadOverlayBitmap loads the pixels on any thread. OverlayTexture::Upload then copies
 * them into a power-of-two texture whose size only grows, and Draw samples just the bitmap's part
 * of it. Upload, Draw and Release need a current GL context, and Draw shows nothing until an
 * Upload succeeds.
 */
#include "renderer/overlay.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "renderer/bitmap_file.h"
#include "renderer/gl.h"

namespace gelmo {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kMostDrift = 20;  // pixels each way

// The smallest power of two at least n (n >= 1).
int PowerOfTwoAtLeast(int n) {
  // Doubles from 1, so n = 300 gives 512 and n <= 1 gives 1.
  int p = 1;
  while (p < n) p *= 2;
  return p;
}

}  // namespace

Corner CaptionCorner(unsigned changes) {
  constexpr Corner kTurn[] = {Corner::kBottomLeft, Corner::kBottomRight, Corner::kTopLeft, Corner::kTopRight};
  Corner others[3];
  // Skipping the clock corner (top right) leaves {bottom left, bottom right, top left}; changes =
  // 4 gives 4 % 3 = 1, bottom right.
  int n = 0;
  for (Corner c : kTurn)
    if (c != kClockCorner) others[n++] = c;
  return others[changes % 3];
}

// For a 1080-pixel view, 32.4 rounds to 32; for a 10-pixel view, 0.3 rounds to 0 and is raised to
// 1.
int CornerMargin(int viewHeight) { return std::max(1, int(std::lround(0.03 * viewHeight))); }

PixelOffset DriftAt(double seconds, int reach) {
  // Periods of 37 and 29 minutes: the path comes back to where it began only
  // after 1073 minutes, and crosses the square many times on the way.
  const double x = std::sin(2 * kPi * seconds / (37 * 60.0));
  const double y = std::sin(2 * kPi * seconds / (29 * 60.0));
  // Rounded to whole pixels: reach 20 with x = 0.5 gives 10.
  return {int(std::lround(reach * x)), int(std::lround(reach * y))};
}

PixelOffset PlaceInCorner(Corner corner, int width, int height, int viewWidth, int viewHeight, double seconds) {
  const int margin = CornerMargin(viewHeight);
  // For a 400-pixel view the margin is 12, so the reach is 12 and the drift can carry the bitmap
  // to the edge but not past it.
  const PixelOffset drift = DriftAt(seconds, std::min(kMostDrift, margin));
  const bool right = corner == Corner::kBottomRight || corner == Corner::kTopRight;
  const bool top = corner == Corner::kTopLeft || corner == Corner::kTopRight;
  // Right corner example: viewWidth 1920, margin 32, width 200 gives 1688 plus drift.x.
  return {(right ? viewWidth - margin - width : margin) + drift.x,
          (top ? viewHeight - margin - height : margin) + drift.y};
}

BmpImage ReadOverlayBitmap(const std::string& path) {
  BmpImage image;
  std::unique_ptr<ByteSource> file = OpenBitmapFile(path.c_str());
  // Any failure returns a fresh empty image rather than a partly filled one.
  if (!file || ReadHandOffBitmap32(*file, image) != BmpResult::kOk) return BmpImage{};
  return image;
}

void OverlayTexture::Swap(OverlayTexture& o) noexcept {
  std::swap(width, o.width);
  std::swap(height, o.height);
  std::swap(textureId_, o.textureId_);
  std::swap(textureWidth_, o.textureWidth_);
  std::swap(textureHeight_, o.textureHeight_);
}

void OverlayTexture::Upload(const BmpImage& image) {
  // Cleared first so every early return leaves no bitmap while keeping the texture's memory.
  width = height = 0;
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != std::size_t(image.width) * std::size_t(image.height) * 4)
    return;
  GLint most = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &most);
  const int needWidth = PowerOfTwoAtLeast(image.width), needHeight = PowerOfTwoAtLeast(image.height);
  if (needWidth > most || needHeight > most) return;
  if (textureId_ == 0) {
    GLuint id = 0;
    glGenTextures(1, &id);
    // The name is stored plus one, so 0 can mean no texture.
    textureId_ = id + 1;
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  } else {
    glBindTexture(GL_TEXTURE_2D, textureId_ - 1);
  }
  // Grows each axis on its own: a 512x128 texture asked for 256x256 becomes 512x256, allocated
  // without data.
  if (needWidth > textureWidth_ || needHeight > textureHeight_) {
    textureWidth_ = std::max(needWidth, textureWidth_);
    textureHeight_ = std::max(needHeight, textureHeight_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, textureWidth_, textureHeight_, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE,
                 nullptr);
  }
  // Resets unpack state that other code may have set, since the rows here are tightly packed
  // 4-byte pixels.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  // The first stored row (the bitmap's bottom) becomes texture row t = 0.
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width, image.height, GL_BGRA_EXT, GL_UNSIGNED_BYTE,
                  image.pixels.data());
  width = image.width;
  height = image.height;
}

void OverlayTexture::Release() {
  if (textureId_ != 0) {
    const GLuint id = textureId_ - 1;
    glDeleteTextures(1, &id);
  }
  // A later Upload then generates a new name and allocates again.
  textureId_ = 0;
  textureWidth_ = textureHeight_ = 0;
  width = height = 0;
}

void OverlayTexture::Draw(int x, int y, float opacity) const {
  if (!HasBitmap() || opacity <= 0.0f) return;
  glBindTexture(GL_TEXTURE_2D, textureId_ - 1);
  glColor4f(1.0f, 1.0f, 1.0f, std::min(opacity, 1.0f));
  // Texture coordinates cover only the bitmap, e.g. 300 / 512 across.
  const float s = float(width) / float(textureWidth_), t = float(height) / float(textureHeight_);
  const float left = float(x), bottom = float(y), right = float(x + width), top = float(y + height);
  glBegin(GL_QUADS);
  glTexCoord2f(0.0f, 0.0f);
  glVertex2f(left, bottom);
  glTexCoord2f(s, 0.0f);
  glVertex2f(right, bottom);
  glTexCoord2f(s, t);
  glVertex2f(right, top);
  glTexCoord2f(0.0f, t);
  glVertex2f(left, top);
  glEnd();
}

}  // namespace gelmo
