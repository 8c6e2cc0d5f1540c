// The renderer's frame loop in this process, driven by window messages from a
// second thread: what ends it, what does not, and what it does to the cursor.
// Each case runs in a process of its own (the window class is registered once
// per process).
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <thread>

#include "renderer/power_win.h"
#include "renderer/renderer_win.h"
#include "renderer/scene.h"
#include "scr/forms/program_names.h"
#include "tests/common/bmp_builder.h"
#include "tests/common/files.h"

namespace gelmo {
namespace {

std::atomic<int> g_paints{0};

LRESULT CALLBACK CountPaints(int code, WPARAM removed, LPARAM lParam) {
  const MSG* msg = reinterpret_cast<const MSG*>(lParam);
  if (code == HC_ACTION && removed == PM_REMOVE && msg->message == WM_PAINT) ++g_paints;
  return CallNextHookEx(nullptr, code, removed, lParam);
}

// The cursor's display count, read without changing it.
int CursorCount() {
  ShowCursor(TRUE);
  return ShowCursor(FALSE);
}

// Waits until the loop has drawn `more` further frames.
void WaitFrames(int more) {
  const int target = g_paints + more;
  for (int i = 0; i < 1000 && g_paints < target; ++i) Sleep(5);
}

struct LoopRun {
  int exitCode = -1;
  int paints = 0;
  int cursorBefore = 0, cursorAfter = 0;
};

// Runs RendererMain while `drive` acts on its window from another thread.
LoopRun RunLoop(const std::function<void(HWND)>& drive) {
  LoopRun run;
  HHOOK hook = SetWindowsHookExA(WH_GETMESSAGE, CountPaints, nullptr, GetCurrentThreadId());
  std::thread driver([&] {
    HWND window = nullptr;
    for (int i = 0; i < 2000 && !window; ++i) {
      window = FindWindowA(kRendererClassName, kRendererClassName);
      if (!window) Sleep(5);
    }
    WaitFrames(3);
    drive(window);
  });
  run.cursorBefore = CursorCount();
  run.exitCode = RendererMain(GetModuleHandleA(nullptr));
  driver.join();
  run.cursorAfter = CursorCount();
  run.paints = g_paints;
  UnhookWindowsHookEx(hook);
  return run;
}

TEST(RendererLoop, EscapeHeldAtARepaintEndsWithOneCursorRestore) {
  LoopRun run = RunLoop([](HWND w) { PostMessageA(w, WM_KEYDOWN, VK_ESCAPE, 0); });
  EXPECT_EQ(run.exitCode, 0);
  // One hide per repaint (the first, from UpdateWindow, is sent, not queued;
  // the last sees Escape), then a single show.
  ASSERT_GE(run.paints, 3);
  EXPECT_EQ(run.cursorAfter, run.cursorBefore - (run.paints + 1) + 1);
}

TEST(RendererLoop, OtherKeysAndMouseDoNotEndIt) {
  std::atomic<int> paintsAfterInput{0};
  LoopRun run = RunLoop([&](HWND w) {
    for (WPARAM key : {WPARAM('A'), WPARAM(VK_SPACE), WPARAM(VK_RETURN), WPARAM(VK_F1)}) {
      PostMessageA(w, WM_KEYDOWN, key, 0);
      PostMessageA(w, WM_KEYUP, key, 0);
    }
    PostMessageA(w, WM_SYSKEYDOWN, VK_MENU, 0);
    PostMessageA(w, WM_SYSKEYUP, VK_MENU, 0);
    PostMessageA(w, WM_MOUSEMOVE, 0, MAKELPARAM(100, 100));
    PostMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));
    PostMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(100, 100));
    PostMessageA(w, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(200, 100));
    PostMessageA(w, WM_RBUTTONUP, 0, MAKELPARAM(200, 100));
    const int before = g_paints;
    WaitFrames(10);
    paintsAfterInput = g_paints - before;
    PostMessageA(w, WM_KEYDOWN, VK_ESCAPE, 0);
  });
  EXPECT_GE(paintsAfterInput, 10) << "the loop stopped drawing after other input";
  EXPECT_EQ(run.exitCode, 0);
}

// Where nothing else paces the frames (a virtual screen has no vertical
// blank, and the driver grants the swap interval all the same), they keep to
// the display's refresh rate; Escape still ends the loop at once.
TEST(RendererLoop, FramesKeepToTheDisplaysRateAndEscapeStaysImmediate) {
  DEVMODEA mode = {};
  mode.dmSize = sizeof mode;
  EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode);
  const int hertz = mode.dmDisplayFrequency > 1 ? int(mode.dmDisplayFrequency) : 60;
  std::atomic<int> frames{0};
  std::atomic<DWORD> escapeAt{0};
  LoopRun run = RunLoop([&](HWND w) {
    const int before = g_paints;
    Sleep(10000);
    frames = g_paints - before;
    escapeAt = GetTickCount();
    PostMessageA(w, WM_KEYDOWN, VK_ESCAPE, 0);
  });
  const DWORD ended = GetTickCount();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_LE(frames, hertz * 10 * 105 / 100) << hertz << " Hz";
  EXPECT_GE(frames, 100) << "it still draws";
  EXPECT_LT(ended - escapeAt, 100u);
}

// A power setting told to the window as the system tells it.
void SendPowerSetting(HWND window, PowerSetting setting, DWORD value) {
  POWERBROADCAST_SETTING told = {};
  told.PowerSetting = PowerSettingGuid(setting);
  told.DataLength = sizeof value;
  std::memcpy(told.Data, &value, sizeof value);
  SendMessageA(window, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, reinterpret_cast<LPARAM>(&told));
}

