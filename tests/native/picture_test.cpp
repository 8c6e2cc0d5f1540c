// The size picture files claim in their headers, the pictures' orientation,
// date taken and the shape they show in, read from made-up bytes, the
// orientation applied, the pictures' reduction to the size the saver shows
// them at, and the records of the kept pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "scr/pictures/clip_frame.h"
#include "scr/pictures/clip_record.h"
#include "scr/pictures/kept_picture.h"
#include "scr/pictures/picture_header.h"
#include "scr/pictures/picture_orientation.h"
#include "scr/pictures/picture_reduction.h"
#include "scr/pictures/picture_shape.h"
#include "scr/pictures/video_boxes.h"

namespace gelmo {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Byte-vector concatenation. The left side is taken by value, so the result is a copy with b
// appended and neither argument changes.
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Appends the low n bytes of v, least significant first when little and most significant first
// otherwise. For example, 0x0112 in two bytes is 12 01 little-endian and 01 12 big-endian.
void Put(Bytes& b, std::uint64_t v, int n, bool little) {
  for (int i = 0; i < n; ++i) b.push_back(std::uint8_t(v >> (8 * (little ? i : n - 1 - i))));
}

// One 12-byte TIFF directory entry, as EntryBytes writes it.
struct Entry {
  std::uint16_t tag, type;
  std::uint32_t count;
  std::uint16_t value;  // the first two bytes of the value field
};
// The orientation tag, and the TIFF field types SHORT, LONG and ASCII.
constexpr std::uint16_t kOrientation = 0x0112, kShort = 3, kLong = 4, kAscii = 2;

// Writes the tag, type and count, then the 4-byte value field with the value in its first two
// bytes and zeros after. That is where a single SHORT sits in either byte order.
Bytes EntryBytes(const Entry& e, bool little) {
  Bytes b;
  Put(b, e.tag, 2, little);
  Put(b, e.type, 2, little);
  Put(b, e.count, 4, little);
  Put(b, e.value, 2, little);
  Put(b, 0, 2, little);
  return b;
}

// Header, zeros up to IFD0 at `ifdAt`, its entries, then no next directory.
Bytes Tiff(bool little, std::uint32_t ifdAt, const std::vector<Entry>& entries, int declaredCount = -1) {
  // 'II' or 'MM' names the byte order, and the 42 that follows is written in that order.
  Bytes b = little ? Bytes{'I', 'I', 42, 0} : Bytes{'M', 'M', 0, 42};
  Put(b, ifdAt, 4, little);
  // Pads with zeros up to the directory. Callers pass 8 or more, the size of the header already
  // written.
  b.resize(ifdAt, 0);
  // A declaredCount of 0 or more replaces the true entry count, so a directory can claim more
  // entries than it holds.
  Put(b, declaredCount < 0 ? std::uint32_t(entries.size()) : std::uint32_t(declaredCount), 2, little);
  for (const Entry& e : entries) b = b + EntryBytes(e, little);
  // A next-directory offset of 0 ends the chain.
  Put(b, 0, 4, little);
  return b;
}

// Builds a JPEG marker segment. The two length bytes count themselves and the data but not the FF
// marker pair, so 14 bytes of data give length 16: FF E0 00 10.
Bytes Segment(std::uint8_t marker, const Bytes& data) {
  const std::size_t length = data.size() + 2;
  return Bytes{0xFF, marker, std::uint8_t(length >> 8), std::uint8_t(length)} + data;
}
// An APP1 segment whose data is the Exif identifier with its two zero bytes, followed by the TIFF
// block.
Bytes Exif(const Bytes& tiff) { return Segment(0xE1, Bytes{'E', 'x', 'i', 'f', 0, 0} + tiff); }
// An Exif segment whose IFD0 holds one SHORT orientation entry, little-endian unless told
// otherwise.
Bytes ExifSaying(int orientation, bool little = true) {
  return Exif(Tiff(little, 8, {{kOrientation, kShort, 1, std::uint16_t(orientation)}}));
}

// Drops the last n bytes; n must not exceed the size.
Bytes WithoutLast(Bytes b, std::size_t n) {
  b.resize(b.size() - n);
  return b;
}

// Reads the orientation from bytes in memory. The cases below expect 1 whenever no usable value is
// found.
int Orientation(const Bytes& bytes) {
  MemoryPictureBytes source(bytes.data(), bytes.size());
  return PictureOrientation(source);
}

TEST(PictureOrientation, ReadsTheRecordedOrientation) {
  const Bytes soi{0xFF, 0xD8}, eoi{0xFF, 0xD9};
  const Bytes jfif = Segment(0xE0, {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
  const Bytes scanHeader = Segment(0xDA, {1, 1, 0, 0, 63, 0});
  // The scan header, followed by entropy-coded bytes that include the stuffed pair FF 00.
  const Bytes scan = scanHeader + Bytes{0x12, 0x34, 0xFF, 0x00, 0x56};
  const std::string xmpId = "http://ns.adobe.com/xap/1.0/";
  // An APP1 segment that is XMP rather than Exif: it shares the marker, and only its identifier
  // differs.
  const Bytes xmp = Segment(0xE1, Bytes(xmpId.begin(), xmpId.end()) + Bytes{0, '<', 'x', '/', '>'});

  // IFD0 says it has two entries, but the segment holds only the first; a
  // read past the segment would find an orientation of 6 right behind it.
  const Bytes cut = WithoutLast(Tiff(true, 8, {{0x0100, kShort, 1, 640}}, 2), 4);
  // The orientation entry is appended after the Exif segment, outside its declared length.
  const Bytes overrun = Exif(cut) + EntryBytes({kOrientation, kShort, 1, 6}, true);

  Bytes farIfd = Tiff(true, 8, {{kOrientation, kShort, 1, 6}});
  // The IFD0 offset 0xFFFFFFF8, little-endian, lies far past this 26-byte file. Adding the
  // directory's own 18 bytes to it would not fit in 32 bits.
  farIfd[4] = 0xF8, farIfd[5] = 0xFF, farIfd[6] = 0xFF, farIfd[7] = 0xFF;  // IFD0 at 2^32 - 8

  struct Case {
    const char* what;
    Bytes bytes;
    int expected;
  };
  // Only a SHORT orientation with at least one value from 1 to 8 counts. It must be found in the
  // first Exif segment, before the scan starts, and within that segment's bounds; anything else
  // reads as 1. Fill bytes before a marker, earlier JFIF or XMP segments, and an IFD0 placed
  // anywhere after the header are all accepted. An entry count that runs past a TIFF file's end
  // still lets the entries present be read. A segment length of 1 gives 1 even though an Exif
  // segment follows.
  const Case cases[] = {
      {"JPEG, little-endian Exif", soi + ExifSaying(6) + scan + eoi, 6},
      {"JPEG, big-endian Exif", soi + ExifSaying(8, false) + scan + eoi, 8},
      {"JPEG, big-endian, the tag after others",
       soi + Exif(Tiff(false, 8,
                       {{0x010F, kAscii, 4, 0}, {0x0110, kAscii, 4, 0}, {kOrientation, kShort, 1, 5}})),
       5},
      {"JPEG, JFIF segment and fill bytes first", soi + jfif + Bytes{0xFF, 0xFF} + ExifSaying(3) + eoi, 3},
      {"JPEG, IFD0 not right after the header",
       soi + Exif(Tiff(true, 30, {{0x0100, kShort, 1, 640}, {kOrientation, kShort, 1, 7}})), 7},
      {"JPEG, XMP segment before the Exif one", soi + xmp + ExifSaying(2) + eoi, 2},
      {"JPEG, the first Exif segment decides", soi + ExifSaying(4) + ExifSaying(6) + eoi, 4},
      {"JPEG without Exif", soi + jfif + Segment(0xDB, Bytes(65, 1)) + scan + eoi, 1},
      {"JPEG, Exif only after the start of the scan", soi + scanHeader + ExifSaying(6) + eoi, 1},
      {"JPEG, orientation 9", soi + ExifSaying(9) + eoi, 1},
      {"JPEG, orientation 0", soi + ExifSaying(0) + eoi, 1},
      {"JPEG, Exif segment cut short by the end of the file", WithoutLast(soi + ExifSaying(6), 1), 1},
      {"JPEG, entry count running past the segment", soi + overrun + eoi, 1},
      {"JPEG, segment length 1", soi + Bytes{0xFF, 0xE0, 0, 1} + ExifSaying(6), 1},
      {"TIFF, little-endian, IFD0 at 20",
       Tiff(true, 20, {{0x0100, kShort, 1, 640}, {kOrientation, kShort, 1, 8}}), 8},
      {"TIFF, big-endian, IFD0 at 100", Tiff(false, 100, {{kOrientation, kShort, 1, 2}}), 2},
      {"TIFF, more entries declared than there are, the tag among those there",
       WithoutLast(Tiff(true, 8, {{kOrientation, kShort, 1, 3}}, 40), 4), 3},
      {"TIFF, orientation as a LONG", Tiff(true, 8, {{kOrientation, kLong, 1, 6}}), 1},
      {"TIFF, orientation with no values", Tiff(true, 8, {{kOrientation, kShort, 0, 6}}), 1},
      {"TIFF, IFD0 near 2^32", farIfd, 1},
      {"empty file", {}, 1},
      {"start-of-image marker only", soi, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(Orientation(c.bytes), c.expected) << c.what;

  // The size a JPEG claims, from its first start-of-frame segment (the
  // Huffman tables' C4 is none) before the scan.
  auto frameSize = [](const Bytes& bytes) {
    MemoryPictureBytes source(bytes.data(), bytes.size());
    // For a JPEG, ClaimedPictureSize reads the sides from the first start-of-frame segment met
    // before the scan.
    const std::optional<PictureClaim> claim = ClaimedPictureSize(source);
    return claim ? std::to_string(claim->widest) + "x" + std::to_string(claim->tallest) : std::string("none");
  };
  // SOF2 data: precision 8, height 0xEA60 and width 0x1770, then a component count with no
  // component specs after it.
  const Bytes sof2 = Segment(0xC2, {8, 0xEA, 0x60, 0x17, 0x70, 3});  // 6000 wide, 60000 high
  // The Exif segment and C4 both come before SOF2. C4 lies among the C0 to CF markers yet is not a
  // frame, so SOF2 is the one read.
  EXPECT_EQ(frameSize(soi + ExifSaying(6) + Segment(0xC4, Bytes(20, 0)) + sof2 + scan + eoi), "6000x60000");
  EXPECT_EQ(frameSize(soi + scanHeader + sof2 + eoi), "none") << "after the scan";
  EXPECT_EQ(frameSize(soi + WithoutLast(sof2, 2)), "none") << "cut short";
  // A TIFF claims from its directory; with a width and no height, the height reads as 0.
  EXPECT_EQ(frameSize(Tiff(true, 8, {{0x0100, kShort, 1, 640}})), "640x0") << "a TIFF by its directory";
}

// ---- the date a photo was taken ----

struct TextTag {
  std::uint16_t tag;
  std::string text;            // written with a NUL after it
  std::uint32_t count = 0;     // 0: the text's length with its NUL
  // The field type is ASCII unless set; the 'not ASCII' case uses type 7.
  std::uint16_t type = kAscii;
};
// DateTime sits in IFD0, while DateTimeOriginal and DateTimeDigitized sit in the Exif directory.
constexpr std::uint16_t kDateTime = 0x0132, kOriginal = 0x9003, kDigitized = 0x9004;

// A TIFF block whose first directory holds `first` and a pointer to an Exif
// directory holding `exif` (no pointer when there is none), then the texts.
Bytes ExifTiff(bool little, const std::vector<TextTag>& first, const std::vector<TextTag>& exif) {
  // The first directory's count includes the Exif pointer entry when there is one.
  const std::uint32_t firstCount = std::uint32_t(first.size() + (exif.empty() ? 0 : 1));
  // The offsets follow from the layout: the 8-byte header, then the first directory's 2-byte
  // count, 12 bytes per entry and a 4-byte link. With one entry, the Exif directory starts at 8 +
  // 2 + 12 + 4 = 26.
  const std::uint32_t exifAt = 8 + 2 + 12 * firstCount + 4;
  // Texts too long for an entry go after the last directory. With one Exif entry they start at 26
  // + 2 + 12 + 4 = 44, and textAt then moves past each text placed.
  std::uint32_t textAt = exifAt + (exif.empty() ? 0 : 2 + 12 * std::uint32_t(exif.size()) + 4);
  Bytes b = little ? Bytes{'I', 'I', 42, 0} : Bytes{'M', 'M', 0, 42};
  Put(b, 8, 4, little);
  Bytes texts;
  auto directory = [&](const std::vector<TextTag>& tags, bool pointer) {
    // The count adds one for the pointer entry written after the tags.
    Put(b, tags.size() + pointer, 2, little);
    for (const TextTag& t : tags) {
      Bytes text(t.text.begin(), t.text.end());
      text.push_back(0);
      // A nonzero count replaces the real length, NUL included. With a 19-character date, 19
      // leaves the NUL out and 18 cuts off the date's last character.
      const std::uint32_t count = t.count ? t.count : std::uint32_t(text.size());
      Put(b, t.tag, 2, little), Put(b, t.type, 2, little), Put(b, count, 4, little);
      // A count of 4 or less keeps the text in the entry's value field, cut or padded to exactly 4
      // bytes. For example, '2019' with count 4 is stored without its NUL.
      if (count <= 4) {
        text.resize(4);
        b = b + text;  // in the entry itself
      } else {
        // A longer text stores its offset in the entry. The text itself is gathered in texts and
        // appended once both directories are written.
        Put(b, textAt, 4, little);
        texts = texts + text;
        textAt += std::uint32_t(text.size());
      }
    }
    // The Exif pointer entry: tag 0x8769, one LONG holding exifAt, placed last in the first
    // directory.
    if (pointer) Put(b, 0x8769, 2, little), Put(b, kLong, 2, little), Put(b, 1, 4, little), Put(b, exifAt, 4, little);
    Put(b, 0, 4, little);
  };
  directory(first, !exif.empty());
  if (!exif.empty()) directory(exif, false);
  return b + texts;
}

// The date taken as YYYY-MM-DD hh:mm:ss, or 'none'.
std::string DateTaken(const Bytes& bytes) {
  MemoryPictureBytes source(bytes.data(), bytes.size());
  const std::optional<PhotoDate> d = PictureDateTaken(source);
  if (!d) return "none";
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", d->year, d->month, d->day, d->hour, d->minute,
                d->second);
  return text;
}

TEST(PictureDate, ReadsTheDateTakenOnlyWhenItIsOne) {
  const Bytes soi{0xFF, 0xD8}, eoi{0xFF, 0xD9};
  const Bytes scan = Segment(0xDA, {1, 1, 0, 0, 63, 0}) + Bytes{0x12, 0x34};
  const std::string date = "2019:07:14 09:26:53";
  // A JPEG whose Exif directory holds only DateTimeOriginal with the given text.
  auto jpeg = [&](const std::string& original, bool little = true) {
    return soi + Exif(ExifTiff(little, {}, {{kOriginal, original}})) + scan + eoi;
  };
  // The date's last characters cut off by the segment's end, and right
  // behind it: a read past the segment would find the whole date.
  const Bytes cut =
      soi + Exif(WithoutLast(ExifTiff(true, {}, {{kOriginal, date}}), 4)) + Bytes{':', '5', '3', 0};
  Bytes pastTheBlock = ExifTiff(true, {}, {{kOriginal, date}});
  // In this layout the Exif directory's one entry starts at 28, so its value field, the text's
  // offset, is at 36. Setting that byte to 0xF0 turns offset 44 into 240, past the end of the
  // 64-byte block.
  pastTheBlock[8 + 2 + 12 + 4 + 2 + 8] = 0xF0;  // the text's offset, far away

  struct Case {
    const char* what;
    Bytes bytes;
    const char* expected;
  };
  // DateTimeOriginal is taken first, and DateTimeDigitized only when the original is missing or
  // all zeros. DateTime in IFD0 is never used. The text must be ASCII and reach 19 characters
  // within its count and its segment. It may be followed only by a NUL, by spaces, or by anything
  // after a NUL. The date's separators may all be colons, dashes or slashes, but a dash mixed with
  // a colon is refused. Years run from 1800 to 9999, the day must exist, hours stop at 23 and
  // minutes at 59, and a second of 60 reads as 59.
  const Case cases[] = {
      {"JPEG, little-endian", jpeg(date), "2019-07-14 09:26:53"},
      {"JPEG, big-endian", jpeg(date, false), "2019-07-14 09:26:53"},
      {"TIFF, big-endian, beside other texts",
       ExifTiff(false, {{0x010F, "Camera"}}, {{0x9000, "0231", 4, 7}, {kOriginal, "2001:02:03 04:05:06"}}),
       "2001-02-03 04:05:06"},
      {"the original before the digitized",
       ExifTiff(true, {}, {{kOriginal, "2001:02:03 04:05:06"}, {kDigitized, "2002:02:03 04:05:06"}}),
       "2001-02-03 04:05:06"},
      {"the digitized without an original", ExifTiff(true, {}, {{kDigitized, date}}), "2019-07-14 09:26:53"},
      {"the digitized after an unset original",
       ExifTiff(true, {}, {{kOriginal, "0000:00:00 00:00:00"}, {kDigitized, date}}), "2019-07-14 09:26:53"},
      {"never the date the file was last saved", ExifTiff(true, {{kDateTime, date}}, {{0x9000, "0231", 4, 7}}),
       "none"},
      {"no Exif directory", ExifTiff(true, {{kDateTime, date}}, {}), "none"},
      {"JPEG without Exif", soi + scan + eoi, "none"},
      {"dashes", jpeg("2019-07-14 09:26:53"), "2019-07-14 09:26:53"},
      {"slashes", jpeg("2019/07/14 09:26:53"), "2019-07-14 09:26:53"},
      {"a dash and a colon", jpeg("2019-07:14 09:26:53"), "none"},
      {"spaces after it", jpeg(date + "    "), "2019-07-14 09:26:53"},
      {"no NUL after it", soi + Exif(ExifTiff(true, {}, {{kOriginal, date, 19}})), "2019-07-14 09:26:53"},
      {"anything after its NUL", jpeg(date + std::string(1, '\0') + "x9"), "2019-07-14 09:26:53"},
      {"anything else after it", jpeg(date + ".25"), "none"},
      {"empty", jpeg(""), "none"},
      {"blanks", jpeg("    :  :     :  :  "), "none"},
      {"zeros", jpeg("0000:00:00 00:00:00"), "none"},
      {"a count shorter than the date", soi + Exif(ExifTiff(true, {}, {{kOriginal, date, 18}})), "none"},
      {"in the entry itself", soi + Exif(ExifTiff(true, {}, {{kOriginal, "2019", 4}})), "none"},
      {"not ASCII", soi + Exif(ExifTiff(true, {}, {{kOriginal, date, 0, 7}})), "none"},
      {"a byte past ASCII for a digit", jpeg("2019:07:14 09:26:5\xB3"), "none"},
      {"leap day", jpeg("2024:02:29 00:00:00"), "2024-02-29 00:00:00"},
      {"leap day of a 400th year", jpeg("2000:02:29 00:00:00"), "2000-02-29 00:00:00"},
      {"no leap day in a 100th year", jpeg("1900:02:29 00:00:00"), "none"},
      {"no leap day", jpeg("2023:02:29 00:00:00"), "none"},
      {"31 April", jpeg("2023:04:31 12:00:00"), "none"},
      {"month 13", jpeg("2023:13:01 12:00:00"), "none"},
      {"the first year", jpeg("1800:01:01 00:00:00"), "1800-01-01 00:00:00"},
      {"before it", jpeg("1799:12:31 23:59:59"), "none"},
      {"the last second", jpeg("9999:12:31 23:59:59"), "9999-12-31 23:59:59"},
      {"hour 24", jpeg("2023:01:01 24:00:00"), "none"},
      {"minute 60", jpeg("2023:01:01 23:60:00"), "none"},
      {"a leap second", jpeg("2016:12:31 23:59:60"), "2016-12-31 23:59:59"},
      {"second 61", jpeg("2016:12:31 23:59:61"), "none"},
      {"cut short by the segment's end", cut, "none"},
      {"the text past the block", pastTheBlock, "none"},
  };
  for (const Case& c : cases) EXPECT_EQ(DateTaken(c.bytes), c.expected) << c.what;
}

// ---- the sizes picture files claim in their headers ----

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }
// Drops the first n bytes; n must not exceed the size.
Bytes From(const Bytes& b, std::size_t n) { return Bytes(b.begin() + n, b.end()); }
// The low n bytes of v, little-endian; Be below writes them big-endian.
Bytes Le(std::uint32_t v, int n) {
  Bytes b;
  Put(b, v, n, true);
  return b;
}
Bytes Be(std::uint32_t v, int n) {
  Bytes b;
  Put(b, v, n, false);
  return b;
}
struct Sides {
  std::uint32_t width, height;
};

// The PNG signature, then an IHDR chunk: length 13, then width and height big-endian. Bit depth 8,
// colour type 6, and zeros for compression, filter and interlace follow. The CRC is written as 0,
// and the claims below are still read.
Bytes Png(std::uint32_t width, std::uint32_t height) {
  return Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'} + Be(13, 4) + Text("IHDR") + Be(width, 4) +
         Be(height, 4) + Bytes{8, 6, 0, 0, 0} + Be(0, 4);
}

// A screen with four colours, a comment, then each image with a frame's
// control extension, two colours of its own and LZW data in two sub-blocks.
// The tables and the data are bytes that look like image introducers.
Bytes Gif(Sides screen, const std::vector<Sides>& images) {
  // Flags 0x81 mark a global table of 2^(1+1) = 4 colours, 12 bytes, all 0x2C here. The comment
  // extension 21 FE holds one sub-block of two 0x2C bytes and its 0 terminator.
  Bytes b = Text("GIF89a") + Le(screen.width, 2) + Le(screen.height, 2) + Bytes{0x81, 0, 0} + Bytes(12, 0x2C) +
            Bytes{0x21, 0xFE, 2, 0x2C, 0x2C, 0};
  // Each image has a graphic control extension, then the 0x2C image descriptor with left and top 0
  // and the sides. Flags 0x80 add a 2-colour local table of 6 bytes. LZW minimum code size 2
  // follows, then sub-blocks of 3 and 1 bytes, the second holding 0x3B, and a 0 terminator.
  for (const Sides& image : images)
    b = b + Bytes{0x21, 0xF9, 4, 0, 0, 0, 0, 0, 0x2C} + Le(0, 4) + Le(image.width, 2) + Le(image.height, 2) +
        Bytes{0x80} + Bytes(6, 0x2C) + Bytes{2, 3, 0x2C, 0x2C, 0x2C, 1, 0x3B, 0};
  return b + Bytes{0x3B};
}

// A bitmap's info header of headerSize bytes: 16-bit sides in the 12-byte one.
Bytes BitmapInfo(std::uint32_t headerSize, std::uint32_t width, std::uint32_t height) {
  // The 12-byte core header stores 16-bit sides; every other header size stores 32-bit ones.
  const int side = headerSize == 12 ? 2 : 4;
  // Header size, sides, one plane and 24 bits per pixel, then zeros up to headerSize.
  Bytes b = Le(headerSize, 4) + Le(width, side) + Le(height, side) + Le(1, 2) + Le(24, 2);
  b.resize(std::max<std::size_t>(b.size(), headerSize), 0);
  return b;
}
Bytes Bmp(std::uint32_t headerSize, std::uint32_t width, std::uint32_t height) {
  // The file header: 'BM', a file size and a reserved word left at 0, and the pixel data's offset,
  // 14 + headerSize.
  return Text("BM") + Le(0, 4) + Le(0, 4) + Le(14 + headerSize, 4) + BitmapInfo(headerSize, width, height);
}

struct TiffTag {
  std::uint16_t tag, type;
  std::uint64_t value;
};
// TIFF's BYTE type and BigTIFF's LONG8.
constexpr std::uint16_t kByte = 1, kLong8 = 16;
constexpr int kMostPages = 4096;  // the directories a chain is followed through
// The directories one after another, each linking to the next; the last to
// directory `lastLinksTo` (-1: to none).  BigTIFF when `big`.
Bytes TiffChain(bool little, const std::vector<std::vector<TiffTag>>& directories, int lastLinksTo = -1,
                bool big = false) {
  // Classic TIFF uses 12-byte entries, 4-byte links and 2-byte counts; BigTIFF uses 20, 8 and 8.
  const std::uint32_t entryBytes = big ? 20 : 12, linkBytes = big ? 8 : 4, countBytes = big ? 8 : 2;
  std::vector<std::uint32_t> at;
  // The first directory follows the header, which is 8 bytes, or 16 for BigTIFF.
  std::uint32_t next = big ? 16 : 8;
  // Every directory's offset is known before writing, so links can point forward or back. For
  // example, two classic directories of two entries each sit at 8 and at 8 + 2 + 24 + 4 = 38.
  for (const auto& d : directories) at.push_back(next), next += countBytes + entryBytes * d.size() + linkBytes;
  Bytes b = little ? Text("II") : Text("MM");
  Put(b, big ? 43 : 42, 2, little);
  // BigTIFF's header continues with the offset size, 8, and a 0 word.
  if (big) Put(b, 8, 2, little), Put(b, 0, 2, little);  // offsets' size, 0
  Put(b, at.empty() ? 0 : at[0], linkBytes, little);
  for (std::size_t i = 0; i < directories.size(); ++i) {
    Put(b, std::uint32_t(directories[i].size()), countBytes, little);
    for (const TiffTag& t : directories[i]) {
      Put(b, t.tag, 2, little);
      Put(b, t.type, 2, little);
      // Each entry holds one value; BigTIFF counts take 8 bytes.
      Put(b, 1, big ? 8 : 4, little);
      // The value takes its type's width at the start of the value field and is padded with zeros
      // to the field's size, 4 or 8.
      const int valueBytes = t.type == kShort ? 2 : t.type == kByte ? 1 : t.type == kLong8 ? 8 : 4;
      Put(b, t.value, valueBytes, little);
      Put(b, 0, int(linkBytes) - valueBytes, little);
    }
    // Each directory links to the next, and the last to lastLinksTo, where -1 writes 0 to end the
    // chain.
    const int link = i + 1 < directories.size() ? int(i + 1) : lastLinksTo;
    Put(b, link < 0 ? 0 : at[link], linkBytes, little);
  }
  return b;
}

struct IconEntry {
  std::uint8_t width, height;  // 0 for 256
  Bytes data;
};
// An ICONDIR: reserved 0, type 1 for icons or 2 for cursors, and the entry count. Then come 16
// bytes per entry, and the images after all the entries.
Bytes Icon(const std::vector<IconEntry>& entries, std::uint16_t type = 1) {
  Bytes b = Le(0, 2) + Le(type, 2) + Le(std::uint32_t(entries.size()), 2), data;
  for (const IconEntry& e : entries) {
    // Width, height, colour count and reserved, planes 1, 32 bits, the image's size, and its
    // offset. The offset lies past the 6-byte header and every 16-byte entry, plus the images
    // already placed.
    b = b + Bytes{e.width, e.height, 0, 0} + Le(1, 2) + Le(32, 2) + Le(std::uint32_t(e.data.size()), 4) +
        Le(std::uint32_t(6 + 16 * entries.size() + data.size()), 4);
    data = data + e.data;
  }
  return b + data;
}

Bytes Jpeg(std::uint32_t width, std::uint32_t height) {
  // SOI, then an SOF0 segment with precision 8, height and width big-endian and one component,
  // then EOI, with no scan.
  return Bytes{0xFF, 0xD8} + Segment(0xC0, Bytes{8} + Be(height, 2) + Be(width, 2) + Bytes{1, 1, 0x11, 0}) +
         Bytes{0xFF, 0xD9};
}

Bytes Chunk(const char* id, const Bytes& data) {
  // A RIFF chunk: its id, the little-endian data size, then the data. Odd-sized data gets one pad
  // byte that the size does not count.
  Bytes b = Text(id) + Le(std::uint32_t(data.size()), 4) + data;
  if (data.size() % 2) b.push_back(0);
  return b;
}
Bytes Webp(const Bytes& chunks) {
  // The RIFF size counts 'WEBP' and every chunk, but not the 8 bytes before it.
  return Text("RIFF") + Le(std::uint32_t(4 + chunks.size()), 4) + Text("WEBP") + chunks;
}
// Each side is 16 bits: the low 14 hold the size and the top 2 a scale, which the 'scaling bits'
// case shows the claim ignores.
Bytes Vp8(std::uint32_t width, std::uint32_t height) {  // a key frame: its tag, start code, sides
  return Chunk("VP8 ", Bytes{0x50, 0x02, 0x00, 0x9D, 0x01, 0x2A} + Le(width, 2) + Le(height, 2) + Bytes(4, 0));
}
Bytes Vp8l(std::uint32_t width, std::uint32_t height) {
  // VP8L: the 0x2F signature, then width - 1 in bits 0 to 13 and height - 1 in bits 14 to 27 of
  // one little-endian word. A side of 16384 fills all 14 bits with 16383.
  return Chunk("VP8L", Bytes{0x2F} + Le((width - 1) | (height - 1) << 14, 4) + Bytes{0});
}
Bytes Vp8x(std::uint32_t width, std::uint32_t height) {
  // VP8X: a flags byte and three reserved bytes, then the canvas's width - 1 and height - 1 in 24
  // bits each.
  return Chunk("VP8X", Bytes{0x02, 0, 0, 0} + Le(width - 1, 3) + Le(height - 1, 3));
}
Bytes Anmf(std::uint32_t width, std::uint32_t height) {
  // An ANMF frame: X and Y offsets of 3 bytes each, both 0, then the frame's width - 1 and height
  // - 1 in 24 bits. A duration of 100 and a flags byte follow, then a 2 x 2 VP8L image. A width of
  // 1 << 24 is the widest possible, its width - 1 filling all 24 bits.
  return Chunk("ANMF", Le(0, 6) + Le(width - 1, 3) + Le(height - 1, 3) + Le(100, 3) + Bytes{0} + Vp8l(2, 2));
}

Bytes Box(const char* type, const Bytes& contents) {
  // An ISO base media box: a 32-bit big-endian size that counts the box's own 8-byte header, then
  // the type.
  return Be(std::uint32_t(8 + contents.size()), 4) + Text(type) + contents;
}
// A full box's version and flags, all 0, before its contents.
Bytes FullBox(const char* type, const Bytes& contents) { return Box(type, Bytes(4, 0) + contents); }
// ispe, the image spatial extents property: width, then height.
Bytes Ispe(std::uint32_t width, std::uint32_t height) { return FullBox("ispe", Be(width, 4) + Be(height, 4)); }
Bytes Ftyp(const char* major, const char* compatible) {
  // ftyp: the major brand, minor version 0, the compatible brand, and the major brand again; 24
  // bytes for four-character brands.
  return Box("ftyp", Text(major) + Be(0, 4) + Text(compatible) + Text(major));
}
Bytes Heif(const Bytes& properties, const char* brand = "heic") {
  // The ftyp, then a meta box with a 'pict' handler and an iprp box holding the properties in ipco
  // plus an empty ipma.
  return Ftyp(brand, "mif1") +
         FullBox("meta", FullBox("hdlr", Be(0, 4) + Text("pict") + Bytes(13, 0)) +
                             Box("iprp", Box("ipco", properties) + FullBox("ipma", Be(0, 4))));
}

// Renders 'WxH pixels'. Widest and tallest are taken over all images, and pixels are those of the
// largest single image. Flags follow: empty for a side of 0, unread when a walk stopped at its
// bound, and refused when ClaimFits rejects the claim under a side limit of 65535 and a pixel
// limit of 2^28.
std::string Claim(const Bytes& bytes) {
  MemoryPictureBytes source(bytes.data(), bytes.size());
  const std::optional<PictureClaim> c = ClaimedPictureSize(source);
  if (!c) return "none";
  return std::to_string(c->widest) + "x" + std::to_string(c->tallest) + " " + std::to_string(c->mostPixels) +
         (c->emptySide ? " empty" : "") + (c->unread ? " unread" : "") +
         (ClaimFits(*c, 65535, std::uint64_t{1} << 28) ? "" : " refused");
}

TEST(PictureHeader, ReadsTheLargestClaimOfEveryImage) {
  const Bytes nothing;
  const std::vector<TiffTag> vga{{256, kShort, 640}, {257, kShort, 480}};
  // The second directory links back to the first. The walk still ends, taking the larger 800x600.
  const Bytes tiffLoop = TiffChain(true, {vga, {{256, kLong, 800}, {257, kLong, 600}}}, 0);
  const Bytes tiffSelfLoop = TiffChain(false, {vga}, 0);
  // The second directory's entries run past the end: no decoder reads it.
  const Bytes ifdPastTheEnd =
      WithoutLast(TiffChain(true, {vga, {{256, kLong, 70000}, {257, kLong, 70000}}}), 5);
  // Walks as long as their bounds, and longer, each before a huge image:
  // what is left unread is refused.
  auto gifAfterSubBlocks = [](std::size_t n) {
    Bytes comment{0x21, 0xFE};
    // A comment extension of n one-byte sub-blocks, each holding 0x2C.
    for (std::size_t i = 0; i < n; ++i) comment.insert(comment.end(), {1, 0x2C});
    // The extension takes the place of the first GIF's trailer, and the second GIF follows from
    // its images on. The second GIF's first 31 bytes are dropped: the 13-byte header, the 12-byte
    // table and the 6-byte comment.
    return WithoutLast(Gif({10, 10}, {}), 1) + comment + Bytes{0} + From(Gif({1, 1}, {{60000, 60000}}), 31);
  };
  // 4095 directories with no entries, then vga: 4096 in all, which is kMostPages.
  std::vector<std::vector<TiffTag>> pages(kMostPages - 1);
  pages.push_back(vga);
  const Bytes tiffAtTheBound = TiffChain(true, pages);
  // One more empty directory in front pushes vga to 4097th place.
  pages.insert(pages.begin(), std::vector<TiffTag>{});
  const Bytes tiffPastTheBound = TiffChain(true, pages);
  // 65536 restart markers after SOI, 65536 empty JUNK chunks and 4096 empty free boxes. Each run
  // is placed before the sides and gives an 'unread' result below.
  Bytes restarts{0xFF, 0xD8}, junk, free;
  for (int i = 0; i < 1 << 16; ++i) {
    restarts.insert(restarts.end(), {0xFF, 0xD0});
    const Bytes chunk = Chunk("JUNK", {}), box = Box("free", {});
    junk.insert(junk.end(), chunk.begin(), chunk.end());
    if (i < 4096) free.insert(free.end(), box.begin(), box.end());
  }
  // The free boxes sit between ftyp and the rest of a HEIF whose own 24-byte ftyp is cut off.
  const Bytes heifAfterFreeBoxes = Ftyp("heic", "mif1") + free + From(Heif(Ispe(70000, 70000)), 24);

  // The meta box's size of 0 makes it run to the end. Inside iprp, an ipco box has size 1 and a
  // 64-bit size of 36: its 16-byte header plus the 20-byte ispe.
  Bytes heif64 = Ftyp("avif", "mif1") +  // an ipco with a 64-bit size, in a meta running to the end
                 Be(0, 4) + Text("meta") + Be(0, 4) +
                 Box("iprp", Be(1, 4) + Text("ipco") + Be(0, 4) + Be(16 + 20, 4) + Ispe(70000, 2));

  struct Case {
    const char* what;
    Bytes bytes;
    const char* expected;  // widest x tallest, most pixels of one image
  };
  // Widest and tallest may come from different images, as in the WebP animation, where a frame
  // gives 16777216 and the other images give 100. A BMP's negative height, stored top-down, counts
  // by its magnitude, while a negative width stays a huge unsigned number. An ICO or CUR bitmap's
  // height is halved for its mask. A GIF screen of 0 x 0 is passed over. A JPEG height of 0 is not
  // 'empty', while a width of 0 is. A TIFF directory with a width but no height is 'empty'. A box
  // file whose brand is not HEIF claims nothing.
  const Case cases[] = {
      {"PNG", Png(640, 480), "640x480 307200"},
      {"PNG, a side at the most", Png(65535, 4096), "65535x4096 268431360"},
      {"PNG, a side past the most", Png(65536, 1), "65536x1 65536 refused"},
      {"PNG, pixels at the most", Png(16384, 16384), "16384x16384 268435456"},
      {"PNG, pixels past the most", Png(16384, 16385), "16384x16385 268451840 refused"},
      {"PNG, 30000 x 30000", Png(30000, 30000), "30000x30000 900000000 refused"},
      {"PNG, width 0", Png(0, 10), "0x10 0 empty refused"},
      {"PNG, another chunk before IHDR", WithoutLast(Png(1, 1), 25) + Chunk("sRGB", {0}) + Png(1, 1), "none"},
      {"GIF", Gif({320, 200}, {{320, 200}, {10, 10}}), "320x200 64000"},
      {"GIF, the second image huge", Gif({320, 200}, {{320, 200}, {65535, 65535}}),
       "65535x65535 4294836225 refused"},
      {"GIF, screen of 0 x 0", Gif({0, 0}, {{5, 7}}), "5x7 35"},
      {"GIF, nothing read after the trailer", Gif({8, 8}, {}) + From(Gif({1, 1}, {{60000, 60000}}), 13),
       "8x8 64"},
      {"BMP, 12-byte header", Bmp(12, 300, 200), "300x200 60000"},
      {"BMP, 12-byte header, 16-bit sides", Bmp(12, 65535, 65535), "65535x65535 4294836225 refused"},
      {"BMP, 40-byte header", Bmp(40, 640, 480), "640x480 307200"},
      {"BMP, top-down", Bmp(40, 640, std::uint32_t(-480)), "640x480 307200"},
      {"BMP, the most negative height", Bmp(40, 1, 0x80000000u), "1x2147483648 2147483648 refused"},
      {"BMP, negative width", Bmp(40, std::uint32_t(-1), 1), "4294967295x1 4294967295 refused"},
      {"BMP, height 0", Bmp(40, 5, 0), "5x0 0 empty refused"},
      {"BMP, 52-byte header", Bmp(52, 16, 16), "16x16 256"},
      {"BMP, 56-byte header", Bmp(56, 16, 16), "16x16 256"},
      {"BMP, OS/2 2.x 64-byte header", Bmp(64, 70000, 2), "70000x2 140000 refused"},
      {"BMP, 108-byte header", Bmp(108, 16384, std::uint32_t(-16384)), "16384x16384 268435456"},
      {"BMP, 124-byte header", Bmp(124, 16384, std::uint32_t(-16385)), "16384x16385 268451840 refused"},
      {"TIFF, the second directory huge",
       TiffChain(true, {vga, {{256, kLong, 70000}, {257, kLong, 10}}}), "70000x480 700000 refused"},
      {"TIFF, big-endian, LONG sides", TiffChain(false, {{{256, kLong, 4000}, {257, kLong, 3000}}}),
       "4000x3000 12000000"},
      {"TIFF, big-endian, the second directory huge",
       TiffChain(false, {vga, {{256, kShort, 30000}, {257, kShort, 30000}}}), "30000x30000 900000000 refused"},
      {"TIFF, BYTE sides", TiffChain(true, {{{256, kByte, 200}, {257, kByte, 100}}}), "200x100 20000"},
      {"TIFF, a directory without sides", TiffChain(true, {{{274, kShort, 1}}, vga}), "640x480 307200"},
      {"TIFF, a directory without a height", TiffChain(true, {vga, {{256, kShort, 10}}}),
       "640x480 307200 empty refused"},
      {"TIFF, the last directory links to the first", tiffLoop, "800x600 480000"},
      {"TIFF, a directory links to itself", tiffSelfLoop, "640x480 307200"},
      {"TIFF, the second directory cut short", ifdPastTheEnd, "640x480 307200"},
      {"BigTIFF, LONG8 sides, one past 32 bits",
       TiffChain(true, {vga, {{256, kLong8, 100000}, {257, kLong8, (std::uint64_t{1} << 32) + 1}}}, -1, true),
       "100000x4294967295 429496729500000 refused"},
      {"BigTIFF, big-endian", TiffChain(false, {vga}, -1, true), "640x480 307200"},
      {"ICO, a bitmap (its height counts the mask) and a PNG",
       Icon({{16, 16, BitmapInfo(40, 16, 32)}, {32, 32, Png(32, 32)}}), "32x32 1024"},
      {"ICO, a side of 0 is 256", Icon({{0, 0, Png(256, 256)}}), "256x256 65536"},
      {"ICO, an entry holding a huge PNG", Icon({{16, 16, Png(16, 16)}, {32, 32, Png(30000, 30000)}}),
       "30000x30000 900000000 refused"},
      {"CUR, an entry holding a huge bitmap", Icon({{32, 32, BitmapInfo(40, 100000, 200000)}}, 2),
       "100000x100000 10000000000 refused"},
      {"ICO with no entries", Icon({}), "none"},
      {"JPEG", Jpeg(6000, 4000), "6000x4000 24000000"},
      {"JPEG, pixels past the most", Jpeg(65535, 65535), "65535x65535 4294836225 refused"},
      {"JPEG, fill bytes before the frame's marker", Bytes{0xFF, 0xD8, 0xFF, 0xFF} + From(Jpeg(300, 200), 2),
       "300x200 60000"},
      {"JPEG, height given later in the scan", Jpeg(640, 0), "640x0 0"},
      {"JPEG, width 0", Jpeg(0, 480), "0x480 0 empty refused"},
      {"WebP, lossy", Webp(Vp8(640, 480)), "640x480 307200"},
      {"WebP, lossy, scaling bits above the sides", Webp(Vp8(640 | 0xC000, 480 | 0x4000)), "640x480 307200"},
      {"WebP, lossy without its start code", Webp(Chunk("VP8 ", Bytes(10, 0))), "none"},
      {"WebP, lossless at the most", Webp(Vp8l(16384, 16384)), "16384x16384 268435456"},
      {"WebP, extended canvas", Webp(Vp8x(20000, 20000) + Vp8l(2, 2)), "20000x20000 400000000 refused"},
      {"WebP, an animation frame past the most, after a chunk of odd size",
       Webp(Vp8x(100, 100) + Chunk("ICCP", {1, 2, 3}) + Chunk("ANIM", Bytes(6, 0)) + Anmf(100, 100) +
            Anmf(1 << 24, 1)),
       "16777216x100 16777216 refused"},
      {"HEIF, the picture and its thumbnail", Heif(Ispe(4032, 3024) + Ispe(320, 240)), "4032x3024 12192768"},
      {"AVIF, a second image huge", Heif(Ispe(100, 100) + Ispe(70000, 70000), "avif"),
       "70000x70000 4900000000 refused"},
      {"HEIF, an image of 0 x 0", Heif(Ispe(0, 0), "mif1"), "0x0 0 empty refused"},
      {"AVIF, 64-bit box size inside a box running to the end", heif64, "70000x2 140000 refused"},
      {"MP4, not a HEIF brand", Ftyp("isom", "mp41") + From(Heif(Ispe(70000, 70000)), 24), "none"},
      {"GIF, the huge image after half the bound", gifAfterSubBlocks(1 << 19),
       "60000x60000 3600000000 refused"},
      {"GIF, the huge image past the bound", gifAfterSubBlocks(1 << 20), "10x10 100 unread refused"},
      {"TIFF, the last directory at the bound", tiffAtTheBound, "640x480 307200"},
      {"TIFF, the last directory past the bound", tiffPastTheBound, "0x0 0 unread refused"},
      {"JPEG, the frame after too many markers", restarts + From(Jpeg(1, 1), 2), "0x0 0 unread refused"},
      {"WebP, the canvas after too many chunks", Webp(junk + Vp8x(70000, 1)), "0x0 0 unread refused"},
      {"HEIF, the images after too many boxes", heifAfterFreeBoxes, "0x0 0 unread refused"},
      {"empty file", nothing, "none"},
      {"no picture", Text("hello, world"), "none"},
  };
  for (const Case& c : cases) EXPECT_EQ(Claim(c.bytes), c.expected) << c.what;
}

TEST(PictureHeader, CutShortHeadersClaimNothing) {
  // Each file cut anywhere before the end of its first header claims
  // nothing; from there on, what the whole file claims.
  struct Case {
    const char* what;
    Bytes bytes;
    std::size_t header;  // where the first header ends
  };
  // Where each header ends. PNG: 8 signature + 8 chunk head + 8 sides = 24. GIF: 6 + 7 screen
  // bytes = 13. BMP: 14 + 4 + 2 + 2 = 22, or 14 + 4 + 4 + 4 = 26. TIFF: 8 + 2 + two 12-byte
  // entries = 34, and BigTIFF: 16 + 8 + two 20-byte entries = 64. ICO: 6 + 16 = 22. JPEG: SOI plus
  // the whole 13-byte SOF0 = 15. WebP: 12 + 8 + 10 = 30 for lossy and extended, and 12 + 8 + 5 =
  // 25 for lossless.
  const Case cases[] = {
      {"PNG", Png(70000, 3), 24},
      {"GIF", Gif({300, 200}, {{300, 200}}), 13},
      {"BMP, 12-byte header", Bmp(12, 3, 70000), 22},
      {"BMP, 40-byte header", Bmp(40, 70000, 3), 26},
      {"TIFF", TiffChain(false, {{{256, kLong, 70000}, {257, kShort, 3}}}), 34},
      {"BigTIFF", TiffChain(true, {{{256, kLong, 70000}, {257, kShort, 3}}}, -1, true), 64},
      {"ICO", Icon({{32, 32, Png(32, 32)}}), 22},
      {"JPEG", Jpeg(640, 480), 15},
      {"WebP, lossy", Webp(Vp8(640, 480)), 30},
      {"WebP, lossless", Webp(Vp8l(640, 480)), 25},
      {"WebP, extended", Webp(Vp8x(70000, 3)), 30},
      {"HEIF", Heif(Ispe(70000, 3)), 105},  // ftyp 24, meta 12, hdlr 33, iprp 8, ipco 8, ispe 20
  };
  for (const Case& c : cases) {
    const std::string whole = Claim(c.bytes);
    // The whole file must make a real claim, or the prefixes would prove nothing.
    ASSERT_NE(whole, "none") << c.what;
    for (std::size_t n = 0; n < c.bytes.size(); ++n)
      EXPECT_EQ(Claim(Bytes(c.bytes.begin(), c.bytes.begin() + n)), n < c.header ? "none" : whole)
          << c.what << ", the first " << n << " bytes";
  }
}

// Pixel i of the 3 x 2 test picture: distinct bytes in every channel.
Bytes Labelled(int i) {
  // The channel bytes are 10i + 1, 10i + 2 and 10i + 3, with alpha 200 + i, so every byte shows
  // which pixel and channel it came from.
  const int b = 10 * i;
  return {std::uint8_t(b + 1), std::uint8_t(b + 2), std::uint8_t(b + 3), std::uint8_t(200 + i)};
}

// The shape a picture shows in upright, from its headers alone: a photo
// stored on its side, with the tag that turns it, is as tall as it shows.
TEST(PictureShape, TheClaimedSidesAsTheOrientationTurnsThem) {
  auto shape = [](const Bytes& bytes) {
    MemoryPictureBytes source(bytes.data(), bytes.size());
    return ShapeOfPicture(source);
  };
  const Bytes soi{0xFF, 0xD8};
  EXPECT_EQ(shape(Png(640, 480)), PictureShape::kWide);
  EXPECT_EQ(shape(Png(480, 640)), PictureShape::kTall);
  EXPECT_EQ(shape(Jpeg(3024, 2016)), PictureShape::kWide);
  // Exif orientation 6, placed between SOI and the frame, swaps 3024x2016 to 2016x3024.
  EXPECT_EQ(shape(soi + ExifSaying(6) + From(Jpeg(3024, 2016), 2)), PictureShape::kTall) << "turned a quarter";
  EXPECT_EQ(shape(soi + ExifSaying(3) + From(Jpeg(3024, 2016), 2)), PictureShape::kWide) << "turned a half";
  EXPECT_EQ(shape(Png(500, 500)), PictureShape::kUnknown) << "square";
  EXPECT_EQ(shape(Png(0, 480)), PictureShape::kUnknown) << "a side of 0";
  EXPECT_EQ(shape(Text("not a picture")), PictureShape::kUnknown);
  // ShapeOf applies the same rule to bare sides.
  EXPECT_EQ(ShapeOf(960, 1080), PictureShape::kTall) << "a portrait monitor";
  EXPECT_EQ(ShapeOf(0, 1080), PictureShape::kUnknown);
}

TEST(PictureOrientation, OrientTurnsThePictureUpright) {
  // The source, as it is stored:  A B C
  //                               D E F
  Bytes source;
  // Pixels A to F are Labelled(0) to Labelled(5), row by row.
  for (int i = 0; i < 6; ++i) source = source + Labelled(i);
  struct Case {
    int orientation;
    int width, height;  // of the result
    const char* rows;   // the result's pixels, row after row
  };
  // Orientations 5 to 8 swap the sides to 2 x 3, and values outside 1 to 8 leave the picture as
  // stored. For 6, the left column read bottom to top, D A, becomes the top row: a quarter turn
  // clockwise.
  const Case cases[] = {
      {1, 3, 2, "ABC" "DEF"},       {2, 3, 2, "CBA" "FED"},       {3, 3, 2, "FED" "CBA"},
      {4, 3, 2, "DEF" "ABC"},       {5, 2, 3, "AD" "BE" "CF"},    {6, 2, 3, "DA" "EB" "FC"},
      {7, 2, 3, "FC" "EB" "DA"},    {8, 2, 3, "CF" "BE" "AD"},    {0, 3, 2, "ABC" "DEF"},
      {9, 3, 2, "ABC" "DEF"},       {-6, 3, 2, "ABC" "DEF"},
  };
  for (const Case& c : cases) {
    // OrientationSwapsSides must agree with the result's shape: it is true exactly when the width
    // becomes 2.
    EXPECT_EQ(OrientationSwapsSides(c.orientation), c.width == 2) << c.orientation;
    Bytes expected;
    for (const char* p = c.rows; *p; ++p) expected = expected + Labelled(*p - 'A');
    EXPECT_EQ(Orient(source.data(), 3, 2, c.orientation), expected) << c.orientation;
  }
}

// ReducedSize brings the longer side down to longest and scales the other in proportion, rounding
// to the nearest pixel but never below 1. Smaller pictures keep their size. For example, 6000x4000
// gives 4000 x 2048 / 6000 = 1365.3, so 1365; 4000x3001 gives 1536.5, so 1537. Likewise 4097x3
// gives 1.4996, so 1, and 100000x1 gives 0.02, raised to 1.
TEST(PictureReduction, ReducedSizeKeepsTheShape) {
  struct Case {
    int width, height, longest, expectedWidth, expectedHeight;
  };
  const Case cases[] = {
      {4032, 3024, 2048, 2048, 1536}, {6000, 4000, 2048, 2048, 1365}, {3024, 4032, 2048, 1536, 2048},
      {100000, 1, 2048, 2048, 1},     {1, 100000, 2048, 1, 2048},     {4000, 3001, 2048, 2048, 1537},
      {2048, 2048, 2048, 2048, 2048}, {640, 480, 2048, 640, 480},     {4097, 3, 2048, 2048, 1},
  };
  for (const Case& c : cases) {
    int w = 0, h = 0;
    // The result comes back through the two pointers.
    ReducedSize(c.width, c.height, c.longest, &w, &h);
    EXPECT_EQ(w, c.expectedWidth) << c.width << "x" << c.height;
    EXPECT_EQ(h, c.expectedHeight) << c.width << "x" << c.height;
  }
}

// width x height pixels B,G,R,A from `pixel`, which gives them as 0xAARRGGBB.
Bytes Picture(int width, int height, const std::function<std::uint32_t(int, int)>& pixel) {
  Bytes b;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) Put(b, pixel(x, y), 4, true);
  return b;
}

Bytes Reduce(const Bytes& source, int sw, int sh, int dw, int dh) {
  // Reduces a whole picture in one call, its rows top-down at a positive stride of 4 bytes per
  // pixel. All sh rows given, the reducer must report done.
  BoxReducer reducer(sw, sh, dw, dh);
  reducer.AddRows(source.data(), sh, std::ptrdiff_t(sw) * 4);
  EXPECT_TRUE(reducer.Done());
  return reducer.TakePixels();
}

TEST(PictureReduction, FlatColourStaysExact) {
  struct Case {
    int sw, sh, dw, dh;
  } const cases[] = {
      {7, 5, 3, 2}, {1000, 3, 7, 1}, {5, 7, 1, 1}, {6, 4, 6, 3},
      // The largest sides, where the sums come closest to 32 bits.
      {65535, 40, 4097, 3}, {65535, 40, 1, 1}, {3, 65535, 2, 1}, {3, 65535, 1, 65534},
  };
  // Colours near both ends of each channel's range.
  for (std::uint32_t colour : {0xFFFEFF01u, 0x80FF0111u}) {
    for (const Case& c : cases) {
      // One row given again and again: stride 0.
      const Bytes row = Picture(c.sw, 1, [&](int, int) { return colour; });
      BoxReducer reducer(c.sw, c.sh, c.dw, c.dh);
      reducer.AddRows(row.data(), c.sh, 0);
      ASSERT_TRUE(reducer.Done());
      // Every destination pixel must equal the flat colour exactly, even where the sums are
      // largest.
      EXPECT_EQ(reducer.Pixels(), Picture(c.dw, c.dh, [&](int, int) { return colour; }))
          << c.sw << "x" << c.sh << " -> " << c.dw << "x" << c.dh;
    }
  }
}

TEST(PictureReduction, AveragesTheCoveredAreaOfEachChannelAlone) {
  // 5 x 3 to 2 x 2: across, the columns weigh 2 2 1 0 0 and 0 0 1 2 2 (of 5);
  // down, the rows 2 1 0 and 0 1 2 (of 3).
  const int grid[3][5] = {{10, 20, 30, 40, 50}, {60, 70, 80, 90, 100}, {0, 0, 0, 0, 250}};
  // Across: 18 42 / 68 92 / 0 100.  Down: (2*18 + 68)/3 = 34.67, (2*42 + 92)/3
  // = 58.67, (68 + 0)/3 = 22.67, (92 + 200)/3 = 97.33.
  const int averages[4] = {35, 59, 23, 97};
  const std::uint8_t others[4] = {0x00, 0xFF, 0x80, 0x01};  // the channels that stay flat
  for (int channel = 0; channel < 4; ++channel) {
    // Only channel takes the grid's values. The other three stay flat at their bytes in others, so
    // any mixing between channels would show.
    const Bytes source = Picture(5, 3, [&](int x, int y) {
      std::uint32_t p = 0;
      // Byte k of the 0xAARRGGBB value, where k = 0 is blue.
      for (int k = 0; k < 4; ++k) p |= std::uint32_t(k == channel ? grid[y][x] : others[k]) << (8 * k);
      return p;
    });
    // The expected averages are the exact means rounded to the nearest: 34.67 to 35, 58.67 to 59,
    // 22.67 to 23, and 97.33 to 97.
    const Bytes reduced = Reduce(source, 5, 3, 2, 2);
    ASSERT_EQ(reduced.size(), 16u);
    for (int i = 0; i < 4; ++i)
      for (int k = 0; k < 4; ++k)
        EXPECT_EQ(reduced[4 * i + k], k == channel ? averages[i] : others[k])
            << "channel " << channel << ", pixel " << i << ", byte " << k;
  }
}

// The exact mean of the source area under destination pixel (x, y), channel k.
double CoveredMean(const Bytes& src, int sw, int sh, int dw, int dh, int x, int y, int k) {
  // Works in a grid scaled so both pictures have whole-number edges. Source column sx spans
  // [sx*dw, (sx+1)*dw) and destination column x spans [x*sw, (x+1)*sw), and rows work the same
  // way. Each source pixel weighs ox*oy, and the destination pixel's whole area is sw*sh. For
  // example, for 5 to 2 columns, source column 2 spans [4, 6) and destination column 0 spans [0,
  // 5), an overlap of 1 out of 5.
  double sum = 0;
  for (int sy = 0; sy < sh; ++sy) {
    const long oy = std::min(long(sy + 1) * dh, long(y + 1) * sh) - std::max(long(sy) * dh, long(y) * sh);
    // Rows that miss the destination pixel skip the inner loop.
    for (int sx = 0; sx < sw && oy > 0; ++sx) {
      const long ox = std::min(long(sx + 1) * dw, long(x + 1) * sw) - std::max(long(sx) * dw, long(x) * sw);
      if (ox > 0) sum += double(src[(std::size_t(sy) * sw + sx) * 4 + k]) * double(ox) * double(oy);
    }
  }
  return sum / (double(sw) * sh);
}

TEST(PictureReduction, StripsOfAnySizeGiveTheSameCloseAverages) {
  struct Case {
    int sw, sh, dw, dh;
  } const cases[] = {{37, 23, 10, 7}, {40, 24, 10, 6}, {37, 23, 37, 5}, {37, 23, 5, 23}};
  // A fixed seed gives the same pixels on every run.
  std::mt19937 random(12);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sw) + "x" + std::to_string(c.sh) + " -> " + std::to_string(c.dw) + "x" +
                 std::to_string(c.dh));
    const Bytes source = Picture(c.sw, c.sh, [&](int, int) { return std::uint32_t(random()); });
    const std::size_t rowBytes = std::size_t(c.sw) * 4;
    const Bytes whole = Reduce(source, c.sw, c.sh, c.dw, c.dh);
    // Each result byte must lie within 1 of the exact mean.
    for (int y = 0; y < c.dh; ++y)
      for (int x = 0; x < c.dw; ++x)
        for (int k = 0; k < 4; ++k)
          EXPECT_NEAR(whole[(std::size_t(y) * c.dw + x) * 4 + k],
                      CoveredMean(source, c.sw, c.sh, c.dw, c.dh, x, y, k), 1.0)
              << x << "," << y << " channel " << k;

