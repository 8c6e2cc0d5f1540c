/*
 * Turns a KeptRecord into its text and back, checksums a kept bitmap, names a record's files and
 * picks which kept pictures to drop. FormatKeptRecord writes the magic line and then one "key
 * value" line for each entry of kKeys. ParseKeptRecord accepts only that shape, in that order, so
 * kKeys, the values array and the parse must change together. KeptStem hashes only the path,
 * longest side and background, so a changed file at the same path gets the same stem and its new
 * keeping overwrites the old one, while SamePictureAs tells the two apart.
 */
#include "scr/pictures/kept_picture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace gelmo {
namespace {

// The first line of every record; a text whose first line differs is not a record.
constexpr char kMagic[] = "gelmo kept picture";

// A decimal number of at most 20 digits that fits 64 bits, written as
// std::to_string writes it (no leading zero); nothing else.
std::optional<std::uint64_t> Decimal(std::string_view text) {
  // Refusing a leading zero leaves each number one spelling, so "007" fails while "0" passes; 20
  // digits is the length of 2^64 - 1.
  if (text.empty() || text.size() > 20 || (text.size() > 1 && text[0] == '0')) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const std::uint64_t digit = std::uint64_t(c - '0');
    // Refuses any value past 2^64 - 1: for "18446744073709551616" the last step has value
    // 1844674407370955161 against (UINT64_MAX - 6) / 10 = 1844674407370955160, so it fails, while
    // a final 5 passes.
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

// Exactly 16 lowercase hex digits, the form HexText writes; uppercase fails, and 16 digits cannot
// overflow 64 bits, so no check is needed.
std::optional<std::uint64_t> Hex16(std::string_view text) {
  if (text.size() != 16) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return std::nullopt;
    value = value << 4 | std::uint64_t(digit);
  }
  return value;
}

std::string HexText(std::uint64_t value) {
  char text[17];
  // Zero-padded to 16 lowercase digits, plus the terminator that text[17] makes room for.
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

// The record's lines, in the order they are written.
constexpr const char* kKeys[] = {"source", "bytes", "written", "side", "background", "version", "kept", "check"};

}  // namespace

bool KeptRecord::SamePictureAs(const KeptRecord& other) const {
  return source == other.source && sourceBytes == other.sourceBytes && sourceWritten == other.sourceWritten &&
         longestSide == other.longestSide && background == other.background && version == other.version;
}

std::string FormatKeptRecord(const KeptRecord& r) {
  // Same order as kKeys: value i is written after key i.
  const std::string values[] = {r.source,
                                std::to_string(r.sourceBytes),
                                std::to_string(r.sourceWritten),
                                std::to_string(r.longestSide),
                                std::to_string(r.background),
                                std::to_string(r.version),
                                std::to_string(r.bitmapBytes),
                                HexText(r.bitmapCheck)};
  std::string text = std::string(kMagic) + "\n";
  for (std::size_t i = 0; i < std::size(kKeys); ++i) text += std::string(kKeys[i]) + " " + values[i] + "\n";
  return text;
}

std::optional<KeptRecord> ParseKeptRecord(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;  // a record ends with its line end: none is cut short
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  // The magic line plus one line for each of the 8 keys, so exactly 9 lines; an empty text gives
  // none and fails here.
  if (lines.size() != 1 + std::size(kKeys) || lines[0] != kMagic) return std::nullopt;
  std::string_view values[std::size(kKeys)];
  for (std::size_t i = 0; i < std::size(kKeys); ++i) {
    const std::string_view line = lines[i + 1], key = kKeys[i];
    // The key, one space and at least one character, so a line like "bytes " with an empty value
    // fails.
    if (line.size() <= key.size() + 1 || line.substr(0, key.size()) != key || line[key.size()] != ' ')
      return std::nullopt;
    values[i] = line.substr(key.size() + 1);
    // The two-character view also searches for NUL; CR is refused, so a record saved with CRLF
    // line ends does not parse.
    if (values[i].find_first_of(std::string_view("\r\0", 2)) != std::string_view::npos) return std::nullopt;
  }
  KeptRecord r;
  r.source = std::string(values[0]);
  const auto sourceBytes = Decimal(values[1]), written = Decimal(values[2]), side = Decimal(values[3]),
             background = Decimal(values[4]), version = Decimal(values[5]), kept = Decimal(values[6]);
  const auto check = Hex16(values[7]);
  if (!sourceBytes || !written || !side || !background || !version || !kept || !check) return std::nullopt;
  // The side stays within 1..65536 so the int cast below holds, the background within 24 bits, and
  // the version must equal this build's.
  if (*side < 1 || *side > 65536 || *background > 0xFFFFFF || *version != std::uint64_t(kKeptPictureVersion))
    return std::nullopt;
  r.sourceBytes = *sourceBytes;
  r.sourceWritten = *written;
  r.longestSide = int(*side);
  r.background = std::uint32_t(*background);
  r.version = int(*version);
  r.bitmapBytes = *kept;
  r.bitmapCheck = *check;
  return r;
}

std::uint64_t KeptCheck(const std::uint8_t* bytes, std::size_t size) {
  // Eight bytes a step, each step mixed through a multiply: fast enough for
  // a 12 MB bitmap at every start, and any changed, moved or missing byte
  // changes the result.
  constexpr std::uint64_t kPrime = 0x100000001B3ull;
  // The size is folded into the start value, so byte runs of different lengths begin from
  // different states.
  std::uint64_t h = 0xCBF29CE484222325ull ^ size;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes + i, 8);
    h = (h ^ word) * kPrime;
    h ^= h >> 29;
  }
  // The size % 8 bytes left over, one at a time: 13 bytes give one word step and then 5 byte
  // steps.
  for (; i < size; ++i) h = (h ^ bytes[i]) * kPrime;
  return h ^ (h >> 32);
}

std::string KeptStem(const KeptRecord& record) {
  // Only the path, side and background go into the hash, joined by newlines, so a changed file
  // keeps its stem.
  std::string key = record.source + "\n" + std::to_string(record.longestSide) + "\n" +
                    std::to_string(record.background);
  std::uint64_t h = 0xCBF29CE484222325ull;  // FNV-1a
  for (unsigned char c : key) h = (h ^ c) * 0x100000001B3ull;
  // "kept-" and 16 hexadecimal digits, 21 characters in all.
  return kKeptPrefix + HexText(h);
}

std::vector<std::string> KeptToRemove(std::vector<KeptEntry> entries, std::uint64_t limit) {
  std::sort(entries.begin(), entries.end(), [](const KeptEntry& a, const KeptEntry& b) {
    // Oldest use first; equal times fall back to the stem, so the choice does not depend on the
    // order the folder listed them in.
    return a.usedAt != b.usedAt ? a.usedAt < b.usedAt : a.stem < b.stem;
  });
  std::uint64_t total = 0;
  for (const KeptEntry& entry : entries) total += entry.bytes;
  std::vector<std::string> remove;
  for (const KeptEntry& entry : entries) {
    // Drops the oldest until the rest fit: with a 64 MB limit and 30, 30 and 20 MB, oldest first,
    // the total of 80 falls to 50 after one removal.
    if (total <= limit) break;
    total -= entry.bytes;
    remove.push_back(entry.stem);
  }
  return remove;
}

}  // namespace gelmo
