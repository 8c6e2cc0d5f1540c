#include "scr/show/photo_library.h"

#include <algorithm>
#include <charconv>

#include "scr/settings/cp932.h"

namespace gelmo {
namespace {

bool IsBlankFolder(std::string_view folder) { return folder.find_first_not_of(" \t") == std::string_view::npos; }

// The folder as it is compared: without its final backslashes (a "\" that is
// the second byte of a 932 character stays).
std::string_view ComparedFolder(std::string_view folder) {
  while (Cp932EndsWith(folder, '\\')) folder.remove_suffix(1);
  return folder;
}

// True when `inner` is `outer` or lies somewhere under it.
bool SameOrInside(std::string_view inner, std::string_view outer) {
  inner = ComparedFolder(inner);
  outer = ComparedFolder(outer);
  return Cp932StartsWithAnyCase(inner, outer) && (inner.size() == outer.size() || inner[outer.size()] == '\\');
}

// UTF-8 of a code point below U+10000 (all the folded letters are) in `out`.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

// The lower-case letter of an upper-case one of the scripts names are folded
// in; any other character as it is.
char32_t FoldedLetter(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 0x20;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;  // À..Þ, but ×
  if (c >= 0x100 && c <= 0x17F) {
    // Latin Extended-A pairs its letters upper then lower, from an even code
    // point in its first and last runs and from an odd one between; İ, ı, ĸ,
    // ŉ and ſ have no partner there, and Ÿ's is ÿ in Latin-1.
    if (c == 0x178) return 0xFF;
    if ((c <= 0x12F || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) && c % 2 == 0) return c + 1;
    if (((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) && c % 2 == 1) return c + 1;
    return c;
  }
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 0x20;  // Α..Ω (U+03A2 is no letter)
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;                // А..Я
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;                // Ѐ..Џ
  if (c >= 0xFF21 && c <= 0xFF3A) return c + 0x20;              // Ａ..Ｚ
  return c;
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The user's names are parted by ";" and may stand among blanks: spaces,
// tabs and the full-width space (U+3000) of a Japanese keyboard.
constexpr std::string_view kWideSpace = "\xE3\x80\x80";
std::size_t BlankBytesAtFront(std::string_view s) {
  if (!s.empty() && (s.front() == ' ' || s.front() == '\t')) return 1;
  return s.substr(0, 3) == kWideSpace ? 3 : 0;
}
std::size_t BlankBytesAtBack(std::string_view s) {
  if (!s.empty() && (s.back() == ' ' || s.back() == '\t')) return 1;
  return s.size() >= 3 && s.substr(s.size() - 3) == kWideSpace ? 3 : 0;
}
std::string_view WithoutBlanks(std::string_view name) {
  while (const std::size_t n = BlankBytesAtFront(name)) name.remove_prefix(n);
  while (const std::size_t n = BlankBytesAtBack(name)) name.remove_suffix(n);
  return name;
}

// Days since 1 January 1970 of a date of the proleptic Gregorian calendar
// (days-from-civil: years counted from March, so that 29 February is a
// year's last day).
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
  year -= month <= 2;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t yearOfEra = year - era * 400;
  const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

bool IsRealDay(std::int64_t year, int month, int day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(static_cast<int>(year), month);
}

// ----- The index's text -----

constexpr std::string_view kIndexHeader = "gelmo picture index 1\n";
constexpr std::string_view kIndexEnd = "end ";

// A date the index writes: a real day of the years 1..9999 and a time of
// that day.
bool IsIndexDate(const PhotoDate& d) {
  return IsRealDay(d.year, d.month, d.day) && d.hour >= 0 && d.hour <= 23 && d.minute >= 0 && d.minute <= 59 &&
         d.second >= 0 && d.second <= 59;
}

bool FitsOnALine(std::string_view path) {
  return !path.empty() && path.find_first_of("\n\r\t") == std::string_view::npos;
}

void AppendNumber(std::string& out, std::uint64_t value) {
  char digits[20];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void AppendDigits(std::string& out, int value, int count) {
  out.append(count, '0');
  for (int i = 1; i <= count; ++i, value /= 10) out[out.size() - i] = char('0' + value % 10);
}

// A decimal number of at most `most`, written as Format writes it: digits
// only, no leading zero.
std::optional<std::uint64_t> NumberOf(std::string_view digits, std::uint64_t most) {
  if (digits.empty() || (digits.size() > 1 && digits[0] == '0')) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    const unsigned digit = unsigned(c - '0');
    if (value > (most - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

// The next field of a line, up to its tab: `line` moves past the tab;
// nothing where no tab follows.
std::optional<std::string_view> NextField(std::string_view& line) {
  const std::size_t tab = line.find('\t');
  if (tab == std::string_view::npos) return std::nullopt;
  const std::string_view field = line.substr(0, tab);
  line.remove_prefix(tab + 1);
  return field;
}

// A date as the index writes it, YYYYMMDDhhmmss.
std::optional<PhotoDate> DateOfDigits(std::string_view digits) {
  if (digits.size() != 14) return std::nullopt;
  int parts[6] = {};
  for (std::size_t i = 0, part = 0; i < digits.size(); ++i) {
    if (digits[i] < '0' || digits[i] > '9') return std::nullopt;
    parts[part] = parts[part] * 10 + (digits[i] - '0');
    if (i >= 3 && i % 2 == 1) ++part;  // four digits of the year, then two of each
  }
  const PhotoDate date{parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]};
  return IsIndexDate(date) ? std::optional<PhotoDate>(date) : std::nullopt;
}

}  // namespace

// A folder that lies inside another is left out, as the other's listing
// takes its pictures already; where the outer one is listed after it, the
// outer one takes the place of the first folder of its own that came before
// it, so that the folders stand in the order in which the list first reached
// them.  The limit is applied last, to the folders that remain.
std::vector<std::string> ShowFolders(const std::vector<std::string>& listed) {
  std::vector<std::string> folders;
  for (const std::string& folder : listed) {
    if (IsBlankFolder(folder)) continue;
    if (std::any_of(folders.begin(), folders.end(),
                    [&](const std::string& kept) { return SameOrInside(folder, kept); }))
      continue;
    auto inside = [&](const std::string& kept) { return SameOrInside(kept, folder); };
    const auto first = std::find_if(folders.begin(), folders.end(), inside);
    if (first == folders.end()) {
      folders.push_back(folder);
    } else {
      *first = folder;
      folders.erase(std::remove_if(first + 1, folders.end(), inside), folders.end());
    }
  }
  if (folders.size() > kMostShowFolders) folders.resize(kMostShowFolders);
  return folders;
}

std::string ShowRoundKey(const std::vector<std::string>& folders) {
  std::string key;
  for (const std::string& folder : folders) {
    if (!key.empty()) key += '|';
    key += folder;
  }
  return key;
}

std::string FoldedName(std::string_view utf8) {
  std::string folded;
  folded.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    // Every folded letter takes one to three bytes, and so does its partner;
    // a byte that starts no whole character of those lengths stays itself.
    char32_t c = lead;
    std::size_t bytes = 1;
    if (lead >= 0xC2 && lead <= 0xDF && i + 1 < utf8.size() && IsContinuation(utf8[i + 1])) {
      c = char32_t(lead & 0x1F) << 6 | (utf8[i + 1] & 0x3F);
      bytes = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF && i + 2 < utf8.size() && IsContinuation(utf8[i + 1]) &&
               IsContinuation(utf8[i + 2])) {
      c = char32_t(lead & 0x0F) << 12 | char32_t(utf8[i + 1] & 0x3F) << 6 | (utf8[i + 2] & 0x3F);
      bytes = c >= 0x800 && (c < 0xD800 || c > 0xDFFF) ? 3 : 1;  // no overlong forms, no surrogates
      if (bytes == 1) c = lead;
    }
    const char32_t lower = FoldedLetter(c);
    if (lower == c || (bytes == 1 && c >= 0x80)) {
      folded.append(utf8.substr(i, bytes));
    } else {
      AppendUtf8(folded, lower);
    }
    i += bytes;
  }
  return folded;
}

FolderExclusions::FolderExclusions(std::string_view userList) {
  // Synology's and QNAP's thumbnails, the thumbnails of Linux desktops and
  // cameras, the recycle bins of NAS shares and of Windows, and the system's
  // own folder on every drive.
  for (std::string_view name :
       {"@eaDir", ".@__thumb", ".thumbnails", "#recycle", "$RECYCLE.BIN", "System Volume Information"})
    names_.insert(FoldedName(name));
  while (!userList.empty()) {
    const std::size_t end = std::min(userList.find(';'), userList.size());
    const std::string_view name = WithoutBlanks(userList.substr(0, end));
    userList.remove_prefix(std::min(end + 1, userList.size()));
    if (!name.empty() && name.find_first_of("\\/") == std::string_view::npos) names_.insert(FoldedName(name));
  }
}

bool FolderExclusions::LeavesOut(std::string_view folderName) const {
  return names_.count(FoldedName(folderName)) != 0;
}

bool TooSmallToShow(std::int64_t width, std::int64_t height) {
  return width > 0 && height > 0 && std::max(width, height) < kSmallestShownSide;
}

std::optional<int> YearsAgoToday(const PhotoDate& taken, CalendarDay today) {
  if (!IsRealDay(taken.year, taken.month, taken.day) || !IsRealDay(today.year, today.month, today.day))
    return std::nullopt;
  const std::int64_t takenDay = DaysFromCivil(taken.year, taken.month, taken.day);
  if (takenDay > DaysFromCivil(today.year, today.month, today.day)) return std::nullopt;
  // Today's month and day in the photo's year and the years either side of
  // it: the photo's days near the turn of the year may lie nearer the
  // anniversary of the year before or after.
  for (std::int64_t year = taken.year - 1; year <= taken.year + 1; ++year) {
    if (year >= today.year || year < 1) continue;
    const int day = std::min(today.day, DaysInMonth(static_cast<int>(year), today.month));  // 29 February
    const std::int64_t apart = takenDay - DaysFromCivil(year, today.month, day);
    if (apart >= -kThisDaySpan && apart <= kThisDaySpan) return static_cast<int>(today.year - year);
  }
  return std::nullopt;
}

// ----- The picture index -----

std::uint32_t LibraryIndex::FindEntry(std::string_view path) const {
  if (slots_.empty()) return 0;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = std::hash<std::string_view>()(path) & mask; slots_[slot] != 0; slot = (slot + 1) & mask)
    if (PathOf(entries_[slots_[slot] - 1]) == path) return slots_[slot];
  return 0;
}

// The table keeps at least twice as many slots as entries, a power of two.
void LibraryIndex::Rehash(std::size_t entries) {
  std::size_t slots = 16;
  while (slots < 2 * entries) slots *= 2;
  slots_.assign(slots, 0);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    std::size_t slot = std::hash<std::string_view>()(PathOf(entries_[i])) & (slots - 1);
    while (slots_[slot] != 0) slot = (slot + 1) & (slots - 1);
    slots_[slot] = static_cast<std::uint32_t>(i + 1);
  }
}

void LibraryIndex::Set(std::string_view path, const IndexedPicture& picture) {
  if (const std::uint32_t found = FindEntry(path)) {
    entries_[found - 1].picture = picture;
    return;
  }
  // A new path.  (Paths of 4 GiB in all would not fit.)
  if (path.size() > UINT32_MAX - paths_.size() || entries_.size() >= UINT32_MAX - 1) return;
  if (2 * (entries_.size() + 1) > slots_.size()) Rehash(std::max<std::size_t>(2 * entries_.size(), 8));
  entries_.push_back({static_cast<std::uint32_t>(paths_.size()), static_cast<std::uint32_t>(path.size()), picture});
  paths_.append(path);
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = std::hash<std::string_view>()(path) & mask;
  while (slots_[slot] != 0) slot = (slot + 1) & mask;
  slots_[slot] = static_cast<std::uint32_t>(entries_.size());
}

const IndexedPicture* LibraryIndex::Find(const std::string& path, std::uint64_t size, std::uint64_t writeTime) const {
  const IndexedPicture* picture = Find(path);
  return picture && picture->size == size && picture->writeTime == writeTime ? picture : nullptr;
}

const IndexedPicture* LibraryIndex::Find(const std::string& path) const {
  const std::uint32_t found = FindEntry(path);
  return found != 0 ? &entries_[found - 1].picture : nullptr;
}

void LibraryIndex::Put(std::string path, const IndexedPicture& picture) { Set(path, picture); }

void LibraryIndex::EraseIf(const std::function<bool(const std::string& path, const IndexedPicture&)>& drop) {
  std::string path;  // one string for every call
  std::string kept;
  std::size_t left = 0;
  for (Entry& entry : entries_) {
    path.assign(PathOf(entry));
    if (drop(path, entry.picture)) continue;
    entry.pathAt = static_cast<std::uint32_t>(kept.size());
    kept += path;
    entries_[left++] = entry;
  }
  if (left == entries_.size()) return;
  entries_.resize(left);
  entries_.shrink_to_fit();
  kept.shrink_to_fit();
  paths_ = std::move(kept);
  Rehash(entries_.size());
}

void LibraryIndex::ForEach(const std::function<void(const std::string& path, const IndexedPicture&)>& each) const {
  std::string path;
  for (const Entry& entry : entries_) {
    path.assign(PathOf(entry));
    each(path, entry.picture);
  }
}

std::string LibraryIndex::Format() const {
  std::string text;
  text.reserve(kIndexHeader.size() + paths_.size() + entries_.size() * 64 + 32);
  text += kIndexHeader;
  std::uint64_t count = 0;
  for (const Entry& entry : entries_) {
    const std::string_view path = PathOf(entry);
    if (!FitsOnALine(path)) continue;
    const IndexedPicture& p = entry.picture;
    AppendNumber(text, p.size);
    text += '\t';
    AppendNumber(text, p.writeTime);
    text += '\t';
    AppendNumber(text, static_cast<std::uint64_t>(std::max(p.width, 0)));  // a side below 0 is unknown too
    text += '\t';
    AppendNumber(text, static_cast<std::uint64_t>(std::max(p.height, 0)));
    text += '\t';
    if (p.taken && IsIndexDate(*p.taken)) {
      const PhotoDate& d = *p.taken;
      AppendDigits(text, d.year, 4);
      for (int part : {d.month, d.day, d.hour, d.minute, d.second}) AppendDigits(text, part, 2);
    } else {
      text += '-';
    }
    text += '\t';
    text += path;
    text += '\n';
    ++count;
  }
  text += kIndexEnd;
  AppendNumber(text, count);
  text += '\n';
  return text;
}

std::optional<LibraryIndex> LibraryIndex::Parse(std::string_view text) {
  if (text.substr(0, kIndexHeader.size()) != kIndexHeader) return std::nullopt;
  text.remove_prefix(kIndexHeader.size());
  LibraryIndex index;
  // Room for every line at once (the shortest line a file can have takes 12
  // bytes), so that reading a large index does not copy it as it grows.
  const std::size_t lines =
      std::min<std::size_t>(std::count(text.begin(), text.end(), '\n'), text.size() / 12);
  index.entries_.reserve(lines);
  index.Rehash(lines);
  std::uint64_t count = 0;
  while (true) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;  // cut short
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    if (line.substr(0, kIndexEnd.size()) == kIndexEnd) {
      const std::optional<std::uint64_t> claimed = NumberOf(line.substr(kIndexEnd.size()), UINT64_MAX);
      if (!claimed || *claimed != count || !text.empty()) return std::nullopt;
      index.paths_.shrink_to_fit();
      return index;
    }
    std::string_view rest = line;
    std::string_view fields[5];
    for (std::string_view& field : fields) {
      const std::optional<std::string_view> next = NextField(rest);
      if (!next) return std::nullopt;
      field = *next;
    }
    const std::optional<std::uint64_t> size = NumberOf(fields[0], UINT64_MAX);
    const std::optional<std::uint64_t> writeTime = NumberOf(fields[1], UINT64_MAX);
    const std::optional<std::uint64_t> width = NumberOf(fields[2], INT32_MAX);
    const std::optional<std::uint64_t> height = NumberOf(fields[3], INT32_MAX);
    const std::optional<PhotoDate> taken = fields[4] == "-" ? std::nullopt : DateOfDigits(fields[4]);
    if (!size || !writeTime || !width || !height || (fields[4] != "-" && !taken) || !FitsOnALine(rest))
      return std::nullopt;
    const IndexedPicture picture{*size, *writeTime, static_cast<std::int32_t>(*width),
                                 static_cast<std::int32_t>(*height), taken};
    index.Set(rest, picture);  // a path twice: the later line stands
    ++count;
  }
}

}  // namespace gelmo
