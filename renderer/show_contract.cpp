/*
 * Turns raw input and power notifications into the show's decisions: how far the pointer may
 * stray, which keys steer or end the show, and how fast frames may come and whether music may
 * play. RoleOfKey builds on ShowKeyOf, and KeyEndsShow on RoleOfKey, so a key steers exactly when
 * ShowKeyOf names a ShowKey for it. PowerState keeps the last reported display power and saver
 * flags, and Apply compares FrameInterval and MusicAllowed before and after one notification to
 * report whether anything changed.
 */
#include "renderer/show_contract.h"

#include <algorithm>
#include <cstdlib>

namespace gelmo {

// Integer division after the multiply: at 144 dpi 10 * 144 / 96 = 15, and at 120 dpi 1200 / 96 =
// 12 (12.5 truncated).
int PointerSlack(int dpi) {
  constexpr int kSlackAt96 = 10;
  // A display that does not say is taken as 96 dots per inch.
  return kSlackAt96 * (dpi > 0 ? dpi : 96) / 96;
}

bool PointerMovedAway(int startX, int startY, int x, int y, int dpi) {
  // Widened to long long before subtracting, so coordinates far apart cannot overflow int.
  const long long dx = std::llabs(static_cast<long long>(x) - startX);
  const long long dy = std::llabs(static_cast<long long>(y) - startY);
  // The larger axis decides: at 96 dpi a move of 10 pixels on one axis stays inside, and 11
  // leaves.
  return std::max(dx, dy) > PointerSlack(dpi);
}

std::optional<ShowKey> ShowKeyOf(unsigned key, bool slideShow) {
  switch (key) {
    case vk::kRight:
    case vk::kNext:
      // Without a folder show these keys give none, so RoleOfKey goes on and rates them kOther,
      // which may end the show.
      return slideShow ? std::optional(ShowKey::kNext) : std::nullopt;
    case vk::kLeft:
    case vk::kPrior:
      return slideShow ? std::optional(ShowKey::kPrevious) : std::nullopt;
    case vk::kSpace:
      return slideShow ? std::optional(ShowKey::kPause) : std::nullopt;
    case vk::kDelete:
      return slideShow ? std::optional(ShowKey::kHide) : std::nullopt;
    case vk::kReturn:
      return ShowKey::kOpen;
    default:
      return std::nullopt;
  }
}

KeyRole RoleOfKey(unsigned key, bool slideShow) {
  if (key == vk::kEscape) return KeyRole::kEscape;
  if (ShowKeyOf(key, slideShow)) return KeyRole::kSteer;
  // The letters' virtual-key codes equal their uppercase ASCII values.
  if (key == 'I' || key == 'C') return KeyRole::kOwn;
  // The range 0xAD through 0xB3 spans all seven volume and media keys declared in vk.
  if (key >= vk::kVolumeMute && key <= vk::kMediaPlayPause) return KeyRole::kSystem;
  return KeyRole::kOther;
}

bool KeyEndsShow(unsigned key, bool slideShow, bool endOnInput) {
  const KeyRole role = RoleOfKey(key, slideShow);
  return role == KeyRole::kEscape || (endOnInput && role == KeyRole::kOther);
}

bool PowerState::Apply(PowerSetting setting, std::uint32_t value) {
  // Asked with a display interval of 0, so only the floors that dimming and saving set are
  // compared.
  const std::optional<double> before = FrameInterval(0.0);
  const bool musicBefore = MusicAllowed();
  switch (setting) {
    case PowerSetting::kConsoleDisplay:
      // Any value other than 0 and 2 counts as on.
      display_ = value == 0 ? DisplayPower::kOff : value == 2 ? DisplayPower::kDimmed : DisplayPower::kOn;
      break;
    case PowerSetting::kMonitorPower:
      display_ = value == 0 ? DisplayPower::kOff : DisplayPower::kOn;
      break;
    case PowerSetting::kPowerSaving:
      batterySaver_ = value != 0;
      break;
    case PowerSetting::kEnergySaver:
      // Both 1 (standard) and 2 (high savings) count as saving.
      energySaver_ = value != 0;
      break;
  }
  // A saver turning on while the display is dimmed leaves the interval at 1/15 s, so that
  // notification returns false.
  return FrameInterval(0.0) != before || MusicAllowed() != musicBefore;
}

bool PowerState::Saving() const {
  // The status at start counts only until the system has spoken of either.
  if (!batterySaver_ && !energySaver_) return savingAtStart_;
  // Once either saver has been reported, one still unreported counts as off.
  return batterySaver_.value_or(false) || energySaver_.value_or(false);
}

std::optional<double> PowerState::FrameInterval(double displayInterval) const {
  if (display_ == DisplayPower::kOff) return std::nullopt;
  double interval = displayInterval;
  // These are floors only: a longer interval of the display's own is kept, and dimmed plus saving
  // gives 1/15 s.
  if (display_ == DisplayPower::kDimmed) interval = std::max(interval, 1.0 / 15.0);
  if (Saving()) interval = std::max(interval, 1.0 / 30.0);
  return interval;
}

}  // namespace gelmo
