// Kept pictures on the platform: the records of picture files as the file
// system describes them, and the kept bitmaps and records in a folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scr/pictures/kept_picture.h"
#include "scr/pictures/pictures_win.h"

namespace gelmo::pictures {

// What a picture file read as `how` would be kept under, as the file is now
// (its full path, size and last-write time); empty when it cannot be looked
// at.  Taken before the file is decoded, so that a file changed meanwhile is
// never kept under its new description.
std::optional<KeptRecord> KeptRecordOf(const std::string& path, const PictureLoad& how);
// The whole kept hand-off bitmap file for `record` in `folder`, made from
// the file as it is now; empty otherwise.  Its use makes it the newest.
std::optional<std::vector<std::uint8_t>> KeptBitmap(const std::wstring& folder, const KeptRecord& record);
// Keeps `bitmap` (a hand-off bitmap file's bytes, made from the file that
// `record` describes) in `folder`, then removes the least recently used kept
// pictures beyond what they may take together; false when it cannot be kept.
bool KeepBitmap(const std::wstring& folder, KeptRecord record, const std::vector<std::uint8_t>& bitmap);

}  // namespace gelmo::pictures
