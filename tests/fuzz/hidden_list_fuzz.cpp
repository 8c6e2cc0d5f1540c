// Any bytes as the list of hidden pictures: every path taken stands on its
// own, none twice, and the list written and read again is the same list.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "scr/show/hidden_list.h"

namespace {
std::string Upper(std::string_view path) {
  std::string key(path);
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return key;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const gelmo::HiddenList list = gelmo::HiddenList::Parse(text, Upper);
  for (const std::string& path : list.paths())
    if (!gelmo::IsHiddenPicturePath(path) || !list.Holds(path)) std::abort();
  const gelmo::HiddenList again = gelmo::HiddenList::Parse(list.Text(), Upper);
  if (again.paths() != list.paths() || again.Text() != list.Text()) std::abort();
  return 0;
}
