/*
 * Writes and reads the kept show rounds as CRLF-ended lines under a fixed header, finds or
 * replaces a folder's round by kind and folder, and turns paths to and from their kept form
 * relative to the folder. FormatShowRounds leaves out every round that would not read back whole,
 * so each round it writes is one ParseShowRounds takes back. ParseShowRounds drops any round that
 * has a line of unknown form or lacks its end line. Folder names are matched through SameFolder,
 * which ignores final separators and the case of ASCII letters.
 */
#include "scr/show/show_rounds.h"

#include <algorithm>

namespace gelmo {
namespace {

// The first line of every file; a text whose first line is anything else reads as holding no
// rounds.
constexpr std::string_view kHeader = "gelmo show rounds 1";

// Paths and folders never hold control characters (Windows refuses them in
// names), so a line of the file holds any of them whole.
bool FitsOnALine(std::string_view text) {
  // Every byte below 0x20 fails, CR and LF among them, so a value that passes cannot end its line
  // early; UTF-8 bytes, all 0x80 and above, pass.
  return std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// Only ASCII letters fold; the bytes of UTF-8 sequences are compared as they are.
char FoldAscii(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

std::string_view WithoutFinalSeparator(std::string_view folder) {
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.remove_suffix(1);
  return folder;
}

bool SameFolder(std::string_view a, std::string_view b) {
  a = WithoutFinalSeparator(a);
  b = WithoutFinalSeparator(b);
  // Equal lengths first, then byte by byte with ASCII case folded: "c:\pics\" and "C:\PICS" match.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
}

}  // namespace

std::string FormatShowRounds(const std::vector<ShowRound>& rounds) {
  std::string text(kHeader);
  text += "\r\n";
  for (const ShowRound& round : rounds) {
    // Left out where the kind is empty or holds a space (the reader splits the round line at its
    // first space), where the folder is empty, or where either would break a line.
    if (!FitsOnALine(round.kind) || !FitsOnALine(round.folder) || round.kind.empty() ||
        round.kind.find(' ') != std::string::npos || round.folder.empty())
      continue;
    std::string body = "round " + round.kind + " " + round.folder + "\r\n";
    // The round's lines are built first and kept only when all are whole, so one bad path drops
    // its whole round rather than just its line.
    bool whole = FitsOnALine(round.next) && FitsOnALine(round.last);
    // An empty next or last is not written; the reader then leaves it empty.
    if (!round.next.empty()) body += "next " + round.next + "\r\n";
    if (!round.last.empty()) body += "last " + round.last + "\r\n";
    for (const std::string& path : round.given) {
      // An empty given fails too, since the reader takes a given line only with a value.
      whole = whole && FitsOnALine(path) && !path.empty();
      body += "given " + path + "\r\n";
    }
    if (whole) text += body + "end\r\n";
  }
  return text;
}

std::vector<ShowRound> ParseShowRounds(std::string_view text) {
  std::vector<ShowRound> rounds;
  std::optional<ShowRound> round;  // the one being read
  bool first = true;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // A final piece with no LF is dropped, and any round it belonged to goes without its end line.
    if (end == std::string_view::npos) break;  // cut short: no line without its end counts
    // CRLF and a bare LF both end a line.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (first) {
      if (line != kHeader) return {};
      first = false;
      continue;
    }
    const std::size_t space = line.find(' ');
    const std::string_view key = line.substr(0, space);
    // A line with no space is all key with an empty value, as a bare "end" needs.
    const std::string_view value = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    if (key == "round") {
      // A new round line ends any round still open without its end; that one is lost.
      round.reset();
      const std::size_t split = value.find(' ');
      // Kind and folder must both be non-empty: "round pictures" or "round  x" start no round, and
      // lines up to the next round line are skipped.
      if (split == 0 || split == std::string_view::npos || split + 1 == value.size() || !FitsOnALine(value)) continue;
      round = ShowRound{std::string(value.substr(0, split)), std::string(value.substr(split + 1)), {}, {}, {}};
    } else if (!round) {
      continue;  // the rest of a round that was not whole
    } else if (key == "end" && value.empty()) {
      rounds.push_back(std::move(*round));
      round.reset();
    } else if ((key == "next" || key == "last" || key == "given") && !value.empty() && FitsOnALine(value)) {
      // A repeated next or last keeps the later value.
      if (key == "next") round->next = value;
      else if (key == "last") round->last = value;
      else round->given.emplace_back(value);
    } else {
      round.reset();  // a line of no known form: this round is not taken
    }
  }
  return rounds;
}

const ShowRound* FindShowRound(const std::vector<ShowRound>& rounds, std::string_view kind, std::string_view folder) {
  // The first match in order; PutShowRound keeps at most one per kind and folder.
  for (const ShowRound& round : rounds)
    if (round.kind == kind && SameFolder(round.folder, folder)) return &round;
  return nullptr;
}

void PutShowRound(std::vector<ShowRound>& rounds, ShowRound round, std::size_t most) {
  // Every earlier round of this kind and folder goes, whatever the case of its folder name.
  rounds.erase(std::remove_if(rounds.begin(), rounds.end(),
                              [&](const ShowRound& kept) {
                                return kept.kind == round.kind && SameFolder(kept.folder, round.folder);
                              }),
               rounds.end());
  rounds.insert(rounds.begin(), std::move(round));
  // The oldest go from the end; with `most` 0 none is kept.
  if (rounds.size() > most) rounds.resize(most);
}

std::string PathInFolder(std::string_view folder, std::string_view path) {
  folder = WithoutFinalSeparator(folder);
  // Relative only where a backslash and at least one more byte follow the folder: for "C:\Pics\",
  // "c:\pics\a\b.jpg" gives "a\b.jpg", while "C:\Pictures\x" stays whole.
  if (!folder.empty() && path.size() > folder.size() + 1 && path[folder.size()] == '\\' &&
      SameFolder(path.substr(0, folder.size()), folder))
    return std::string(path.substr(folder.size() + 1));
  // An empty folder keeps every path whole.
  return std::string(path);
}

std::string PathOfKept(std::string_view folder, std::string_view kept) {
  // A whole path kept as it is: a drive ("C:\...") or a share ("\\server\...").
  if ((kept.size() > 1 && kept[1] == ':') || (kept.size() > 1 && kept[0] == '\\' && kept[1] == '\\'))
    return std::string(kept);
  // Otherwise joined with one backslash: "C:\Pics\" and "a.jpg" give "C:\Pics\a.jpg".
  return std::string(WithoutFinalSeparator(folder)) + "\\" + std::string(kept);
}

}  // namespace gelmo
