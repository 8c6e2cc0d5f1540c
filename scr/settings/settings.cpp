#include "scr/settings/settings.h"

#include "scr/settings/cp932.h"
#include "scr/settings/number_text.h"

namespace gelmo {
namespace {

// An empty value and an unreadable number both leave the field at 0.
std::int16_t ReadKind(const ProfileReader& read, std::string_view key) {
  return ReadInt16Setting(read(key)).value_or(0);
}

// A stored file that is gone is forgotten, so nobody later tries to load it.
std::string ReadExistingFile(const ProfileReader& read, std::string_view key,
                             const FileExistsTest& fileExists, bool& missing) {
  std::string path = read(key);
  missing = !path.empty() && !fileExists(path);
  if (missing) path.clear();
  return path;
}

std::string FolderOrProgramFolder(const std::string& file, std::string_view programFolder) {
  return file.empty() ? std::string(programFolder) : FolderOfPath(file);
}

// Nothing but blanks: a key of no folder.
bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

}  // namespace

std::size_t LongestValueBytes(std::string_view key) {
  return key == kExcludedFoldersKey ? std::string_view::npos : kLongestValueBytes;
}

std::vector<std::string> SlideFolders(const SaverSettings& settings) {
  std::vector<std::string> folders;
  if (!IsBlank(settings.SlideFolder)) folders.push_back(settings.SlideFolder);
  for (const std::string& folder : settings.MoreSlideFolders)
    if (!IsBlank(folder)) folders.push_back(folder);
  return folders;
}

std::string FolderOfPath(std::string_view path) {
  std::size_t end = 0;  // bytes up to and including the last ":" or "\"
  bool lastIsBackslash = false;
  for (std::size_t pos = 0; pos < path.size();) {
    const std::size_t bytes = Cp932CharBytes(path, pos);
    if (bytes == 1 && (path[pos] == ':' || path[pos] == '\\')) {
      end = pos + 1;
      lastIsBackslash = path[pos] == '\\';
    }
    pos += bytes;
  }
  if (lastIsBackslash) --end;
  return std::string(path.substr(0, end));
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!Cp932EndsWith(folder, '\\')) path += '\\';
  path += name;
  return path;
}

std::string PathForFileTest(std::string_view path) {
  if (Cp932EndsWith(path, '\\')) path.remove_suffix(1);
  return std::string(path);
}

SaverSettings LoadSettingsFrom(const ProfileReader& read, const FileExistsTest& fileExists,
                               std::string_view programFolder) {
  SaverSettings s;
  bool missing = false;

  // An empty picture path keeps its kind: the dialog shows kind 1 with no
  // file chosen yet.  Only a file that has gone away resets the kind.
  s.ObjKind = ReadKind(read, kObjKindKey);
  s.ObjFile() = ReadExistingFile(read, kObjFileKey, fileExists, missing);
  if (missing) s.ObjKind = 0;
  s.ObjFolder() = FolderOrProgramFolder(s.ObjFile(), programFolder);

  s.BackKind = ReadKind(read, kBackKindKey);
  s.BackFile() = ReadExistingFile(read, kBackFileKey, fileExists, missing);
  if (missing) s.BackKind = 0;
  s.BackFolder() = FolderOrProgramFolder(s.BackFile(), programFolder);

  s.BackColour = ReadInt32Setting(read(kBackColourKey)).value_or(0);
  s.BgmKind = ReadKind(read, kBgmKindKey);
  s.BgmRepeat = ReadKind(read, kBgmRepeatKey);

  // Music kind 2 cannot play without its file, empty or gone; the audio CD
  // (kind 1) needs no file and stays.
  s.BgmFile = ReadExistingFile(read, kBgmFileKey, fileExists, missing);
  if (s.BgmFile.empty() && s.BgmKind == 2) s.BgmKind = 0;
  s.BgmFileFolder = FolderOrProgramFolder(s.BgmFile, programFolder);

  // A switch: anything but 1 keeps the 1024 x 768 window.
  s.FillScreen = ReadKind(read, kFillScreenKey) == 1 ? 1 : 0;

  s.SlideFolder = read(kSlideFolderKey);
  const std::int32_t seconds = ReadInt32Setting(read(kSlideSecondsKey)).value_or(0);
  s.SlideSeconds = seconds >= kShortestSlideSeconds && seconds <= kLongestSlideSeconds ? seconds : kDefaultSlideSeconds;
  s.BgmFolder = read(kBgmFolderKey);
  // Files from before the key keep the square sheet, but for a folder show.
  const std::string proportions = read(kKeepProportionsKey);
  s.KeepProportions = proportions.empty() ? (s.ObjKind == 2 ? 1 : 0) : ReadKind(read, kKeepProportionsKey) == 1 ? 1 : 0;
  s.ShowCaption = ReadKind(read, kCaptionKey) == 1 ? 1 : 0;
  s.ShowClock = ReadKind(read, kClockKey) == 1 ? 1 : 0;
  // Every file, older ones too, ends the show as Windows' savers do, unless
  // it asks for the show that only Escape ends.
  s.EndOnInput = ReadInt32Setting(read(kEndOnInputKey)) == std::optional<std::int32_t>(0) ? 0 : 1;
  // Clips play in every folder show, older files' too, unless the file says no.
  s.Video = ReadInt32Setting(read(kVideoKey)) == std::optional<std::int32_t>(0) ? 0 : 1;
  // As the pictures' time: a value outside the range means nothing, and the
  // clip plays the usual half minute rather than the nearest end of the range.
  const std::int32_t clipSeconds = ReadInt32Setting(read(kVideoSecondsKey)).value_or(0);
  s.VideoSeconds = clipSeconds >= kShortestVideoSeconds && clipSeconds <= kLongestVideoSeconds ? clipSeconds
                                                                                               : kDefaultVideoSeconds;
  // The folder show's other folders: a key left blank, or out, is no folder,
  // and those after it keep their order.
  for (std::string_view key : kMoreSlideFolderKeys)
    if (std::string folder = read(key); !IsBlank(folder)) s.MoreSlideFolders.push_back(std::move(folder));
  s.ExcludedFolders = read(kExcludedFoldersKey);
  s.ThisDayFirst = ReadKind(read, kThisDayKey) == 1 ? 1 : 0;
  return s;
}

SaverSettings FirstRunSettings(const UserPictures& pictures, std::string_view programFolder) {
  SaverSettings s;
  s.FillScreen = 1;
  if (pictures.hasPicture && !pictures.folder.empty()) {
    s.ObjKind = 2;
    s.SlideFolder = pictures.folder;
  } else {
    s.ObjKind = 1;  // with no file: the sample landscape
  }
  s.KeepProportions = 1;
  s.BackKind = 1;
  s.BgmKind = 0;
  const std::string choosers = pictures.folder.empty() ? std::string(programFolder) : pictures.folder;
  s.ObjFolder() = s.BackFolder() = choosers;
  s.BgmFileFolder = std::string(programFolder);
  return s;
}

}  // namespace gelmo
