/*
 * Walks CP932 byte strings one character at a time through Cp932CharBytes, so offsets, last
 * characters and prefixes never treat a trail byte as a character start.
 */
#include "scr/settings/cp932.h"

namespace gelmo {

std::size_t Cp932CharOffset(std::string_view text, std::size_t n) {
  std::size_t pos = 0;
  // Character 1 starts at offset 0; for n = 2 on "表a" (95 5C 61) it steps over both bytes of 表 and
  // returns 2.
  for (std::size_t i = 1; i < n && pos < text.size(); ++i) pos += Cp932CharBytes(text, pos);
  return pos < text.size() ? pos : text.size();
}

bool Cp932EndsWith(std::string_view text, char c) {
  std::size_t last = text.size();
  // Ends holding the start of the final character; on empty text it stays 0, so the test below
  // fails.
  for (std::size_t pos = 0; pos < text.size(); pos += Cp932CharBytes(text, pos)) last = pos;
  return last + 1 == text.size() && text[last] == c;
}

bool Cp932StartsWithAnyCase(std::string_view text, std::string_view start) {
  if (start.size() > text.size()) return false;
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  for (std::size_t pos = 0; pos < start.size();) {
    const std::size_t bytes = Cp932CharBytes(start, pos);
    // Widths must match at each offset, so the prefix ends on a character boundary of text.
    if (bytes != Cp932CharBytes(text, pos)) return false;
    if (bytes == 2) {
      if (text.compare(pos, 2, start, pos, 2) != 0) return false;
    } else if (lower(text[pos]) != lower(start[pos])) {
      return false;
    }
    pos += bytes;
  }
  return true;
}

}  // namespace gelmo
