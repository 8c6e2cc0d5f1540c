// The hand-off: the bitmap files the saver gives the renderer its pictures
// in, in a folder of the user's own (the local application data's ゲルモ
// folder, else the temporary folder's), never the root of drive C.  A capture
// of the desktop shows whatever the user had open: it is held open to be
// deleted by the system as its last handle closes, which the saver does as
// soon as the renderer has read it, and the system does when the saver ends
// in any way, killed or crashed included.  Every other file of the run goes
// when the saver ends.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace gelmo {

struct HandOffFile {
  std::string name;                 // in the folder ("Gelmo01.bmp")
  std::vector<std::uint8_t> bytes;  // a whole bitmap file
  bool desktop = false;             // a capture of the desktop
};

class HandOff {
 public:
  HandOff() = default;
  ~HandOff();
  HandOff(const HandOff&) = delete;
  HandOff& operator=(const HandOff&) = delete;

  // Writes the files into the first of the user's folders that takes them
  // all; false when none does (nothing is then left in any).
  bool Write(const std::vector<HandOffFile>& files);
  // The folder written to; empty before.
  const std::wstring& folder() const { return folder_; }
  std::wstring PathOf(const std::string& name) const;
  // The renderer has read its pictures: the captures of the desktop go.
  void ReleaseDesktop();
  // The end of the run: the files written, and those of `others` (the
  // names the run used beside them), go.
  void RemoveAll(const std::vector<std::string>& others);

 private:
  bool WriteInto(const std::wstring& folder, const std::vector<HandOffFile>& files);

  std::wstring folder_;
  std::vector<std::string> written_;
  std::vector<HANDLE> desktop_;  // the captures, open until they may go
};

}  // namespace gelmo