    for (int strip : {1, 2, 3, 4, 5, 7}) {
      // Each strip in a buffer of its own, rows padded and stored bottom-up;
      // the last strip asks for more rows than there are, which must not be read.
      BoxReducer reducer(c.sw, c.sh, c.dw, c.dh);
      for (int y = 0; y < c.sh; y += strip) {
        const int rows = std::min(strip, c.sh - y);
        // Each row is padded with 8 bytes of 0xEE, which must never reach the result.
        const std::size_t stride = rowBytes + 8;
        Bytes buffer(stride * rows, 0xEE);
        for (int r = 0; r < rows; ++r)
          std::copy_n(&source[(y + r) * rowBytes], rowBytes, &buffer[(rows - 1 - r) * stride]);
        // The reducer must not report done before the last strip.
        EXPECT_FALSE(reducer.Done());
        const int asked = y + rows == c.sh ? rows + 9 : rows;
        // Starts at the top row, stored last, and steps back one row at a time with a negative
        // stride.
        reducer.AddRows(&buffer[(rows - 1) * stride], asked, -std::ptrdiff_t(stride));
      }
      EXPECT_TRUE(reducer.Done());
      // Strips of any height, stored in either order, give the same bytes as one whole pass.
      EXPECT_EQ(reducer.Pixels(), whole) << "strips of " << strip;
    }
  }
}

