#include "scr/pictures/picture_orientation.h"

#include <algorithm>
#include <cstring>

#include "scr/pictures/jpeg_segments.h"

namespace gelmo {
namespace {

constexpr int kUpright = 1;
constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kExifDirectoryTag = 0x8769;
constexpr std::uint16_t kDateTimeOriginalTag = 0x9003;
constexpr std::uint16_t kDateTimeDigitizedTag = 0x9004;
constexpr std::uint16_t kAsciiType = 2, kShortType = 3, kLongType = 4, kDirectoryType = 13;
constexpr std::size_t kEntryBytes = 12;

// A run of the file's bytes that every read is confined to: the whole file for
// a TIFF, the segment for a JPEG's Exif block, whose offsets count from its
// own TIFF header.
class Window {
 public:
  // start + size must not pass the end of `bytes`.
  Window(const PictureBytes& bytes, std::uint64_t start, std::uint64_t size)
      : bytes_(bytes), start_(start), size_(size) {}
  std::uint64_t Size() const { return size_; }
  // All n bytes at `at`, or false.
  bool Read(std::uint64_t at, void* dst, std::size_t n) const {
    if (at > size_ || n > size_ - at) return false;
    return bytes_.ReadAt(start_ + at, dst, n) == n;
  }

 private:
  const PictureBytes& bytes_;
  std::uint64_t start_;
  std::uint64_t size_;
};

std::uint16_t U16(const std::uint8_t* p, bool little) {
  return static_cast<std::uint16_t>(little ? p[0] | p[1] << 8 : p[0] << 8 | p[1]);
}
std::uint32_t U32(const std::uint8_t* p, bool little) {
  return little ? std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
                      std::uint32_t{p[3]} << 24
                : std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 |
                      std::uint32_t{p[3]};
}

// The TIFF structure in a window of the file: its byte order, its first
// directory, and the entries of its directories.
struct Tiff {
  const Window& data;
  bool little;
  std::uint32_t firstDirectory;

