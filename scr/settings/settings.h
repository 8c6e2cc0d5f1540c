// The screensaver program's settings: the keys of ゲルモ.ini, SaverSettings,
// the path routines around them, and how a settings file becomes
// SaverSettings.  The profile calls and the file test themselves are the
// platform's; they come in as functions so that this part builds and is tested
// anywhere.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gelmo {

// Texts are code page 932 bytes, written as escapes so that they do not depend
// on the compiler's execution character set.
inline constexpr std::string_view kSettingsSection = "Section";
inline constexpr std::string_view kSettingsFileName = "\x83\x51\x83\x8B\x83\x82.ini";  // ゲルモ.ini
inline constexpr std::string_view kObjKindKey = "OBJ\x8B\xE6\x95\xAA";         // OBJ区分
inline constexpr std::string_view kObjFileKey = "OBJ\xCC\xA7\xB2\xD9";         // OBJﾌｧｲﾙ
inline constexpr std::string_view kBackKindKey = "BACK\x8B\xE6\x95\xAA";       // BACK区分
inline constexpr std::string_view kBackFileKey = "BACK\xCC\xA7\xB2\xD9";       // BACKﾌｧｲﾙ
inline constexpr std::string_view kBackColourKey = "BACK\xB6\xD7\xB0";         // BACKｶﾗｰ
inline constexpr std::string_view kBgmKindKey = "BGM\x8B\xE6\x95\xAA";         // BGM区分
inline constexpr std::string_view kBgmRepeatKey = "BGM\xD8\xCB\xDF\xB0\xC4";   // BGMﾘﾋﾟｰﾄ
inline constexpr std::string_view kBgmFileKey = "BGM\xCC\xA7\xB2\xD9";         // BGMﾌｧｲﾙ
inline constexpr std::string_view kFillScreenKey = "\x91\x53\x89\xE6\x96\xCA";     // 全画面
inline constexpr std::string_view kSlideFolderKey = "\xBD\xD7\xB2\xC4\xDE\xCC\xAB\xD9\xC0\xDE";  // ｽﾗｲﾄﾞﾌｫﾙﾀﾞ
inline constexpr std::string_view kSlideSecondsKey = "\xBD\xD7\xB2\xC4\xDE\x8A\xD4\x8A\x75";     // ｽﾗｲﾄﾞ間隔
inline constexpr std::string_view kBgmFolderKey = "BGM\xCC\xAB\xD9\xC0\xDE";                    // BGMﾌｫﾙﾀﾞ
inline constexpr std::string_view kKeepProportionsKey = "\x8F\x63\x89\xA1\x94\xE4";        // 縦横比
inline constexpr std::string_view kCaptionKey = "\x8E\x42\x89\x65\x8F\xEE\x95\xF1";          // 撮影情報
inline constexpr std::string_view kClockKey = "\x8E\x9E\x8C\x76";                              // 時計
inline constexpr std::string_view kEndOnInputKey = "\xCF\xB3\xBD\x8F\x49\x97\xB9";               // ﾏｳｽ終了
inline constexpr std::string_view kVideoKey = "\x93\xAE\x89\xE6";                              // 動画
inline constexpr std::string_view kVideoSecondsKey = "\x93\xAE\x89\xE6\x95\x62\x90\x94";          // 動画秒数
// The folder show's other folders, each with its subfolders, beside
// ｽﾗｲﾄﾞﾌｫﾙﾀﾞ: written only where the list has that many.
inline constexpr std::array<std::string_view, 7> kMoreSlideFolderKeys = {
    "\xBD\xD7\xB2\xC4\xDE\xCC\xAB\xD9\xC0\xDE" "2", "\xBD\xD7\xB2\xC4\xDE\xCC\xAB\xD9\xC0\xDE" "3",
    "\xBD\xD7\xB2\xC4\xDE\xCC\xAB\xD9\xC0\xDE" "4", "\xBD\xD7\xB2\xC4\xDE\xCC\xAB\xD9\xC0\xDE" "5",
    "\xBD\xD7\xB2\xC4\xDE\xCC\xAB\xD9\xC0\xDE" "6", "\xBD\xD7\xB2\xC4\xDE\xCC\xAB\xD9\xC0\xDE" "7",
    "\xBD\xD7\xB2\xC4\xDE\xCC\xAB\xD9\xC0\xDE" "8"};  // ｽﾗｲﾄﾞﾌｫﾙﾀﾞ2 .. ｽﾗｲﾄﾞﾌｫﾙﾀﾞ8
inline constexpr std::string_view kExcludedFoldersKey = "\x8F\x9C\x8A\x4F\xCC\xAB\xD9\xC0\xDE";  // 除外ﾌｫﾙﾀﾞ
inline constexpr std::string_view kThisDayKey = "\x82\xB1\x82\xCC\x93\xFA\x82\xCC\x8E\xCA\x90\x5E";  // この日の写真