TEST(PictureReduction, SameSizeIsThePictureItself) {
  std::mt19937 random(5);
  const Bytes source = Picture(13, 9, [&](int, int) { return std::uint32_t(random()); });
  // Equal sides return the source bytes unchanged.
  EXPECT_EQ(Reduce(source, 13, 9, 13, 9), source);
}

KeptRecord SampleRecord() {
  KeptRecord r;
  // A path outside ASCII, with values past 32 bits below, all of which must survive the text
  // format.
  r.source = "C:\\Users\\김\\Pictures\\旅行 2019.jpg";
  r.sourceBytes = 7340032;
  r.sourceWritten = 133090848000000000ull;
  r.longestSide = 2048;
  // 0x102030 is 1056816 in decimal, the form the record text holds, as the edits below find.
  r.background = 0x102030;
  r.bitmapBytes = 12582966;
  r.bitmapCheck = 0x0123456789abcdefull;
  return r;
}

// A record is taken only whole and as written: any field lost, cut, doubled
// or out of its range means the picture is decoded again.
TEST(KeptPicture, RecordsReadBackOnlyWhole) {
  const KeptRecord r = SampleRecord();
  const std::string text = FormatKeptRecord(r);
  const std::optional<KeptRecord> back = ParseKeptRecord(text);
  ASSERT_TRUE(back);
  // The parsed record is the same picture, and the bitmap fields come back too.
  EXPECT_TRUE(back->SamePictureAs(r));
  EXPECT_EQ(back->bitmapBytes, r.bitmapBytes);
  EXPECT_EQ(back->bitmapCheck, r.bitmapCheck);

  // Every prefix fails, so a record cut off anywhere is never taken.
  for (std::size_t cut = 0; cut < text.size(); ++cut) EXPECT_FALSE(ParseKeptRecord(text.substr(0, cut))) << cut;
  // Replaces the first occurrence of from with to, then parses the result.
  auto with = [&](const std::string& from, const std::string& to) {
    std::string changed = text;
    changed.replace(changed.find(from), from.size(), to);
    return ParseKeptRecord(changed);
  };
  // These edits are refused: a side of 0 or below, a version other than 1, or a background of 2^24
  // (one past the range). A number must be digits only and fit 64 bits, and the check must be
  // sixteen lowercase hex digits. Each name and value are split by exactly one space, lines end
  // with LF alone, and the heading and field names must be spelled exactly.
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
           {"side 2048", "side 0"}, {"side 2048", "side -1"}, {"version 1", "version 2"},
           {"background 1056816", "background 16777216"}, {"bytes 7340032", "bytes 7340032x"},
           {"bytes 7340032", "bytes 99999999999999999999"}, {"check 0123456789abcdef", "check 0123456789ABCDEF"},
           {"check 0123456789abcdef", "check 0123456789abcde"}, {"source C", "source\tC"}, {"\n", "\r\n"},
           {"gelmo kept picture", "gelmo kept pictures"}, {"kept ", "kept  "}, {"written", "Written"}})
    EXPECT_FALSE(with(from, to)) << from << " -> " << to;
  EXPECT_FALSE(ParseKeptRecord(text + text));
  EXPECT_FALSE(ParseKeptRecord(""));

  // Any difference in what the picture is read from or how is another picture.
  for (auto change : std::vector<std::function<void(KeptRecord&)>>{
           [](KeptRecord& k) { k.source += "x"; }, [](KeptRecord& k) { ++k.sourceBytes; },
           [](KeptRecord& k) { ++k.sourceWritten; }, [](KeptRecord& k) { k.longestSide = 1024; },
           [](KeptRecord& k) { k.background = 0; }, [](KeptRecord& k) { ++k.version; }}) {
    // Each lambda changes one field of a copy, and every such change makes it another picture.
    KeptRecord other = r;
    change(other);
    EXPECT_FALSE(other.SamePictureAs(r));
  }
  KeptRecord otherSide = r;
  otherSide.longestSide = 1024;
  // Another longest side gives another stem.
  EXPECT_NE(KeptStem(otherSide), KeptStem(r));
  // rfind starting at position 0 can only match at the start, so this checks that the stem begins
  // with kKeptPrefix.
  EXPECT_EQ(KeptStem(r).rfind(kKeptPrefix, 0), 0u);
}

