#include "renderer/renderer_win.h"

#include <mmsystem.h>
#include <windowsx.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <chrono>
#include <cstring>
#include <deque>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "renderer/clip_player_win.h"
#include "renderer/frame_pacer.h"
#include "renderer/gl.h"
#include "renderer/power_win.h"
#include "renderer/scene.h"
#include "renderer/scene_context_win.h"
#include "renderer/show_contract.h"
#include "renderer/screen_layout.h"
#include "renderer/screen_layout_win.h"
#include "renderer/staged_texture.h"
#include "renderer/worker_thread.h"
#include "scr/forms/program_names.h"
#include "scr/forms/command_line.h"
#include "scr/forms/program_win.h"
#include "scr/forms/text_win.h"

namespace gelmo {
namespace {

unsigned char g_running = 0;  // 1 while the frame loop may draw
HDC g_hdc = nullptr;          // taken once at WM_CREATE, kept (CS_OWNDC)
HGLRC g_hglrc = nullptr;
LONGLONG g_counterStart = 0;
LONGLONG g_counterFrequency = 1;
unsigned char g_keyDown[256] = {};
bool g_swapIntervalGranted = false;
ClipPlayStats g_clipStats;                // the last run's, for the benchmark
const ClipPlayer* g_clipPlayer = nullptr;  // the running one's, for the benchmark

struct NextPicture {
  ReadBitmap sheet;
  BmpImage caption;  // empty: none
  std::optional<ClipRecord> clip;  // the clip the picture is the first frame of
};
struct PictureChange {
  static constexpr double kFadeSeconds = 1.5;
  static constexpr std::size_t kPixelsPerFrame = 256 * 1024;
  std::future<NextPicture> reading;
  // Set once the picture being read is wanted now (its change has come): its
  // chain is then made without rests.
  std::shared_ptr<std::atomic<bool>> wanted;
  StagedTexture upload;
  double fadeStart = -1;             // g_time the fade began at; negative before
  bool held = false;                 // read ahead: the fade waits for the change
  bool staged = false;               // read ahead and wholly uploaded
  bool clip = false;                 // the picture is a clip's first frame: the clip plays once the fade ends
  std::optional<std::size_t> ready;  // a monitor whose picture was made ready during another change
  std::deque<std::size_t> waiting;   // monitors whose message came during this change, in turn
};

// The renderer's run: what RendererMain sets up for its window and the
// window procedure works with.  RendererMain owns it; the window reaches it
// (GWLP_USERDATA, from the creation's parameter).
struct RendererRun {
  // Fill mode (the "/fill" switch): the window covers the virtual screen and
  // the scene is drawn into one viewport per monitor.  Empty in the default mode.
  std::vector<Viewport> monitorViewports;
  UINT nextPictureMessage = 0;   // registered kNextPictureMessage
  UINT pictureReadyMessage = 0;  // registered kPictureReadyMessage
  UINT clockChangedMessage = 0;  // registered kClockChangedMessage
  bool slideShow = false;        // the saver changes the sheet's picture: the keys steer it
  // The thread that reads the next picture and the clocks while the frame
  // loop runs (for the whole run).  Below normal priority: the frame loop and
  // the GL's threads go first, the reading takes what they leave.
  std::unique_ptr<WorkerThread> worker;
  PictureChange change;
  // The clocks: one per viewport in fill mode, one outside it.  The saver
  // rewrites their bitmaps at each minute and says so; they are read on the
  // worker thread, so that no frame waits for the files, and taken in by the
  // frame loop.
  std::future<std::vector<BmpImage>> clockReading;
  bool clockAgain = false;  // a newer minute came during the reading

  // The show as a screen saver's (the "/saver" switch): it ends with the
  // saver's process, when its window loses activation once it has had it,
  // and, with "/endoninput", on the mouse and on keys the show gives no
  // meaning.  Without the switch only Escape ends it.
  bool asSaver = false;
  HANDLE saverProcess = nullptr;  // SYNCHRONIZE: signalled once the saver is gone
  bool endOnInput = false;
  bool wasActive = false;
  std::optional<POINT> pointerAtStart;  // before the window, in screen pixels
  int pointerDpi = 96;                  // of the monitor under it
  std::optional<ButtonWatch> buttons;
  bool endWanted = false;  // asked for before the frame loop began

