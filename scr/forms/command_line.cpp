/*
 * Splits a full command line into the program's arguments and looks up switches among them.
 * ArgumentsAfterProgramName strips the leading name and the blanks after it. SwitchValue scans
 * what is left for a switch and takes the argument after it. SwitchNumber reads that value as a
 * 32-bit decimal number.
 */
#include "scr/forms/command_line.h"

#include <algorithm>

namespace gelmo {

std::string ArgumentsAfterProgramName(const std::string& line) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  if (i < line.size() && line[i] == '"') {
    const std::size_t close = line.find('"', i + 1);
    if (close == std::string::npos) return {};
    i = close + 1;
  }
  // The rest of the name runs to the first blank (a quoted name may be followed
  // directly by more name characters, as the system's own parser allows).
  while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  // Example: the line  "x.scr" /p 123 skips the leading blanks, jumps past the closing quote,
  // finds no more name characters, skips one blank, and returns "/p 123".
  return line.substr(i);
}

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
}  // namespace

std::optional<std::string> SwitchValue(std::string_view arguments, std::string_view word) {
  std::size_t pos = 0;
  bool found = false;  // the previous argument was the switch
  while (pos < arguments.size()) {
    while (pos < arguments.size() && IsBlank(arguments[pos])) ++pos;
    if (pos == arguments.size()) break;
    std::size_t end = pos;
    // Quotes are honoured only for the switch's value; any other argument that begins with a quote
    // is split at blanks like the rest.
    if (found && arguments[pos] == '"') {
      end = arguments.find('"', pos + 1);
      if (end == std::string_view::npos) return std::nullopt;
      return std::string(arguments.substr(pos + 1, end - pos - 1));
    }
    while (end < arguments.size() && !IsBlank(arguments[end])) ++end;
    const std::string_view argument = arguments.substr(pos, end - pos);
    if (found) return std::string(argument);
    // The whole argument must match, ignoring ASCII case: "/P" matches "/p", but "/p:5" and "/pp"
    // do not. A switch given twice in a row, "/p /p", yields "/p" as the value.
    found = argument.size() == word.size() &&
            std::equal(argument.begin(), argument.end(), word.begin(), [](char a, char b) { return Lower(a) == Lower(b); });
    pos = end;
  }
  return std::nullopt;
}

std::optional<std::uint32_t> SwitchNumber(std::string_view arguments, std::string_view word) {
  const std::optional<std::string> value = SwitchValue(arguments, word);
  // More than ten digits cannot fit in 32 bits. Ten digits may still reach 9999999999, which the
  // 64-bit sum holds and the range check below turns away. Signs and blanks are refused as
  // non-digits.
  if (!value || value->empty() || value->size() > 10) return std::nullopt;
  std::uint64_t number = 0;
  for (char c : *value) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + std::uint64_t(c - '0');
  }
  if (number > 0xFFFFFFFFu) return std::nullopt;
  return static_cast<std::uint32_t>(number);
}

}  // namespace gelmo