// All keys in the order in which they are read and written.  The ninth and
// those after it came later: a file without them is an older file and reads
// as 0, no folder, 60 seconds, no music folder, the pictures' own proportions
// for a folder show only (the square sheet otherwise), no caption, no clock,
// a show that ends on the mouse or the keyboard as Windows' own savers do,
// a folder show that plays its video clips for at most 30 seconds each, one
// show folder, no folder left out by name and no photos of this day first.
// The dialog writes every key but 動画秒数, which has no control (a value the
// user put in the file stays as it is), and but ｽﾗｲﾄﾞﾌｫﾙﾀﾞ2 .. 8, which it
// writes only as far as its list of folders goes and deletes beyond it.
inline constexpr std::array<std::string_view, 27> kSettingsKeys = {
    kObjKindKey,   kObjFileKey,    kBackKindKey,   kBackFileKey,    kBackColourKey,   kBgmKindKey,
    kBgmRepeatKey, kBgmFileKey,    kFillScreenKey, kSlideFolderKey, kSlideSecondsKey, kBgmFolderKey,
    kKeepProportionsKey, kCaptionKey, kClockKey, kEndOnInputKey, kVideoKey, kVideoSecondsKey,
    kMoreSlideFolderKeys[0], kMoreSlideFolderKeys[1], kMoreSlideFolderKeys[2], kMoreSlideFolderKeys[3],
    kMoreSlideFolderKeys[4], kMoreSlideFolderKeys[5], kMoreSlideFolderKeys[6], kExcludedFoldersKey, kThisDayKey};
// A folder show takes at most this many folders: ｽﾗｲﾄﾞﾌｫﾙﾀﾞ and the others.
inline constexpr std::size_t kMostSlideFolders = 1 + kMoreSlideFolderKeys.size();

// The most bytes of a value that the reader hands over: what the platform's
// profile reader gives with the program's 256-byte buffer.  除外ﾌｫﾙﾀﾞ alone
// is read whole: the dialog takes a long list of names, and a list cut
// short would lose the names at its end on the next save.
inline constexpr std::size_t kLongestValueBytes = 255;
std::size_t LongestValueBytes(std::string_view key);

// How long each picture of a folder stays, in seconds: what the file may hold,
// and what it reads as otherwise.
inline constexpr std::int32_t kShortestSlideSeconds = 5;
inline constexpr std::int32_t kLongestSlideSeconds = 86400;
inline constexpr std::int32_t kDefaultSlideSeconds = 60;
// How long a video clip of a folder plays at most, in seconds: what the file
// may hold, and what it reads as otherwise.  A shorter clip plays to its end.
inline constexpr std::int32_t kShortestVideoSeconds = 5;
inline constexpr std::int32_t kLongestVideoSeconds = 600;
inline constexpr std::int32_t kDefaultVideoSeconds = 30;
// At most this many pictures, or songs, of a folder are taken.
inline constexpr std::size_t kMostSlidePictures = 100000;
inline constexpr std::size_t kMostSongs = 100000;

// The dialog addresses the two pictures by this index.
enum PictureIndex : std::size_t { kObjectPicture = 0, kBackPicture = 1 };

struct SaverSettings {
  std::int16_t ObjKind = 0;     // 0 desktop capture, 1 picture file, 2 the pictures of a folder
  std::int16_t BackKind = 0;    // 0 plain colour, 1 desktop capture, 2 picture file
  std::int32_t BackColour = 0;  // 0x00BBGGRR
  std::int16_t BgmKind = 0;     // 0 none, 1 audio CD, 2 a music file, 3 the songs of a folder
  std::int16_t BgmRepeat = 0;   // CD track to keep playing, 0 the whole disc
  std::int16_t FillScreen = 0;  // 1 the renderer covers every monitor, 0 its 1024 x 768 window
  std::array<std::string, 2> PictureFile;    // ObjFile, BackFile; empty when none
  std::array<std::string, 2> PictureFolder;  // where each picture chooser opens
  std::string BgmFile;
  std::string BgmFileFolder;  // where the music file chooser opens
  std::string BgmFolder;      // music kind 3; empty when none
  std::string SlideFolder;                          // object kind 2; empty when none
  std::int32_t SlideSeconds = kDefaultSlideSeconds;  // how long each of its pictures stays
  std::int16_t KeepProportions = 0;  // 1 the sheet in each picture's own proportions, 0 square
  std::int16_t ShowCaption = 0;      // 1 the date each picture was taken and its name over it
  std::int16_t ShowClock = 0;        // 1 the time and date in a corner
  // 1 the show ends on a move of the mouse, a button or a key it gives no
  // meaning (Windows' own savers' way); 0 only Escape ends it.
  std::int16_t EndOnInput = 1;
  // 1 a folder show plays its video clips beside its pictures, 0 passes them over.
  std::int16_t Video = 1;
  std::int32_t VideoSeconds = kDefaultVideoSeconds;  // the longest a clip plays
  // The folder show's folders after SlideFolder (ｽﾗｲﾄﾞﾌｫﾙﾀﾞ2 .. 8), in the
  // keys' order, blank ones left out.
  std::vector<std::string> MoreSlideFolders;
  // Folder names that stay out of a folder show wherever they lie, separated
  // by ";" (除外ﾌｫﾙﾀﾞ).
  std::string ExcludedFolders;
  // 1 the photos of this day in earlier years come first in a folder show's
  // round (この日の写真); 0 without the key.
  std::int16_t ThisDayFirst = 0;

