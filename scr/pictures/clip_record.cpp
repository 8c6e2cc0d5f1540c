/*
 * Writes a clip record as three text lines (the fixed first line, the path, the seconds), each
 * ended by a line break, and reads one back only where a text is exactly such a record. Any other
 * shape, whether a missing or extra line, a wrong key, or a value out of range, gives no record at
 * all.
 */
#include "scr/pictures/clip_record.h"

#include <vector>

namespace gelmo {
namespace {

constexpr char kMagic[] = "gelmo clip";
constexpr int kLeastSeconds = 5, kMostSeconds = 600;

}  // namespace

std::string FormatClipRecord(const ClipRecord& record) {
  return std::string(kMagic) + "\npath " + record.path + "\nseconds " + std::to_string(record.seconds) + "\n";
}

std::optional<ClipRecord> ParseClipRecord(std::string_view text) {
  std::vector<std::string_view> lines;
  // Stops after a fourth line, so a longer text is not split to its end and fails the count of
  // three below.
  while (!text.empty() && lines.size() < 4) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;  // a record ends with its line end: none is cut short
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  if (!text.empty() || lines.size() != 3 || lines[0] != kMagic) return std::nullopt;
  const std::string_view pathKey = "path ", secondsKey = "seconds ";
  if (lines[1].substr(0, pathKey.size()) != pathKey || lines[2].substr(0, secondsKey.size()) != secondsKey)
    return std::nullopt;
  const std::string_view path = lines[1].substr(pathKey.size()), seconds = lines[2].substr(secondsKey.size());
  // A '\r' left at a line's end, as a CRLF text would leave it, makes the path unusable and is
  // refused.
  if (path.empty() || path.find_first_of(std::string_view("\r\0", 2)) != std::string_view::npos) return std::nullopt;
  // As std::to_string writes it: digits, no leading zero.
  if (seconds.empty() || seconds.size() > 3 || seconds[0] == '0') return std::nullopt;
  // At most three digits, so value stays at or under 999 and cannot overflow: "30" gives 30, "030"
  // and "601" are refused.
  int value = 0;
  for (char c : seconds) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < kLeastSeconds || value > kMostSeconds) return std::nullopt;
  return ClipRecord{std::string(path), value};
}

}  // namespace gelmo
