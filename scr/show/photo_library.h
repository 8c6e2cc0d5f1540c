// The photo library's rules that need no platform: which folders make a
// show, which folders and pictures stay out of it, the picture index kept
// from run to run (each file's size, last-write time, upright size and date
// taken), and the photos of this day in earlier years.  The listing, the
// index's thread and its file are the platform glue beside it
// (photo_library_win).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "scr/pictures/picture_orientation.h"

namespace gelmo {

// A show takes at most this many folders, each with its subfolders.
constexpr std::size_t kMostShowFolders = 8;
// A picture whose longer side is shorter than this is an icon or a
// thumbnail, never shown.
constexpr std::int64_t kSmallestShownSide = 200;
// A photo taken within this many days of today's month and day in an
// earlier year is one of this day's.
constexpr int kThisDaySpan = 3;

// The folders of a show as the settings list them, in their order (code
// page 932 paths): blank ones left out, each once, and one that lies inside
// another left out, as that one's subfolders are listed already (names
// compared as Windows does, without regard to the case of ASCII letters or a
// final backslash; a "\" trail byte of a 932 character is no separator); at
// most kMostShowFolders.
std::vector<std::string> ShowFolders(const std::vector<std::string>& listed);

// The key under which the show of these folders keeps its round: the folder
// itself for one folder (as a one-folder show always kept it), else the
// folders joined by "|", which no Windows path holds.
std::string ShowRoundKey(const std::vector<std::string>& folders);

// A UTF-8 name in the form names are compared in, whatever the case of its
// letters: ASCII, Latin-1, Latin Extended-A, Greek, Cyrillic and full-width
// Latin letters folded to lower case, everything else as it is (a byte that
// is no UTF-8 stays itself).
std::string FoldedName(std::string_view utf8);

// The folders that stay out of a show wherever they lie under its folders:
// the thumbnail caches and recycle bins that NAS boxes, cameras and Windows
// leave beside the photos, and those the user names.
class FolderExclusions {
 public:
  // `userList`: the user's names (UTF-8), separated by ";", the blanks
  // around each dropped; an empty one, or one holding "\" or "/", names
  // nothing.  Any length.
  explicit FolderExclusions(std::string_view userList = {});
  // True for a folder of this name (UTF-8), whatever the case of its letters.
  bool LeavesOut(std::string_view folderName) const;

 private:
  std::unordered_set<std::string> names_;  // folded
};

// True for a picture that is an icon or a thumbnail: its longer side known
// and shorter than kSmallestShownSide.  A side of 0 or less is unknown.
bool TooSmallToShow(std::int64_t width, std::int64_t height);

// A day of the calendar.
struct CalendarDay {
  int year = 0, month = 0, day = 0;
};
// How many years ago `taken` was this day: the photo was taken within
// kThisDaySpan days of today's month and day in an earlier year (counted
// across the turn of the year, and with 29 February falling on 28 February
// in a year without it).  Nothing for a photo of this year's days, or of the
// future.
std::optional<int> YearsAgoToday(const PhotoDate& taken, CalendarDay today);

// What the index knows of a picture file.
struct IndexedPicture {
  std::uint64_t size = 0;       // in bytes
  std::uint64_t writeTime = 0;  // last written, in 100 ns since 1601 (a FILETIME)
  std::int32_t width = 0;       // upright (after its orientation); 0 where its headers tell none
  std::int32_t height = 0;
  std::optional<PhotoDate> taken;  // the Exif date taken, or the clip filmed, local time
};

// The picture index: what is known of each file of the shows' folders, by
// its path in UTF-8.  Kept as a UTF-8 text file: a first line naming the format, a line a file,
// and a last line giving their number, so that a file cut short, damaged or
// of another program reads as no index at all.
class LibraryIndex {
 public:
  // What the index has of the file; nothing where it has no entry, or one
  // for another size or write time (the file changed).  What Find gives
  // stands until the index next changes.
  const IndexedPicture* Find(const std::string& path, std::uint64_t size, std::uint64_t writeTime) const;
  // The entry, whatever its size and time.
  const IndexedPicture* Find(const std::string& path) const;
  void Put(std::string path, const IndexedPicture& picture);
  // Every entry for which `drop` answers true leaves.
  void EraseIf(const std::function<bool(const std::string& path, const IndexedPicture&)>& drop);
  void ForEach(const std::function<void(const std::string& path, const IndexedPicture&)>& each) const;
  std::size_t size() const { return entries_.size(); }

  // The file's text; paths holding a line break or a tab are left out.
  std::string Format() const;
  // The index of a file's text; nothing where it is not a whole index of
  // this format.
  static std::optional<LibraryIndex> Parse(std::string_view text);

 private:
  // The paths stand end to end in one string, and a table of open
  // addressing finds an entry by its path: a hundred thousand files cost
  // their paths' bytes and about 80 bytes each.
  struct Entry {
    std::uint32_t pathAt = 0, pathSize = 0;  // in paths_
    IndexedPicture picture;
  };
  std::string_view PathOf(const Entry& entry) const { return {paths_.data() + entry.pathAt, entry.pathSize}; }
  std::uint32_t FindEntry(std::string_view path) const;  // entries_ index + 1; 0 for none
  void Set(std::string_view path, const IndexedPicture& picture);
  void Rehash(std::size_t entries);

  std::string paths_;
  std::vector<Entry> entries_;
  std::vector<std::uint32_t> slots_;  // entries_ index + 1 by path's hash; 0 for none
};

}  // namespace gelmo
