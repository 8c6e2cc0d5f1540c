// Tells a program's window what the system tells it of its power settings,
// where the system does not (Wine never does):
//   power_setting CAPTION SETTING VALUE
// SETTING is display (GUID_CONSOLE_DISPLAY_STATE: 0 off, 1 on, 2 dimmed),
// monitor (GUID_MONITOR_POWER_ON), battery-saver (GUID_POWER_SAVING_STATUS)
// or energy-saver (GUID_ENERGY_SAVER_STATUS).  Every top-level window with
// the caption is sent WM_POWERBROADCAST / PBT_POWERSETTINGCHANGE with a
// POWERBROADCAST_SETTING placed in its own process, as the system does it.
// Exits 0 when at least one window took it.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <optional>

#include "renderer/power_win.h"

namespace {

struct Target {
  const wchar_t* caption;
  gelmo::PowerSetting setting;
  DWORD value;
  int sent = 0;
};

bool SendTo(HWND window, Target& target) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, pid);
  if (!process) return false;
  POWERBROADCAST_SETTING setting = {};
  setting.PowerSetting = gelmo::PowerSettingGuid(target.setting);
  setting.DataLength = sizeof(DWORD);
  std::memcpy(setting.Data, &target.value, sizeof(DWORD));
  void* remote = VirtualAllocEx(process, nullptr, sizeof setting, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  bool sent = false;
  if (remote && WriteProcessMemory(process, remote, &setting, sizeof setting, nullptr)) {
    DWORD_PTR result = 0;
    sent = SendMessageTimeoutW(window, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, LPARAM(remote), SMTO_ABORTIFHUNG,
                               5000, &result) != 0;
  }
  if (remote) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
  return sent;
}

BOOL CALLBACK EachWindow(HWND window, LPARAM context) {
  Target& target = *reinterpret_cast<Target*>(context);
  wchar_t caption[256] = {};
  GetWindowTextW(window, caption, 256);
  if (std::wcscmp(caption, target.caption) == 0 && SendTo(window, target)) ++target.sent;
  return TRUE;
}

std::optional<gelmo::PowerSetting> SettingNamed(const wchar_t* name) {
  if (!std::wcscmp(name, L"display")) return gelmo::PowerSetting::kConsoleDisplay;
  if (!std::wcscmp(name, L"monitor")) return gelmo::PowerSetting::kMonitorPower;
  if (!std::wcscmp(name, L"battery-saver")) return gelmo::PowerSetting::kPowerSaving;
  if (!std::wcscmp(name, L"energy-saver")) return gelmo::PowerSetting::kEnergySaver;
  return std::nullopt;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::optional<gelmo::PowerSetting> setting = argc == 4 ? SettingNamed(argv[2]) : std::nullopt;
  if (!setting) {
    std::fprintf(stderr, "usage: power_setting CAPTION display|monitor|battery-saver|energy-saver VALUE\n");
    return 2;
  }
  Target target{argv[1], *setting, DWORD(std::wcstoul(argv[3], nullptr, 10))};
  EnumWindows(EachWindow, reinterpret_cast<LPARAM>(&target));
  return target.sent > 0 ? 0 : 1;
}
