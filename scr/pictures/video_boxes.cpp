#include "scr/pictures/video_boxes.h"

#include <algorithm>
#include <cstring>

#include "scr/pictures/iso_boxes.h"

namespace gelmo {
namespace {

// Bounds of the walks, far beyond what a real file has.  A movie's headers
// lie a few boxes deep; the boxes between them (sample tables, user data)
// are skipped by their sizes, never read.
constexpr int kMostBoxes = 4096;   // MP4 and QuickTime boxes read, at every depth together
constexpr int kMostChunks = 4096;  // AVI chunks read, at every depth together
constexpr int kMostSide = 65535;   // a side past it is no real clip's

// The seconds from 1904-01-01, where the movie header counts from, to 1970-01-01.
constexpr std::uint64_t kSeconds1904To1970 = 2082844800;

std::uint32_t Le32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// The calendar date of a count of days since 1970-01-01 (the proleptic
// Gregorian calendar's civil-from-days).
void CivilDate(std::int64_t days, int& year, int& month, int& day) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t dayOfEra = days - era * 146097;
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
  day = int(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
  month = int(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
  year = int(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

std::optional<PhotoDate> DateFrom1904(std::uint64_t seconds) {
  if (seconds < kSeconds1904To1970) return std::nullopt;  // 0, "not set", or before 1970
  const std::uint64_t since1970 = seconds - kSeconds1904To1970;
  const std::int64_t days = std::int64_t(since1970 / 86400), inDay = std::int64_t(since1970 % 86400);
  if (days > 3000000) return std::nullopt;  // past the year 9999 in any case
  PhotoDate date{};
  CivilDate(days, date.year, date.month, date.day);
  if (date.year > 9999) return std::nullopt;
  date.hour = int(inDay / 3600);
  date.minute = int(inDay / 60 % 60);
  date.second = int(inDay % 60);
  return date;
}

// A side given in 16.16 fixed point, rounded; 0 where it is no side a clip has.
int Side(std::uint32_t fixed) {
  const std::uint32_t side = (fixed >> 16) + ((fixed >> 15) & 1);
  return side <= std::uint32_t(kMostSide) ? int(side) : 0;
}

// The clockwise turn of a track header's matrix.  A point (p, q) of the
// stored picture shows at (a p + c q + x, b p + d q + y), y growing downwards:
// (a, b, c, d) = (0, 1, -1, 0) takes the stored top edge to the right edge,
// a quarter turn clockwise, which is what a phone filming upright writes.
// Mirrored, sheared or other matrices show as stored.
int Rotation(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
  if (b == 0 && c == 0) return a > 0 && d > 0 ? 0 : a < 0 && d < 0 ? 180 : 0;
  if (a == 0 && d == 0) return b > 0 && c < 0 ? 90 : b < 0 && c > 0 ? 270 : 0;
  return 0;
}

// ---- MP4 and QuickTime --------------------------------------------------------

struct Track {
  bool video = false;
  int width = 0, height = 0, rotation = 0;
};

class MovieWalk {
 public:
  explicit MovieWalk(CachedBytes& file) : file_(file) {}

  // Hands each box from `at` to `end` to `visit`, in file order, until it
  // answers false, a box cannot be read, one is cut short, or the bound.
  template <typename Visit>
  void EachBox(std::uint64_t at, std::uint64_t end, Visit visit) {
    while (at < end && boxesLeft_ > 0) {
      --boxesLeft_;
      IsoBox box;
      if (!ReadIsoBox(file_, at, end, box) || !visit(box) || box.cut) return;
      at = box.end;
    }
  }

  // The contents of a full box (version and flags first), at least `least`
  // bytes of them and at most `most`; 0 where the box holds fewer than `least`.
  std::size_t Contents(const IsoBox& box, std::uint8_t* dst, std::size_t least, std::size_t most) {
    const std::uint64_t length = box.end - box.contents;
    if (length < least) return 0;
    const std::size_t n = length < most ? std::size_t(length) : most;
    return file_.Read(box.contents, dst, n) ? n : 0;
  }

  void MovieHeader(const IsoBox& box, VideoBoxes& video) {
    std::uint8_t h[32];
    const std::size_t n = Contents(box, h, 20, sizeof h);
    if (n == 0) return;
    std::uint64_t created, duration, unknown;
    std::uint32_t timescale;
    if (h[0] == 1) {
      if (n < 32) return;
      created = BigEndian64(h + 4);
      timescale = BigEndian32(h + 20);
      duration = BigEndian64(h + 24);
      unknown = UINT64_MAX;
    } else {
      created = BigEndian32(h + 4);
      timescale = BigEndian32(h + 12);
      duration = BigEndian32(h + 16);
      unknown = UINT32_MAX;
    }
    video.createdUtc = DateFrom1904(created);
    if (timescale > 0 && duration != unknown) video.seconds = double(duration) / timescale;
  }

  void TrackHeader(const IsoBox& box, Track& track) {
    std::uint8_t h[96];
    const std::size_t n = Contents(box, h, 84, sizeof h);
    if (n == 0) return;
    // The matrix and the sides follow the times, the track's number, its
    // duration, and the layer, group and volume.
    const std::size_t matrix = h[0] == 1 ? 52 : 40;
    if (n < matrix + 44) return;
    const auto at = [&](std::size_t i) { return std::int32_t(BigEndian32(h + matrix + 4 * i)); };
    track.rotation = Rotation(at(0), at(1), at(3), at(4));
    track.width = Side(BigEndian32(h + matrix + 36));
    track.height = Side(BigEndian32(h + matrix + 40));
  }

  // The media's handler (in a QuickTime file, the media handler's subtype):
  // "vide" for video.
  void MediaHandler(const IsoBox& media, Track& track) {
    EachBox(media.contents, media.end, [&](const IsoBox& box) {
      if (!box.Is("hdlr")) return true;
      std::uint8_t h[12];
      if (Contents(box, h, sizeof h, sizeof h) != 0) track.video = std::memcmp(h + 8, "vide", 4) == 0;
      return false;
    });
  }

  // The movie's header and its first video track of a positive size.
  bool Movie(const IsoBox& movie, VideoBoxes& video) {
    bool found = false;
    EachBox(movie.contents, movie.end, [&](const IsoBox& box) {
      if (box.Is("mvhd")) {
        MovieHeader(box, video);
      } else if (box.Is("trak") && !found) {
        Track track;
        EachBox(box.contents, box.end, [&](const IsoBox& part) {
          if (part.Is("tkhd")) TrackHeader(part, track);
          else if (part.Is("mdia")) MediaHandler(part, track);
          return true;
        });
        if (track.video && track.width > 0 && track.height > 0) {
          found = true;
          video.width = track.width;
          video.height = track.height;
          video.rotation = track.rotation;
        }
      }
      return true;
    });
    return found;
  }

 private:
  CachedBytes& file_;
  int boxesLeft_ = kMostBoxes;
};

// The boxes an MP4 or QuickTime file may begin with.
bool IsMovieStart(const IsoBox& box) {
  for (const char* type : {"ftyp", "moov", "mdat", "free", "skip", "wide", "pnot"})
    if (std::memcmp(box.type, type, 4) == 0) return true;
  return false;
}

std::optional<VideoBoxes> MovieBoxes(CachedBytes& file) {
  IsoBox first;
  if (!ReadIsoBox(file, 0, file.Size(), first) || !IsMovieStart(first)) return std::nullopt;
  MovieWalk walk(file);
  VideoBoxes video;
  bool found = false;
  // The movie box may stand after the media data: the walk steps over every
  // top-level box by its size, reading only the headers.
  walk.EachBox(0, file.Size(), [&](const IsoBox& box) {
    if (!box.Is("moov")) return true;
    found = walk.Movie(box, video);
    return false;
  });
  if (!found) return std::nullopt;
  return video;
}

// ---- AVI ------------------------------------------------------------------------

struct Chunk {
  char id[4];
  std::uint64_t contents, end;  // end: where the next chunk begins, past the pad byte
  std::uint32_t size;
  bool cut;
};

bool ReadChunk(CachedBytes& file, std::uint64_t at, std::uint64_t parentEnd, Chunk& chunk) {
  std::uint8_t header[8];
  if (at > parentEnd || parentEnd - at < 8 || !file.Read(at, header, 8)) return false;
  std::memcpy(chunk.id, header, 4);
  chunk.size = Le32(header + 4);
  chunk.contents = at + 8;
  const std::uint64_t end = chunk.contents + chunk.size + (chunk.size & 1);
  chunk.cut = end > parentEnd;
  chunk.end = chunk.cut ? parentEnd : end;
  return true;
}

bool IsList(CachedBytes& file, const Chunk& chunk, const char* type) {
  std::uint8_t listType[4];
  return std::memcmp(chunk.id, "LIST", 4) == 0 && chunk.end - chunk.contents >= 4 &&
         file.Read(chunk.contents, listType, 4) && std::memcmp(listType, type, 4) == 0;
}

class AviWalk {
 public:
  explicit AviWalk(CachedBytes& file) : file_(file) {}

  template <typename Visit>
  void EachChunk(std::uint64_t at, std::uint64_t end, Visit visit) {
    while (at < end && chunksLeft_ > 0) {
      --chunksLeft_;
      Chunk chunk;
      if (!ReadChunk(file_, at, end, chunk) || !visit(chunk) || chunk.cut) return;
      at = chunk.end;
    }
  }

  // The main header (avih), each stream's header and format (strl: strh,
  // strf) and the extended header of files past 1 GB (odml: dmlh), all in
  // the header list.
  std::optional<VideoBoxes> Headers(const Chunk& headerList) {
    bool video = false;
    std::uint32_t frames = 0, microseconds = 0, width = 0, height = 0, formatWidth = 0, formatHeight = 0;
    EachChunk(headerList.contents + 4, headerList.end, [&](const Chunk& chunk) {
      std::uint8_t h[40];
      if (std::memcmp(chunk.id, "avih", 4) == 0 && chunk.size >= 40 && file_.Read(chunk.contents, h, 40)) {
        microseconds = Le32(h);
        frames = Le32(h + 16);
        width = Le32(h + 32);
        height = Le32(h + 36);
      } else if (IsList(file_, chunk, "strl") && !video) {
        bool isVideo = false;
        EachChunk(chunk.contents + 4, chunk.end, [&](const Chunk& part) {
          if (std::memcmp(part.id, "strh", 4) == 0 && part.size >= 4 && file_.Read(part.contents, h, 4)) {
            isVideo = std::memcmp(h, "vids", 4) == 0;
          } else if (std::memcmp(part.id, "strf", 4) == 0 && isVideo && part.size >= 12 &&
                     file_.Read(part.contents, h, 12)) {  // a bitmap header; a height below 0 is top-down
            const std::int32_t w = std::int32_t(Le32(h + 4)), hh = std::int32_t(Le32(h + 8));
            formatWidth = w > 0 ? std::uint32_t(w) : 0;
            formatHeight = hh > 0 ? std::uint32_t(hh) : hh < 0 && hh != INT32_MIN ? std::uint32_t(-hh) : 0;
          }
          return true;
        });
        video = isVideo;
      } else if (IsList(file_, chunk, "odml")) {
        EachChunk(chunk.contents + 4, chunk.end, [&](const Chunk& part) {
          if (std::memcmp(part.id, "dmlh", 4) == 0 && part.size >= 4 && file_.Read(part.contents, h, 4) &&
              Le32(h) > frames)
            frames = Le32(h);
          return true;
        });
      }
      return true;
    });
    if (!video) return std::nullopt;
    if (width == 0 || height == 0) {  // some writers leave the main header's sides 0
      width = formatWidth;
      height = formatHeight;
    }
    if (width == 0 || height == 0 || width > kMostSide || height > kMostSide) return std::nullopt;
    VideoBoxes boxes;
    boxes.width = int(width);
    boxes.height = int(height);
    boxes.seconds = double(microseconds) * frames / 1e6;
    return boxes;
  }

 private:
  CachedBytes& file_;
  int chunksLeft_ = kMostChunks;
};

std::optional<VideoBoxes> AviBoxes(CachedBytes& file) {
  std::uint8_t start[12];
  if (!file.Read(0, start, sizeof start) || std::memcmp(start, "RIFF", 4) != 0 ||
      std::memcmp(start + 8, "AVI ", 4) != 0)
    return std::nullopt;
  // The header list comes first, perhaps after padding; a RIFF claiming more
  // than the file runs to its end.
  const std::uint64_t riffEnd = std::min<std::uint64_t>(file.Size(), 8 + std::uint64_t(Le32(start + 4)));
  AviWalk walk(file);
  std::optional<VideoBoxes> video;
  walk.EachChunk(12, riffEnd, [&](const Chunk& chunk) {
    if (!IsList(file, chunk, "hdrl")) return true;
    video = walk.Headers(chunk);
    return false;
  });
  return video;
}

}  // namespace

std::optional<VideoBoxes> ReadVideoBoxes(const PictureBytes& bytes) {
  CachedBytes file(bytes);
  if (std::optional<VideoBoxes> movie = MovieBoxes(file)) return movie;
  return AviBoxes(file);
}

}  // namespace gelmo
