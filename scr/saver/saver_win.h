// Gelmo_S: the saver window.  Never shown; it writes the two hand-off bitmaps,
// starts the renderer and the music, and ends the program when the renderer's
// window has gone.  A picture file's hand-off bitmap is kept for the next
// start, which then needs no decoding while the file is unchanged.
// The saver and its show live exactly as long as each other: the renderer
// runs in a job object that ends it with this process, however that ends
// (the system ends a screen saver's process at Ctrl+Alt+Del, and locks the
// session as it goes), and its end is known from its process handle at once.
// While the display is off, the music is held with its audio output closed
// (an open sound stream keeps the system awake) and a folder show's pictures
// wait; nothing here ever asks the system to keep the display or itself on.
#pragma once

#include <string>

#include "renderer/power_win.h"
#include "scr/forms/forms_win.h"
#include "scr/music/music.h"
#include "scr/music/music_win.h"
#include "scr/music/playlist.h"
#include "scr/pictures/folder_listing_win.h"
#include "scr/pictures/kept_picture_win.h"
#include "scr/saver/hand_off_win.h"
#include "scr/saver/slide_show_win.h"

namespace gelmo {

class SaverForm : public forms::Form {
 public:
  explicit SaverForm(Music& music);

  forms::PictureBox Master{*this};  // object work surface
  forms::PictureBox Pic_C{*this};   // plain-colour background
  forms::Timer SongTimer{*this, 50, false};  // a folder's songs: taking in those listed
  forms::Timer Timer2{*this, 200, false};   // audio-CD keep-playing check
  forms::Timer Timer3{*this, 500, true};    // renderer watch
  forms::Timer SlideTimer{*this, 250, false};  // a folder's pictures: the next one's time
  forms::Timer ClockTimer{*this, 60000, false};  // the clock's overlay, at each minute
  std::string RendererPath;
  // Start-up hid the cursor (the saver mode proper): it is shown again at the end.
  bool restoresCursor = false;
  // The media keys, for a music file or a folder's songs (music kinds 2 and
  // 3; the CD and no music take no notice): play/pause holds the music where
  // it is or plays it on from there; next track goes to the next song of the
  // round at once, as at a song's end, and a paused music plays again.
  void MusicPlayPause();
  void MusicNextTrack();

 protected:
  void OnLoad() override;
  void OnQueryUnload(bool& cancel, forms::UnloadMode mode) override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  // Music kinds 2 and 3: a music file that follows itself, or a folder's songs.
  void StartSongs(const SaverSettings& settings);
  void SongTimer_Timer();
  // Keeps the round of the folder's songs for the next run: at most every
  // 10 s as songs end, and at the end always.
  void KeepSongRound(bool atEnd);
  void Timer2_Timer();
  void Timer3_Timer();
  // The renderer's process has ended (its window with it): so does the saver.
  void RendererEnded();
  // What the display's state allows now, applied: the music held or played
  // on, the pictures' changes and the clock held or let go.
  void ApplyPower();
  // The clock's overlay of monitor `monitor` (of screenHeights_) as it is now.
  std::vector<std::uint8_t> ClockBitmapNow(std::size_t monitor) const;
  void ArmClockTimer();
  void ClockTimer_Timer();
  // The hand-off bitmap of a picture file, to stand at `place` among the
  // files handed over: the one kept for it while the file is unchanged, else
  // Master's image once the file is loaded into it, upright and reduced to
  // what a screen shows (then noted to be kept); empty when it cannot be
  // loaded, and Master is as it was.
  std::vector<std::uint8_t> PictureFileBitmap(const std::string& file, std::size_t place);
  // Writes the hand-off bitmaps, then starts the renderer; false when no
  // folder of the user's takes them.
  bool HandOver(const std::vector<HandOffFile>& files);
  // A key the renderer passed on; true when the show is to end (the
  // picture's folder was opened).
  bool ShowKeyPressed(ShowKey key);
  // Ends the saver before it began: the user is told why.
  void EndWithMessage(const std::string& text);
  // Master takes the picture's size and the picture; none changes nothing.
  void SetPicture(std::shared_ptr<forms::Picture> picture);

  Music& music_;
  std::unique_ptr<music::SongPlayer> songPlayer_;  // songs only
  std::unique_ptr<Playlist> playlist_;
  std::unique_ptr<pictures::FolderListing> songListing_;  // music kind 3, while listing
  std::uint64_t firstSongAt_ = 0;                     // GetTickCount64 when the listing found one
  bool songsStarted_ = false;
  bool musicPaused_ = false;  // by the play/pause key
  std::uint64_t songRoundKeptAt_ = 0;  // GetTickCount64 when the songs' round was last kept
  HandOff handOff_;
  std::wstring keptFolder_;         // where the kept pictures are, and go
  UINT picturesReadMessage_ = 0;    // registered kPicturesReadMessage
  UINT showKeyMessage_ = 0;         // registered kShowKeyMessage
  UINT clipEndedMessage_ = 0;       // registered kClipEndedMessage
  // The picture files decoded at the start, each with its hand-off bitmap's
  // place among the files handed over: kept once the renderer has started.
  std::vector<std::pair<KeptRecord, std::size_t>> toKeep_;
  std::unique_ptr<SlideShow> slides_;  // object kind 2 only
  std::vector<int> screenHeights_;     // of the monitors in layout order, or of the renderer's window
  HANDLE renderer_ = nullptr;          // the renderer's process while it runs
  HANDLE rendererWait_ = nullptr;      // the wait for its end (RegisterWaitForSingleObject)
  HANDLE rendererJob_ = nullptr;       // ends the renderer with this process; never closed before
  bool rendererShown_ = false;         // its window has been seen
  std::unique_ptr<PowerWatch> power_;  // from the end of the load on
  bool musicHeld_ = false;             // the display is off: the music holds, its output closed
  bool cdHeld_ = false;                // ... the audio CD's drive closed, to play on where it stood
  bool changesHeld_ = false;           // the display is off: the pictures and the clock wait
};

}  // namespace gelmo
