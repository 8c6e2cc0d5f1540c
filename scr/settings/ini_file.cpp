/*
 * Turns the raw bytes of the settings file into a list of code page 932 lines, and back. Parse
 * picks the encoding from a leading byte-order mark, a NUL byte or the UTF-8 form of the program's
 * keys. It runs any UTF-8 text through the supplied converter and splits the result at CR, LF or
 * CR LF into lines_, which Get, Set and Remove then share. Those three find the first section of
 * the name with FindSection and scan only up to the next section line. Bytes joins lines_ again
 * with CR LF; an unreadable file has no lines, so Get finds nothing and Set starts a new file.
 */
#include "scr/settings/ini_file.h"

#include <cstdint>

#include "scr/settings/cp932.h"
#include "scr/settings/settings.h"

namespace gelmo {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";
// The program's keys as UTF-8 (the same order as kSettingsKeys).
constexpr std::string_view kUtf8Keys[] = {
    "OBJ\xE5\x8C\xBA\xE5\x88\x86",                     // OBJ区分
    "OBJ\xEF\xBE\x8C\xEF\xBD\xA7\xEF\xBD\xB2\xEF\xBE\x99",      // OBJﾌｧｲﾙ
    "BACK\xE5\x8C\xBA\xE5\x88\x86",                    // BACK区分
    "BACK\xEF\xBE\x8C\xEF\xBD\xA7\xEF\xBD\xB2\xEF\xBE\x99",     // BACKﾌｧｲﾙ
    "BACK\xEF\xBD\xB6\xEF\xBE\x97\xEF\xBD\xB0",        // BACKｶﾗｰ
    "BGM\xE5\x8C\xBA\xE5\x88\x86",                     // BGM区分
    "BGM\xEF\xBE\x98\xEF\xBE\x8B\xEF\xBE\x9F\xEF\xBD\xB0\xEF\xBE\x84",  // BGMﾘﾋﾟｰﾄ
    "BGM\xEF\xBE\x8C\xEF\xBD\xA7\xEF\xBD\xB2\xEF\xBE\x99",      // BGMﾌｧｲﾙ
    "\xE5\x85\xA8\xE7\x94\xBB\xE9\x9D\xA2",            // 全画面
    "\xEF\xBD\xBD\xEF\xBE\x97\xEF\xBD\xB2\xEF\xBE\x84\xEF\xBE\x9E\xEF\xBE\x8C\xEF\xBD\xAB\xEF\xBE\x99\xEF\xBE\x80\xEF\xBE\x9E",  // ｽﾗｲﾄﾞﾌｫﾙﾀﾞ
    "\xEF\xBD\xBD\xEF\xBE\x97\xEF\xBD\xB2\xEF\xBE\x84\xEF\xBE\x9E\xE9\x96\x93\xE9\x9A\x94",  // ｽﾗｲﾄﾞ間隔
    "BGM\xEF\xBE\x8C\xEF\xBD\xAB\xEF\xBE\x99\xEF\xBE\x80\xEF\xBE\x9E",  // BGMﾌｫﾙﾀﾞ
    "\xE7\xB8\xA6\xE6\xA8\xAA\xE6\xAF\x94",  // 縦横比
    "\xE6\x92\xAE\xE5\xBD\xB1\xE6\x83\x85\xE5\xA0\xB1",  // 撮影情報
    "\xE6\x99\x82\xE8\xA8\x88",  // 時計
    "\xEF\xBE\x8F\xEF\xBD\xB3\xEF\xBD\xBD\xE7\xB5\x82\xE4\xBA\x86",  // ﾏｳｽ終了
    "\xE5\x8B\x95\xE7\x94\xBB",  // 動画
    "\xE5\x8B\x95\xE7\x94\xBB\xE7\xA7\x92\xE6\x95\xB0",  // 動画秒数
    "\xEF\xBD\xBD\xEF\xBE\x97\xEF\xBD\xB2\xEF\xBE\x84\xEF\xBE\x9E\xEF\xBE\x8C\xEF\xBD\xAB\xEF\xBE\x99\xEF\xBE\x80\xEF\xBE\x9E" "2",  // ｽﾗｲﾄﾞﾌｫﾙﾀﾞ2
    "\xEF\xBD\xBD\xEF\xBE\x97\xEF\xBD\xB2\xEF\xBE\x84\xEF\xBE\x9E\xEF\xBE\x8C\xEF\xBD\xAB\xEF\xBE\x99\xEF\xBE\x80\xEF\xBE\x9E" "3",  // ｽﾗｲﾄﾞﾌｫﾙﾀﾞ3
    "\xEF\xBD\xBD\xEF\xBE\x97\xEF\xBD\xB2\xEF\xBE\x84\xEF\xBE\x9E\xEF\xBE\x8C\xEF\xBD\xAB\xEF\xBE\x99\xEF\xBE\x80\xEF\xBE\x9E" "4",  // ｽﾗｲﾄﾞﾌｫﾙﾀﾞ4
    "\xEF\xBD\xBD\xEF\xBE\x97\xEF\xBD\xB2\xEF\xBE\x84\xEF\xBE\x9E\xEF\xBE\x8C\xEF\xBD\xAB\xEF\xBE\x99\xEF\xBE\x80\xEF\xBE\x9E" "5",  // ｽﾗｲﾄﾞﾌｫﾙﾀﾞ5
    "\xEF\xBD\xBD\xEF\xBE\x97\xEF\xBD\xB2\xEF\xBE\x84\xEF\xBE\x9E\xEF\xBE\x8C\xEF\xBD\xAB\xEF\xBE\x99\xEF\xBE\x80\xEF\xBE\x9E" "6",  // ｽﾗｲﾄﾞﾌｫﾙﾀﾞ6
    "\xEF\xBD\xBD\xEF\xBE\x97\xEF\xBD\xB2\xEF\xBE\x84\xEF\xBE\x9E\xEF\xBE\x8C\xEF\xBD\xAB\xEF\xBE\x99\xEF\xBE\x80\xEF\xBE\x9E" "7",  // ｽﾗｲﾄﾞﾌｫﾙﾀﾞ7
    "\xEF\xBD\xBD\xEF\xBE\x97\xEF\xBD\xB2\xEF\xBE\x84\xEF\xBE\x9E\xEF\xBE\x8C\xEF\xBD\xAB\xEF\xBE\x99\xEF\xBE\x80\xEF\xBE\x9E" "8",  // ｽﾗｲﾄﾞﾌｫﾙﾀﾞ8
    "\xE9\x99\xA4\xE5\xA4\x96\xEF\xBE\x8C\xEF\xBD\xAB\xEF\xBE\x99\xEF\xBE\x80\xEF\xBE\x9E",  // 除外ﾌｫﾙﾀﾞ
    "\xE3\x81\x93\xE3\x81\xAE\xE6\x97\xA5\xE3\x81\xAE\xE5\x86\x99\xE7\x9C\x9F",  // この日の写真
};
// Keeps the UTF-8 table as long as kSettingsKeys, so a key added there without its UTF-8 form
// stops the build.
static_assert(std::size(kUtf8Keys) == kSettingsKeys.size());

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The name of a section line "[name]", or nothing for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  line.remove_prefix(1);
  const std::size_t end = line.find(']');
  // Text after "]" is ignored, and a missing "]" takes the rest of the line, so "[ a ]x" and "[a"
  // both name a.
  return Trim(end == std::string_view::npos ? line : line.substr(0, end));
}

