// Any bytes as the picture index's file: what is read is written back to a
// text that reads as the same entries.  The same bytes as the user's list of
// folders left out, as names folded, and (a line each) as a show's folders:
// a show's folders are a show's folders again.
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "scr/show/photo_library.h"

namespace {

using Entry = std::tuple<std::string, std::uint64_t, std::uint64_t, std::int32_t, std::int32_t, bool, int, int, int,
                         int, int, int>;

std::vector<Entry> EntriesOf(const gelmo::LibraryIndex& index) {
  std::vector<Entry> entries;
  index.ForEach([&](const std::string& path, const gelmo::IndexedPicture& p) {
    const gelmo::PhotoDate d = p.taken.value_or(gelmo::PhotoDate{});
    entries.emplace_back(path, p.size, p.writeTime, p.width, p.height, p.taken.has_value(), d.year, d.month, d.day,
                         d.hour, d.minute, d.second);
  });
  return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const std::optional<gelmo::LibraryIndex> index = gelmo::LibraryIndex::Parse(text)) {
    const std::string written = index->Format();
    const std::optional<gelmo::LibraryIndex> again = gelmo::LibraryIndex::Parse(written);
    if (!again || EntriesOf(*again) != EntriesOf(*index) || again->Format() != written) std::abort();
    index->ForEach([&](const std::string& path, const gelmo::IndexedPicture& p) {
      if (again->Find(path, p.size, p.writeTime) == nullptr) std::abort();
    });
  }

  const gelmo::FolderExclusions exclusions(text);
  const std::string folded = gelmo::FoldedName(text);
  if (folded.size() != text.size() || gelmo::FoldedName(folded) != folded) std::abort();
  if (exclusions.LeavesOut(text) != exclusions.LeavesOut(folded)) std::abort();

  std::vector<std::string> listed;
  for (std::size_t at = 0; at <= text.size() && listed.size() < 16;) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    listed.emplace_back(text.substr(at, end - at));
    at = end + 1;
  }
  const std::vector<std::string> folders = gelmo::ShowFolders(listed);
  if (folders.size() > gelmo::kMostShowFolders || gelmo::ShowFolders(folders) != folders) std::abort();
  return 0;
}
