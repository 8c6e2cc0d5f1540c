// A fuzzer's input as a file for the headers' readers, counting the reads
// made of it: a reader's reads must stay bounded whatever the bytes claim.
#pragma once

#include <cstddef>
#include <cstdint>

#include "scr/pictures/picture_orientation.h"

namespace gelmo {

class CountedBytes final : public PictureBytes {
 public:
  CountedBytes(const std::uint8_t* data, std::size_t size) : memory_(data, size) {}
  std::uint64_t Size() const override { return memory_.Size(); }
  std::size_t ReadAt(std::uint64_t offset, void* dst, std::size_t n) const override {
    ++reads;
    return memory_.ReadAt(offset, dst, n);
  }
  mutable std::uint64_t reads = 0;

 private:
  MemoryPictureBytes memory_;
};

}  // namespace gelmo
