// The photo library of a folder show on the platform: its folders listed
// side by side (a slow or vanished network folder holds no other up), the
// folders that stay out left out as they are met, and the picture index in
// the user's local folder (%LOCALAPPDATA%\ゲルモ\picture-index.txt) kept up
// to date by a paced thread of its own: a file it knows by its size and
// write time is never read again, and the others' headers are read a few at
// a time while the show runs.  The show takes from it the pictures found,
// those found to be icons or thumbnails after all, the folders that went
// away, and the photos of this day in earlier years.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "scr/show/photo_library.h"

namespace gelmo {

class PhotoLibrary {
 public:
  struct Options {
    std::vector<std::string> folders;     // ShowFolders, code page 932
    std::string exclusions;               // the user's folder names, ";" between them, code page 932
    std::vector<std::string> extensions;  // of the files listed
    std::size_t limit = 0;                // the most files taken
    bool thisDay = false;                 // the photos of this day in earlier years are looked for
    // Until then the index is neither read nor headers read (the listing
    // goes on: the show's next picture is chosen among those it has found).
    std::uint64_t quietUntil = 0;
  };
  explicit PhotoLibrary(Options options);
  // The index is kept where it changed; the threads are let go.
  ~PhotoLibrary();
  PhotoLibrary(const PhotoLibrary&) = delete;
  PhotoLibrary& operator=(const PhotoLibrary&) = delete;

  // The pictures found since the last call, but those the index knows to be
  // icons or thumbnails.
  std::vector<std::string> Take();
  // Pictures found before whose headers turned out to be an icon's or a
  // thumbnail's: they leave the show.
  std::vector<std::string> TakeTooSmall();
  // Folders of the show found gone since the last call (a picture of theirs
  // could not be read, and the folder no longer answers): their pictures
  // leave the show for this run.
  std::vector<std::string> TakeGone();
  // The photos of this day in earlier years learned since the last call.
  struct ThisDayPhoto {
    std::string path;
    int years = 0;        // how many years ago it was taken
    bool listed = false;  // Take has given it already (else it may come later)
  };
  std::vector<ThisDayPhoto> TakeThisDay();
  // True once every folder has been listed and all found has been taken.
  bool done() const;
  // True once the photos of this day that the show can have before its first
  // picture are known: the index held dates of the show's folders, or every
  // folder was listed and its headers read.
  bool dayKnown() const;
  // Waits up to `ms` for something to take or for the listing to end.
  void Wait(std::uint32_t ms) const;
  // The listing and the reading of headers pause until GetTickCount64
  // reaches `tick` (the renderer is reading a picture).
  void QuietUntil(std::uint64_t tick);
  // A picture of the show could not be read: its folder is looked at, and
  // is given by TakeGone where it no longer answers.
  void Unreadable(const std::string& path);
  // What the index knows of the file; nothing where it knows nothing yet.
  std::optional<IndexedPicture> Known(const std::string& path) const;
  // The index file is written where it changed: at most every 30 s, or now
  // (at the show's end).
  void KeepIndex(bool now);

  // At the show's end, after KeepIndex: the library's threads are stopped,
  // and waited for up to `ms` (a network folder may keep one in a call).
  void Stop(std::uint32_t ms);

  // For the benchmark: headers read this run, and how long after the start
  // the index was whole (every folder listed, every header read; 0 before).
  std::size_t HeadersRead() const;
  std::uint64_t IndexReadyMs() const;

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

// The folder of `folders` that holds `path`; empty where none does.
std::string FolderHolding(const std::vector<std::string>& folders, const std::string& path);

// Today in the user's time zone.
CalendarDay Today();

}  // namespace gelmo
