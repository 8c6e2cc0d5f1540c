// Any command line: one of the five modes, a host window only for a preview,
// and a switch of at most one (double-byte) character; a switch's value and
// number.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "scr/forms/command_line.h"
#include "scr/start/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using gelmo::StartMode;
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const gelmo::StartRequest request = gelmo::ParseCommandLine(line);
  switch (request.mode) {
    case StartMode::kPreview: break;
    case StartMode::kSettings:
    case StartMode::kSaver:
    case StartMode::kEnd:
      if (request.hostWindow != 0) std::abort();
      break;
    case StartMode::kSaverCursorVisible:
      if (!line.empty() || request.hostWindow != 0) std::abort();
      break;
    default: std::abort();
  }
  if (gelmo::CommandSwitch(line).size() > 2) std::abort();
  gelmo::ValToInt32(line);
  // A value is a part of the line, and holds no quote.
  if (const auto value = gelmo::SwitchValue(line, "/handoff"))
    if (value->size() > line.size() || value->find('"') != std::string::npos) std::abort();
  // A number is what its value's digits say.
  if (const auto number = gelmo::SwitchNumber(line, "/saver"))
    if (gelmo::SwitchValue(line, "/saver") != std::to_string(*number) &&
        std::stoull(*gelmo::SwitchValue(line, "/saver")) != *number)
      std::abort();
  return 0;
}
