// What the system says of the display's power and of saving energy, for a
// window of either program: the window registers for the notifications, and
// hands each WM_POWERBROADCAST to OnPowerBroadcast.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "renderer/show_contract.h"

namespace gelmo {

// The setting a notification's GUID names; none for any other.
std::optional<PowerSetting> PowerSettingOf(const GUID& guid);
// The GUID of a setting (the test tools send them).
const GUID& PowerSettingGuid(PowerSetting setting);

class PowerWatch {
 public:
  // Registers `window` for the display's state (GUID_CONSOLE_DISPLAY_STATE,
  // GUID_MONITOR_POWER_ON where that is missing) and for battery saver and
  // energy saver, and reads whether battery saver is on now.  The system
  // sends each setting's value once at registration, then at each change.
  explicit PowerWatch(HWND window);
  ~PowerWatch();
  PowerWatch(const PowerWatch&) = delete;
  PowerWatch& operator=(const PowerWatch&) = delete;

  // A WM_POWERBROADCAST: true when it was a setting of ours that changed
  // what the program may do (the state is then the new one).
  bool OnPowerBroadcast(WPARAM wParam, LPARAM lParam);
  const PowerState& state() const { return state_; }

 private:
  PowerState state_;
  HPOWERNOTIFY registrations_[4] = {};
};

}  // namespace gelmo