  // What the system says of the display's power and of saving energy, and
  // the frames it allows: none with the display off, fewer while it is
  // dimmed or energy is saved.  The animation's clock stands still while the
  // display is off.
  std::optional<PowerWatch> power;
  LONGLONG displayOffSince = 0;  // the counter when the loop saw the display go off; 0 while on

  // The clip on a sheet, and the one read ahead; paused with the show's
  // changes (Space), toggled with the saver's at every press.
  ClipPlayer clips;
  bool paused = false;

  RendererRun() = default;
  RendererRun(const RendererRun&) = delete;
  RendererRun& operator=(const RendererRun&) = delete;
  ~RendererRun() {
    if (saverProcess) CloseHandle(saverProcess);
  }
  bool DisplayOff() const { return power && power->state().display() == DisplayPower::kOff; }
};

RendererRun* RunOf(HWND window) { return reinterpret_cast<RendererRun*>(GetWindowLongPtrA(window, GWLP_USERDATA)); }

bool ChangeInProgress(const PictureChange& change) {
  return change.reading.valid() || change.upload.Started() || change.fadeStart >= 0 || change.staged;
}

// A picture made ready ahead has its chain made in turns of 2 ms and rests of
// 4 ms: a third of a core beside the frames (about 0.1 s for a 640 x 480
// picture, under a second for the largest).  One whose change has come is
// made at full speed.
constexpr auto kChainWork = std::chrono::milliseconds(2), kChainRest = std::chrono::milliseconds(4);

void ReadNextPicture(RendererRun& run, std::size_t monitor, bool held) {
  g_changingMonitor = monitor;
  run.change.held = held;
  run.change.wanted = std::make_shared<std::atomic<bool>>(!held);
  run.change.clip = false;
  run.clips.DropPrepared();
  run.change.reading = run.worker->Run([sheet = MonitorBitmapPath(HandOffPath(kSheetBitmapPath), monitor),
                                    caption = MonitorBitmapPath(HandOffPath(kCaptionBitmapPath), monitor),
                                    clip = MonitorBitmapPath(HandOffPath(kClipRecordPath), monitor),
                                    wanted = run.change.wanted] {
    NextPicture next;
    // The saver writes the clip's record before its first frame's bitmap.
    next.clip = ReadClipRecordFile(clip);
    next.caption = ReadOverlayBitmap(caption);
    PacedWork paced(kChainWork, kChainRest);
    next.sheet = ReadBitmapChain(sheet, [&] {
      if (!*wanted) paced();
    });
    return next;
  });
}

// The saver's kNextPictureMessage: the monitor's sheet changes to its bitmap.
void BeginPictureChange(RendererRun& run, std::size_t monitor) {
  // A clip playing there stops at the frame shown, which the fade starts from.
  run.clips.StopOn(monitor);
  if (run.change.held && monitor == g_changingMonitor && run.change.ready != monitor) {  // the picture read ahead
    run.change.held = false;
    *run.change.wanted = true;
    if (run.change.staged) run.change.staged = false, run.change.fadeStart = g_time;
    return;
  }
  if (run.change.ready == monitor) run.change.ready.reset();  // a newer bitmap than the one held: read at its turn
  if (ChangeInProgress(run.change) || !run.change.waiting.empty()) {
    if (std::find(run.change.waiting.begin(), run.change.waiting.end(), monitor) == run.change.waiting.end())
      run.change.waiting.push_back(monitor);
    return;
  }
  ReadNextPicture(run, monitor, false);
}

// One frame's step of a change in progress, before the frame is drawn.
void AdvancePictureChange(RendererRun& run) {
  bool read = false;
  if (run.change.reading.valid() &&
      run.change.reading.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    NextPicture next = run.change.reading.get();
    if (next.sheet.ok && !next.sheet.levels.empty()) {
      // The spare texture is used again, and where the new picture has its
      // size, its memory too.  The bitmap's own size gives the sheet its
      // shape (the levels are the powers of two around it).
      if (g_nextSheetTexture.textureId == 0) g_nextSheetTexture.Create(kSheetBitmapPath);
      g_nextSheetTexture.width = next.sheet.width;
      g_nextSheetTexture.height = next.sheet.height;
      g_nextSheetTexture.hasPicture = true;  // drawn only once wholly uploaded
      // Its whole chain is drawn from again (a clip drew from the first level alone).
      g_nextSheetTexture.Bind();
      glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLfloat>(GL_LINEAR_MIPMAP_NEAREST));
      // A clip's frames are made for the first level's size, and begin
      // decoding now, while the picture goes up and its fade waits.
      if (next.clip) {
        run.clips.Prepare(g_changingMonitor, *next.clip, next.sheet.levels[0].width, next.sheet.levels[0].height);
        run.change.clip = true;
      }
      // The caption goes up in this frame, the picture from the next one on,
      // so that no frame takes both.
      g_overlays.nextCaption.Upload(next.caption);
      run.change.upload.Start(std::move(next.sheet.levels));
      read = true;
    } else {
      run.change.held = false;  // unreadable: its change reads it again
    }
  }
  if (run.change.upload.Started() && !read) {
    g_nextSheetTexture.Bind();
    if (run.change.upload.UploadSome(PictureChange::kPixelsPerFrame)) {
      run.change.upload.Clear();
      if (run.change.held)
        run.change.staged = true;
      else
        run.change.fadeStart = g_time;
    }
  }
  if (run.change.fadeStart >= 0) {
    g_sheetFade = static_cast<float>((g_time - run.change.fadeStart) / PictureChange::kFadeSeconds);
    if (g_sheetFade >= 1.0f) {  // the new picture is the monitor's now
      // The captions of the viewports it faded in on stay in their new
      // corners (counted before the swap, which may give the monitor a
      // picture of its own where it showed the first's).
      for (std::size_t i = 0; i < g_overlays.captionChanges.size(); ++i)
        if (FadesWithChange(i)) ++g_overlays.captionChanges[i];
      BitmapTexture& sheet = MonitorSheetTexture(g_changingMonitor);
      std::swap(sheet.textureId, g_nextSheetTexture.textureId);
      std::swap(sheet.width, g_nextSheetTexture.width);
      std::swap(sheet.height, g_nextSheetTexture.height);
      std::swap(sheet.hasPicture, g_nextSheetTexture.hasPicture);
      if (g_changingMonitor < g_overlays.captions.size())
        g_overlays.captions[g_changingMonitor].Swap(g_overlays.nextCaption);
      g_sheetFade = 0.0f;
      run.change.fadeStart = -1;
      if (run.change.clip) run.clips.Begin(g_time, run.paused);
      run.change.clip = false;
    }
  }
  // A picture held ahead that something newer has overtaken is let go.
  if (run.change.staged && (run.change.ready || !run.change.waiting.empty())) {
    run.change.staged = run.change.held = false;
    if (run.change.clip) run.clips.DropPrepared();
    run.change.clip = false;
  }
  if (ChangeInProgress(run.change)) return;
  if (!run.change.waiting.empty()) {
    const std::size_t monitor = run.change.waiting.front();
    run.change.waiting.pop_front();
    ReadNextPicture(run, monitor, false);
  } else if (run.change.ready) {
    ReadNextPicture(run, *run.change.ready, true);
    run.change.ready.reset();
  }
}

void ReadClocks(RendererRun& run) {
  if (run.clockReading.valid()) {
    run.clockAgain = true;
    return;
  }
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < std::max<std::size_t>(1, run.monitorViewports.size()); ++i)
    paths.push_back(MonitorBitmapPath(HandOffPath(kClockBitmapPath), i));
  run.clockReading = run.worker->Run([paths = std::move(paths)] {
    std::vector<BmpImage> clocks;
    for (const std::string& path : paths) clocks.push_back(ReadOverlayBitmap(path));
    return clocks;
  });
}

