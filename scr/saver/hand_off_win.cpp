/*
 * Writes the hand-off files into the first of the user's folders that takes them all, and removes
 * them again. Plain files are closed once written and remembered by name in written_. Captures of
 * the desktop are opened delete-on-close and kept open in desktop_, so closing their handles,
 * through ReleaseDesktop, the destructor or the process ending, is what deletes them. RemoveAll
 * closes the captures, then deletes the remembered files and any extra names given.
 */
#include "scr/saver/hand_off_win.h"

#include "scr/forms/program_win.h"
#include "scr/forms/text_win.h"

namespace gelmo {

HandOff::~HandOff() { ReleaseDesktop(); }

std::wstring HandOff::PathOf(const std::string& name) const { return folder_ + L"\\" + forms::Wide(name); }

bool HandOff::Write(const std::vector<HandOffFile>& files) {
  // The local folder is tried before the temporary one; a folder the system cannot name is
  // skipped.
  for (forms::UserFolder where : {forms::UserFolder::kLocal, forms::UserFolder::kTemporary}) {
    const std::wstring folder = forms::ProgramUserFolder(where);
    if (!folder.empty() && WriteInto(folder, files)) return true;
  }
  folder_.clear();
  return false;
}

bool HandOff::WriteInto(const std::wstring& folder, const std::vector<HandOffFile>& files) {
  // Captures from a folder that failed are closed, and so deleted, before the next folder is
  // tried.
  ReleaseDesktop();
  folder_ = folder;
  written_.clear();
  for (const HandOffFile& file : files) {
    const std::wstring path = PathOf(file.name);
    // A file of the program's own, left read-only, gives way.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
      SetFileAttributesW(path.c_str(), attributes & ~DWORD(FILE_ATTRIBUTE_READONLY));
    // A capture is shared with the renderer's reading, and with nothing else.
    HANDLE out = file.desktop ? CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                            nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
                                            nullptr)
                              : CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                            FILE_ATTRIBUTE_NORMAL, nullptr);
    bool ok = out != INVALID_HANDLE_VALUE;
    if (ok) {
      DWORD done = 0;
      ok = !file.bytes.empty() && file.bytes.size() <= 0x7FFFFFFF &&
           WriteFile(out, file.bytes.data(), DWORD(file.bytes.size()), &done, nullptr) && done == file.bytes.size();
      if (file.desktop) {
        // Left open on purpose: closing the handle deletes the capture.
        desktop_.push_back(out);  // on failure it goes with the others below
      } else {
        ok = CloseHandle(out) && ok;
        // The name is recorded even when the write failed, so the cleanup below deletes the
        // partial file.
        written_.push_back(file.name);
      }
    }
    if (!ok) {
      // Clears this folder only; folder_ stays set until Write tries the next folder or gives up.
      RemoveAll({});
      return false;
    }
  }
  return true;
}

void HandOff::ReleaseDesktop() {
  for (HANDLE file : desktop_) CloseHandle(file);
  desktop_.clear();
}

void HandOff::RemoveAll(const std::vector<std::string>& others) {
  ReleaseDesktop();
  if (folder_.empty()) return;
  for (const std::string& name : written_) DeleteFileW(PathOf(name).c_str());
  for (const std::string& name : others) DeleteFileW(PathOf(name).c_str());
  written_.clear();
}

}  // namespace gelmo
