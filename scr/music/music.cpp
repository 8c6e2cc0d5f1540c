/*
 * Builds MCI command strings for the audio CD and for MPEGVideo songs, and sends them through an
 * MciPort. Music keeps the disc playing by polling: CdOpen sets the tmsf time format,
 * CdKeepPlaying restarts the disc or the chosen track, and CdSuspend and CdResume close and reopen
 * the drive around a saved position. MciSongs gives each song an alias of its own. For each song
 * it records whether the song is open or was closed by Suspend at a held position, and started_
 * names the song that Pause, Suspend and SongOfDevice act on.
 */
#include "scr/music/music.h"

#include "scr/settings/number_text.h"

namespace gelmo {
namespace {

// Texts in code page 932.
constexpr char kNoCommand[] = "\x83R\x83}\x83\x93\x83h\x95\xB6\x8E\x9A\x97\xF1\x82\xAA\x8E" "w"
                              "\x92\xE8\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1";  // コマンド文字列が指定されていません
constexpr char kNoErrorText[] = "Error (\x95\xB6\x8E\x9A\x97\xF1\x82\xAA\x8E\xE6\x82\xEA\x82\xDC\x82\xB9\x82\xF1)";  // Error (文字列が取れません)

// Sizes in characters; a reply is cut to one less than its size.
constexpr unsigned kReplyBuffer = 512;
constexpr unsigned kErrorBuffer = 256;
constexpr unsigned kCdModeBuffer = 255;

// Upper-cases ASCII letters only, so comparisons do not depend on the locale; other bytes pass
// through unchanged.
std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

}  // namespace

// The result follows kMusicExtensions' order, not the order of `registered`: {".WAV", "mp3"} gives
// {"mp3", "wav"}. Each entry is compared on a copy with one leading dot removed, and the inner
// loop stops at the first match, so duplicates add nothing. When nothing matches, including when
// `registered` is empty, every extension is returned.
std::vector<std::string> PlayableExtensions(const std::vector<std::string>& registered) {
  std::vector<std::string> named, all;
  for (const char* extension : kMusicExtensions) {
    all.push_back(extension);
    for (std::string entry : registered) {
      if (!entry.empty() && entry[0] == '.') entry.erase(0, 1);
      if (Upper(entry) == Upper(extension)) {
        named.push_back(extension);
        break;
      }
    }
  }
  return named.empty() ? all : named;
}

void Music::Send(const char* command) {
  // Only the result code is kept; no error text is fetched.
  lastApiResult_ = static_cast<std::int32_t>(port_.SendString(command, nullptr, 0));
}

// Returns 0 with the device's reply, or the nonzero code with its error text (kNoErrorText when
// there is none). An empty command returns -1 without reaching the port and leaves lastApiResult_
// unchanged.
std::int32_t Music::SendMciString(const std::string& command, std::string& reply) {
  if (command.empty()) {
    reply = kNoCommand;
    return -1;
  }
  std::string buffer;
  const std::int32_t code = static_cast<std::int32_t>(port_.SendString(command, &buffer, kReplyBuffer));
  lastApiResult_ = code;
  if (code != 0) {
    std::string text;
    reply = port_.ErrorString(static_cast<std::uint32_t>(code), &text, kErrorBuffer) ? text : kNoErrorText;
    return code;
  }
  reply = buffer;
  return 0;
}

std::string Music::QueryMci(const std::string& command) {
  // Writing the code again here means an empty command's -1 also becomes the last result. On
  // failure, LastMciReply keeps the error text and the caller gets "Error:" followed by the code.
  const std::int32_t code = SendMciString(command, LastMciReply);
  lastApiResult_ = code;
  return code != 0 ? "Error:" + std::to_string(code) : LastMciReply;
}

std::int32_t Music::PlayDevice(const std::string& device, const std::string& from, const std::string& to) {
  // An empty `from` or `to` leaves that clause out: with `from` alone the command reads "play
  // cdaudio from <from>".
  std::string command = "play " + device;
  if (!from.empty()) command += " from " + from;
  if (!to.empty()) command += " to " + to;
  return SendMciString(command, LastMciReply);
}

void Music::CdOpen() {
  // Playing starts at the first check, which finds the disc stopped.
  Send("open cdaudio");
  Send("set cdaudio time format tmsf");
}

void Music::CdKeepPlaying() {
  // Set first, so that only the checks made in this call decide the result.
  CdPlayable = true;
  const std::string current = QueryMci("status cdaudio current track");
  // QueryMci's failure text upper-cases to "ERROR:", so the search catches it, along with any
  // reply that contains "err".
  if (Upper(current).find("ERR") != std::string::npos) {
    CdPlayable = false;
    return;
  }
  const std::string count = QueryMci("status cdaudio number of tracks");
  if (Upper(count).find("ERR") != std::string::npos) {
    CdPlayable = false;
    return;
  }
  std::string modeBuffer;
  lastApiResult_ = static_cast<std::int32_t>(port_.SendString("status cdaudio mode", &modeBuffer, kCdModeBuffer));
  // Only the first seven characters are compared.
  const bool stopped = modeBuffer.substr(0, 7) == "stopped";

  // With no track chosen, a stopped disc is played on from wherever the device stands.
  if (BgmRepeat == 0) {
    if (stopped) PlayDevice("cdaudio", "", "");
    return;
  }
  // The track number must read as a number; a device that answers anything
  // else is taken as gone, like an error reply.
  const auto parsed = ParseNumberText(current);
  const auto track = parsed ? RoundHalfEven(*parsed) : std::nullopt;
  if (!track) {
    CdPlayable = false;
    return;
  }
  // If, say, track 4 plays while BgmRepeat is 3, the start of track 3 is queried and play restarts
  // there with no end point.
  if (stopped || *track != BgmRepeat) {
    // From the start of the chosen track on; the next check brings it back as
    // soon as the disc has moved on to another track.
    const std::string position = QueryMci("status cdaudio position track " + std::to_string(BgmRepeat));
    PlayDevice("cdaudio", position, "");
  }
}

void Music::CdClose() {
  Send("stop cdaudio");
  Send("close cdaudio");
}

void Music::CdSuspend() {
  const std::string position = QueryMci("status cdaudio position");
  // The position is kept only when the query succeeded. Otherwise it stays empty, and CdResume
  // just reopens the drive.
  cdHeldAt_ = lastApiResult_ == 0 ? position : std::string();
  CdClose();
}

void Music::CdResume() {
  CdOpen();
  if (!cdHeldAt_.empty()) PlayDevice("cdaudio", cdHeldAt_, "");
  // Cleared so that a second CdResume does not play the old position again.
  cdHeldAt_.clear();
}

int MciSongs::Open(const std::string& path) {
  // The path is quoted so that folders with blanks work; a path with a quote
  // of its own would end that quotation and add words to the command, so such
  // a file is not opened at all.
  if (path.find('"') != std::string::npos) return 0;
  // Ids start at 1 and are never reused, even after a failed open, so 0 is left free to mean
  // failure.
  const int song = ++opened_;
  const std::string alias = Alias(song);
  if (port_.SendString("open \"" + path + "\" type MPEGVideo alias " + alias, nullptr, 0) != 0) return 0;
  devices_[song] = {port_.DeviceOf(alias), path, std::nullopt};
  return song;
}

// While suspended nothing plays. An open song is closed, and any started song is marked held at
// "0", so Suspend(false) reopens it from its start.
bool MciSongs::Start(int song) {
  if (!devices_.count(song)) return false;
  // Held: it starts with the display, from its beginning.
  if (suspended_) {
    if (!devices_[song].heldAt) port_.SendString("close " + Alias(song), nullptr, 0);
    devices_[song].heldAt = "0";
    started_ = song;
    return true;
  }
  // started_ changes only when the play command succeeds.
  if (port_.SendNotify("play " + Alias(song) + " notify") != 0) return false;
  started_ = song;
  return true;
}

void MciSongs::Close(int song) {
  auto found = devices_.find(song);
  if (found == devices_.end()) return;
  // A held song is already closed on the device, so only its entry is dropped.
  const bool open = !found->second.heldAt;
  devices_.erase(found);
  if (open) port_.SendString("close " + Alias(song), nullptr, 0);
}

void MciSongs::Pause(bool paused) {
  // Recorded even when no started song is open, so that Suspend(false) seeks rather than plays.
  paused_ = paused;
  auto found = devices_.find(started_);
  if (found == devices_.end() || found->second.heldAt) return;  // Suspend plays it or not
  if (paused)
    port_.SendString("pause " + Alias(started_), nullptr, 0);
  else
    port_.SendNotify("play " + Alias(started_) + " notify");
}

int MciSongs::Suspend(bool suspended) {
  // Calling again with the same state does nothing.
  if (suspended == suspended_) return 0;
  suspended_ = suspended;
  auto found = devices_.find(started_);
  if (found == devices_.end()) return 0;
  Device& device = found->second;
  const std::string alias = Alias(started_);
  if (suspended) {
    if (device.heldAt) return 0;
    std::string position;
    port_.SendString("set " + alias + " time format milliseconds", nullptr, 0);
    // The position is read in milliseconds; a failed or empty reply falls back to "0", the song's
    // start.
    const bool known = port_.SendString("status " + alias + " position", &position, 64) == 0 && !position.empty();
    device.heldAt = known ? position : "0";
    port_.SendString("close " + alias, nullptr, 0);
    return 0;
  }
  if (!device.heldAt) return 0;
  const std::string from = *device.heldAt;
  // When reopening fails, heldAt stays set, so Close will not send "close" to a device that is not
  // open.
  if (port_.SendString("open \"" + device.path + "\" type MPEGVideo alias " + alias, nullptr, 0) != 0)
    return started_;  // stays closed until the owner closes it
  device.heldAt.reset();
  device.id = port_.DeviceOf(alias);
  port_.SendString("set " + alias + " time format milliseconds", nullptr, 0);
  if (paused_)
    port_.SendString("seek " + alias + " to " + from, nullptr, 0);
  else
    port_.SendNotify("play " + alias + " from " + from + " notify");
  return 0;
}

void MciSongs::SetVolume(unsigned level) {
  // Held songs are skipped because their devices are closed.
  for (const auto& [song, device] : devices_)
    if (!device.heldAt) port_.SendString("setaudio " + Alias(song) + " volume to " + std::to_string(level), nullptr, 0);
}

void MciSongs::CloseAll() {
  while (!devices_.empty()) Close(devices_.begin()->first);
}

int MciSongs::SongOfDevice(std::uint32_t device) const {
  for (const auto& [song, open] : devices_)
    if (open.id == device && device != 0) return song;
  return devices_.count(started_) ? started_ : 0;
}

}  // namespace gelmo
