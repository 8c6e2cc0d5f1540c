#include "scr/show/hidden_list_win.h"

#include <windows.h>

#include <optional>
#include <vector>

#include "scr/forms/program_win.h"
#include "scr/forms/text_win.h"

namespace gelmo {
namespace {

// More than any list of real pictures takes (20,000 paths are about 4 MB):
// a larger file is no list of ours and is read as empty.
constexpr std::size_t kLargestListFile = 64u << 20;

// The list's file; empty when the roaming folder cannot be had.
std::wstring ListFile() {
  const std::wstring folder = forms::ProgramUserFolder(forms::UserFolder::kRoaming);
  return folder.empty() ? std::wstring() : folder + L"\\" + forms::Wide(kHiddenPicturesFileName);
}

// File names compare as the file system compares them: by their letters in
// upper case, the same in every locale (the invariant one).
std::string FoldPath(std::string_view utf8) {
  const std::wstring wide = forms::WideFromUtf8(utf8);
  if (wide.empty()) return {};
  std::wstring upper(wide.size(), L'\0');
  const int n = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, wide.data(), int(wide.size()), upper.data(),
                              int(upper.size()), nullptr, nullptr, 0);
  if (n <= 0) return forms::Utf8(wide);
  upper.resize(std::size_t(n));
  return forms::Utf8(upper);
}

bool Exists(const std::wstring& file) {
  if (GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
  const DWORD error = GetLastError();
  return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}

// The list in the file; empty when there is none, nothing when a file is
// there that cannot be read.
std::optional<HiddenList> ReadList(const std::wstring& file) {
  if (file.empty() || !Exists(file)) return HiddenList(FoldPath);
  const std::optional<std::vector<std::uint8_t>> bytes = forms::ReadWholeFile(file, kLargestListFile);
  if (!bytes) return std::nullopt;
  return HiddenList::Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), FoldPath);
}

// A path as the saver holds it (code page 932, perhaps with short names for
// the names 932 cannot hold) as the list holds it: full, in its long form, UTF-8.
std::string ListedForm(const std::string& path) {
  const std::optional<std::wstring> fullPath = forms::FullPathOf(path);
  if (!fullPath) return forms::Utf8(forms::Wide(path));
  const std::wstring& full = *fullPath;
  // The system makes a short name with a "~" in it; a path without one is
  // its own long form, and the file system is not asked (a folder of 20,000
  // pictures asks for every one).
  if (full.find(L'~') == std::wstring::npos) return forms::Utf8(full);
  std::wstring longer(full.size() + MAX_PATH, L'\0');
  DWORD n = GetLongPathNameW(full.c_str(), longer.data(), DWORD(longer.size()));
  if (n >= longer.size()) {
    longer.resize(n);
    n = GetLongPathNameW(full.c_str(), longer.data(), DWORD(longer.size()));
  }
  if (n == 0 || n >= longer.size()) return forms::Utf8(full);  // gone: as it was named
  longer.resize(n);
  return forms::Utf8(longer);
}

}  // namespace

HiddenPictures HiddenPictures::Read() {
  std::optional<HiddenList> list = ReadList(ListFile());
  return HiddenPictures(list ? std::move(*list) : HiddenList(FoldPath));
}

bool HiddenPictures::Hides(const std::string& path) const {
  return list_.size() != 0 && list_.Holds(ListedForm(path));
}

bool HidePicture(const std::string& path) {
  const std::wstring file = ListFile();
  if (file.empty()) return false;
  // A list that is there but cannot be read now is not written over.
  std::optional<HiddenList> list = ReadList(file);
  if (!list) return false;
  const std::string listed = ListedForm(path);
  if (list->Holds(listed)) return true;
  if (!list->Add(listed)) return false;
  const std::string text = list->Text();
  return forms::ReplaceWholeFile(file, text.data(), text.size());
}

bool ClearHiddenPictures() {
  const std::wstring file = ListFile();
  if (file.empty()) return false;
  return !Exists(file) || forms::ReplaceWholeFile(file, "", 0);
}

}  // namespace gelmo
