// The rounds of the folders' shows, kept from run to run in the user's own
// folder, so that over any number of runs of any length every picture (or
// song) of a folder comes once before any comes a second time.  For each
// folder: those given in the round in progress, the one the next run starts
// with, and the one shown last.  The file is a short UTF-8 text, a key and
// a value a line; a round that is not whole (a file cut short, a line of no
// known form) is left out, and the others are read as they are.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gelmo {

// What the rounds of how many folders are kept; the least recently shown go first.
constexpr std::size_t kMostKeptRounds = 16;

struct ShowRound {
  std::string kind;    // "pictures" or "songs"
  std::string folder;  // the folder as the settings name it, UTF-8
  // Paths inside the folder, relative to it (a path elsewhere stays whole), UTF-8:
  std::string next;                // the one the next run starts with; empty for none
  std::string last;                // the one shown last; empty for none
  std::vector<std::string> given;  // those given in the round in progress
};

std::string FormatShowRounds(const std::vector<ShowRound>& rounds);
// The whole rounds of the text, in their order; none where it is not such a file.
std::vector<ShowRound> ParseShowRounds(std::string_view text);

// The folder's round of that kind; the folder's name is compared without
// regard to the case of ASCII letters or a final backslash, as Windows does.
const ShowRound* FindShowRound(const std::vector<ShowRound>& rounds, std::string_view kind, std::string_view folder);
// `round` takes the first place, in place of the folder's earlier one; at
// most `most` are kept.
void PutShowRound(std::vector<ShowRound>& rounds, ShowRound round, std::size_t most = kMostKeptRounds);

// `path` as it is kept for a show of `folder`: relative where it lies inside.
std::string PathInFolder(std::string_view folder, std::string_view path);
// The whole path of one kept so.
std::string PathOfKept(std::string_view folder, std::string_view kept);

}  // namespace gelmo