  // The 12 bytes of the first entry for `tag` in the directory at `ifd`, or
  // false.  The directory's declared count (at most 65535) is believed only
  // as far as the bytes go.
  bool Find(std::uint64_t ifd, std::uint16_t tag, std::uint8_t* entry) const {
    std::uint8_t countBytes[2];
    if (!data.Read(ifd, countBytes, sizeof countBytes)) return false;
    const std::uint64_t fit = (data.Size() - ifd - 2) / kEntryBytes;
    const std::uint32_t count = static_cast<std::uint32_t>(std::min<std::uint64_t>(U16(countBytes, little), fit));
    std::uint8_t batch[32 * kEntryBytes];
    for (std::uint32_t done = 0; done < count;) {
      const std::uint32_t n = std::min<std::uint32_t>(count - done, 32);
      if (!data.Read(ifd + 2 + std::uint64_t{done} * kEntryBytes, batch, n * kEntryBytes)) return false;
      for (std::uint32_t i = 0; i < n; ++i) {
        if (U16(batch + i * kEntryBytes, little) != tag) continue;
        std::memcpy(entry, batch + i * kEntryBytes, kEntryBytes);
        return true;
      }
      done += n;
    }
    return false;
  }
};

// The classic TIFF header ("II" or "MM", 42, the first directory's offset) at
// the start of `data`.
std::optional<Tiff> TiffIn(const Window& data) {
  std::uint8_t header[8];
  if (!data.Read(0, header, sizeof header)) return std::nullopt;
  if (header[0] == 'I' && header[1] == 'I' && header[2] == 42 && header[3] == 0)
    return Tiff{data, true, U32(header + 4, true)};
  if (header[0] == 'M' && header[1] == 'M' && header[2] == 0 && header[3] == 42)
    return Tiff{data, false, U32(header + 4, false)};
  return std::nullopt;
}

int TiffOrientation(const Window& data) {
  const std::optional<Tiff> tiff = TiffIn(data);
  std::uint8_t entry[kEntryBytes];
  if (!tiff || !tiff->Find(tiff->firstDirectory, kOrientationTag, entry)) return kUpright;
  // The first orientation entry decides, even a malformed one.
  if (U16(entry + 2, tiff->little) != kShortType || U32(entry + 4, tiff->little) < 1) return kUpright;
  const int value = U16(entry + 8, tiff->little);  // a SHORT sits at the start of the value field
  return value >= 1 && value <= 8 ? value : kUpright;
}

// The n ASCII digits at p as a number; -1 when one is no digit.
int Number(const std::uint8_t* p, int n) {
  int value = 0;
  for (int i = 0; i < n; ++i) {
    if (p[i] < '0' || p[i] > '9') return -1;
    value = value * 10 + (p[i] - '0');
  }
  return value;
}

// "YYYY:MM:DD HH:MM:SS" in the first n bytes of `text`, up to its first NUL
// and before any spaces.
std::optional<PhotoDate> DateOf(const std::uint8_t* text, std::size_t n) {
  n = std::find(text, text + n, 0) - text;
  while (n > 19 && text[n - 1] == ' ') --n;
  if (n != 19) return std::nullopt;
  const std::uint8_t dateMark = text[4];
  if ((dateMark != ':' && dateMark != '-' && dateMark != '/') || text[7] != dateMark || text[10] != ' ' ||
      text[13] != ':' || text[16] != ':')
    return std::nullopt;
  PhotoDate date = {Number(text, 4),      Number(text + 5, 2),  Number(text + 8, 2),
                    Number(text + 11, 2), Number(text + 14, 2), Number(text + 17, 2)};
  if (date.year < 1800 || date.month < 1 || date.month > 12 || date.day < 1 ||
      date.day > DaysInMonth(date.year, date.month) || date.hour < 0 || date.hour > 23 || date.minute < 0 ||
      date.minute > 59 || date.second < 0 || date.second > 60)
    return std::nullopt;
  date.second = std::min(date.second, 59);
  return date;
}

// The date an ASCII entry holds.  Its 19 characters and more never fit in the
// entry, whose value field then gives their offset; only the first 32 are
// read.
std::optional<PhotoDate> DateIn(const Tiff& tiff, const std::uint8_t* entry) {
  const std::uint32_t count = U32(entry + 4, tiff.little);
  if (U16(entry + 2, tiff.little) != kAsciiType || count < 19) return std::nullopt;
  std::uint8_t text[32];
  const std::size_t n = std::min<std::size_t>(count, sizeof text);
  if (!tiff.data.Read(U32(entry + 8, tiff.little), text, n)) return std::nullopt;
  return DateOf(text, n);
}

std::optional<PhotoDate> TiffDate(const Window& data) {
  const std::optional<Tiff> tiff = TiffIn(data);
  std::uint8_t entry[kEntryBytes];
  if (!tiff || !tiff->Find(tiff->firstDirectory, kExifDirectoryTag, entry)) return std::nullopt;
  const std::uint16_t type = U16(entry + 2, tiff->little);
  if ((type != kLongType && type != kDirectoryType) || U32(entry + 4, tiff->little) != 1) return std::nullopt;
  const std::uint32_t exif = U32(entry + 8, tiff->little);
  for (const std::uint16_t tag : {kDateTimeOriginalTag, kDateTimeDigitizedTag})
    if (tiff->Find(exif, tag, entry))
      if (std::optional<PhotoDate> date = DateIn(*tiff, entry)) return date;
  return std::nullopt;
}

bool IsJpeg(const PictureBytes& bytes) {
  std::uint8_t start[2];
  return bytes.ReadAt(0, start, sizeof start) == sizeof start && start[0] == 0xFF && start[1] == 0xD8;
}

// Where the picture's Exif data lies, as a TIFF header and what follows it: a
// JPEG's first Exif APP1 segment after its six bytes "Exif\0\0" (none when
// it has none), any other file whole, as a TIFF file is.
std::optional<Window> ExifBlock(const PictureBytes& bytes) {
  if (!IsJpeg(bytes)) return std::make_optional<Window>(bytes, 0, bytes.Size());
  std::optional<Window> block;
  WalkJpegSegments(bytes, [&](const JpegSegment& segment) {
    static const std::uint8_t kExif[6] = {'E', 'x', 'i', 'f', 0, 0};
    std::uint8_t id[sizeof kExif];
    if (segment.code != 0xE1 || segment.length < sizeof kExif ||
        bytes.ReadAt(segment.at, id, sizeof id) != sizeof id || std::memcmp(id, kExif, sizeof kExif) != 0)
      return true;
    block.emplace(bytes, segment.at + sizeof kExif, segment.length - sizeof kExif);
    return false;
  });
  return block;
}

}  // namespace

int DaysInMonth(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

std::size_t MemoryPictureBytes::ReadAt(std::uint64_t offset, void* dst, std::size_t n) const {
  if (offset >= size_) return 0;
  n = static_cast<std::size_t>(std::min<std::uint64_t>(n, size_ - offset));
  if (n > 0) std::memcpy(dst, data_ + offset, n);
  return n;
}

int PictureOrientation(const PictureBytes& bytes) {
  const std::optional<Window> exif = ExifBlock(bytes);
  return exif ? TiffOrientation(*exif) : kUpright;
}

std::optional<PhotoDate> PictureDateTaken(const PictureBytes& bytes) {
  const std::optional<Window> exif = ExifBlock(bytes);
  return exif ? TiffDate(*exif) : std::nullopt;
}

bool OrientationSwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

std::vector<std::uint8_t> Orient(const std::uint8_t* pixels, int width, int height, int orientation) {
  if (pixels == nullptr || width <= 0 || height <= 0) return {};
  const std::ptrdiff_t w = width, h = height;
  const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
  if (orientation < 2 || orientation > 8) return std::vector<std::uint8_t>(pixels, pixels + bytes);

  // The source pixel of output pixel (x, y) is base + x * stepX + y * stepY
  // (in pixels): each orientation walks the source along a row or a column,
  // forwards or backwards.
  std::ptrdiff_t base = 0, stepX = 1, stepY = w;
  // 6 is upright once turned a quarter clockwise, 8 a quarter counter-clockwise.
  switch (orientation) {
    case 2: base = w - 1, stepX = -1, stepY = w; break;                 // mirrored left-right
    case 3: base = (h - 1) * w + w - 1, stepX = -1, stepY = -w; break;  // turned 180
    case 4: base = (h - 1) * w, stepX = 1, stepY = -w; break;           // mirrored top-bottom
    case 5: base = 0, stepX = w, stepY = 1; break;                      // transposed
    case 6: base = (h - 1) * w, stepX = -w, stepY = 1; break;
    case 7: base = (h - 1) * w + w - 1, stepX = -w, stepY = -1; break;  // transverse
    case 8: base = w - 1, stepX = w, stepY = -1; break;
  }
  const bool swap = OrientationSwapsSides(orientation);
  const std::ptrdiff_t outW = swap ? h : w, outH = swap ? w : h;
  std::vector<std::uint8_t> out(bytes);
  std::uint8_t* dst = out.data();
  for (std::ptrdiff_t y = 0; y < outH; ++y) {
    std::ptrdiff_t src = base + y * stepY;
    for (std::ptrdiff_t x = 0; x < outW; ++x, src += stepX, dst += 4) std::memcpy(dst, pixels + src * 4, 4);
  }
  return out;
}

}  // namespace gelmo