// The key of a line "key=value"; nothing for a line without "=".
std::optional<std::string_view> KeyOf(std::string_view line) {
  // Only the first "=" splits the line, so "k=a=b" has key k and value a=b, and "=x" has an empty
  // key.
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return Trim(line.substr(0, equals));
}

bool LooksLikeUtf8Settings(std::string_view bytes) {
  // A 932 file can also be valid UTF-8, so the key test is needed: only text holding some key's
  // UTF-8 bytes is converted.
  if (!IsValidUtf8(bytes)) return false;
  for (std::string_view key : kUtf8Keys)
    if (bytes.find(key) != std::string_view::npos) return true;
  return false;
}

// The text after its UTF-8 byte-order marks: an editor may have put one in
// front of one that was already there.
std::string_view WithoutUtf8Marks(std::string_view text) {
  while (text.substr(0, kUtf8Mark.size()) == kUtf8Mark) text.remove_prefix(kUtf8Mark.size());
  return text;
}

// Encodes one code point in one to four bytes; 0xE9 becomes 0xC3 0xA9 (0xC0 | 3, then 0x80 |
// 0x29). It expects no surrogate and nothing above 0x10FFFF, which Utf16ToUtf8 never passes.
void AppendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += char(code);
  } else if (code < 0x800) {
    out += char(0xC0 | code >> 6);
    out += char(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += char(0xE0 | code >> 12);
    out += char(0x80 | (code >> 6 & 0x3F));
    out += char(0x80 | (code & 0x3F));
  } else {
    out += char(0xF0 | code >> 18);
    out += char(0x80 | (code >> 12 & 0x3F));
    out += char(0x80 | (code >> 6 & 0x3F));
    out += char(0x80 | (code & 0x3F));
  }
}

}  // namespace

