// The music module with the real players: Media Foundation and the media
// control interface's MPEGVideo (both GStreamer under Wine), ALSA's null or
// capture device for output; there is no CD drive here.
#include <windows.h>
#include <mmsystem.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <vector>

#include "scr/music/mci_port_win.h"
#include "scr/music/music_win.h"
#include "tests/win/child_process.h"

namespace gelmo {
namespace {

using testing::PumpUntil;

class MusicDevice : public ::testing::Test {
 protected:
  WinMciPort port;
  std::int32_t lastApiResult = 0;
  Music music{port, lastApiResult};
};

// A window that keeps the messages the players send it.
struct Owner {
  static std::vector<MSG>& Kept() {
    static std::vector<MSG> kept;
    return kept;
  }
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == music::kSongMessage || message == MM_MCINOTIFY) Kept().push_back(MSG{window, message, wParam, lParam, 0, {}});
    return DefWindowProcW(window, message, wParam, lParam);
  }
  Owner() {
    Kept().clear();
    WNDCLASSW c = {};
    c.lpfnWndProc = Proc;
    c.lpszClassName = L"GelmoSongOwner";
    RegisterClassW(&c);
    window = CreateWindowW(L"GelmoSongOwner", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  }
  ~Owner() { DestroyWindow(window); }
  HWND window;
};

// The test's song playing on the media control interface, its notices to
// an Owner; Status asks the device about the song playing.
struct MciPlaying {
  Owner owner;
  WinMciPort told{owner.window};
  MciSongs songs{told};
  Playlist list{songs, 1};
  MciPlaying() {
    list.Add(GELMO_TEST_MP3);
    list.Play();
  }
  std::string Status(const char* what) {
    std::string reply;
    told.SendString("status GelmoSong" + std::to_string(list.playing()) + " " + what, &reply, 64);
    return reply;
  }
};

TEST_F(MusicDevice, SongsEndWithAWordToTheirWindowOnBothPlayersAndDamagedOnesFail) {
  const std::string damaged = "C:\\gelmo-damaged.mp3";
  std::ofstream("C:/gelmo-damaged.mp3", std::ios::binary) << std::string(4000, '\x5a');
  EXPECT_TRUE(music::OpensAsSong(GELMO_TEST_MP3));
  EXPECT_TRUE(music::OpensAsSong(GELMO_TEST_WAV));  // a single WAV file plays as a song too
  EXPECT_FALSE(music::OpensAsSong(damaged));
  EXPECT_FALSE(music::OpensAsSong("C:\\no such song.mp3"));
  const std::vector<std::string> offered = music::MusicFileExtensions();
  for (const char* extension : {"mp3", "wav"})
    EXPECT_NE(std::find(offered.begin(), offered.end(), extension), offered.end()) << extension;

  {  // the player of this system: Media Foundation where it can be created
    Owner owner;
    std::unique_ptr<music::SongPlayer> player = music::MakeSongPlayer(owner.window);
    const int song = player->Open(GELMO_TEST_MP3);  // two seconds long
    ASSERT_NE(song, 0);
    ASSERT_TRUE(player->Start(song));
    int told = 0;
    bool ended = false;
    ASSERT_TRUE(PumpUntil(8000, [&] {
      for (const MSG& m : Owner::Kept())
        if (player->SongOfNotice(m.message, m.wParam, m.lParam, &told, &ended)) return true;
      return false;
    })) << "no word of the song's end";
    EXPECT_EQ(told, song);
    EXPECT_TRUE(ended);
    Owner::Kept().clear();
    const int bad = player->Open(damaged);
    const bool refused = bad == 0 || !player->Start(bad) || PumpUntil(5000, [&] {
      for (const MSG& m : Owner::Kept())
        if (player->SongOfNotice(m.message, m.wParam, m.lParam, &told, &ended)) return told == bad && !ended;
      return false;
    });
    EXPECT_TRUE(refused) << "the damaged file was taken as a song";
    player->Close(song);
    player->Close(bad);
  }
  {  // the media control interface, where Media Foundation is missing
    Owner owner;
    WinMciPort told(owner.window);
    MciSongs songs(told);
    const int song = songs.Open(GELMO_TEST_MP3);
    ASSERT_NE(song, 0);
    EXPECT_EQ(songs.Open(damaged), 0);
    ASSERT_TRUE(songs.Start(song));
    ASSERT_TRUE(PumpUntil(8000, [&] {
      return std::any_of(Owner::Kept().begin(), Owner::Kept().end(), [&](const MSG& m) {
        return m.message == MM_MCINOTIFY && m.wParam == MCI_NOTIFY_SUCCESSFUL &&
               songs.SongOfDevice(std::uint32_t(m.lParam)) == song;
      });
    })) << "no MM_MCINOTIFY for the song's end";
    songs.CloseAll();
  }
  DeleteFileA(damaged.c_str());
}

// The song the player last told of, handed to the playlist as the saver
// does; 0 when none was told within `ms`.
int NextWord(music::SongPlayer& player, Playlist& list, DWORD ms, bool* ended) {
  int told = 0;
  PumpUntil(ms, [&] {
    for (const MSG& m : Owner::Kept())
      if (player.SongOfNotice(m.message, m.wParam, m.lParam, &told, ended)) break;
    Owner::Kept().clear();
    return told != 0;
  });
  if (told && *ended) list.Ended(told);
  return told;
}

// The media keys on both players: play/pause holds the song where it is and
// plays it on from there; next track starts the song opened to follow.
TEST_F(MusicDevice, PausedSongsHoldTheirPlaceAndNextTrackStartsTheFollowingSong) {
  {  // Media Foundation: the two-second song is held for 3 s, and ends after it
    Owner owner;
    std::unique_ptr<music::SongPlayer> player = music::MakeSongPlayer(owner.window);
    Playlist list(*player, 1);
    list.Add(GELMO_TEST_MP3);  // follows itself
    list.Play();
    const int first = list.playing();
    ASSERT_NE(first, 0);
    PumpUntil(300, [] { return false; });
    player->Pause(true);
    bool ended = false;
    EXPECT_EQ(NextWord(*player, list, 3000, &ended), 0) << "the song went on while paused";
    player->Pause(false);
    EXPECT_EQ(NextWord(*player, list, 5000, &ended), first) << "it did not play on";
    EXPECT_TRUE(ended);
    // Skipped at once, and again while paused: the third song plays on to its end.
    const int second = list.playing(), third = list.following();
    ASSERT_NE(second, first);
    list.Next();
    EXPECT_EQ(list.playing(), third);
    player->Pause(true);
    list.Next();
    player->Pause(false);
    const int fourth = list.playing();
    EXPECT_EQ(NextWord(*player, list, 5000, &ended), fourth) << "the song after the skipped ones did not play";
    EXPECT_TRUE(ended);
  }
  {  // the media control interface: the position stands still while paused
    MciPlaying mci;
    MciSongs& songs = mci.songs;
    Playlist& list = mci.list;
    const auto status = [&](const char* what) { return mci.Status(what); };
    PumpUntil(500, [] { return false; });
    songs.Pause(true);
    EXPECT_EQ(status("mode"), "paused");
    const std::string at = status("position");
    PumpUntil(1000, [] { return false; });
    EXPECT_EQ(status("position"), at);
    songs.Pause(false);
    EXPECT_EQ(status("mode"), "playing");
    const int first = list.playing(), second = list.following();
    list.Next();
    EXPECT_EQ(list.playing(), second);
    EXPECT_EQ(status("mode"), "playing");
    EXPECT_TRUE(PumpUntil(8000, [&] {
      return std::any_of(Owner::Kept().begin(), Owner::Kept().end(), [&](const MSG& m) {
        return m.message == MM_MCINOTIFY && m.wParam == MCI_NOTIFY_SUCCESSFUL &&
               songs.SongOfDevice(std::uint32_t(m.lParam)) == second;
      });
    })) << "the following song did not play to its end";
    EXPECT_NE(first, second);
  }
}

// The display off, on both players: the song is held with its device
// closed and plays on from where it stood once the display is on again; a
// song the play/pause key paused stays paused through it.
TEST_F(MusicDevice, SuspendedSongsHoldTheirPlaceClosedAndKeyPausedOnesStayPaused) {
  {  // Media Foundation: no word of the two-second song's end while held
    Owner owner;
    std::unique_ptr<music::SongPlayer> player = music::MakeSongPlayer(owner.window);
    Playlist list(*player, 1);
    list.Add(GELMO_TEST_MP3);
    list.Play();
    const int first = list.playing();
    ASSERT_NE(first, 0);
    PumpUntil(100, [] { return false; });
    player->Suspend(true);
    bool ended = false;
    EXPECT_EQ(NextWord(*player, list, 3000, &ended), 0) << "the song went on while suspended";
    player->Suspend(false);
    EXPECT_EQ(NextWord(*player, list, 5000, &ended), first) << "it did not play on";
    player->Pause(true);
    player->Suspend(true);
    player->Suspend(false);
    EXPECT_EQ(NextWord(*player, list, 3000, &ended), 0) << "the display let a song paused by the key play";
    player->Pause(false);
    EXPECT_NE(NextWord(*player, list, 5000, &ended), 0) << "it did not play on after the key";
  }
  {  // the media control interface: closed, then playing on from its position
    MciPlaying mci;
    MciSongs& songs = mci.songs;
    const auto status = [&](const char* what) { return mci.Status(what); };
    PumpUntil(600, [] { return false; });
    songs.Suspend(true);
    EXPECT_EQ(status("mode"), "") << "the device is still open";
    PumpUntil(1500, [] { return false; });
    songs.Suspend(false);
    EXPECT_EQ(status("mode"), "playing");
    const int at = std::atoi(status("position").c_str());  // milliseconds, as Suspend set them
    EXPECT_GE(at, 300) << "it started again from its beginning";
    EXPECT_LT(at, 1500);
    songs.Pause(true);
    songs.Suspend(true);
    songs.Suspend(false);
    EXPECT_NE(status("mode"), "playing") << "the display let a song paused by the key play";
    songs.Pause(false);
    EXPECT_EQ(status("mode"), "playing");
  }
}

TEST_F(MusicDevice, NoCdDriveMakesTheCdUnplayable) {
  music.CdOpen();
  EXPECT_NE(lastApiResult, 0);  // "open cdaudio" fails without a drive
  music.CdKeepPlaying();
  EXPECT_FALSE(music.CdPlayable);
  EXPECT_EQ(music.QueryMci("status cdaudio mode").rfind("Error:", 0), 0u);
}

}  // namespace
}  // namespace gelmo
