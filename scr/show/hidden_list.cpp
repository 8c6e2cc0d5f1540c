#include "scr/show/hidden_list.h"

#include "scr/settings/ini_file.h"

namespace gelmo {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

bool IsControl(unsigned char byte, unsigned char next) {
  // C0 controls and DEL, and the C1 controls U+0080 to U+009F (C2 80 to C2 9F).
  return byte < 0x20 || byte == 0x7F || (byte == 0xC2 && next >= 0x80 && next <= 0x9F);
}

// A file or folder name's letters: none of those Windows refuses in a name.
bool NameLetters(std::string_view part) {
  return part.find_first_of("<>:\"/|?*") == std::string_view::npos;
}

// The UTF-16 units a valid UTF-8 text takes: one per character, two for one
// beyond the basic plane (a four-byte sequence).
std::size_t Utf16Units(std::string_view text) {
  std::size_t units = 0;
  for (unsigned char byte : text) {
    if ((byte & 0xC0) != 0x80) ++units;
    if (byte >= 0xF0) ++units;
  }
  return units;
}

}  // namespace

bool IsHiddenPicturePath(std::string_view line) {
  if (line.empty() || Utf16Units(line) > kLongestHiddenPath || !IsValidUtf8(line)) return false;
  for (std::size_t i = 0; i < line.size(); ++i)
    if (IsControl(static_cast<unsigned char>(line[i]), i + 1 < line.size() ? static_cast<unsigned char>(line[i + 1]) : 0))
      return false;
  std::string_view rest;
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (line.size() > 3 && letter(line[0]) && line[1] == ':' && line[2] == '\\') {
    rest = line.substr(3);  // C:\ and the rest
  } else if (line.substr(0, 2) == "\\\\") {
    // \\server\share\ and the rest: server and share named.
    const std::size_t share = line.find('\\', 2);
    if (share == std::string_view::npos || share == 2) return false;
    const std::size_t after = line.find('\\', share + 1);
    if (after == std::string_view::npos || after == share + 1 || after + 1 >= line.size()) return false;
    if (!NameLetters(line.substr(2, after - 2))) return false;
    rest = line.substr(after + 1);
  } else {
    return false;
  }
  // Names between single backslashes, the last not empty.
  return !rest.empty() && rest.front() != '\\' && rest.back() != '\\' && NameLetters(rest) &&
         rest.find("\\\\") == std::string_view::npos;
}

HiddenList HiddenList::Parse(std::string_view text, PathFold fold) {
  HiddenList list(std::move(fold));
  if (text.substr(0, kUtf8Mark.size()) == kUtf8Mark) text.remove_prefix(kUtf8Mark.size());
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    list.Add(line);
  }
  return list;
}

std::string HiddenList::Text() const {
  std::string text;
  for (const std::string& path : paths_) text.append(path).append("\r\n");
  return text;
}

bool HiddenList::Add(std::string_view path) {
  if (!IsHiddenPicturePath(path) || !keys_.insert(fold_(path)).second) return false;
  paths_.emplace_back(path);
  return true;
}

}  // namespace gelmo
