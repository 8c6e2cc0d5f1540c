// The kept rounds on the platform: the file "show-rounds.txt" in the user's
// local folder (%LOCALAPPDATA%\ゲルモ), read and written whole, and the
// paths in it as the saver holds them (code page 932).
#pragma once

#include <string>
#include <vector>

namespace gelmo {

constexpr char kPictureRounds[] = "pictures";
constexpr char kSongRounds[] = "songs";

// A folder's round, its paths whole and in code page 932.
struct FolderRound {
  std::string next;
  std::string last;
  std::vector<std::string> given;
};

// The folder's kept round of that kind; empty where none is kept or the
// file cannot be read.
FolderRound ReadFolderRound(const char* kind, const std::string& folder);
// Keeps the folder's round: the file is read again, the round put first,
// and the file replaced in one rename.  False when it cannot be written; the
// show goes on all the same.
bool KeepFolderRound(const char* kind, const std::string& folder, const FolderRound& round);

}  // namespace gelmo