TEST(KeptPicture, ChecksumSeesEveryChangedOrMissingByte) {
  std::mt19937 random(11);
  // 4099 bytes from a fixed seed.
  Bytes bitmap(4099);
  for (auto& b : bitmap) b = std::uint8_t(random());
  const std::uint64_t whole = KeptCheck(bitmap.data(), bitmap.size());
  // Dropping the last byte changes the check.
  EXPECT_NE(KeptCheck(bitmap.data(), bitmap.size() - 1), whole);
  // Flipping one bit at every 97th byte changes it.
  for (std::size_t i = 0; i < bitmap.size(); i += 97) {
    Bytes changed = bitmap;
    changed[i] ^= 1;
    EXPECT_NE(KeptCheck(changed.data(), changed.size()), whole) << i;
  }
  Bytes swapped = bitmap;
  std::swap(swapped[8], swapped[16]);
  // Swapping two bytes changes it, so the check depends on position. The assertion runs only when
  // the two bytes differ, since equal bytes leave the data the same.
  if (swapped != bitmap) EXPECT_NE(KeptCheck(swapped.data(), swapped.size()), whole);
}

TEST(KeptPicture, LeastRecentlyUsedGoFirst) {
  // Each entry's second number is its size and the third its last use, as the removals show. The
  // least recently used go first until the rest fit the limit: 120 keeps all four, 119 drops b
  // (leaving 90), 60 drops b and d, and 0 drops all four, from b (used at 1) to c (used at 9).
  const std::vector<KeptEntry> entries = {{"a", 30, 5}, {"b", 30, 1}, {"c", 30, 9}, {"d", 30, 3}};
  EXPECT_EQ(KeptToRemove(entries, 120), std::vector<std::string>{});
  EXPECT_EQ(KeptToRemove(entries, 119), std::vector<std::string>{"b"});
  EXPECT_EQ(KeptToRemove(entries, 60), (std::vector<std::string>{"b", "d"}));
  EXPECT_EQ(KeptToRemove(entries, 0), (std::vector<std::string>{"b", "d", "a", "c"}));
}


