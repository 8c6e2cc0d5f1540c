// Names by which the two programs find each other and themselves, for every
// module above the forms layer (start-up, the saver, the dialog, the
// renderer).  Code page 932 texts, as every text of the programs; the forms
// layer converts them at the platform seam.
#pragma once

namespace gelmo {

constexpr char kSaverCaption[] = "Gelmo_Main";    // the saver window
constexpr char kDialogCaption[] = "<ゲルモ>";     // the settings dialog
constexpr char kRendererCaption[] = "Gelmo_VC";   // the renderer's window
constexpr char kRendererFileName[] = "ゲルモ.dll";  // beside the screensaver program
// The folder of the program's own in the user's folders (ProgramUserFolder).
constexpr char kProgramFolderName[] = "ゲルモ";
constexpr char kFillScreenSwitch[] = "/fill";       // the saver asks the renderer to fill every screen
// The saver will change the sheet's picture (a folder of pictures): the
// renderer makes the second sheet texture's memory ready before it draws.
constexpr char kSlideShowSwitch[] = "/slides";
// Fill mode with a folder of pictures on several monitors: the saver gives
// each monitor a picture of its own, in the hand-off bitmaps after the first
// (MonitorBitmapPath), and the renderer draws each monitor's sheet with its own.
constexpr char kPicturePerMonitorSwitch[] = "/monitors";
// Posted by the saver to the renderer's window once a new object hand-off
// bitmap is in place: the sheet changes to it.  With a picture per monitor,
// the wParam is the index of the monitor whose bitmap it is (0 the first).
constexpr char kNextPictureMessage[] = "Gelmo_NextPicture";
// Posted by the saver to the renderer's window once the next picture is in
// its monitor's hand-off bitmap, ahead of its kNextPictureMessage (the wParam
// as there): the renderer reads and uploads it at once, and at the change
// only fades it in.  A renderer that does not know it reads the picture at
// the change.
constexpr char kPictureReadyMessage[] = "Gelmo_PictureReady";
// The folder the hand-off bitmaps are in, the next argument, quoted: the
// saver writes them in the user's own folder.  A renderer started without it
// reads them from the root of drive C, where savers before it wrote them.
constexpr char kHandOffSwitch[] = "/handoff";
// The hand-off bitmaps' file names in that folder; the other monitors' are
// the sheet's with "-2" and on before the extension (MonitorBitmapPath).
constexpr char kSheetBitmapName[] = "Gelmo01.bmp";
constexpr char kBackdropBitmapName[] = "Gelmo02.bmp";
// Posted by the renderer to the saver's window once it has read the hand-off
// bitmaps of its start: a capture of the desktop among them goes at once.
constexpr char kPicturesReadMessage[] = "Gelmo_PicturesRead";
// Sent or posted by the renderer to the saver's window for a key that
// steers the show, the ShowKey in wParam.  kOpen is sent, and answered 1
// when the saver has opened the picture's folder: the renderer then ends.
constexpr char kShowKeyMessage[] = "Gelmo_ShowKey";
enum class ShowKey : int {
  kNext = 1,   // the next picture now
  kPrevious,   // the picture shown before
  kPause,      // the changes paused, or going on again
  kHide,       // the picture hidden for good, the next one at once
  kOpen,       // the show ends, and the picture's folder opens with it selected
  kPlayPause,  // the music paused, or going on where it stopped
  kNextSong,   // the next song of the round now
};
constexpr char kHomePage[] = "https://gelmo.example.jp/";  // the settings dialog's link

}  // namespace gelmo
