// Any bytes as the kept rounds' file: only whole rounds are read, and what
// is read is written back to a text that reads the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "scr/show/show_rounds.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<gelmo::ShowRound> rounds = gelmo::ParseShowRounds(text);
  const std::string written = gelmo::FormatShowRounds(rounds);
  if (gelmo::FormatShowRounds(gelmo::ParseShowRounds(written)) != written) std::abort();
  if (gelmo::ParseShowRounds(written).size() != rounds.size()) std::abort();
  return 0;
}
