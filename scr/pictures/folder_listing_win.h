// The files of folders and of the folders in them, listed on threads of
// their own (pictures::ListFiles), one a folder, while the window thread goes
// on: a folder of many files, or on a slow or vanished network drive, holds
// neither the window thread nor the other folders up.  The owner takes what
// has been found so far.  The listing can be asked to pause for a while (the
// slide show does, while the renderer reads a picture), and it stops at the
// next file once its owner has gone; the threads are not waited for, as a
// folder on a network drive can keep one in one call for long.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scr/pictures/pictures_win.h"

namespace gelmo::pictures {

class FolderListing {
 public:
  // Lists the files of `folders` whose extension is one of `extensions`, at
  // most `limit` of them in all; `leaveOut` (may be null) leaves folders out
  // by their names.
  FolderListing(const std::vector<std::string>& folders, std::vector<std::string> extensions, std::size_t limit,
                FolderFilter leaveOut = nullptr);
  FolderListing(const std::string& folder, std::vector<std::string> extensions, std::size_t limit)
      : FolderListing(std::vector<std::string>{folder}, std::move(extensions), limit) {}
  ~FolderListing();
  FolderListing(const FolderListing&) = delete;
  FolderListing& operator=(const FolderListing&) = delete;

  // The files found since the last call.
  std::vector<ListedFile> TakeFiles();
  // Their paths alone.
  std::vector<std::string> Take();
  // True once every folder has been listed (what was found may still wait
  // to be taken).
  bool done() const;
  // Waits up to `ms` for a file to be found or the listing to end.
  void Wait(std::uint32_t ms) const;
  // Stops the listing and waits up to `ms` for its threads to end: a thread
  // the process's end cuts short in a memory call can leave the process
  // hanging as it ends.
  void Stop(std::uint32_t ms);
  // The listing pauses after the file in hand until GetTickCount64 reaches
  // `tick`; 0 lets it go on at once.
  void QuietUntil(std::uint64_t tick);

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace gelmo::pictures