std::optional<std::string> Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  auto unit = [&](std::size_t i) {
    const auto first = static_cast<unsigned char>(bytes[i]), second = static_cast<unsigned char>(bytes[i + 1]);
    return bigEndian ? std::uint32_t(first << 8 | second) : std::uint32_t(second << 8 | first);
  };
  std::string utf8;
  // A 2-byte unit gives at most 3 UTF-8 bytes and a 4-byte pair gives 4, so this reserve is never
  // exceeded.
  utf8.reserve(bytes.size() * 3 / 2);
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    std::uint32_t code = unit(i);
    // A low surrogate with no high one before it is unpaired. A zero unit is refused, so a NUL
    // cannot slip past the check Parse makes.
    if (code == 0 || (code >= 0xDC00 && code <= 0xDFFF)) return std::nullopt;
    if (code >= 0xD800 && code <= 0xDBFF) {
      // The pair needs two more bytes, at i + 2 and i + 3, inside the input.
      if (i + 3 >= bytes.size()) return std::nullopt;
      const std::uint32_t low = unit(i + 2);
      if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
      // Example: D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra i += 2
      // skips the low unit already used.
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    }
    AppendUtf8(utf8, code);
  }
  return utf8;
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t n;
    unsigned int code;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      n = 1, code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 2, code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 3, code = c & 0x07;
    } else {
      return false;
    }
    // The last continuation byte sits at i + n, which must lie inside the text.
    if (i + n >= text.size()) return false;  // the sequence runs past the end
    for (std::size_t k = 1; k <= n; ++k) {
      const unsigned char t = static_cast<unsigned char>(text[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      code = code << 6 | (t & 0x3F);
    }
    // Three-byte forms below 0x800 are overlong (E0 80 80 gives 0), and D800 to DFFF are
    // surrogates. Four-byte forms must land in 0x10000 to 0x10FFFF, which also rejects F4 90 and
    // above.
    const bool overlongOrSurrogate = n == 2 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF));
    if (overlongOrSurrogate || (n == 3 && (code < 0x10000 || code > 0x10FFFF))) return false;
    i += n + 1;
  }
  return true;
}

// The UTF-16 branch comes first, so the NUL test never rejects a marked UTF-16 file. converted
// holds the text that bytes points to after a conversion, so it must live until the lines are
// split.
IniFile IniFile::Parse(std::string_view bytes, const Utf8ToCp932& toCp932) {
  std::string converted;
  IniFile file;
  const std::string_view mark = bytes.substr(0, 2);
  if (mark == kUtf16LeMark || mark == kUtf16BeMark) {
    const std::optional<std::string> utf8 = Utf16ToUtf8(bytes.substr(2), mark == kUtf16BeMark);
    if (utf8) {
      // A second mark inside UTF-16 decodes to the UTF-8 mark, so marks are stripped only after
      // decoding.
      converted = toCp932(WithoutUtf8Marks(*utf8));
    }
    // The converter's output gets the same NUL rule as raw bytes; on failure lines_ stays empty.
    if (!utf8 || converted.find('\0') != std::string::npos) {
      file.unreadable_ = true;
      return file;
    }
    bytes = converted;
  } else if (bytes.find('\0') != std::string_view::npos) {
    file.unreadable_ = true;
    return file;
  } else if (bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
    converted = toCp932(WithoutUtf8Marks(bytes));
    bytes = converted;
  } else if (LooksLikeUtf8Settings(bytes)) {
    converted = toCp932(bytes);
    bytes = converted;
  }
  // Lines end with CR LF, LF or a lone CR; the last one may have no end.
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      file.lines_.emplace_back(bytes.substr(start));
      break;
    }
    file.lines_.emplace_back(bytes.substr(start, end - start));
    // CR followed by LF counts as one line end: "a\r\nb" moves start from 1 to 3, and "a\rb" moves
    // it to 2. A final line end adds no empty line, so "a\r\n" gives one line, while "\n\n" gives
    // two empty ones.
    start = end + (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1);
  }
  return file;
}

