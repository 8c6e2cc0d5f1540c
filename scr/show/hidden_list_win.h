// TEMPORARY STUB (not committed): replaced by the helper's file at the merge.
#pragma once
#include <string>
namespace gelmo {
class HiddenPictures {
 public:
  static HiddenPictures Read() { return {}; }
  bool Hides(const std::string&) const { return false; }
  std::size_t size() const { return 0; }
};
inline bool HidePicture(const std::string&) { return false; }
inline bool ClearHiddenPictures() { return true; }
}