// One frame's step: the clocks read, if they are, go up in it.  Not while a
// picture goes up a part a frame: the clocks wait those few frames, so that
// no frame takes both.
void AdvanceClocks(RendererRun& run) {
  if (!run.clockReading.valid() || run.change.upload.Started() ||
      run.clockReading.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
    return;
  const std::vector<BmpImage> clocks = run.clockReading.get();
  g_overlays.clocks.resize(clocks.size());
  for (std::size_t i = 0; i < clocks.size(); ++i) g_overlays.clocks[i].Upload(clocks[i]);
  if (run.clockAgain) {
    run.clockAgain = false;
    ReadClocks(run);
  }
}

template <typename Function>
Function GlFunction(const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(wglGetProcAddress(name)));
}

// Asks the driver, with the context current, to present one frame per
// display refresh.  The loop never sleeps; without this a fast card draws
// thousands of frames a second, hot and loud for hours, of a picture no
// display shows faster than it refreshes.
bool AskForSwapInterval(HDC hdc) {
  const char* extensions = nullptr;
  if (auto arb = GlFunction<const char*(WINAPI*)(HDC)>("wglGetExtensionsStringARB"))
    extensions = arb(hdc);
  else if (auto ext = GlFunction<const char*(WINAPI*)()>("wglGetExtensionsStringEXT"))
    extensions = ext();
  if (!extensions || !ListsExtension(extensions, "WGL_EXT_swap_control")) return false;
  auto swapInterval = GlFunction<BOOL(WINAPI*)(int)>("wglSwapIntervalEXT");
  return swapInterval && swapInterval(1);
}