// Frames drawn in the next `ms` milliseconds.
int FramesIn(DWORD ms) {
  const int before = g_paints;
  Sleep(ms);
  return g_paints - before;
}

// The loop's clock as of its last frame.
double LoopTime(HWND window) {
  SendMessageA(window, WM_NULL, 0, 0);
  return g_time;
}

// Dimmed, at most 15 frames a second; with battery saver, at most 30; with
// the display off none, the clock standing still; on again, the frames go
// on from where the animation stood.
TEST(RendererLoop, TheDisplaysPowerAndBatterySaverSetTheFrames) {
  std::atomic<int> dimmed{0}, saving{0}, off{0};
  std::atomic<double> whenOff{0}, whenOn{0};
  LoopRun run = RunLoop([&](HWND w) {
    SendPowerSetting(w, PowerSetting::kConsoleDisplay, 2);
    dimmed = FramesIn(2000);
    SendPowerSetting(w, PowerSetting::kConsoleDisplay, 1);
    SendPowerSetting(w, PowerSetting::kPowerSaving, 1);
    saving = FramesIn(2000);
    SendPowerSetting(w, PowerSetting::kPowerSaving, 0);
    SendPowerSetting(w, PowerSetting::kConsoleDisplay, 0);
    whenOff = LoopTime(w);
    // A repaint the loop asked for just before the message may still come
    // (and draws nothing); none after it.
    FramesIn(100);
    off = FramesIn(1500);
    SendPowerSetting(w, PowerSetting::kConsoleDisplay, 1);
    WaitFrames(3);
    whenOn = LoopTime(w);
    PostMessageA(w, WM_KEYDOWN, VK_ESCAPE, 0);
  });
  EXPECT_LE(dimmed, 2 * 15 + 1);
  EXPECT_GE(dimmed, 10) << "dimmed, it still draws";
  EXPECT_LE(saving, 2 * 30 + 1);
  EXPECT_GE(saving, 20) << "saving energy, it still draws";
  EXPECT_EQ(off, 0);
  // Three frames after the display came on, the animation is a few frames
  // on from where it stood, not the 1.5 s the display was off.
  EXPECT_GT(whenOn, whenOff);
  EXPECT_LT(whenOn - whenOff, 0.5);
  EXPECT_EQ(run.exitCode, 0);
}

TEST(RendererLoop, EscapeReleasedBeforeAnyRepaintIsMissed) {
  std::atomic<int> paintsAfterTap{0};
  LoopRun run = RunLoop([&](HWND w) {
    // Posted messages come before the next repaint: down and up are both
    // handled before a repaint could see the key.
    PostMessageA(w, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageA(w, WM_KEYUP, VK_ESCAPE, 0);
    const int before = g_paints;
    WaitFrames(5);
    paintsAfterTap = g_paints - before;
    PostMessageA(w, WM_KEYDOWN, VK_ESCAPE, 0);
  });
  EXPECT_GE(paintsAfterTap, 5);
  EXPECT_EQ(run.exitCode, 0);
}

// The clock bitmap is read before the first frame and again, off the loop,
// at the saver's message.  What the loop's thread holds is looked at after a
// message sent to its window has come back.
TEST(RendererLoop, TheClockIsReadAgainAtTheSaversMessage) {
  testing::BmpLayout s;
  s.width = 8;
  ASSERT_TRUE(testing::WriteBytes(kClockBitmapPath, testing::Bmp32(s, [](int, int) { return 0xFF00FFFFu; })));
  std::atomic<int> widthAtStart{-1}, widthAfter{-1};
  const auto clockWidth = [](HWND w) {
    SendMessageA(w, WM_NULL, 0, 0);
    return g_overlays.clocks.empty() ? 0 : g_overlays.clocks[0].width;
  };
  LoopRun run = RunLoop([&](HWND w) {
    widthAtStart = clockWidth(w);
    s.width = 16;
    testing::WriteBytes(kClockBitmapPath, testing::Bmp32(s, [](int, int) { return 0xFF00FFFFu; }));
    PostMessageA(w, RegisterWindowMessageA(kClockChangedMessage), 0, 0);
    for (int i = 0; i < 2000 && clockWidth(w) != 16; ++i) Sleep(5);
    widthAfter = clockWidth(w);
    PostMessageA(w, WM_KEYDOWN, VK_ESCAPE, 0);
  });
  testing::RemoveFile(kClockBitmapPath);
  EXPECT_EQ(widthAtStart, 8);
  EXPECT_EQ(widthAfter, 16);
  EXPECT_EQ(run.exitCode, 0);
}

TEST(RendererLoop, CloseFromOutsideEndsWithoutCursorRestore) {
  LoopRun run = RunLoop([](HWND w) { PostMessageA(w, WM_CLOSE, 0, 0); });
  EXPECT_EQ(run.exitCode, 0);
  ASSERT_GE(run.paints, 3);
  EXPECT_EQ(run.cursorAfter, run.cursorBefore - (run.paints + 1));
}

TEST(RendererLoop, ZeroHeightSizeKeepsTheReportedClientHeight) {
  std::atomic<int> heightSeen{-1};
  LoopRun run = RunLoop([&](HWND w) {
    SendMessageA(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(640, 0));
    heightSeen = g_clientHeight;
    PostMessageA(w, WM_KEYDOWN, VK_ESCAPE, 0);
  });
  EXPECT_EQ(heightSeen, 0);
  EXPECT_EQ(g_clientWidth, 640);
  EXPECT_EQ(run.exitCode, 0);
}

}  // namespace
}  // namespace gelmo
