#include "scr/forms/command_line.h"

#include <gtest/gtest.h>

namespace gelmo {
namespace {

TEST(ProgramArguments, FollowTheProgramName) {
  const struct { const char* line; const char* arguments; } cases[] = {
      {"\"C:\\Windows\\ゲルモ.scr\" /s", "/s"},
      {"\"C:\\Program Files\\ゲルモ.scr\"   /p 1234", "/p 1234"},
      {"C:\\WINDOWS\\GELMO~1.SCR /c:4321", "/c:4321"},
      {"ゲルモ.scr", ""},
      {"\"C:\\x.scr\"", ""},
      {"  \"C:\\x.scr\" -s", "-s"},
      {"\"C:\\x\"y.scr /s", "/s"},       // quote inside the name
      {"\"C:\\unterminated /s", ""},    // the name takes the rest
      {"x.scr\t/S", "/S"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ArgumentsAfterProgramName(c.line), c.arguments) << c.line;
}

// The renderer's hand-off folder, as the saver writes it: a quoted path that
// may hold blanks, after the other switches.
TEST(ProgramArguments, SwitchValueIsTheNextArgumentOrTheQuotedText) {
  const struct { const char* arguments; const char* value; } cases[] = {
      {"/fill /handoff \"C:\\Users\\김 민수\\AppData\\Local\\ゲルモ\"", "C:\\Users\\김 민수\\AppData\\Local\\ゲルモ"},
      {"/HANDOFF\tC:\\x /slides", "C:\\x"},
      {"/handoff \"\" /fill", ""},
      {"/handoff", nullptr},                 // no value
      {"/handoff \"C:\\unclosed", nullptr},  // no closing quote
      {"/handoffs C:\\x", nullptr},          // another switch
      {"x/handoff C:\\x", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    const std::optional<std::string> value = SwitchValue(c.arguments, "/handoff");
    ASSERT_EQ(value.has_value(), c.value != nullptr) << c.arguments;
    if (value) EXPECT_EQ(*value, c.value) << c.arguments;
  }
}

// The saver's process id after its switch: decimal, 32 bits, nothing else.
TEST(ProgramArguments, SwitchNumberIsADecimalOf32Bits) {
  const struct { const char* arguments; std::optional<std::uint32_t> value; } cases[] = {
      {"/saver 1234 /endoninput", 1234u}, {"/fill /SAVER\t0042", 42u}, {"/saver 4294967295", 4294967295u},
      {"/saver 0", 0u},
      {"/saver 4294967296", std::nullopt}, {"/saver 99999999999", std::nullopt}, {"/saver -1", std::nullopt},
      {"/saver 12x", std::nullopt}, {"/saver +5", std::nullopt}, {"/saver \"\"", std::nullopt},
      {"/saver", std::nullopt}, {"/saver /endoninput", std::nullopt}, {"/savers 12", std::nullopt}, {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(SwitchNumber(c.arguments, "/saver"), c.value) << c.arguments;
}

}  // namespace
}  // namespace gelmo