// ---- Clips: the movie's own boxes ---------------------------------------------

Bytes Be64(std::uint64_t v) {
  Bytes b;
  Put(b, v, 8, false);
  return b;
}
Bytes VersionBox(const char* type, int version, const Bytes& contents) {
  // A box whose first 4 bytes carry the version in the top byte and flags of 0.
  return Box(type, Be(std::uint32_t(version) << 24, 4) + contents);
}
Bytes Mvhd(int version, std::uint64_t created, std::uint32_t timescale, std::uint64_t duration) {
  // Version 1 stores the creation and modification times and the duration in 64 bits, version 0 in
  // 32. The 80 zero bytes after them fill out the box, so version 0 makes it 8 + 4 + 16 + 80 = 108
  // bytes.
  const Bytes times = version == 1 ? Be64(created) + Be64(created) + Be(timescale, 4) + Be64(duration)
                                   : Be(std::uint32_t(created), 4) + Be(std::uint32_t(created), 4) +
                                         Be(timescale, 4) + Be(std::uint32_t(duration), 4);
  return VersionBox("mvhd", version, times + Bytes(80, 0));
}
struct Matrix {
  int a, b, c, d;
};
// The 2 x 2 rotation part of a track matrix: upright, then a quarter, a half and three quarters,
// which read as turns of 90, 180 and 270.
constexpr Matrix kUpright{1, 0, 0, 1}, kQuarter{0, 1, -1, 0}, kHalf{-1, 0, 0, -1}, kThreeQuarters{0, -1, 1, 0};
Bytes Tkhd(int version, Matrix m, std::uint32_t width, std::uint32_t height) {
  // 16.16 fixed point; -1 becomes 0xFFFF0000 through the conversion to unsigned.
  const auto fixed = [](int v) { return Be(std::uint32_t(v * 65536), 4); };
  // times, track number, reserved, duration; reserved, layer, group, volume, reserved
  const Bytes head = Bytes(version == 1 ? 32 : 20, 0) + Bytes(16, 0);
  // The matrix a, b, u, c, d, v, x, y, w, with u, v, x and y at 0 and w at 0x40000000, then width
  // and height in 16.16. With version 0 the box is 8 + 4 + 20 + 16 + 36 + 8 = 92 bytes.
  return VersionBox("tkhd", version,
                    head + fixed(m.a) + fixed(m.b) + Be(0, 4) + fixed(m.c) + fixed(m.d) + Be(0, 4) + Be(0, 4) +
                        Be(0, 4) + Be(0x40000000, 4) + Be(width << 16, 4) + Be(height << 16, 4));
}
Bytes Trak(const char* handler, const Bytes& tkhd) {
  // hdlr: version and flags, a pre-defined 'mhlr', the handler type ('vide' or 'soun' here), then
  // 13 zero bytes.
  const Bytes hdlr = FullBox("hdlr", Text("mhlr") + Text(handler) + Bytes(13, 0));
  return Box("trak", tkhd + Box("mdia", FullBox("mdhd", Bytes(20, 0)) + hdlr + Box("minf", Bytes(24, 7))));
}
// By default, a version 0 mvhd with timescale 600 and duration 6000, giving 6000 / 600 = 10
// seconds. Its creation time is the date that plain shows below.
Bytes Moov(const Bytes& tracks, const Bytes& mvhd = Mvhd(0, 3709099613u, 600, 6000)) {
  return Box("moov", mvhd + tracks);
}
Bytes Video(std::uint32_t width, std::uint32_t height, Matrix m = kUpright, int version = 0) {
  return Trak("vide", Tkhd(version, m, width, height));
}
const Bytes kSound = Trak("soun", Tkhd(0, kUpright, 320, 240));  // a size, though sound shows none
Bytes Claiming(Bytes box, std::uint32_t more) {  // the box's size says `more` bytes more than it holds
  const Bytes size = Be(std::uint32_t(box.size()) + more, 4);
  // Overwrites the box's size field with the larger value.
  std::copy(size.begin(), size.end(), box.begin());
  return box;
}
// Media data of n filler bytes.
Bytes Mdat(std::size_t n) { return Box("mdat", Bytes(n, 0x5A)); }
Bytes Mp4(const Bytes& moov, const Bytes& mdat = Mdat(64)) { return Ftyp("isom", "mp41") + moov + mdat; }