std::optional<std::size_t> IniFile::FindSection(std::string_view section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (auto name = SectionName(lines_[i]); name && Cp932SameAnyCase(*name, Trim(section))) return i;
  return std::nullopt;
}

std::optional<std::string> IniFile::Get(std::string_view section, std::string_view key) const {
  const std::optional<std::size_t> head = FindSection(section);
  if (!head) return std::nullopt;
  // The scan ends at the next section line, so only the first section is searched and the first
  // matching key line wins.
  for (std::size_t i = *head + 1; i < lines_.size() && !SectionName(lines_[i]); ++i) {
    const std::optional<std::string_view> name = KeyOf(lines_[i]);
    if (!name || !Cp932SameAnyCase(*name, Trim(key))) continue;
    std::string_view value = Trim(std::string_view(lines_[i]).substr(lines_[i].find('=') + 1));
    // One pair of matching quotes around the value is not part of it.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    return std::string(value);
  }
  return std::nullopt;
}

namespace {

// A value is one line: a line break in it would end the line there and make
// the rest a line of its own.
std::string WithoutLineBreaks(std::string_view text) {
  std::string line;
  for (char c : text)
    if (c != '\r' && c != '\n') line += c;
  return line;
}

}  // namespace

void IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
  // Nothing is trimmed or quoted here, while Get trims blanks and drops one pair of quotes, so a
  // value " x " reads back as x.
  std::string line = WithoutLineBreaks(key) + "=" + WithoutLineBreaks(value);
  const std::optional<std::size_t> head = FindSection(section);
  if (!head) {
    lines_.push_back("[" + std::string(section) + "]");
    lines_.push_back(std::move(line));
    return;
  }
  std::size_t last = *head;  // the section's last line that is not blank
  for (std::size_t i = *head + 1; i < lines_.size() && !SectionName(lines_[i]); ++i) {
    if (const std::optional<std::string_view> name = KeyOf(lines_[i]); name && Cp932SameAnyCase(*name, Trim(key))) {
      // Only the first matching line is replaced; a later line of the same key stays.
      lines_[i] = std::move(line);
      return;
    }
    // Blank lines do not move last, so a new key goes in before the blank lines that part this
    // section from the next.
    if (!Trim(lines_[i]).empty()) last = i;
  }
  // Example: [Section], a=1, an empty line, [Other] gives last = 1, so the new line goes in at 2,
  // ahead of the empty line. In an empty section, last is the header itself.
  lines_.insert(lines_.begin() + std::ptrdiff_t(last + 1), std::move(line));
}

void IniFile::Remove(std::string_view section, std::string_view key) {
  const std::optional<std::size_t> head = FindSection(section);
  if (!head) return;
  // i is not advanced after an erase, because the next line has moved into place i.
  for (std::size_t i = *head + 1; i < lines_.size() && !SectionName(lines_[i]);) {
    const std::optional<std::string_view> name = KeyOf(lines_[i]);
    if (name && Cp932SameAnyCase(*name, Trim(key)))
      lines_.erase(lines_.begin() + std::ptrdiff_t(i));
    else
      ++i;
  }
}

std::string IniFile::Bytes() const {
  std::string bytes;
  // Every line gets CR LF, the last one too, so a file read as "a" is written as "a\r\n"; no lines
  // give an empty string.
  for (const std::string& line : lines_) bytes += line + "\r\n";
  return bytes;
}

}  // namespace gelmo
