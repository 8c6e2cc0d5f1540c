// The platform's media control interface behind MciPort.
#pragma once

#include <windows.h>

#include "scr/music/music.h"

namespace gelmo {

// Sends each command straight to the platform. notify_ is its only state: it is the window that
// SendNotify's commands name for their completion notices.
class WinMciPort final : public MciPort {
 public:
  explicit WinMciPort(HWND notify = nullptr) : notify_(notify) {}
  std::uint32_t SendString(const std::string& command, std::string* reply, unsigned replySize) override;
  std::uint32_t SendNotify(const std::string& command) override;
  std::uint32_t DeviceOf(const std::string& alias) override;
  bool ErrorString(std::uint32_t code, std::string* text, unsigned size) override;

 private:
  // May be null, as the default argument allows.
  HWND notify_;  // told MM_MCINOTIFY
};

}  // namespace gelmo