Bytes RiffChunk(const char* id, const Bytes& data) { return Chunk(id, data); }
// A LIST chunk: its four-character type, then its chunks.
Bytes List(const char* type, const Bytes& chunks) { return RiffChunk("LIST", Text(type) + chunks); }
// avih holds 33333 microseconds per frame, 12 bytes, the frame count, 12 more bytes, width and
// height, then 16 reserved bytes: 56 in all. For example, 90 frames x 33333 us = 2.99997 s, shown
// as 3.00.
Bytes Avi(std::uint32_t width, std::uint32_t height, const Bytes& streams, std::uint32_t frames = 90) {
  // 30 frames a second; flags, buffer sizes and the reserved words 0
  const Bytes avih =
      Le(33333, 4) + Bytes(12, 0) + Le(frames, 4) + Bytes(12, 0) + Le(width, 4) + Le(height, 4) + Bytes(16, 0);
  const Bytes body = List("hdrl", RiffChunk("avih", avih) + streams) + List("movi", Bytes(40, 0));
  // The RIFF size counts 'AVI ' and the body.
  return Text("RIFF") + Le(std::uint32_t(4 + body.size()), 4) + Text("AVI ") + body;
}
Bytes AviStream(const char* type, std::int32_t width = 0, std::int32_t height = 0) {
  // strh holds the stream type and 52 zero bytes. strf holds a 40-byte bitmap header with the
  // width and height, a negative value stored in two's complement.
  return List("strl", RiffChunk("strh", Text(type) + Bytes(52, 0)) +
                          RiffChunk("strf", Le(40, 4) + Le(std::uint32_t(width), 4) + Le(std::uint32_t(height), 4) +
                                                Bytes(28, 0)));
}

// A file's bytes, failing the test on any read of a range it must never read.
class GuardedBytes final : public PictureBytes {
 public:
  GuardedBytes(const Bytes& bytes, std::uint64_t from, std::uint64_t to) : bytes_(bytes), from_(from), to_(to) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  std::size_t ReadAt(std::uint64_t offset, void* dst, std::size_t n) const override {
    // Fails when [offset, offset + n) overlaps [from, to).
    EXPECT_FALSE(offset < to_ && offset + n > from_) << "read " << n << " bytes at " << offset;
    // Each read goes through a MemoryPictureBytes over the same bytes.
    return MemoryPictureBytes(bytes_.data(), bytes_.size()).ReadAt(offset, dst, n);
  }