void ReleaseContext() {
  wglMakeCurrent(g_hdc, nullptr);
  wglDeleteContext(g_hglrc);
}

LONGLONG Counter() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

double SecondsSinceStart() { return SecondsBetween(g_counterStart, Counter(), g_counterFrequency); }

// The refresh rate of the display the window opens on (the primary).
int DisplayHertz() {
  DEVMODEA mode = {};
  mode.dmSize = sizeof mode;
  return EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode) ? int(mode.dmDisplayFrequency) : 0;
}

std::optional<ShowKey> ShowKeyOfCommand(int command) {
  switch (command) {
    case APPCOMMAND_MEDIA_PLAY_PAUSE:
    case APPCOMMAND_MEDIA_PLAY:
    case APPCOMMAND_MEDIA_PAUSE:
      return ShowKey::kPlayPause;
    case APPCOMMAND_MEDIA_NEXTTRACK:
      return ShowKey::kNextSong;
    default:
      return std::nullopt;
  }
}

void EndRun();

// The run's end, asked for by input, the saver's end or a lost activation:
// at once once the loop runs, at its start when asked for before.
void EndShow(RendererRun& run) {
  if (g_running)
    EndRun();
  else
    run.endWanted = true;
}

// The saver owns the show and the music: it is told of the key.  For Enter
// it answers whether it opened the picture's folder; then the show ends, and
// the folder's window may come to the front.  Where it opened none, the show
// goes on, unless input ends it: then Enter ends it as any key would.
void TellSaver(RendererRun& run, ShowKey key) {
  HWND saver = FindWindowW(nullptr, forms::Wide(kSaverCaption).c_str());
  if (!saver) return;
  const UINT message = RegisterWindowMessageW(forms::Wide(kShowKeyMessage).c_str());
  if (key != ShowKey::kOpen) {
    PostMessageW(saver, message, WPARAM(key), 0);
    return;
  }
  AllowSetForegroundWindow(ASFW_ANY);
  DWORD_PTR opened = 0;
  const bool sent = SendMessageTimeoutW(saver, message, WPARAM(key), 0, SMTO_ABORTIFHUNG, 5000, &opened) != 0;
  if ((sent && opened == 1) || run.endOnInput) EndShow(run);
}

// The dots per inch of the monitor at `point` (Windows 8.1 and later), else
// of the window (Windows 10), else of the screen: what the pointer's slack
// is scaled by.  Each in the process's own pixels, as GetCursorPos gives
// them.  The newer calls are looked up, so that the program still starts
// where they are missing.
int DpiAt(POINT point, HWND window) {
  using MonitorDpi = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  using WindowDpi = UINT(WINAPI*)(HWND);
  if (HMODULE shcore = LoadLibraryW(L"shcore.dll")) {
    UINT x = 0, y = 0;
    const FARPROC found = GetProcAddress(shcore, "GetDpiForMonitor");
    const bool got = found && SUCCEEDED(reinterpret_cast<MonitorDpi>(reinterpret_cast<void (*)()>(found))(
                                  MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), 0 /* MDT_EFFECTIVE_DPI */, &x, &y));
    FreeLibrary(shcore);
    if (got && x > 0) return int(x);
  }
  if (HMODULE user32 = GetModuleHandleW(L"user32.dll"))
    if (const FARPROC found = GetProcAddress(user32, "GetDpiForWindow"))
      if (const UINT dpi = reinterpret_cast<WindowDpi>(reinterpret_cast<void (*)()>(found))(window)) return int(dpi);
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi;
}

