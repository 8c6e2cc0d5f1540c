/*
 * Drives Playlist through SongPort: OpenNext draws paths from the SlideOrder until one opens, Play
 * starts playing_ and keeps next_ opened behind it, and Ended, Failed and Next forget the song
 * playing and call Play again. Forget closes a song and, when it is dropped, removes its path from
 * the order. After Stop sets stopped_, Play and Next do nothing.
 */
#include "scr/music/playlist.h"

#include <algorithm>

namespace gelmo {

Playlist::Song Playlist::OpenNext() {
  while (order_.size() > 0) {
    const std::optional<std::string> path = order_.Next();
    if (const int id = port_.Open(*path)) return {id, *path};
    // A path that will not open is dropped before the next is drawn.
    order_.DropLast();
  }
  return {};
}

void Playlist::Forget(Song& song, bool dropped) {
  port_.Close(song.id);
  if (dropped) {
    order_.Drop(song.path);
    // A song alone follows itself: that second opening goes with it.
    if (&song != &next_ && next_.id && next_.path == song.path) Forget(next_, false);
  }
  song = {};
}

void Playlist::Play() {
  if (stopped_) return;
  while (!playing_.id && order_.size() > 0) {
    if (next_.id) {
      playing_ = next_;
      next_ = {};
    } else {
      playing_ = OpenNext();
      if (!playing_.id) return;
    }
    // A song that will not start is dropped, and the loop tries the next while the order still
    // holds songs.
    if (!port_.Start(playing_.id)) Forget(playing_, true);
  }
  // The one to follow waits opened, so that it starts without a gap.
  if (playing_.id && !next_.id) next_ = OpenNext();
}

void Playlist::Ended(int song) {
  // A late word on a song already forgotten, or on 0, changes nothing.
  if (!song || song != playing_.id) return;
  Forget(playing_, false);
  Play();
}

void Playlist::Failed(int song) {
  if (!song) return;
  if (song == playing_.id)
    Forget(playing_, true);
  else if (song == next_.id)
    Forget(next_, true);
  else
    return;
  Play();
}

void Playlist::Next() {
  if (stopped_ || !playing_.id) return;
  port_.Cut(playing_.id);
  Forget(playing_, false);
  Play();
}

void Playlist::Stop() {
  stopped_ = true;
  if (next_.id) Forget(next_, false);
  if (playing_.id) Forget(playing_, false);
}

std::vector<std::string> Playlist::GivenInRound() const {
  std::vector<std::string> given = order_.GivenInRound();
  if (next_.id != 0) given.erase(std::remove(given.begin(), given.end(), next_.path), given.end());
  return given;
}

}  // namespace gelmo