  std::string& ObjFile() { return PictureFile[kObjectPicture]; }
  std::string& BackFile() { return PictureFile[kBackPicture]; }
  std::string& ObjFolder() { return PictureFolder[kObjectPicture]; }
  std::string& BackFolder() { return PictureFolder[kBackPicture]; }
  const std::string& ObjFile() const { return PictureFile[kObjectPicture]; }
  const std::string& BackFile() const { return PictureFile[kBackPicture]; }
  const std::string& ObjFolder() const { return PictureFolder[kObjectPicture]; }
  const std::string& BackFolder() const { return PictureFolder[kBackPicture]; }
};

// The folder show's folders as the settings list them: SlideFolder, then
// MoreSlideFolders, blank ones left out.
std::vector<std::string> SlideFolders(const SaverSettings& settings);

// The folder part of a path: everything before its last ":" or "\" character,
// the ":" kept and the "\" dropped (C:\Pics\a.bmp -> C:\Pics, C:\a.bmp -> C:,
// C:a.bmp -> C:, a.bmp -> empty, \\server\share\x.mp3 -> \\server\share).
// Scans code page 932 characters, so a "\" trail byte is not a separator.
// The result is always a prefix of the path.
std::string FolderOfPath(std::string_view path);

// folder + "\" + name, without doubling the "\" when the folder already ends
// with one (the program's folder at a drive root is reported as "C:\").
std::string JoinPath(std::string_view folder, std::string_view name);

// The path the file test opens: one trailing "\" character dropped, so that a
// folder written as "C:\Pics\" is tested as "C:\Pics" (and found not to be a
// readable file).
std::string PathForFileTest(std::string_view path);

// Value text of one key of section "Section"; empty when the key, the section
// or the file is missing.
using ProfileReader = std::function<std::string(std::string_view key)>;
// Whether a file can be opened for reading.
using FileExistsTest = std::function<bool(const std::string& path)>;

// Fills SaverSettings from the settings file as start-up does once per run.
// A number that cannot be read, or is out of range, leaves its field 0; a
// picture file that no longer exists empties its path and sets its kind to 0,
// a missing music file empties the path and turns music kind 2 (file) into 0;
// every folder is the folder of its file, or the program's folder when the
// file is empty.  FillScreen is 1 only for a value that reads as 1.  The
// slide and music folders are kept as written; SlideSeconds outside 5 to
// 86400 reads as 60.  KeepProportions, ShowCaption and ShowClock are 1 only
// for a value that reads as 1; KeepProportions without a value is 1 for a
// folder show and 0 for the others.  EndOnInput and Video are 0 only for a
// value that reads as 0: without the key, or with any other value, they are
// 1.  VideoSeconds outside 5 to 600 reads as 30.  ｽﾗｲﾄﾞﾌｫﾙﾀﾞ2 to 8 are
// read in the keys' order into MoreSlideFolders, blank ones left out (each
// key is found wherever it stands in the file); 除外ﾌｫﾙﾀﾞ is kept as written;
// ThisDayFirst is 1 only for a value that reads as 1.
SaverSettings LoadSettingsFrom(const ProfileReader& read, const FileExistsTest& fileExists,
                               std::string_view programFolder);

// What a new install finds of the user's own photos: the user's Pictures
// folder as the settings file can hold it (empty where there is none, or
// where its path cannot be stored), and whether a folder show of it finds a
// picture that can be read.
struct UserPictures {
  std::string folder;
  bool hasPicture = false;
};

// The settings of a new install, where there is no settings file at all: the
// renderer fills every screen; the sheet shows the Pictures folder as a
// folder show where it holds a picture that can be read, else the sample
// landscape (a picture kind with no file chosen); the pictures in their own
// proportions; the backdrop the sheet's own picture; no music; never a
// capture of the desktop.  The picture choosers open in the Pictures folder
// where there is one, every other chooser in the program's folder, as for an
// empty file.
SaverSettings FirstRunSettings(const UserPictures& pictures, std::string_view programFolder);

}  // namespace gelmo
