// Every text a user of the programs reads or hears, in both languages the
// programs speak: Japanese where the user's Windows speaks Japanese, English
// everywhere else.  Code page 932 bytes, as every text of the programs; the
// English ones are ASCII but for the program's name.
//
// What never changes with the language stays out of this table: the window
// captions other programs look for, the settings file's keys, file names and
// the name the screen saver list shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace gelmo {

enum class Language { kJapanese, kEnglish };

enum class Text : int {
  kObjectHeading,
  kFillScreen,
  kDesktopCapture,
  kPictureFile,
  kFolderPictures,
  kObjectFileName,
  kObjectFolderName,
  kAddFolder,
  kRemoveFolder,
  kKeepProportions,
  kShowCaption,
  kShowClock,
  kEndOnInput,
  kPlayVideo,
  kExcludedFolders,
  kThisDayFirst,
  kBackgroundHeading,
  kNoBackground,
  kChooseColour,
  kBackgroundFileName,
  kMusicHeading,
  kMusicCd,
  kRepeatTrack,
  kNoMusic,
  kMusicFile,
  kMusicFileName,
  kFolderSongs,
  kMusicFolderName,
  kHowToUse,
  kConfirm,
  kCancel,
  kBrowse,
  kOpenFileTitle,
  kPictureFiles,
  kMusicFiles,
  kAllFiles,
  kPathNotStorable,
  kNoPictureInFolder,
  kFolderListed,
  kNoSongInFolder,
  kPictureUnreadable,
  kHandOffUnwritable,
  kRendererMissing,
  kCount
};

// The text in the language; a value outside the table gives "".
const char* TextIn(Language language, Text text);

// The button that shows the hidden pictures again, with their number:
// "非表示の写真を元に戻す (3)" / "Show hidden photos again (3)".
std::string UnhideButtonText(Language language, std::size_t hidden);
// The question before it does so, around the same number.
std::string UnhideQuestion(Language language, std::size_t hidden);
// A time each picture of a folder stays, as the time box lists it: whole
// minutes in minutes ("3分", "3 minutes"), anything else in seconds ("45秒",
// "45 seconds"), one of either in the singular ("1 minute").
std::string DurationText(Language language, std::int32_t seconds);
// The caption's line over the date of a photo of this day in an earlier
// year: "3年前の今日" / "3 years ago today" ("1 year ago today").
std::string YearsAgoText(Language language, int years);

}  // namespace gelmo
