// The program's argument text: the command line less the program's name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gelmo {

// Everything after the program name of a full command line (as GetCommandLineA
// gives it), with the blanks between them dropped.  The name may be quoted
// ("C:\Program Files\x.scr" /s) or not (C:\x.scr /s).  An unterminated quote
// takes the rest of the line as the name.
std::string ArgumentsAfterProgramName(const std::string& commandLine);

// The value that follows the switch `word` (compared without regard to the
// case of ASCII letters) among blank-separated arguments: the next argument,
// or, where that begins with a quote, everything up to the closing quote
// (blanks included).  Empty when the switch is missing, has no value or an
// unclosed quote.
std::optional<std::string> SwitchValue(std::string_view arguments, std::string_view word);

// The value of the switch `word` as a decimal number of 32 bits (a process
// id): digits only, nothing else in the argument.  Empty when the switch is
// missing or its value is not such a number.
std::optional<std::uint32_t> SwitchNumber(std::string_view arguments, std::string_view word);

}  // namespace gelmo