 private:
  // Held by reference, so the bytes must outlive the object.
  const Bytes& bytes_;
  std::uint64_t from_, to_;
};

// Renders 'WxH turn R, S.SS s', with ', date' added when the creation time is known.
std::string Described(const std::optional<VideoBoxes>& v) {
  if (!v) return "none";
  char text[96];
  std::snprintf(text, sizeof text, "%dx%d turn %d, %.2f s", v->width, v->height, v->rotation, v->seconds);
  std::string s = text;
  if (v->createdUtc) {
    const PhotoDate& d = *v->createdUtc;
    std::snprintf(text, sizeof text, ", %04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute,
                  d.second);
    s += text;
  }
  return s;
}
std::string Clip(const Bytes& bytes) {
  MemoryPictureBytes source(bytes.data(), bytes.size());
  return Described(ReadVideoBoxes(source));
}

TEST(VideoBoxes, ReadsTheFirstVideoTrackWhereverTheMovieStands) {
  // The default movie: 1920x1080, 10 seconds, and its creation date.
  const std::string plain = "1920x1080 turn 0, 10.00 s, 2021-07-14 09:26:53";
  Bytes freeBoxes;
  // 4096 empty free boxes before the movie give 'none' below.
  for (int i = 0; i < 4096; ++i) freeBoxes = freeBoxes + Box("free", {});
  struct Case {
    const char* what;
    Bytes bytes;
    const char* expected;
  };
  // The movie box is found before or after the media, past media with a 64-bit size or with a size
  // of 0 running to the end, and in a file without ftyp. The first track with a video handler and
  // sides other than 0 is the one read. A mirrored matrix turns nothing. A creation time of 0, one
  // before 1970 or one past 9999 is left out. A timescale of 0 or a duration of UINT64_MAX gives
  // 0.00 s. Media claiming past the end of the file hides the movie behind it. AVI takes its sides
  // from the main header, or else from the video stream with a negative height counting by its
  // magnitude. The odml header's 900 frames give 900 x 33333 us = 30.00 s.
  const Case cases[] = {
      {"streaming: the movie before the media", Mp4(Moov(Video(1920, 1080))), plain.c_str()},
      {"the movie after the media", Ftyp("isom", "mp41") + Mdat(5000) + Moov(Video(1920, 1080)), plain.c_str()},
      {"the media with a 64-bit size",
       Ftyp("isom", "mp41") + Be(1, 4) + Text("mdat") + Be64(16 + 300) + Bytes(300, 0) + Moov(Video(1920, 1080)),
       plain.c_str()},
      {"the media running to the end after the movie", Mp4(Moov(Video(1920, 1080)), Be(0, 4) + Text("mdat")),
       plain.c_str()},
      {"QuickTime without a type box", Box("wide", {}) + Mdat(10) + Moov(Video(1920, 1080)), plain.c_str()},
      {"a phone's upright clip: turned a quarter", Mp4(Moov(Video(1920, 1080, kQuarter))),
       "1920x1080 turn 90, 10.00 s, 2021-07-14 09:26:53"},
      {"turned a half", Mp4(Moov(Video(1920, 1080, kHalf))), "1920x1080 turn 180, 10.00 s, 2021-07-14 09:26:53"},
      {"turned three quarters", Mp4(Moov(Video(1920, 1080, kThreeQuarters))),
       "1920x1080 turn 270, 10.00 s, 2021-07-14 09:26:53"},
      {"mirrored: shown as stored", Mp4(Moov(Video(640, 480, Matrix{-1, 0, 0, 1}))),
       "640x480 turn 0, 10.00 s, 2021-07-14 09:26:53"},
      {"version 1 headers", Mp4(Moov(Video(720, 1280, kQuarter, 1), Mvhd(1, 3034713599u, 1000, 2500))),
       "720x1280 turn 90, 2.50 s, 2000-02-29 23:59:59"},
      {"the sound's track first", Mp4(Moov(kSound + Video(1280, 720))),
       "1280x720 turn 0, 10.00 s, 2021-07-14 09:26:53"},
      {"a video track of no size, then one", Mp4(Moov(Video(0, 0) + Video(640, 360, kQuarter) + Video(320, 240))),
       "640x360 turn 90, 10.00 s, 2021-07-14 09:26:53"},
      {"no date, no length", Mp4(Moov(Video(64, 48), Mvhd(0, 0, 0, 5))), "64x48 turn 0, 0.00 s"},
      {"a date before 1970", Mp4(Moov(Video(64, 48), Mvhd(0, 2082844799u, 10, 5))), "64x48 turn 0, 0.50 s"},
      {"a date past 9999", Mp4(Moov(Video(64, 48), Mvhd(1, 255485145600ull, 10, UINT64_MAX))),
       "64x48 turn 0, 0.00 s"},
      {"a track claiming more than the movie", Mp4(Moov(Claiming(Video(1920, 1080), 30))),
       "1920x1080 turn 0, 10.00 s, 2021-07-14 09:26:53"},
      {"only sound", Mp4(Moov(kSound)), "none"},
      {"no movie", Ftyp("isom", "mp41") + Mdat(100), "none"},
      {"the media claiming more than the file, before the movie",
       Ftyp("isom", "mp41") + Be(1, 4) + Text("mdat") + Be64((1ull << 40) + 16 + 300) + Bytes(300, 0) +
           Moov(Video(1920, 1080)),
       "none"},
      {"the movie after too many boxes", Ftyp("isom", "mp41") + freeBoxes + Moov(Video(1920, 1080)), "none"},
      {"a HEIF picture", Heif(Ispe(4032, 3024)), "none"},
      {"a JPEG", Jpeg(640, 480), "none"},
      {"AVI", Avi(640, 480, AviStream("auds") + AviStream("vids", 640, 480)), "640x480 turn 0, 3.00 s"},
      {"AVI, no sides in the main header", Avi(0, 0, AviStream("vids", 320, -240)), "320x240 turn 0, 3.00 s"},
      {"AVI, only sound", Avi(640, 480, AviStream("auds")), "none"},
      {"AVI past 1 GB: the extended header's frames",
       Avi(640, 480, AviStream("vids") + List("odml", RiffChunk("dmlh", Le(900, 4) + Bytes(244, 0)))),
       "640x480 turn 0, 30.00 s"},
  };
  for (const Case& c : cases) EXPECT_EQ(Clip(c.bytes), c.expected) << c.what;

  // The media before the movie is stepped over, never read (beyond the
  // kilobyte read with its header).
  const Bytes late = Ftyp("isom", "mp41") + Mdat(1 << 20) + Moov(Video(1920, 1080));
  // The guarded range runs from 1024 bytes after the media box starts to its end, 24 + 8 + 2^20.
  const GuardedBytes guarded(late, 24 + 1024, 24 + 8 + (1 << 20));
  EXPECT_EQ(Described(ReadVideoBoxes(guarded)), plain);

  // Portrait monitors get the clips that stand taller than wide once turned.
  const auto shape = [](const Bytes& bytes) {
    MemoryPictureBytes source(bytes.data(), bytes.size());
    return ShapeOfPicture(source);
  };
  // Clip shapes follow the turn: a quarter turn makes 1920x1080 tall, and a movie with only sound
  // has no shape.
  EXPECT_EQ(shape(Mp4(Moov(Video(1920, 1080)))), PictureShape::kWide);
  EXPECT_EQ(shape(Mp4(Moov(Video(1920, 1080, kQuarter)))), PictureShape::kTall);
  EXPECT_EQ(shape(Mp4(Moov(Video(1920, 1080, kHalf)))), PictureShape::kWide);
  EXPECT_EQ(shape(Avi(480, 640, AviStream("vids"))), PictureShape::kTall);
  EXPECT_EQ(shape(Mp4(Moov(kSound))), PictureShape::kUnknown);
}

TEST(VideoBoxes, CutShortMoviesGiveNothingUntilTheVideoTrackIsWhole) {
  // ftyp 24, moov 8, mvhd 108, trak 8, tkhd 92, mdia 8, mdhd 32, hdlr: its
  // header, version and type, handler: the video track is known 12 bytes
  // into the handler box's contents.
  const Bytes whole = Mp4(Moov(Video(1280, 720, kQuarter)));
  // 24 + 8 + 108 + 8 + 92 + 8 + 32 + 8 + 12 = 300 bytes.
  const std::size_t known = 24 + 8 + 108 + 8 + 92 + 8 + 32 + 8 + 12;
  const std::string all = Clip(whole);
  ASSERT_NE(all, "none");
  // Each prefix short of 300 bytes gives nothing, and every longer one gives the whole movie's
  // result.
  for (std::size_t n = 0; n < whole.size(); ++n)
    EXPECT_EQ(Clip(Bytes(whole.begin(), whole.begin() + n)), n < known ? "none" : all) << n << " bytes";
}

// ---- Clips: their frames turned into pixels -------------------------------------

// A frame of one format filled with one colour, its `marked` 2 x 2 corner
// block (stored top-left) in another; the buffer exactly as long as the
// format needs, so that any read past it is caught.
struct Yuv {
  std::uint8_t y, u, v;
};
Bytes FrameOf(FrameFormat format, int width, int height, int stride, Yuv fill, std::optional<Yuv> marked = {}) {
  Bytes data(ClipFrameBytes(format, width, height, stride));
  // Bytes in the luma plane. Chroma rows round up, so 3 luma rows have 2 chroma rows.
  const std::size_t luma = std::size_t(stride) * height, chromaRows = std::size_t(height + 1) / 2;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width + (width & 1); ++x) {
      // The marked block covers the stored top-left 2 x 2 pixels.
      const Yuv c = marked && x < 2 && y < 2 ? *marked : fill;
      // Each 2 x 2 block shares its chroma; the I420 and YV12 chroma planes use half the stride.
      const std::size_t cy = std::size_t(y / 2), cx = std::size_t(x / 2), half = std::size_t(stride / 2);
      switch (format) {
        // NV12: a full luma plane, then one plane of interleaved U, V pairs at the same stride.
        case FrameFormat::kNV12:
          data[std::size_t(y) * stride + x] = c.y;
          data[luma + cy * stride + 2 * cx] = c.u;
          data[luma + cy * stride + 2 * cx + 1] = c.v;
          break;
        case FrameFormat::kI420:
        // I420 puts the U plane before V; YV12 puts the V plane first.
        case FrameFormat::kYV12: {
          const bool yv = format == FrameFormat::kYV12;
          data[std::size_t(y) * stride + x] = c.y;
          data[luma + (yv ? half * chromaRows : 0) + cy * half + cx] = c.u;
          data[luma + (yv ? 0 : half * chromaRows) + cy * half + cx] = c.v;
          break;
        }
        case FrameFormat::kYUY2:
          // YUY2: a single plane of Y0 U Y1 V, four bytes per pair of pixels.
          data[std::size_t(y) * stride + 2 * x] = c.y;
          data[std::size_t(y) * stride + 4 * cx + 1] = c.u;
          data[std::size_t(y) * stride + 4 * cx + 3] = c.v;
          break;
      }
    }
  return data;
}

// Pixel (x, y) of a converted picture, y from the top, as "r,g,b,a".
std::string PixelAt(const Bytes& bgra, int width, int height, int x, int y) {
  // The converted picture is stored bottom-up in B, G, R, A order, so the top row comes last.
  const std::uint8_t* p = &bgra[(std::size_t(height - 1 - y) * width + x) * 4];
  return std::to_string(p[2]) + "," + std::to_string(p[1]) + "," + std::to_string(p[0]) + "," + std::to_string(p[3]);
}
bool Near(const std::string& pixel, int r, int g, int b) {
  int pr, pg, pb, pa;
  // Each channel must be within 3, and alpha exactly 255.
  return std::sscanf(pixel.c_str(), "%d,%d,%d,%d", &pr, &pg, &pb, &pa) == 4 && std::abs(pr - r) <= 3 &&
         std::abs(pg - g) <= 3 && std::abs(pb - b) <= 3 && pa == 255;
}

