// The files of a folder and of the folders in it, listed on a thread of
// their own (pictures::ListFiles) while the window thread goes on: a folder
// of many files, or on a slow drive, holds nothing up.  The owner's timer
// takes what has been found so far.  The listing can be asked to pause for a
// while (the slide show does, while the renderer reads a picture), and it
// stops at the next file once its owner has gone; the thread is not waited
// for, as a folder on a network drive can keep it in one call for long.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gelmo::pictures {

class FolderListing {
 public:
  // Lists the files of `folder` whose extension is one of `extensions`, at
  // most `limit` of them.
  FolderListing(const std::string& folder, std::vector<std::string> extensions, std::size_t limit);
  ~FolderListing();
  FolderListing(const FolderListing&) = delete;
  FolderListing& operator=(const FolderListing&) = delete;

  // The files found since the last call.
  std::vector<std::string> Take();
  // True once the whole folder has been listed (what was found may still
  // wait to be taken).
  bool done() const;
  // The listing pauses after the file in hand until GetTickCount64 reaches
  // `tick`; 0 lets it go on at once.
  void QuietUntil(std::uint64_t tick);

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace gelmo::pictures