// The mouse's buttons down now, one bit each (left, right, middle, the two
// side buttons), wherever the pointer is.
unsigned MouseButtonsDown() {
  unsigned down = 0, bit = 1;
  for (int button : {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON, VK_XBUTTON1, VK_XBUTTON2}) {
    if (GetAsyncKeyState(button) & 0x8000) down |= bit;
    bit <<= 1;
  }
  return down;
}

// Whether the pointer, now at `at` (screen pixels), has gone further than
// its slack from where it stood as the show began.  Where that could not be
// read then, the first position read stands for it.
bool PointerMovedAway(RendererRun& run, POINT at) {
  if (!run.pointerAtStart) {
    run.pointerAtStart = at;
    return false;
  }
  return gelmo::PointerMovedAway(run.pointerAtStart->x, run.pointerAtStart->y, at.x, at.y, run.pointerDpi);
}

// What ends the show without a message to its window, looked at each frame
// (and at each turn while the display is off): the saver's process gone,
// and with input ending it, the pointer moved away or a mouse button pressed
// anywhere, so that a renderer whose window has not the input, or whose
// window the pointer is not over, still ends.
bool ShowEndsNow(RendererRun& run) {
  if (run.endWanted) return true;
  if (run.saverProcess && WaitForSingleObject(run.saverProcess, 0) == WAIT_OBJECT_0) return true;
  if (!run.endOnInput) return false;
  POINT pointer;
  if (GetCursorPos(&pointer) && PointerMovedAway(run, pointer)) return true;
  return run.buttons && run.buttons->PressedSinceStart(MouseButtonsDown());
}

void Repaint(RendererRun& run, HWND window) {
  // Lowers the cursor's display count at every repaint, so it stays hidden.
  ShowCursor(FALSE);
  // Before the loop starts the paint is left pending (not validated).
  if (!g_running) return;

  if (g_keyDown[VK_ESCAPE]) {
    EndRun();
    return;
  }
  // With the display off nothing is drawn, and the clock stands still.
  if (run.DisplayOff()) {
    ValidateRect(window, nullptr);
    return;
  }
  g_time = SecondsSinceStart();
  AdvancePictureChange(run);
  run.clips.Advance(g_time);
  AdvanceClocks(run);
  if (run.monitorViewports.empty())
    DrawScene();
  else
    DrawSceneInViewports(run.monitorViewports);
  SwapBuffers(g_hdc);
  ValidateRect(window, nullptr);
}

// A clip whose first frame is among the pictures of the run's start plays
// from the first frame on: the first monitor's with a record whose sheet
// holds its own picture.
void BeginFirstClip(RendererRun& run) {
  for (std::size_t monitor = 0; monitor <= g_monitorSheetTextures.size(); ++monitor) {
    const BitmapTexture& sheet = MonitorSheetTexture(monitor);
    if (!sheet.hasPicture || (monitor > 0 && ShowsFirstPicture(monitor))) continue;
    const std::optional<ClipRecord> record =
        ReadClipRecordFile(MonitorBitmapPath(HandOffPath(kClipRecordPath), monitor));
    if (!record) continue;
    sheet.Bind();
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    run.clips.Prepare(monitor, *record, width, height);
    run.clips.Begin(SecondsSinceStart(), run.paused);
    return;
  }
}

// The end of the run, as at Escape.
void EndRun() {
  if (!g_running) return;
  g_running = 0;
  ShutdownScene();
  ReleaseContext();
  PostQuitMessage(0);
  ShowCursor(TRUE);
}

