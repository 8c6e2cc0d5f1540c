#include "scr/saver/saver_win.h"

#include <algorithm>

#include "renderer/screen_layout_win.h"
#include "scr/pictures/bmp_writer.h"
#include "scr/pictures/overlay_win.h"
#include "scr/pictures/sample_pictures.h"
#include "scr/forms/program_names.h"
#include "scr/forms/program_win.h"
#include "scr/forms/text_win.h"
#include "scr/forms/texts_win.h"
#include "scr/settings/settings_win.h"
#include "scr/show/show_rounds_win.h"

namespace gelmo {

SaverForm::SaverForm(Music& music) : music_(music) {
  SetCaption(kSaverCaption);
  border = forms::Border::kNone;
  // Sized first, so each image is made once, at its design size.
  Master.Move(0, 0, 1095, 1155);
  Master.SetBackColour(RGB(0, 0, 0));
  Pic_C.Move(0, 0, 1095, 1155);
  Pic_C.SetBackColour(RGB(0, 0, 0));
  SongTimer.onTimer = [this] { SongTimer_Timer(); };
  Timer2.onTimer = [this] { Timer2_Timer(); };
  Timer3.onTimer = [this] { Timer3_Timer(); };
  SlideTimer.onTimer = [this] { slides_->Tick(); };
  ClockTimer.onTimer = [this] { ClockTimer_Timer(); };
  picturesReadMessage_ = RegisterWindowMessageW(forms::Wide(kPicturesReadMessage).c_str());
  showKeyMessage_ = RegisterWindowMessageW(forms::Wide(kShowKeyMessage).c_str());
  clipEndedMessage_ = RegisterWindowMessageW(forms::Wide(kClipEndedMessage).c_str());
}

// The whole picture, at its own size, goes to the renderer.
void SaverForm::SetPicture(std::shared_ptr<forms::Picture> picture) {
  if (!picture) return;
  Master.Move(0, 0, picture->width() * forms::TwipsPerPixelX(), picture->height() * forms::TwipsPerPixelY());
  Master.SetPicture(std::move(picture));
}

namespace {

// Posted to the saver's window when the renderer's process has ended.
constexpr UINT kRendererEndedMessage = WM_APP + 30;

// On a thread of the system's pool, the moment the renderer's process ends:
// the saver's window is told.
VOID CALLBACK RendererProcessEnded(PVOID window, BOOLEAN) {
  PostMessageW(static_cast<HWND>(window), kRendererEndedMessage, 0, 0);
}

// A job object whose processes end when its last handle closes.  The saver
// holds the only one, so whatever ends the saver's process ends the
// renderer's too.  Null where the system makes none.
HANDLE KillOnCloseJob() {
  HANDLE job = CreateJobObjectW(nullptr, nullptr);
  if (!job) return nullptr;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
    CloseHandle(job);
    return nullptr;
  }
  return job;
}

// A picture box's image as a hand-off bitmap file.
std::vector<std::uint8_t> ImageFile(forms::PictureBox& box) {
  int width = 0, height = 0;
  const std::vector<std::uint8_t> rows = box.ImageRows(&width, &height);
  return EncodeBmp24(width, height, rows);
}

}  // namespace

std::vector<std::uint8_t> SaverForm::PictureFileBitmap(const std::string& file, std::size_t place) {
  const pictures::PictureLoad how{Master.backColour(), pictures::kLongestPictureSide};
  const std::optional<KeptRecord> record = pictures::KeptRecordOf(file, how);
  if (record)
    if (std::optional<std::vector<std::uint8_t>> kept = pictures::KeptBitmap(keptFolder_, *record))
      return std::move(*kept);
  std::shared_ptr<forms::Picture> picture = pictures::LoadPicture(file, how);
  if (!picture) return {};
  SetPicture(std::move(picture));
  if (record) toKeep_.emplace_back(*record, place);
  return ImageFile(Master);
}

