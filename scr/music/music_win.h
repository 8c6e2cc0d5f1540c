// The songs on this system's own players: which music files it plays, the
// player that plays them (Media Foundation where it can be created, the media
// control interface otherwise).
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scr/music/playlist.h"

namespace gelmo::music {

// Sent to the window that owns the songs when one of them has ended
// (lParam kSongEnded) or will not play (kSongFailed); wParam is the song.
// The media control interface sends MM_MCINOTIFY instead (SongOfNotice).
constexpr UINT kSongMessage = WM_APP + 20;
enum SongNotice : LPARAM { kSongEnded = 1, kSongFailed = 2 };

// The extensions (without the dot) of the music files the player in use
// plays, in the order of kMusicExtensions.
std::vector<std::string> MusicFileExtensions();

// True when the file opens in the player in use.
bool OpensAsSong(const std::string& path);

// True when the folder, or a folder in it, holds a music file that opens.
bool FolderHasSong(const std::string& folder);

// The songs' player for the window `owner`, which receives kSongMessage and
// MM_MCINOTIFY and hands them to SongOfNotice.
class SongPlayer : public SongPort {
 public:
  virtual ~SongPlayer() = default;
  // The platform's message, when it is about a song: the song and whether it
  // ended (else it failed).  False for any other message.
  virtual bool SongOfNotice(UINT message, WPARAM wParam, LPARAM lParam, int* song, bool* ended) = 0;
  // Holds the song playing where it is (no sound, no progress towards its
  // end), or lets it go on from there.
  virtual void Pause(bool paused) = 0;
  // The display is off: holds the music where it is, as Pause does, and
  // closes the audio output too (an open sound stream, even a silent one,
  // keeps the system from sleeping); or opens it again and plays on from
  // where it stood.  Apart from Pause: music the user paused stays paused.
  virtual void Suspend(bool suspended) = 0;
  // Lowers the song playing to silence over `ms` milliseconds, and returns
  // when it is silent.
  virtual void FadeOut(unsigned ms) = 0;
};
std::unique_ptr<SongPlayer> MakeSongPlayer(HWND owner);

}  // namespace gelmo::music
