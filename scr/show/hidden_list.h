// The pictures the user has hidden for good: a UTF-8 text of full Windows
// paths, one a line (CRLF when written; LF alone and a leading byte-order
// mark are read too).  A line that cannot be a picture's full path (not
// UTF-8, empty, holding a control character, not of the form C:\... or
// \\server\share\..., longer than Windows' longest path) is left out, so a
// damaged file is read as far as it goes.  Windows paths do not tell upper
// from lower case: the list compares paths by a key that the platform's
// glue folds them to, and a path listed twice by that key is listed once.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace gelmo {

// A path's key for comparison (UTF-8 in, UTF-8 out): two paths of the same
// file that differ only in the case of their letters have the same key.
using PathFold = std::function<std::string(std::string_view path)>;

// Windows' longest path, in UTF-16 units: a line longer than that is damaged.
constexpr std::size_t kLongestHiddenPath = 32767;

// Whether a line may stand in the list as it is (the rules above).
bool IsHiddenPicturePath(std::string_view line);

class HiddenList {
 public:
  explicit HiddenList(PathFold fold) : fold_(std::move(fold)) {}

  // The list in a file's text; damaged lines and repeats are left out.
  static HiddenList Parse(std::string_view text, PathFold fold);
  // The file's text: each path and CRLF, in the order they were added.
  std::string Text() const;

  // Adds the path; false when it is no path the list can hold or is listed already.
  bool Add(std::string_view path);
  bool Holds(std::string_view path) const { return keys_.count(fold_(path)) != 0; }
  std::size_t size() const { return paths_.size(); }
  const std::vector<std::string>& paths() const { return paths_; }

 private:
  PathFold fold_;
  std::vector<std::string> paths_;
  std::unordered_set<std::string> keys_;
};

}  // namespace gelmo