void SaverForm::OnLoad() {
  const SaverSettings& settings = g_saverSettings;
  Move(0, 0, forms::ScreenWidthTwips(), forms::ScreenHeightTwips());
  keptFolder_ = forms::ProgramUserFolder(forms::UserFolder::kLocal);

  // The heights of the monitors the renderer draws on, in layout order (its
  // own window outside fill mode), which the captions and the clock are
  // sized for.
  const std::vector<ScreenRect> monitors = DisplayMonitors();
  screenHeights_.clear();
  if (settings.FillScreen == 1)
    for (const ScreenRect& monitor : monitors) screenHeights_.push_back(monitor.height);
  if (screenHeights_.empty()) screenHeights_ = {kRendererWindowHeight};

  // The sheet's picture first, then the other monitors', then the backdrop;
  // then the captions of the pictures and the clock.
  std::vector<HandOffFile> files{{kSheetBitmapName, {}, false}}, overlays;
  if (settings.ObjKind == 2) {
    // Fill mode on several monitors gives each its own picture of the folder.
    slides_ = std::make_unique<SlideShow>(ShowSource{SlideFolders(settings), settings.ExcludedFolders,
                                                     settings.ThisDayFirst == 1},
                                          settings.SlideSeconds,
                                          settings.Video == 0 ? 0 : settings.VideoSeconds, Master.backColour(),
                                          settings.FillScreen == 1 ? monitors : std::vector<ScreenRect>(), handOff_,
                                          keptFolder_);
    std::vector<std::vector<std::uint8_t>> first = slides_->First();
    files[0].bytes = first.empty() ? ImageFile(Master) : std::move(first[0]);  // none readable: black
    for (std::size_t monitor = 1; monitor < first.size(); ++monitor)
      files.push_back({MonitorBitmapName(monitor), std::move(first[monitor])});
    for (std::size_t monitor = 0; monitor < first.size(); ++monitor) {
      overlays.push_back({MonitorBitmapPath(kCaptionBitmapName, monitor), slides_->Caption(monitor)});
      overlays.push_back({MonitorBitmapPath(kClipRecordName, monitor), slides_->ClipRecordFile(monitor)});
    }
  } else if (settings.ObjKind != 0 && settings.ObjFile().empty()) {
    // A picture with none chosen (a new install whose Pictures folder holds
    // no photo): the sample landscape, at the size of a picture read in.
    const BmpImage sample = SampleLandscape(pictures::kLongestPictureSide, pictures::kLongestPictureSide * 3 / 4);
    files[0].bytes = EncodeBmp24(sample.width, sample.height, sample.pixels);
  } else if (settings.ObjKind != 0) {
    files[0].bytes = PictureFileBitmap(settings.ObjFile(), 0);
    if (files[0].bytes.empty())
      files[0].bytes = ImageFile(Master);  // what Master holds: black
    else
      overlays.push_back({kCaptionBitmapName, pictures::CaptionBitmap(settings.ObjFile(), {}, screenHeights_[0])});
  } else {
    // The desktop as it looks now, from its top-left corner.
    HWND desktop = GetDesktopWindow();
    HDC dc = GetDC(desktop);
    SetPicture(pictures::CapturePicture(dc, forms::PixelsX(ClientWidth()), forms::PixelsY(ClientHeight()),
                                     pictures::kLongestPictureSide));
    ReleaseDC(desktop, dc);
    files[0].bytes = ImageFile(Master);
    files[0].desktop = true;
  }

  // The backdrop: the desktop capture or the object picture as the sheet
  // has it, unless it is a colour or a picture file that can be loaded.
  HandOffFile backdrop{kBackdropBitmapName, {}, false};
  if (settings.BackKind == 0) {
    COLORREF colour;
    if (forms::AcceptedColour(settings.BackColour, &colour)) Pic_C.SetBackColour(colour);
    backdrop.bytes = ImageFile(Pic_C);
  } else if (settings.BackKind == 2) {
    backdrop.bytes = PictureFileBitmap(settings.BackFile(), files.size());
  }
  if (backdrop.bytes.empty()) {
    backdrop.bytes = files[0].bytes;
    backdrop.desktop = files[0].desktop;
  }
  files.push_back(std::move(backdrop));
  for (std::size_t monitor = 0; monitor < screenHeights_.size(); ++monitor)
    overlays.push_back({MonitorBitmapPath(kClockBitmapName, monitor), ClockBitmapNow(monitor)});
  // An overlay that could not be drawn is left out: the renderer shows none.
  for (HandOffFile& overlay : overlays)
    if (!overlay.bytes.empty()) files.push_back(std::move(overlay));

  if (!HandOver(files)) {
    EndWithMessage(forms::UiText(Text::kHandOffUnwritable));
    return;
  }
  if (slides_) SlideTimer.SetEnabled(true);
  ArmClockTimer();
  // Kept while the renderer starts: the next start needs no decoding.
  for (const auto& [record, place] : toKeep_) pictures::KeepBitmap(keptFolder_, record, files[place].bytes);
  toKeep_.clear();

  music_.BgmFile = settings.BgmFile;
  music_.BgmRepeat = settings.BgmRepeat;
  if (settings.BgmKind == 1) {
    music_.CdOpen();
    Timer2.SetEnabled(true);
  } else if (settings.BgmKind == 2 || settings.BgmKind == 3) {
    StartSongs(settings);
  }
  // The display's state from now on: the system tells it once at once, then
  // at each change.
  power_ = std::make_unique<PowerWatch>(hwnd());
  ApplyPower();
}

