/*
 * Ties the kept rounds to the saver: the folder and paths are turned from code page 932 into
 * UTF-8, the folder's round is found in, or put into, the list read from the file, and kept
 * relative paths are made whole again. Both calls read the whole file each time, and
 * KeepFolderRound writes the whole list back.
 */
#include "scr/show/show_rounds_win.h"

#include "scr/forms/program_win.h"
#include "scr/forms/text_win.h"
#include "scr/show/show_rounds.h"

namespace gelmo {
namespace {

// Room for the rounds of the largest folders a show takes, several times over.
constexpr std::size_t kMostRoundsBytes = 64u << 20;

std::wstring RoundsPath() {
  const std::wstring folder = forms::ProgramUserFolder(forms::UserFolder::kLocal);
  // Empty where the user's folder is not known; ReadRounds then gives no rounds and
  // KeepFolderRound returns false.
  return folder.empty() ? std::wstring() : folder + L"\\show-rounds.txt";
}

std::vector<ShowRound> ReadRounds(const std::wstring& path) {
  if (path.empty()) return {};
  const std::optional<std::vector<std::uint8_t>> bytes = forms::ReadWholeFile(path, kMostRoundsBytes);
  // No bytes read count as no rounds kept.
  if (!bytes) return {};
  return ParseShowRounds(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

// The file's paths are UTF-8; compared and cut into a folder's part there,
// where no byte of a letter can be taken for a backslash.
std::string Utf8Of(const std::string& cp932) { return forms::Utf8(forms::Wide(cp932)); }
std::string Cp932Of(const std::string& utf8) { return forms::Narrow(forms::WideFromUtf8(utf8)); }

}  // namespace

FolderRound ReadFolderRound(const char* kind, const std::string& folder) {
  const std::vector<ShowRound> rounds = ReadRounds(RoundsPath());
  const std::string folderUtf8 = Utf8Of(folder);
  const ShowRound* kept = FindShowRound(rounds, kind, folderUtf8);
  FolderRound round;
  if (!kept) return round;
  // An empty next or last stays empty; every other path is made whole against the folder, then
  // turned back to code page 932.
  auto whole = [&](const std::string& path) { return path.empty() ? path : Cp932Of(PathOfKept(folderUtf8, path)); };
  round.next = whole(kept->next);
  round.last = whole(kept->last);
  for (const std::string& path : kept->given) round.given.push_back(whole(path));
  return round;
}

bool KeepFolderRound(const char* kind, const std::string& folder, const FolderRound& round) {
  const std::wstring path = RoundsPath();
  if (path.empty()) return false;
  // Read afresh, so rounds kept for other folders since an earlier read stay in the file.
  std::vector<ShowRound> rounds = ReadRounds(path);
  const std::string folderUtf8 = Utf8Of(folder);
  auto inFolder = [&](const std::string& whole) { return whole.empty() ? whole : PathInFolder(folderUtf8, Utf8Of(whole)); };
  ShowRound kept{kind, folderUtf8, inFolder(round.next), inFolder(round.last), {}};
  kept.given.reserve(round.given.size());
  for (const std::string& given : round.given) kept.given.push_back(inFolder(given));
  // Put first, so this folder's round is the last of those kept to be dropped.
  PutShowRound(rounds, std::move(kept));
  const std::string text = FormatShowRounds(rounds);
  // Only the write's result is returned; the show does not depend on it.
  return forms::ReplaceWholeFile(path, text.data(), text.size());
}

}  // namespace gelmo
