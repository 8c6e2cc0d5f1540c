// The show's contract with the system as a screen saver: what input ends it,
// and what the display's power and the battery allow it to draw.  Plain
// rules over numbers; the window procedures of the renderer and the saver
// only translate the platform's messages into them.
#pragma once

#include <cstdint>
#include <optional>

#include "scr/forms/program_names.h"

namespace gelmo {

// ---- Input ----------------------------------------------------------------

// The pointer's distance, in pixels of a display of `dpi` dots per inch, that
// it may stray from where it stood when the show began without ending it:
// 10 pixels at 96 dots per inch, scaled (a wireless mouse's jitter, a desk's
// knock, and the move the system reports when a window appears under a
// resting pointer all stay within it).
int PointerSlack(int dpi);

// Whether the pointer, now at (x, y), has left the slack around (startX,
// startY): further than PointerSlack(dpi) on either axis.
bool PointerMovedAway(int startX, int startY, int x, int y, int dpi);

// The mouse's buttons polled as the show runs (one bit each, any order),
// so that a click outside the window, or into a window that does not have
// the input, counts too.  A button already down as the show began counts
// only once it has been let go and pressed again.
class ButtonWatch {
 public:
  explicit ButtonWatch(unsigned downAtStart) : held_(downAtStart) {}
  // `down`: the buttons down now.  True when one has gone down since the start.
  bool PressedSinceStart(unsigned down) {
    held_ &= down;
    return (down & ~held_) != 0;
  }

 private:
  unsigned held_;  // down since before the start, not let go yet
};

// Virtual-key codes the show's rules speak of (the system's values).
namespace vk {
inline constexpr unsigned kEscape = 0x1B, kReturn = 0x0D, kSpace = 0x20, kPrior = 0x21, kNext = 0x22,
                          kLeft = 0x25, kRight = 0x27, kDelete = 0x2E;
inline constexpr unsigned kVolumeMute = 0xAD, kVolumeDown = 0xAE, kVolumeUp = 0xAF, kMediaNextTrack = 0xB0,
                          kMediaPrevTrack = 0xB1, kMediaStop = 0xB2, kMediaPlayPause = 0xB3;
}  // namespace vk

// What a key does in a show.
enum class KeyRole {
  kEscape,  // ends the show in every mode
  kSteer,   // steers the show (the saver is told of it); never ends it
  kOwn,     // the renderer's own (I the captions, C the clock); never ends it
  kSystem,  // goes on to the system (media and volume keys); never ends it
  kOther,   // means nothing to the show: ends it where input ends it
};

// The role of the key with virtual-key code `key`.  The picture keys (Right,
// Left, Page Up, Page Down, Space, Delete) steer only a folder's show
// (`slideShow`); with a single picture they mean nothing.  Enter steers
// every show (the picture's folder opens).
KeyRole RoleOfKey(unsigned key, bool slideShow);

// The key of the show that the key steers (for kSteer), else none.
std::optional<ShowKey> ShowKeyOf(unsigned key, bool slideShow);

// Whether a key press ends the show: Escape always; with input ending it
// (`endOnInput`), also every key of role kOther, modifiers alone included.
bool KeyEndsShow(unsigned key, bool slideShow, bool endOnInput);

// ---- Power ----------------------------------------------------------------

// The power settings the system reports (WM_POWERBROADCAST,
// PBT_POWERSETTINGCHANGE), each a 32-bit value.
enum class PowerSetting {
  kConsoleDisplay,  // GUID_CONSOLE_DISPLAY_STATE: 0 off, 1 on, 2 dimmed (Windows 8 and later)
  kMonitorPower,    // GUID_MONITOR_POWER_ON: 0 off, 1 on (before Windows 8)
  kPowerSaving,     // GUID_POWER_SAVING_STATUS: battery saver, 0 off, 1 on
  kEnergySaver,     // GUID_ENERGY_SAVER_STATUS (Windows 11): 0 off, 1 standard, 2 high savings
};

enum class DisplayPower { kOn, kDimmed, kOff };

// What the system has said of the display and of saving energy.
class PowerState {
 public:
  // `savingAtStart`: GetSystemPowerStatus' SystemStatusFlag at start, which
  // counts until a battery or energy saver notification speaks.
  explicit PowerState(bool savingAtStart = false) : savingAtStart_(savingAtStart) {}
  // Takes in one notification; true when it changed what the show may do.
  bool Apply(PowerSetting setting, std::uint32_t value);

  DisplayPower display() const { return display_; }
  // Battery saver or energy saver is on.
  bool Saving() const;

  // The shortest time between two frames, in seconds, for a display whose own
  // interval is `displayInterval`: none at all with the display off, at most
  // 15 frames a second while it is dimmed, at most 30 while energy is saved.
  std::optional<double> FrameInterval(double displayInterval) const;
  // Whether the music may play (and hold its audio output open): not with
  // the display off, so that the system may sleep.
  bool MusicAllowed() const { return display_ != DisplayPower::kOff; }
  // Whether a folder show's pictures may change: not with the display off.
  bool ChangesAllowed() const { return display_ != DisplayPower::kOff; }

 private:
  DisplayPower display_ = DisplayPower::kOn;
  bool savingAtStart_;
  std::optional<bool> batterySaver_, energySaver_;  // none before their first notification
};

}  // namespace gelmo