bool SaverForm::HandOver(const std::vector<HandOffFile>& files) {
  if (!handOff_.Write(files)) return false;
  // A picture without a caption (a capture of the desktop, one whose caption
  // could not be drawn), or that plays as no clip, finds none of a run that
  // ended without clearing up.
  for (std::size_t monitor = 0; monitor < screenHeights_.size(); ++monitor)
    for (const char* name : {kCaptionBitmapName, kClipRecordName}) {
      const std::string path = MonitorBitmapPath(name, monitor);
      if (std::none_of(files.begin(), files.end(), [&](const HandOffFile& file) { return file.name == path; }))
        DeleteFileW(handOff_.PathOf(path).c_str());
    }
  // Every bitmap is complete before the renderer reads them.
  RendererPath = JoinPath(forms::ProgramFolder(), kRendererFileName);
  std::wstring switches;
  auto add = [&](const std::wstring& word) { switches += (switches.empty() ? L"" : L" ") + word; };
  if (g_saverSettings.FillScreen == 1) add(forms::Wide(kFillScreenSwitch));
  if (slides_) add(forms::Wide(kSlideShowSwitch));
  if (slides_ && slides_->PicturePerMonitor()) add(forms::Wide(kPicturePerMonitorSwitch));
  if (g_saverSettings.KeepProportions == 1) add(forms::Wide(kKeepProportionsSwitch));
  if (g_saverSettings.ShowCaption == 1) add(forms::Wide(kCaptionSwitch));
  if (g_saverSettings.ShowClock == 1) add(forms::Wide(kClockSwitch));
  // The renderer keeps the contract with the system as its saver's show:
  // it ends with this process, and, where the settings say so, on input.
  add(forms::Wide(kSaverProcessSwitch) + L" " + std::to_wstring(GetCurrentProcessId()));
  if (g_saverSettings.EndOnInput == 1) add(forms::Wide(kEndOnInputSwitch));
  add(forms::Wide(kHandOffSwitch) + L" \"" + handOff_.folder() + L"\"");
  // The renderer ends with this process, however that ends; where the job
  // cannot be made or joined, it runs without, and the watch below and the
  // renderer's own watch of this process still end the show with the saver.
  rendererJob_ = KillOnCloseJob();
  // Its end is known at once, from its process; the caption watch (Timer3)
  // stays as a second way.
  if (forms::StartProgram(RendererPath, switches, &renderer_, rendererJob_) &&
      !RegisterWaitForSingleObject(&rendererWait_, renderer_, RendererProcessEnded, hwnd(), INFINITE,
                                   WT_EXECUTEONLYONCE))
    rendererWait_ = nullptr;
  return true;
}

std::vector<std::uint8_t> SaverForm::ClockBitmapNow(std::size_t monitor) const {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return pictures::ClockBitmap(now, screenHeights_[monitor]);
}

// The clock's next turn comes just after the next minute begins.
void SaverForm::ArmClockTimer() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  ClockTimer.SetInterval(UINT((60 - now.wSecond) * 1000 - now.wMilliseconds + 50));
  ClockTimer.SetEnabled(true);
}

