/*
 * Kept pictures on Windows: a record built from how the file system sees a picture file, the
 * lookup of a kept bitmap in a folder, and the writing of a new one followed by trimming the
 * folder. KeptRecordOf comes first, before decoding. KeptBitmap reads the ".txt" record named by
 * KeptStem and takes the ".bmp" only if the record matches and the size, "BM" header and checksum
 * agree, then touches the record. KeepBitmap writes both files and calls RemoveLeastUsed, which
 * reads those touch times back as use times.
 */
#include "scr/pictures/kept_picture_win.h"

#include <windows.h>

#include "scr/forms/program_win.h"
#include "scr/forms/text_win.h"

namespace gelmo::pictures {
namespace {

// The most bytes ReadWholeFile is allowed to read for one record.
constexpr std::size_t kLongestRecord = 64 * 1024;

// Joins two 32-bit halves, as Windows splits file sizes and FILETIME's count.
std::uint64_t Count(DWORD high, DWORD low) { return std::uint64_t(high) << 32 | low; }
std::uint64_t Count(const FILETIME& time) { return Count(time.dwHighDateTime, time.dwLowDateTime); }

std::wstring StemPath(const std::wstring& folder, const std::string& stem, const wchar_t* extension) {
  return folder + L"\\" + forms::Wide(stem) + extension;
}

// The record's last-write time is when the kept picture was last used.
void MarkUsed(const std::wstring& recordPath) {
  // Only attribute-writing access, which SetFileTime needs, so the contents are untouched; if the
  // open fails, the use time simply stays older.
  HANDLE file = CreateFileW(recordPath.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  // Only the last-write time is set; the null creation and access times stay as they are.
  SetFileTime(file, nullptr, nullptr, &now);
  CloseHandle(file);
}

// Every kept picture of the folder beyond the limit goes, with what an
// interrupted write left.
void RemoveLeastUsed(const std::wstring& folder) {
  std::vector<KeptEntry> entries;
  std::vector<std::wstring> leftovers;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"\\" + forms::Wide(kKeptPrefix) + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    const std::wstring name = found.cFileName;
    const std::size_t dot = name.rfind(L'.');
    const std::wstring extension = dot == std::wstring::npos ? L"" : name.substr(dot);
    // Collected here and deleted only after the search is closed.
    if (extension == L".tmp") leftovers.push_back(folder + L"\\" + name);
    if (extension != L".bmp") continue;
    // The stem is the name before its last dot; usedAt stays 0 when no record can be read, so such
    // a bitmap sorts oldest and goes first.
    KeptEntry entry{forms::Narrow(name.substr(0, dot)), Count(found.nFileSizeHigh, found.nFileSizeLow), 0};
    WIN32_FILE_ATTRIBUTE_DATA record;
    if (GetFileAttributesExW(StemPath(folder, entry.stem, L".txt").c_str(), GetFileExInfoStandard, &record))
      entry.usedAt = Count(record.ftLastWriteTime);
    entries.push_back(std::move(entry));
  } while (FindNextFileW(search, &found));
  FindClose(search);
  for (const std::wstring& path : leftovers) DeleteFileW(path.c_str());
  // Only bitmap sizes count toward the limit; each removed stem loses both its record and its
  // bitmap.
  for (const std::string& stem : KeptToRemove(std::move(entries), kKeptPicturesBytes)) {
    DeleteFileW(StemPath(folder, stem, L".txt").c_str());
    DeleteFileW(StemPath(folder, stem, L".bmp").c_str());
  }
}

}  // namespace

std::optional<KeptRecord> KeptRecordOf(const std::string& path, const PictureLoad& how) {
  if (path.empty()) return std::nullopt;
  // The record and its stem are built from the full path, not the path as given.
  const std::optional<std::wstring> fullPath = forms::FullPathOf(path);
  if (!fullPath) return std::nullopt;
  const std::wstring& full = *fullPath;
  WIN32_FILE_ATTRIBUTE_DATA data;
  // A missing file or a folder gives no record.
  if (!GetFileAttributesExW(full.c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return std::nullopt;
  KeptRecord record;
  record.source = forms::Utf8(full);
  record.sourceBytes = Count(data.nFileSizeHigh, data.nFileSizeLow);
  record.sourceWritten = Count(data.ftLastWriteTime);
  record.longestSide = how.longestSide;
  // Masked to 24 bits, so it passes ParseKeptRecord's range check and compares equal with the
  // parsed record.
  record.background = how.background & 0xFFFFFF;
  return record;
}

std::optional<std::vector<std::uint8_t>> KeptBitmap(const std::wstring& folder, const KeptRecord& record) {
  if (folder.empty()) return std::nullopt;
  const std::string stem = KeptStem(record);
  const std::wstring recordPath = StemPath(folder, stem, L".txt");
  const std::optional<std::vector<std::uint8_t>> text = forms::ReadWholeFile(recordPath, kLongestRecord);
  if (!text) return std::nullopt;
  const std::optional<KeptRecord> kept =
      ParseKeptRecord(std::string_view(reinterpret_cast<const char*>(text->data()), text->size()));
  // A record of another file sharing the stem, or of this file before a change in size or write
  // time, is refused.
  if (!kept || !kept->SamePictureAs(record)) return std::nullopt;
  std::optional<std::vector<std::uint8_t>> bitmap =
      forms::ReadWholeFile(StemPath(folder, stem, L".bmp"), std::size_t(std::min<std::uint64_t>(kept->bitmapBytes, 0x7FFFFFFF)));
  if (!bitmap || bitmap->size() != kept->bitmapBytes || bitmap->size() < 2 || (*bitmap)[0] != 'B' ||
      (*bitmap)[1] != 'M' || KeptCheck(bitmap->data(), bitmap->size()) != kept->bitmapCheck)
    return std::nullopt;
  // Touched only once every check has passed, so a refused bitmap does not look recently used.
  MarkUsed(recordPath);
  return bitmap;
}

bool KeepBitmap(const std::wstring& folder, KeptRecord record, const std::vector<std::uint8_t>& bitmap) {
  if (folder.empty() || bitmap.empty()) return false;
  record.bitmapBytes = bitmap.size();
  record.bitmapCheck = KeptCheck(bitmap.data(), bitmap.size());
  // The stem ignores the two fields just set, so it matches the one KeptBitmap computes from a
  // fresh record.
  const std::string stem = KeptStem(record);
  // The bitmap first: a record is never newer than the bitmap it describes,
  // and a bitmap newer than its record fails the record's checksum.
  const std::string text = FormatKeptRecord(record);
  const bool kept = forms::ReplaceWholeFile(StemPath(folder, stem, L".bmp"), bitmap.data(), bitmap.size()) &&
                    forms::ReplaceWholeFile(StemPath(folder, stem, L".txt"), text.data(), text.size());
  // Trims even when keeping failed; a just-written record is the newest, so the new pair is
  // removed last.
  RemoveLeastUsed(folder);
  return kept;
}

}  // namespace gelmo::pictures
