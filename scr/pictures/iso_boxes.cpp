/*
 * CachedBytes serves small reads from a 1024-byte window refilled at the asked offset on a miss,
 * so a walk forward through nearby headers mostly hits it. ReadIsoBox reads a box header through
 * it and fits the box within its parent.
 */
#include "scr/pictures/iso_boxes.h"

#include <algorithm>
#include <cstring>

namespace gelmo {

bool CachedBytes::Read(std::uint64_t at, void* dst, std::size_t n) {
  // Compared as size_ - at so that at + n cannot overflow.
  if (at > size_ || n > size_ - at) return false;
  if (n > sizeof cache_) return bytes_.ReadAt(at, dst, n) == n;
  if (at < cacheAt_ || at + n > cacheAt_ + cached_) {
    cacheAt_ = at;
    // Refilled from `at` onward; a short read under n empties the cache so no stale bytes are
    // served.
    cached_ = bytes_.ReadAt(at, cache_, std::size_t(std::min<std::uint64_t>(sizeof cache_, size_ - at)));
    if (cached_ < n) {
      cached_ = 0;
      return false;
    }
  }
  std::memcpy(dst, cache_ + (at - cacheAt_), n);
  return true;
}

bool IsoBox::Is(const char (&name)[5]) const { return std::memcmp(type, name, 4) == 0; }

std::uint32_t BigEndian32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}
std::uint64_t BigEndian64(const std::uint8_t* p) { return std::uint64_t(BigEndian32(p)) << 32 | BigEndian32(p + 4); }

bool ReadIsoBox(CachedBytes& file, std::uint64_t at, std::uint64_t parentEnd, IsoBox& box) {
  std::uint8_t header[16];
  if (at > parentEnd || parentEnd - at < 8 || !file.Read(at, header, 8)) return false;
  std::memcpy(box.type, header + 4, 4);
  std::uint64_t size = BigEndian32(header);
  box.contents = at + 8;
  if (size == 1) {
    if (parentEnd - at < 16 || !file.Read(at + 8, header + 8, 8)) return false;
    size = BigEndian64(header + 8);
    box.contents = at + 16;
  } else if (size == 0) {
    size = parentEnd - at;
  }
  // A size under the header's own length is refused: a 32-bit size of 4 is below the 8 header
  // bytes.
  if (size < box.contents - at) return false;
  // With parentEnd 1000, a box at 900 of size 200 is cut and ends at 1000.
  box.cut = size > parentEnd - at;
  box.end = box.cut ? parentEnd : at + size;
  return true;
}

}  // namespace gelmo