// Each minute the clock of every monitor is drawn again and put in place of
// the one before in one rename; then the renderer is told.
void SaverForm::ClockTimer_Timer() {
  ArmClockTimer();
  HWND renderer = FindWindowW(nullptr, forms::Wide(kRendererCaption).c_str());
  if (!renderer) return;
  for (std::size_t monitor = 0; monitor < screenHeights_.size(); ++monitor) {
    const std::vector<std::uint8_t> bytes = ClockBitmapNow(monitor);
    if (!bytes.empty())
      forms::ReplaceWholeFile(handOff_.PathOf(MonitorBitmapPath(kClockBitmapName, monitor)), bytes.data(), bytes.size());
  }
  PostMessageW(renderer, RegisterWindowMessageW(forms::Wide(kClockChangedMessage).c_str()), 0, 0);
}

void SaverForm::EndWithMessage(const std::string& text) {
  if (restoresCursor) ShowCursor(g_cursorShowCount != 0);
  forms::MessageBoxOk(text);
  forms::EndProgram();
}

void SaverForm::StartSongs(const SaverSettings& settings) {
  songPlayer_ = music::MakeSongPlayer(hwnd());
  playlist_ = std::make_unique<Playlist>(*songPlayer_, ShuffleSeed());
  if (settings.BgmKind == 2) {
    playlist_->Add(settings.BgmFile);  // alone, it follows itself
    playlist_->Play();
  } else if (!settings.BgmFolder.empty()) {
    // The folder's round goes on where the last run left it.
    playlist_->ResumeRound(ReadFolderRound(kSongRounds, settings.BgmFolder).given);
    songListing_ = std::make_unique<pictures::FolderListing>(settings.BgmFolder, music::MusicFileExtensions(), kMostSongs);
    SongTimer.SetEnabled(true);
  }
}

void SaverForm::KeepSongRound(bool atEnd) {
  constexpr std::uint64_t kKeepRoundMs = 10000;
  const std::uint64_t now = GetTickCount64();
  if (!playlist_ || g_saverSettings.BgmKind != 3 || (!atEnd && now < songRoundKeptAt_ + kKeepRoundMs)) return;
  songRoundKeptAt_ = now;
  KeepFolderRound(kSongRounds, g_saverSettings.BgmFolder, {"", "", playlist_->GivenInRound()});
}

// The first song need not wait for the whole listing: it is drawn from those
// found within a short while of the first one.  Songs found later join the
// rounds.
void SaverForm::SongTimer_Timer() {
  constexpr std::uint64_t kGatherMs = 50;
  const bool listed = songListing_->done();
  for (std::string& path : songListing_->Take()) {
    playlist_->Add(std::move(path));
    if (!firstSongAt_) firstSongAt_ = GetTickCount64();
  }
  songsStarted_ = songsStarted_ || listed || (firstSongAt_ && GetTickCount64() - firstSongAt_ >= kGatherMs);
  if (songsStarted_) playlist_->Play();
  if (listed) {
    SongTimer.SetEnabled(false);
    songListing_.reset();
  }
}

void SaverForm::MusicPlayPause() {
  if (!playlist_) return;
  musicPaused_ = !musicPaused_;
  songPlayer_->Pause(musicPaused_);
}

void SaverForm::MusicNextTrack() {
  if (!playlist_) return;
  playlist_->Next();
  if (musicPaused_) MusicPlayPause();
}

bool SaverForm::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == kRendererEndedMessage) {
    RendererEnded();
    *result = 0;
    return true;
  }
  if (message == WM_POWERBROADCAST) {
    if (power_ && power_->OnPowerBroadcast(wParam, lParam)) ApplyPower();
    *result = TRUE;
    return true;
  }
  if (message == picturesReadMessage_) {
    handOff_.ReleaseDesktop();
    *result = 0;
    return true;
  }
  if (message == clipEndedMessage_) {
    if (slides_) slides_->ClipEnded(wParam);
    *result = 0;
    return true;
  }
  if (message == showKeyMessage_) {
    *result = ShowKeyPressed(static_cast<ShowKey>(wParam)) ? 1 : 0;
    return true;
  }
  int song = 0;
  bool ended = false;
  if (!songPlayer_ || !songPlayer_->SongOfNotice(message, wParam, lParam, &song, &ended)) return false;
  if (ended)
    playlist_->Ended(song);
  else
    playlist_->Failed(song);
  KeepSongRound(false);
  *result = 0;
  return true;
}

