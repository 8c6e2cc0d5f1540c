#include "renderer/power_win.h"

#include <cstring>

namespace gelmo {
namespace {

// The settings' GUIDs as the system's headers give them; the energy saver's
// is newer than the headers here.
constexpr GUID kConsoleDisplayState = {0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};
constexpr GUID kMonitorPowerOn = {0x02731015, 0x4510, 0x4526, {0x99, 0xe6, 0xe5, 0xa1, 0x7e, 0xbd, 0x1a, 0xea}};
constexpr GUID kPowerSavingStatus = {0xe00958c0, 0xc213, 0x4ace, {0xac, 0x77, 0xfe, 0xcc, 0xed, 0x2e, 0xee, 0xa5}};
constexpr GUID kEnergySaverStatus = {0x550e8400, 0xe29b, 0x41d4, {0xa7, 0x16, 0x44, 0x66, 0x55, 0x44, 0x00, 0x00}};

bool SameGuid(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// GetSystemPowerStatus' SystemStatusFlag (older headers call the byte
// Reserved1): 1 while battery saver is on.
bool BatterySaverOnNow() {
  SYSTEM_POWER_STATUS status = {};
  if (!GetSystemPowerStatus(&status)) return false;
  BYTE flag = 0;
  std::memcpy(&flag, reinterpret_cast<const BYTE*>(&status) + 3, 1);
  return flag == 1;
}

}  // namespace

const GUID& PowerSettingGuid(PowerSetting setting) {
  switch (setting) {
    case PowerSetting::kConsoleDisplay:
      return kConsoleDisplayState;
    case PowerSetting::kMonitorPower:
      return kMonitorPowerOn;
    case PowerSetting::kPowerSaving:
      return kPowerSavingStatus;
    case PowerSetting::kEnergySaver:
      break;
  }
  return kEnergySaverStatus;
}

std::optional<PowerSetting> PowerSettingOf(const GUID& guid) {
  for (PowerSetting setting : {PowerSetting::kConsoleDisplay, PowerSetting::kMonitorPower,
                               PowerSetting::kPowerSaving, PowerSetting::kEnergySaver})
    if (SameGuid(guid, PowerSettingGuid(setting))) return setting;
  return std::nullopt;
}

PowerWatch::PowerWatch(HWND window) : state_(BatterySaverOnNow()) {
  auto watch = [&](int slot, const GUID& guid) {
    registrations_[slot] = RegisterPowerSettingNotification(window, &guid, DEVICE_NOTIFY_WINDOW_HANDLE);
    return registrations_[slot] != nullptr;
  };
  // The display's state with its dimmed step from Windows 8 on; the monitor's
  // power before.
  if (!watch(0, kConsoleDisplayState)) watch(1, kMonitorPowerOn);
  watch(2, kPowerSavingStatus);
  watch(3, kEnergySaverStatus);  // fails before Windows 11: battery saver speaks alone
}

PowerWatch::~PowerWatch() {
  for (HPOWERNOTIFY registration : registrations_)
    if (registration) UnregisterPowerSettingNotification(registration);
}

bool PowerWatch::OnPowerBroadcast(WPARAM wParam, LPARAM lParam) {
  if (wParam != PBT_POWERSETTINGCHANGE || !lParam) return false;
  const auto* setting = reinterpret_cast<const POWERBROADCAST_SETTING*>(lParam);
  const std::optional<PowerSetting> which = PowerSettingOf(setting->PowerSetting);
  if (!which || setting->DataLength < sizeof(DWORD)) return false;
  DWORD value = 0;
  std::memcpy(&value, setting->Data, sizeof value);
  return state_.Apply(*which, value);
}

}  // namespace gelmo
