// Any bytes as a kept picture's record: taken whole or not at all, and a
// record taken is written back to the very same text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "scr/pictures/kept_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<gelmo::KeptRecord> record = gelmo::ParseKeptRecord(text);
  if (record && gelmo::FormatKeptRecord(*record) != text) std::abort();
  return 0;
}