constexpr FrameFormat kFormats[] = {FrameFormat::kNV12, FrameFormat::kI420, FrameFormat::kYV12, FrameFormat::kYUY2};
const char* const kFormatNames[] = {"NV12", "I420", "YV12", "YUY2"};
// Bytes in one row: YUY2 takes 2 per pixel over an even width, so 5 wide gives 12; the other
// formats take one luma byte per pixel.
int RowBytes(FrameFormat f, int width) { return f == FrameFormat::kYUY2 ? 2 * (width + (width & 1)) : width; }

TEST(ClipFrame, StudioRangeColoursInEveryFormat) {
  struct Colour {
    const char* what;
    int height;  // 720 rows and more are BT.709, fewer BT.601
    Yuv yuv;
    int r, g, b;
  };
  // White 235 gives 255 and black 16 gives 0, the studio range stretched to full. A value of 2,
  // below black, clamps to 0.
  const Colour colours[] = {
      {"white", 480, {235, 128, 128}, 255, 255, 255}, {"black", 480, {16, 128, 128}, 0, 0, 0},
      {"below black", 480, {2, 128, 128}, 0, 0, 0},   {"BT.601 red", 480, {81, 90, 240}, 255, 0, 0},
      {"BT.601 green", 480, {145, 54, 34}, 0, 255, 0}, {"BT.601 blue", 480, {41, 240, 110}, 0, 0, 255},
      {"BT.709 red", 720, {63, 102, 240}, 255, 0, 0},  {"BT.709 green", 720, {173, 42, 26}, 0, 255, 0},
      {"BT.709 blue", 720, {32, 240, 118}, 0, 0, 255},
  };
  for (std::size_t f = 0; f < std::size(kFormats); ++f)
    for (const Colour& c : colours) {
      // Rows are padded by 4 bytes, so the stride differs from the row length.
      const int width = 8, stride = RowBytes(kFormats[f], width) + 4;
      const Bytes data = FrameOf(kFormats[f], width, c.height, stride, c.yuv);
      Bytes out(7 * 5 * 4);
      // Converted without a turn to 7 x 5; the centre pixel, at 3,2, is checked.
      ASSERT_TRUE(ConvertClipFrame({kFormats[f], width, c.height, stride, data.data(), data.size()}, 0, 7, 5,
                                   out.data()));
      EXPECT_TRUE(Near(PixelAt(out, 7, 5, 3, 2), c.r, c.g, c.b))
          << kFormatNames[f] << " " << c.what << ": " << PixelAt(out, 7, 5, 3, 2);
    }
}

// A red corner block on blue, stored top-left, shows in the corner the
// turn takes it to: turned a quarter clockwise, the top-left goes top-right.
TEST(ClipFrame, TheMarkedCornerTurnsClockwise) {
  const Yuv blue{41, 240, 110}, red{81, 90, 240};
  struct Turn {
    int rotation;
    int x, y;  // where the mark shows, in a picture of the shown width and height
  };
  // -90 turns as 270 does, and 450 as 90.
  const Turn turns[] = {{0, 0, 0}, {90, 1, 0}, {180, 1, 1}, {270, 0, 1}, {-90, 0, 1}, {450, 1, 0}};
  for (std::size_t f = 0; f < std::size(kFormats); ++f)
    for (const Turn& t : turns) {
      const int width = 8, height = 4, stride = RowBytes(kFormats[f], width);
      const Bytes data = FrameOf(kFormats[f], width, height, stride, blue, red);
      // Turns of 90 and 270 swap the shown sides.
      const bool quarter = t.rotation % 180 != 0;
      const int shownWidth = quarter ? height : width, shownHeight = quarter ? width : height;
      Bytes out(std::size_t(shownWidth) * shownHeight * 4);
      ASSERT_TRUE(ConvertClipFrame({kFormats[f], width, height, stride, data.data(), data.size()}, t.rotation,
                                   shownWidth, shownHeight, out.data()));
      for (int corner = 0; corner < 4; ++corner) {
        // Corner x comes from bit 0 and y from bit 1, checked at the picture's far edges.
        const int cx = corner & 1, cy = corner >> 1;
        const std::string pixel = PixelAt(out, shownWidth, shownHeight, cx * (shownWidth - 1), cy * (shownHeight - 1));
        const bool mark = cx == t.x && cy == t.y;
        EXPECT_TRUE(mark ? Near(pixel, 255, 0, 0) : Near(pixel, 0, 0, 255))
            << kFormatNames[f] << " turned " << t.rotation << ", corner " << cx << "," << cy << ": " << pixel;
      }
    }
}

TEST(ClipFrame, ScalesAnySizeAndRefusesShortFrames) {
  // 1280 x 720, the left half white and the right black, to 64 x 32: the
  // halves stay apart, with at most one column between them.
  const int width = 1280, height = 720;
  Bytes data = FrameOf(FrameFormat::kNV12, width, height, width, {16, 128, 128});
  // The left half of each luma row is set to white, 235; the rest stays black, 16, with neutral
  // chroma.
  for (int y = 0; y < height; ++y) std::fill_n(&data[std::size_t(y) * width], width / 2, 235);
  Bytes out(64 * 32 * 4);
  int pauses = 0;
  ASSERT_TRUE(ConvertClipFrame({FrameFormat::kNV12, width, height, width, data.data(), data.size()}, 0, 64, 32,
                               out.data(), [&] { ++pauses; }));
  EXPECT_EQ(pauses, 0) << "fewer than 32 rows";
  // In the top and bottom rows, columns 0 and 30 are white and columns 33 and 63 black.
  for (int y : {0, 31}) {
    EXPECT_EQ(PixelAt(out, 64, 32, 0, y), "255,255,255,255");
    EXPECT_EQ(PixelAt(out, 64, 32, 30, y), "255,255,255,255");
    EXPECT_EQ(PixelAt(out, 64, 32, 33, y), "0,0,0,255");
    EXPECT_EQ(PixelAt(out, 64, 32, 63, y), "0,0,0,255");
  }
  Bytes tall(5 * 100 * 4);
  // Turned 90 into 5 x 100. The three pauses fit one after each full 32 output rows with more to
  // follow (at 32, 64 and 96), which also gives none for 32 rows.
  ASSERT_TRUE(ConvertClipFrame({FrameFormat::kNV12, width, height, width, data.data(), data.size()}, 90, 5, 100,
                               tall.data(), [&] { ++pauses; }));
  EXPECT_EQ(pauses, 3) << "a pause each 32 rows";

  // Odd sides, stretched and reduced: every pixel the one colour.
  for (std::size_t f = 0; f < std::size(kFormats); ++f)
    for (const auto& [w, h, dw, dh] : std::vector<std::array<int, 4>>{{5, 3, 11, 7}, {7, 9, 3, 2}, {1, 1, 2, 2}}) {
      // An odd stride, one byte past the row.
      const int stride = RowBytes(kFormats[f], w) + 1;
      const Bytes odd = FrameOf(kFormats[f], w, h, stride, {81, 90, 240});
      Bytes oddOut(std::size_t(dw) * dh * 4);
      // Both turns write into the same picture; the last one, 90, is what gets checked.
      for (int rotation : {0, 90})
        ASSERT_TRUE(ConvertClipFrame({kFormats[f], w, h, stride, odd.data(), odd.size()}, rotation, dw, dh,
                                     oddOut.data()));
      for (int i = 0; i < dw * dh; ++i)
        EXPECT_TRUE(Near(PixelAt(oddOut, dw, dh, i % dw, i / dw), 255, 0, 0)) << kFormatNames[f] << " " << w << "x" << h;
    }

  // Refused, with nothing written: a frame shorter than its format needs, a
  // stride shorter than a row, sides that are not positive, an odd turn.
  Bytes untouched(16, 0xEE);
  // untouched holds 2 x 2 x 4 bytes of 0xEE; a refusal must leave every one of them as it was.
  const auto refused = [&](ClipFrame frame, int rotation = 0, int dw = 2, int dh = 2) {
    return !ConvertClipFrame(frame, rotation, dw, dh, untouched.data()) && untouched == Bytes(16, 0xEE);
  };
  // NV12: 1280 x 720 luma plus 1280 x 360 of chroma pairs = 1280 x 1080.
  EXPECT_EQ(ClipFrameBytes(FrameFormat::kNV12, 1280, 720, 1280), 1280u * 1080);
  // I420 at 5 x 3 with stride 6: 18 luma bytes plus two planes of half stride 3 over 2 chroma
  // rows, 30 in all.
  EXPECT_EQ(ClipFrameBytes(FrameFormat::kI420, 5, 3, 6), 6u * 3 + 2 * 3 * 2);
  EXPECT_EQ(ClipFrameBytes(FrameFormat::kYUY2, 5, 3, 12), 12u * 3);
  // 0 means the sides and stride cannot hold a frame.
  EXPECT_EQ(ClipFrameBytes(FrameFormat::kYUY2, 5, 3, 11), 0u) << "a row of three pairs is 12 bytes";
  EXPECT_EQ(ClipFrameBytes(FrameFormat::kNV12, 5, 3, 5), 0u) << "the chroma pairs need 6";
  EXPECT_EQ(ClipFrameBytes(FrameFormat::kNV12, 0, 3, 8), 0u);
  // 32768 pixels at 2 bytes each over 65536 rows is 2^32 bytes.
  EXPECT_EQ(ClipFrameBytes(FrameFormat::kYUY2, 32768, 65536, 65536), 0u) << "4 GiB";
  // One byte short of the frame.
  EXPECT_TRUE(refused({FrameFormat::kNV12, width, height, width, data.data(), data.size() - 1}));
  // A stride below the width.
  EXPECT_TRUE(refused({FrameFormat::kNV12, width, height, width - 2, data.data(), data.size()}));
  EXPECT_TRUE(refused({FrameFormat::kNV12, width, height, width, nullptr, data.size()}));
  // A negative height, then a destination width of 0, then a turn of 45.
  EXPECT_TRUE(refused({FrameFormat::kNV12, width, -1, width, data.data(), data.size()}));
  EXPECT_TRUE(refused({FrameFormat::kNV12, width, height, width, data.data(), data.size()}, 0, 0, 2));
  EXPECT_TRUE(refused({FrameFormat::kNV12, width, height, width, data.data(), data.size()}, 45));
}

// ---- Clips: the hand-off record ----------------------------------------------------

TEST(ClipRecord, ReadsBackOnlyWhole) {
  // A path outside ASCII and 45 seconds.
  const ClipRecord record{"C:\\動画\\夏 2023.mp4", 45};
  const std::string text = FormatClipRecord(record);
  const std::optional<ClipRecord> back = ParseClipRecord(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->path, record.path);
  EXPECT_EQ(back->seconds, 45);
  for (std::size_t cut = 0; cut < text.size(); ++cut) EXPECT_FALSE(ParseClipRecord(text.substr(0, cut))) << cut;
  // 5 and 600 seconds are the ends of the accepted range; 4, 601, 0 and -30 lie outside it.
  for (int seconds : {5, 600}) EXPECT_TRUE(ParseClipRecord(FormatClipRecord({"a.mov", seconds}))) << seconds;
  for (int seconds : {4, 601, 0, -30}) EXPECT_FALSE(ParseClipRecord(FormatClipRecord({"a.mov", seconds}))) << seconds;
  // An empty path and a path with an embedded NUL are refused.
  EXPECT_FALSE(ParseClipRecord(FormatClipRecord({"", 30})));
  EXPECT_FALSE(ParseClipRecord(FormatClipRecord({std::string("a\0b.mp4", 7), 30})));
  // These are refused: seconds with a leading zero, a space or a plus sign; a CR before LF; a tab
  // after 'path'; and a misspelt heading.
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
           {"seconds 45", "seconds 045"}, {"seconds 45", "seconds 4 5"}, {"seconds 45", "seconds +45"},
           {"\n", "\r\n"}, {"path ", "path\t"}, {"gelmo clip", "gelmo clips"}, {"mp4\n", "mp4\r\n"}}) {
    std::string changed = text;
    changed.replace(changed.find(from), from.size(), to);
    EXPECT_FALSE(ParseClipRecord(changed)) << from << " -> " << to;
  }
  // A repeated field, and a doubled record, are refused.
  EXPECT_FALSE(ParseClipRecord(text + "seconds 45\n"));
  EXPECT_FALSE(ParseClipRecord(text + text));
}

}  // namespace
}  // namespace gelmo
