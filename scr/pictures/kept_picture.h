// Kept pictures: a picture file's reduced, upright hand-off bitmap, kept in
// the user's own folder beside a record of what it was made from, so that a
// start whose picture is unchanged hands it over without decoding the file
// again.  The record is a short UTF-8 text of one key and value a line; any
// doubt about it or about the kept bitmap (a field that does not parse, a
// source that changed, a bitmap of another size or checksum) means the
// picture is decoded as on a first start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gelmo {

// Raised whenever decoding, turning or reducing a picture comes to give other
// pixels for the same file: kept bitmaps of another version are made anew.
constexpr int kKeptPictureVersion = 1;
// What the kept bitmaps of a folder may take together; the least recently
// used go first.
constexpr std::uint64_t kKeptPicturesBytes = 64ull << 20;

// What a kept bitmap was made from, and what it is.
struct KeptRecord {
  std::string source;             // the picture file's full path, UTF-8
  std::uint64_t sourceBytes = 0;  // its size
  std::uint64_t sourceWritten = 0;  // its last-write time, as the file system counts it
  int longestSide = 0;            // what it was reduced to at most
  std::uint32_t background = 0;   // the colour pixels with alpha were laid over (0x00BBGGRR)
  int version = kKeptPictureVersion;
  std::uint64_t bitmapBytes = 0;  // the kept bitmap file's size
  std::uint64_t bitmapCheck = 0;  // KeptCheck of its bytes

  // The same picture file, read the same way (the kept bitmap's own fields aside).
  bool SamePictureAs(const KeptRecord& other) const;
};

std::string FormatKeptRecord(const KeptRecord& record);
// Empty unless the text is a whole record of this version's form.
std::optional<KeptRecord> ParseKeptRecord(std::string_view text);

// A checksum of a kept bitmap's bytes, 64 bits.
std::uint64_t KeptCheck(const std::uint8_t* bytes, std::size_t size);

// The file name stem the kept picture of a source read so goes by
// ("kept-" and 16 hexadecimal digits): the bitmap is the stem and ".bmp",
// the record the stem and ".txt".
std::string KeptStem(const KeptRecord& record);
constexpr char kKeptPrefix[] = "kept-";

// A kept picture found in the folder: its stem, its bitmap's size and when
// it was last used.
struct KeptEntry {
  std::string stem;
  std::uint64_t bytes = 0;
  std::uint64_t usedAt = 0;
};
// The stems to remove, least recently used first, so that the rest take at
// most `limit` bytes.
std::vector<std::string> KeptToRemove(std::vector<KeptEntry> entries, std::uint64_t limit);

}  // namespace gelmo
