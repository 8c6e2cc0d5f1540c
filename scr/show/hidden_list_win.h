// The user's list of pictures hidden for good, on the platform: the file
// "hidden-pictures.txt" in the program's roaming folder (%APPDATA%\ゲルモ, so
// that it follows the user to another PC), the paths in their long form, and
// compared as Windows compares file names, whatever the case of their letters.
#pragma once

#include <cstddef>
#include <string>

#include "scr/show/hidden_list.h"

namespace gelmo {

// The pictures the user has hidden for good, as read at one moment.
class HiddenPictures {
 public:
  // Reads the user's list now; a missing, unreadable or damaged list is read as far as it goes (empty at worst).
  static HiddenPictures Read();
  // Whether the picture (a path as the saver holds it) is on the list; whatever its letters' case or its short or long form.
  bool Hides(const std::string& path) const;
  std::size_t size() const { return list_.size(); }

 private:
  explicit HiddenPictures(HiddenList list) : list_(std::move(list)) {}
  HiddenList list_;
};

// Adds the picture to the user's list: read again, added, written whole in one rename (forms::ReplaceWholeFile in %APPDATA%\ゲルモ, forms::ProgramUserFolder(forms::UserFolder::kRoaming)). False when it cannot be written; the show goes on regardless.
bool HidePicture(const std::string& path);
// Empties the list; false when it cannot.
bool ClearHiddenPictures();

// The list's file name in the program's roaming folder.
constexpr char kHiddenPicturesFileName[] = "hidden-pictures.txt";

}  // namespace gelmo
