// Any bytes as a kept picture's record and as a clip's hand-off record: taken
// whole or not at all, and a record taken is written back to the very same text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "scr/pictures/clip_record.h"
#include "scr/pictures/kept_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<gelmo::KeptRecord> record = gelmo::ParseKeptRecord(text);
  if (record && gelmo::FormatKeptRecord(*record) != text) std::abort();
  const std::optional<gelmo::ClipRecord> clip = gelmo::ParseClipRecord(text);
  if (clip && (gelmo::FormatClipRecord(*clip) != text || clip->seconds < 5 || clip->seconds > 600)) std::abort();
  return 0;
}