ScreenRect VirtualScreen() {
  return {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
          GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

// The viewports of the monitors, in the window as it came out, in layout order.
std::vector<Viewport> ViewportsFor(HWND window) {
  RECT client = {};
  GetClientRect(window, &client);
  POINT origin = {0, 0};
  ClientToScreen(window, &origin);
  return MonitorViewports({origin.x, origin.y, client.right, client.bottom}, DisplayMonitors());
}

}  // namespace

bool SwapIntervalGranted() { return g_swapIntervalGranted; }

ClipPlayStats RendererClipStats() { return g_clipPlayer ? g_clipPlayer->Stats() : g_clipStats; }

void DebugPrintf(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  OutputDebugStringA(text);
}

void SetupPixelFormat(HDC hdc) {
  const int index = SetScenePixelFormat(hdc);
  DebugPrintf("PixelFormat Selected: %d\nBPP: %d\n", index, GetDeviceCaps(hdc, BITSPIXEL));
}

LRESULT CALLBACK RendererWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The run comes with the window's creation; the few messages before it
  // (and any after the run) are the system's.
  if (message == WM_NCCREATE)
    SetWindowLongPtrA(window, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpCreateParams));
  RendererRun* const found = RunOf(window);
  if (!found) return DefWindowProcA(window, message, wParam, lParam);
  RendererRun& run = *found;
  switch (message) {
    case WM_CREATE:
      g_hdc = GetDC(window);
      SetupPixelFormat(g_hdc);
      g_hglrc = wglCreateContext(g_hdc);
      wglMakeCurrent(g_hdc, g_hglrc);
      g_swapIntervalGranted = AskForSwapInterval(g_hdc);
      LoadMultitexture();
      return 0;
    case WM_DESTROY:
      ReleaseContext();
      PostQuitMessage(0);
      return 0;
    case WM_SIZE:
      g_clientWidth = LOWORD(lParam);
      g_clientHeight = HIWORD(lParam);
      ResizeViewport(g_clientWidth, g_clientHeight);
      return 0;
    case WM_PAINT:
      Repaint(run, window);
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      const unsigned key = unsigned(wParam);
      const bool repeat = (lParam & (1 << 30)) != 0;
      if (message == WM_KEYDOWN) g_keyDown[key & 0xFF] = 1;
      switch (RoleOfKey(key, run.slideShow)) {
        case KeyRole::kOwn:
          // I shows or hides the captions, C the clock: the renderer's own
          // keys, told to no one, and a key held down toggles once.
          if (message != WM_KEYDOWN) break;
          if (!repeat) {
            bool& shown = key == 'I' ? g_overlays.captionsShown : g_overlays.clockShown;
            shown = !shown;
          }
          return 0;
        case KeyRole::kSteer:
          // A key held down steers once.
          if (message != WM_KEYDOWN) break;
          if (repeat) return 0;
          if (ShowKeyOf(key, run.slideShow) == ShowKey::kPause) {
            run.paused = !run.paused;
            run.clips.SetPaused(run.paused, g_time);
          }
          TellSaver(run, *ShowKeyOf(key, run.slideShow));
          return 0;
        case KeyRole::kOther:
          if (!run.endOnInput) break;
          EndShow(run);
          return 0;
        case KeyRole::kEscape:  // seen at the repaint
        case KeyRole::kSystem:  // a media key comes back as WM_APPCOMMAND, the volume keys reach the system's volume
          break;
      }
      // Every other key goes on to the system.
      return DefWindowProcA(window, message, wParam, lParam);
    }
    case WM_APPCOMMAND:
      if (const std::optional<ShowKey> key = ShowKeyOfCommand(GET_APPCOMMAND_LPARAM(lParam))) {
        TellSaver(run, *key);
        return TRUE;
      }
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_MOUSEMOVE:
      // Windows also sends one when the window appears under a resting
      // pointer: only a move away from where it stood counts.
      if (run.endOnInput) {
        POINT at = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(window, &at);
        if (PointerMovedAway(run, at)) EndShow(run);
      }
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
      if (!run.endOnInput) return DefWindowProcA(window, message, wParam, lParam);
      EndShow(run);
      return message == WM_XBUTTONDOWN ? TRUE : 0;
    case WM_ACTIVATEAPP:
    case WM_ACTIVATE:
      // The show ends when its window loses activation (the lock, the
      // secure attention keys, another program in front), once it has had
      // it: a start that never got the foreground ends on the mouse instead.
      if (run.asSaver) {
        const bool active = message == WM_ACTIVATEAPP ? wParam != FALSE : LOWORD(wParam) != WA_INACTIVE;
        if (active)
          run.wasActive = true;
        else if (run.wasActive)
          EndShow(run);
      }
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_SYSCOMMAND:
      // The system asks a running screen saver's window to start the screen
      // saver again: it is running.
      if (run.asSaver && (wParam & 0xFFF0) == SC_SCREENSAVE) return 0;
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_POWERBROADCAST:
      // The frame loop takes the new state at its next turn.
      if (run.power) run.power->OnPowerBroadcast(wParam, lParam);
      return TRUE;
    case WM_KEYUP:
      g_keyDown[wParam & 0xFF] = 0;
      return 0;
    default:
      if (message == run.clockChangedMessage && message != 0) {
        ReadClocks(run);
        return 0;
      }
      if ((message == run.nextPictureMessage || message == run.pictureReadyMessage) && message != 0) {
        // With a picture per monitor the message names the monitor; else
        // any message is of the one sheet picture.
        const std::size_t monitor = g_monitorSheetTextures.empty() ? 0 : wParam;
        if (monitor > g_monitorSheetTextures.size()) return 0;
        if (message == run.nextPictureMessage)
          BeginPictureChange(run, monitor);
        else
          run.change.ready = monitor;  // read at the next frame
        return 0;
      }
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