bool SaverForm::ShowKeyPressed(ShowKey key) {
  switch (key) {
    case ShowKey::kOpen: {
      // The picture on show, in its folder; a capture of the desktop has none.
      const std::string picture = slides_ ? slides_->DuePicture()
                                  : g_saverSettings.ObjKind == 1 ? g_saverSettings.ObjFile() : std::string();
      return !picture.empty() && forms::ShowInFolder(picture);
    }
    case ShowKey::kPlayPause:
      MusicPlayPause();
      return false;
    case ShowKey::kNextSong:
      MusicNextTrack();
      return false;
    default:
      if (slides_) slides_->Steer(key);
      return false;
  }
}

// The saver ends with the renderer's window.  A renderer still starting (its
// process running, its window not yet open: the machine may be busy with the
// next picture) is waited for.
void SaverForm::Timer3_Timer() {
  if (FindWindowW(nullptr, forms::Wide(kRendererCaption).c_str())) {
    rendererShown_ = true;
    return;
  }
  if (!rendererShown_ && renderer_ && WaitForSingleObject(renderer_, 0) == WAIT_TIMEOUT) return;
  RendererEnded();
}

void SaverForm::RendererEnded() {
  if (rendererWait_) UnregisterWait(rendererWait_);
  rendererWait_ = nullptr;
  if (renderer_) CloseHandle(renderer_);
  renderer_ = nullptr;
  Timer3.SetEnabled(false);
  Unload();
}

// The display off: the music holds where it is and lets go of its audio
// output, and a folder show's pictures, the clock and the timers that drive
// them rest, so that neither the sound nor the saver keeps the system from
// sleeping.  On again: all go on from where they stood, each picture with the
// time it had left.  Dimmed changes nothing here.  The renderer's window is
// told the same by the system and rests its frames itself.
void SaverForm::ApplyPower() {
  const PowerState& state = power_->state();
  const bool musicHeld = !state.MusicAllowed();
  if (musicHeld != musicHeld_) {
    musicHeld_ = musicHeld;
    if (songPlayer_) songPlayer_->Suspend(musicHeld);
    // The folder's songs are listed on; the first one starts with the display.
    if (songListing_) SongTimer.SetEnabled(!musicHeld);
    if (musicHeld && Timer2.enabled()) {
      Timer2.SetEnabled(false);
      music_.CdSuspend();
      cdHeld_ = true;
    } else if (!musicHeld && cdHeld_) {
      cdHeld_ = false;
      music_.CdResume();
      Timer2.SetEnabled(true);
    }
  }
  const bool changesHeld = !state.ChangesAllowed();
  if (changesHeld != changesHeld_) {
    changesHeld_ = changesHeld;
    if (slides_) {
      slides_->Hold(changesHeld);
      SlideTimer.SetEnabled(!changesHeld);
    }
    if (changesHeld)
      ClockTimer.SetEnabled(false);
    else
      ClockTimer_Timer();  // the clock as it is now, then at each minute again
  }
}

void SaverForm::Timer2_Timer() {
  music_.CdKeepPlaying();
  // Once the CD has answered with an error, the check stays off.
  Timer2.SetEnabled(music_.CdPlayable);
}

void SaverForm::OnQueryUnload(bool&, forms::UnloadMode) {
  if (Timer2.enabled()) {
    Timer2.SetEnabled(false);
    music_.CdClose();
  }
  // The music fades out rather than stopping dead.
  constexpr unsigned kFadeMs = 500;
  KeepSongRound(true);
  if (playlist_) {
    songPlayer_->FadeOut(kFadeMs);
    SongTimer.SetEnabled(false);
    songListing_.reset();
    playlist_.reset();
    songPlayer_.reset();
  }
  // The round goes on in the next run, with the picture made ready next.
  if (slides_) slides_->KeepRound(true);
  // Nothing of the run stays in the hand-off folder; the kept pictures do.
  std::vector<std::string> names = slides_ ? slides_->Names() : std::vector<std::string>{};
  for (std::size_t monitor = 0; monitor < screenHeights_.size(); ++monitor)
    names.push_back(MonitorBitmapPath(kClockBitmapName, monitor));
  handOff_.RemoveAll(names);
  if (restoresCursor) ShowCursor(g_cursorShowCount != 0);
  forms::EndProgram();
}

}  // namespace gelmo
