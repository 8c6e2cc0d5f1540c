// Any byte string given to the hand-off bitmap readers (the pictures' 24-bit
// one and the captions' 32-bit one): no read outside the input, and an
// accepted picture always comes with all the rows it declares.
#include <cstdlib>

#include "renderer/bmp_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (std::uint32_t bits : {24, 32}) {
    gelmo::MemorySource source(data, size);
    gelmo::BmpImage image;
    const gelmo::BmpResult result =
        bits == 24 ? gelmo::ReadHandOffBitmap(source, image) : gelmo::ReadHandOffBitmap32(source, image);
    if (result == gelmo::BmpResult::kOk) {
      const std::uint64_t rows = std::uint64_t(image.height) * gelmo::PaddedRowBytes(bits, image.width);
      if (image.width <= 0 || image.height <= 0 || image.pixels.size() != rows) std::abort();
    }
  }
  return 0;
}
