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
// The renderer's window outside fill mode, in pixels.
constexpr int kRendererWindowWidth = 1024, kRendererWindowHeight = 768;
// The saver will change the sheet's picture (a folder of pictures): the
// renderer makes the second sheet texture's memory ready before it draws.
constexpr char kSlideShowSwitch[] = "/slides";
// Fill mode with a folder of pictures on several monitors: the saver gives
// each monitor a picture of its own, in the hand-off bitmaps after the first
// (MonitorBitmapPath), and the renderer draws each monitor's sheet with its own.
constexpr char kPicturePerMonitorSwitch[] = "/monitors";
// The saver that started the renderer, the next argument its process id in
// decimal.  The renderer keeps Windows' contract with a screen saver: it
// takes the foreground, ends when its window loses activation or the saver's
// process is gone, and swallows the system's SC_SCREENSAVE.  A renderer
// started without it ends on Escape alone, as before.
constexpr char kSaverProcessSwitch[] = "/saver";
// With kSaverProcessSwitch: the show also ends on a move of the mouse beyond
// a few pixels, on any mouse button and on any key the show gives no meaning
// (the settings key ﾏｳｽ終了 1).  Without it only Escape (and the loss of
// activation) ends it.
constexpr char kEndOnInputSwitch[] = "/endoninput";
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
// The sheet keeps each picture's own proportions (the hand-off bitmap's width
// and height): its longer side spans the sheet's width, the shorter its share.
// Without it every picture spans the square sheet.
constexpr char kKeepProportionsSwitch[] = "/aspect";
// The caption of each sheet picture (the date it was taken and its name), in
// its own hand-off bitmap beside the picture's: kCaptionBitmapName for the
// first monitor's, MonitorBitmapPath of it for the others'.  A 32-bit bitmap,
// rows bottom first, blue-green-red-alpha with the alpha not multiplied in,
// drawn at its own pixels.  The saver writes a picture's caption before the
// picture's bitmap, so the renderer reads it whenever it reads that bitmap;
// none there, or one it cannot read, means no caption for that picture.  The
// switch shows the captions from the start; the key I shows or hides them.
constexpr char kCaptionSwitch[] = "/caption";
constexpr char kCaptionBitmapName[] = "Gelmo03.bmp";
// The clock of each monitor (the time and the date), as the captions are:
// kClockBitmapName and MonitorBitmapPath of it, one per monitor in layout
// order (one in all outside fill mode).  The saver rewrites them at each
// minute and then posts kClockChangedMessage to the renderer's window.  The
// switch shows the clock from the start; the key C shows or hides it.
constexpr char kClockSwitch[] = "/clock";
constexpr char kClockBitmapName[] = "Gelmo04.bmp";
constexpr char kClockChangedMessage[] = "Gelmo_ClockChanged";
// A clip on a monitor's sheet: its record (ClipRecord) beside the monitor's
// hand-off bitmap, kClipRecordName for the first monitor and MonitorBitmapPath
// of it for the others, written before the bitmap (which holds the clip's
// first frame) and removed where the monitor's next picture is no clip.  The
// renderer plays the clip once the fade into it ends, at most one at a time.
constexpr char kClipRecordName[] = "Gelmo05.txt";
// Posted by the renderer to the saver's window once a clip it played ended
// (its last frame, its time up, or a stream that broke off or stalled): the
// wParam the monitor's index, the lParam 1 where it played to its end or its
// time, 0 where it could not be played.  The saver then changes that
// monitor's picture at once.
constexpr char kClipEndedMessage[] = "Gelmo_ClipEnded";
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

}  // namespace gelmo
