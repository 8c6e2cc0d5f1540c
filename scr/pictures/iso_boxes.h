// The boxes of the ISO base media file format, which HEIF and AVIF pictures,
// MP4 clips and QuickTime movies are all made of, and a cached reader for the
// many small, close reads that walking them takes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "scr/pictures/picture_orientation.h"

namespace gelmo {

// A file's bytes through a small cache of the last bytes fetched: walks of
// headers take many small steps close together.
class CachedBytes {
 public:
  explicit CachedBytes(const PictureBytes& bytes) : bytes_(bytes), size_(bytes.Size()) {}
  std::uint64_t Size() const { return size_; }
  // All n bytes at `at`, or false.
  bool Read(std::uint64_t at, void* dst, std::size_t n);

 private:
  const PictureBytes& bytes_;
  std::uint64_t size_;
  std::uint8_t cache_[1024];
  std::uint64_t cacheAt_ = 0;
  std::size_t cached_ = 0;
};

struct IsoBox {
  char type[4];
  std::uint64_t contents, end;  // where its contents begin, and where it ends
  bool cut;  // it claimed to run past its parent, and was cut at the parent's end

  bool Is(const char (&name)[5]) const;
};

// The box at `at`, which must begin before `parentEnd`: a 32-bit size, its
// type, a 64-bit size after the type when the first is 1; a size of 0 runs to
// the parent's end.  False where the header does not fit before `parentEnd`
// or its size is smaller than the header itself.
bool ReadIsoBox(CachedBytes& file, std::uint64_t at, std::uint64_t parentEnd, IsoBox& box);

std::uint32_t BigEndian32(const std::uint8_t* p);
std::uint64_t BigEndian64(const std::uint8_t* p);

}  // namespace gelmo