int RendererMain(HINSTANCE instance) {
  g_running = 0;
  RendererRun run;
  // Fill mode draws at the monitors' own pixels: the manifest declares it
  // (per monitor), and fill mode declares it again before its first window
  // where the system does not read that.
  const std::string arguments = forms::CommandLineArguments();
  const bool fill = HasSwitchWord(arguments, kFillScreenSwitch);
  if (fill) forms::DeclareDpiAware();
  run.slideShow = HasSwitchWord(arguments, kSlideShowSwitch);
  run.asSaver = HasSwitchWord(arguments, kSaverProcessSwitch);
  if (run.asSaver) {
    // The saver that started the show: one whose process cannot be opened
    // has ended already, and its show with it.
    const std::optional<std::uint32_t> saver = SwitchNumber(arguments, kSaverProcessSwitch);
    run.saverProcess = saver ? OpenProcess(SYNCHRONIZE, FALSE, *saver) : nullptr;
    if (!run.saverProcess) return 0;
    run.endOnInput = HasSwitchWord(arguments, kEndOnInputSwitch);
    // Where the pointer stands and which buttons are down before the window
    // appears: what input is measured from.
    POINT pointer;
    if (GetCursorPos(&pointer)) run.pointerAtStart = pointer;
    run.buttons.emplace(MouseButtonsDown());
  }
  // The folder's name may hold letters no code page has: it is read from the
  // wide command line.  The pictures are read while the window is made.
  g_handOffFolder = SwitchValue(forms::CommandLineArgumentsUtf8(), kHandOffSwitch).value_or("");
  ReadSceneBitmaps();

  WNDCLASSA windowClass = {};
  windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_OWNDC;  // GL keeps one DC for the window
  windowClass.lpfnWndProc = RendererWndProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kRendererClassName;
  if (!RegisterClassA(&windowClass)) return 0;
  run.nextPictureMessage = RegisterWindowMessageA(kNextPictureMessage);
  run.pictureReadyMessage = RegisterWindowMessageA(kPictureReadyMessage);
  run.clockChangedMessage = RegisterWindowMessageA(kClockChangedMessage);
  g_keepProportions = HasSwitchWord(arguments, kKeepProportionsSwitch);
  g_overlays.captionsShown = HasSwitchWord(arguments, kCaptionSwitch);
  g_overlays.clockShown = HasSwitchWord(arguments, kClockSwitch);

  // A pop-up at CW_USEDEFAULT lands in the screen's top-left corner.  In fill
  // mode it covers every monitor, above every other window (the taskbar too).
  const DWORD style = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  const ScreenRect screen = fill ? VirtualScreen() : ScreenRect{int(CW_USEDEFAULT), int(CW_USEDEFAULT), kRendererWindowWidth, kRendererWindowHeight};
  HWND window = CreateWindowExA(fill ? WS_EX_TOPMOST : 0, kRendererClassName, kRendererClassName, style,
                                screen.left, screen.top, screen.width, screen.height, nullptr, nullptr,
                                instance, &run);
  if (!window) return 0;
  run.pointerDpi = DpiAt(run.pointerAtStart.value_or(POINT{0, 0}), window);
  run.power.emplace(window);
  if (fill) run.monitorViewports = ViewportsFor(window);
  g_overlays.captionChanges.assign(std::max<std::size_t>(1, run.monitorViewports.size()), 0);
  run.worker = std::make_unique<WorkerThread>([] { SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL); });
  ReadClocks(run);
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  // The saver hands on its right to the foreground: the show takes it and
  // the keyboard's input, so that the keys reach it.
  if (run.asSaver) {
    SetForegroundWindow(window);
    SetFocus(window);
  }

  LARGE_INTEGER value;
  QueryPerformanceFrequency(&value);
  g_counterFrequency = value.QuadPart;
  QueryPerformanceCounter(&value);
  g_counterStart = value.QuadPart;

  if (!InitScene()) return 0;
  if (HasSwitchWord(arguments, kPicturePerMonitorSwitch)) LoadMonitorSheets(run.monitorViewports.size());
  if (run.clockReading.valid()) run.clockReading.wait();  // read meanwhile: the clocks show from the first frame
  AdvanceClocks(run);
  // The saver may let go of what it handed over (a capture of the desktop).
  if (HWND saver = FindWindowW(nullptr, forms::Wide(kSaverCaption).c_str()))
    PostMessageW(saver, RegisterWindowMessageW(forms::Wide(kPicturesReadMessage).c_str()), 0, 0);
  if (run.slideShow) {
    // The first change's texture memory, made now and not in a frame of it.
    g_nextSheetTexture.Create(kSheetBitmapPath);
    AllocateLevelsLike(g_sheetTexture, g_nextSheetTexture);
    PrepareFade();
    run.clips.StartThread();
    g_clipPlayer = &run.clips;
    BeginFirstClip(run);
  }
  g_running = 1;

  // Draw when the queue is otherwise empty and a frame is due: an idle turn
  // invalidates the window, and the next turn delivers WM_PAINT.  Frames keep
  // to the display's rate even where the driver does not pace them (vertical
  // sync forced off, remote sessions); between them the loop sleeps until the
  // next frame or the next message, so keys stay immediate.  Motion depends
  // on g_time only.  The display's power sets the frames' grid: the
  // display's own rate, fewer while it is dimmed or energy is saved, none
  // while it is off, when the loop sleeps until a message comes (the display
  // on again among them) or the saver's process ends.
  const double displayInterval = FrameIntervalFor(DisplayHertz());
  FramePacer pacer(displayInterval);
  const DWORD handles = run.saverProcess ? 1 : 0;
  timeBeginPeriod(1);  // waits to the millisecond, not the system's 15.6 ms tick
  MSG msg = {};
  PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
  while (msg.message != WM_QUIT) {
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
      continue;
    }
    const std::optional<double> interval = run.power->state().FrameInterval(displayInterval);
    if (!interval) {
      if (run.displayOffSince == 0) {
        run.displayOffSince = Counter();
        timeEndPeriod(1);  // no frames to time: the system's timer may slow down again
      }
      if (ShowEndsNow(run) || g_keyDown[VK_ESCAPE]) {
        EndRun();
        continue;
      }
      MsgWaitForMultipleObjects(handles, &run.saverProcess, FALSE, INFINITE, QS_ALLINPUT);
      continue;
    }
    if (run.displayOffSince != 0) {
      // On again: the animation goes on from where it stood, at once (the
      // time spent off taken out of its clock).
      g_counterStart += Counter() - run.displayOffSince;
      run.displayOffSince = 0;
      timeBeginPeriod(1);
      pacer.Reset(*interval);
    } else if (*interval != pacer.interval()) {
      pacer.Reset(*interval);
    }
    const double now = SecondsSinceStart();
    if (!pacer.Due(now))
      MsgWaitForMultipleObjects(handles, &run.saverProcess, FALSE, pacer.WaitMilliseconds(now), QS_ALLINPUT);
    else if (ShowEndsNow(run))
      EndRun();
    else
      InvalidateRect(window, nullptr, FALSE);
  }
  if (run.displayOffSince == 0) timeEndPeriod(1);
  g_clipStats = run.clips.Stats();
  g_clipPlayer = nullptr;
  g_running = 0;
  ShutdownScene();
  run.worker.reset();  // after what it was given
  SetWindowLongPtrA(window, GWLP_USERDATA, 0);  // the run ends here; the window stays until the process does
  return static_cast<int>(msg.wParam);
}

}  // namespace gelmo
