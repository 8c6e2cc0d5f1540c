/*
 * Runs the forms layer's windows: it registers the window classes, turns twips into pixels, keeps
 * an off-screen image behind a form, and routes each form window's messages through FormProc to
 * its Form. A Form builds its window lazily in Load or Show, then creates its controls' windows,
 * applies the tab order and arms its timers, in that order. Unload asks OnQueryUnload and OnUnload
 * before destroying the window, and WM_DESTROY ends in Destroyed, which drops every window handle
 * and posts quit when the last loaded form goes. Timers belong to a form and use their own address
 * as the timer id.
 */
#include "scr/forms/forms_win.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <iterator>

#include "scr/forms/forms_detail_win.h"
#include "scr/forms/text_win.h"

namespace gelmo::forms {
namespace {

constexpr wchar_t kFormClass[] = L"GelmoForm";
constexpr wchar_t kOwnDcFormClass[] = L"GelmoFormOwnDC";
// Counts the forms whose windows exist: Create adds one and Destroyed takes one away. Reaching
// zero ends the message loop.
int g_loadedForms = 0;
// Shared by every window. Any value other than the default makes forms and controls show the wait
// cursor.
MousePointer g_mousePointer = MousePointer::kDefault;

int DeviceCaps(int index) {
  HDC screen = GetDC(nullptr);
  int value = GetDeviceCaps(screen, index);
  ReleaseDC(nullptr, screen);
  return value;
}

}  // namespace

namespace detail {

void RegisterClasses() {
  // Registration happens once per process; later calls return at once.
  static bool done = false;
  if (done) return;
  done = true;
  WNDCLASSW wc = {};
  wc.lpfnWndProc = FormProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = kFormClass;
  RegisterClassW(&wc);
  // One record serves all three classes, changing only the style, procedure and name. The own-DC
  // form class differs from the plain one only in CS_OWNDC.
  wc.style = CS_OWNDC;
  wc.lpszClassName = kOwnDcFormClass;
  RegisterClassW(&wc);
  wc.style = 0;
  wc.lpfnWndProc = ControlProc;
  wc.lpszClassName = kControlClass;
  RegisterClassW(&wc);
}

RECT PixelRect(const RECT& twips) {
  return {PixelsX(twips.left), PixelsY(twips.top), PixelsX(twips.right), PixelsY(twips.bottom)};
}

void ResizeImage(HDC& dc, HBITMAP& image, HGDIOBJ& oldBitmap, int& width, int& height, int w, int h,
                 COLORREF colour) {
  // Nothing is done when an image of this size already exists; a first call, with no image, always
  // builds one.
  if (image && w == width && h == height) return;
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
  // The memory context is made once and kept. oldBitmap is reset so that the bitmap the context
  // first held is recorded below.
  if (!dc) {
    dc = CreateCompatibleDC(screen);
    oldBitmap = nullptr;
  }
  ReleaseDC(nullptr, screen);
  // When the bitmap cannot be made, the old image and its recorded size stay as they were.
  if (!bitmap) return;
  HDC fresh = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(fresh, bitmap);
  RECT all = {0, 0, w, h};
  FillSolid(fresh, &all, colour);
  // Copies what fits of the old picture: growing from 100x50 to 200x80 copies 100x50 and leaves
  // the rest in the colour, and shrinking keeps the top-left part.
  if (image) BitBlt(fresh, 0, 0, std::min(w, width), std::min(h, height), dc, 0, 0, SRCCOPY);
  SelectObject(fresh, old);
  DeleteDC(fresh);
  // Only the first swap returns the context's original bitmap. Later swaps return the previous
  // image, which is deleted just below.
  HGDIOBJ previous = SelectObject(dc, bitmap);
  if (!oldBitmap) oldBitmap = previous;
  if (image) DeleteObject(image);
  image = bitmap;
  width = w;
  height = h;
}

void FreeImage(HDC dc, HBITMAP image, HGDIOBJ oldBitmap) {
  if (dc) {
    // The original bitmap goes back into the context before the context is deleted, so the image
    // is no longer selected when it is freed.
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
  }
  if (image) DeleteObject(image);
}

bool SetApplicationCursor() {
  if (g_mousePointer == MousePointer::kDefault) return false;
  // Whatever non-default pointer was chosen, the wait cursor is shown.
  SetCursor(LoadCursorA(nullptr, IDC_WAIT));
  return true;
}

}  // namespace detail

using namespace detail;

// A twip is 1/1440 inch, so 96 pixels per inch gives 15 twips a pixel and 120 gives 12. Integer
// division rounds down: 144 gives 10. max keeps a zero device value from dividing by zero.
int TwipsPerPixelX() { return 1440 / std::max(1, DeviceCaps(LOGPIXELSX)); }
int TwipsPerPixelY() { return 1440 / std::max(1, DeviceCaps(LOGPIXELSY)); }
int ScreenWidthTwips() { return GetSystemMetrics(SM_CXSCREEN) * TwipsPerPixelX(); }
int ScreenHeightTwips() { return GetSystemMetrics(SM_CYSCREEN) * TwipsPerPixelY(); }

void FillSolid(HDC dc, const RECT* rect, COLORREF colour) {
  // A value whose top bits are 0x80000000 names a system colour by its low byte: 0x80000005
  // becomes GetSysColor(5). It is resolved at paint time, so it follows changes to the system's
  // colours.
  if ((colour & 0xFFFFFF00u) == 0x80000000u) colour = GetSysColor(int(colour & 0xFF));
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, rect, brush);
  DeleteObject(brush);
}

bool AcceptedColour(std::int32_t value, COLORREF* colour) {
  const std::uint32_t v = static_cast<std::uint32_t>(value);
  // A plain RGB value uses only the low three bytes, so anything up to 0x00FFFFFF is taken as it
  // is.
  if (v <= 0x00FFFFFF) {
    *colour = v;
    return true;
  }
  // A system colour index is accepted only up to COLOR_MENUBAR, and it is resolved now, not at
  // paint time. Any other high bits are refused.
  if ((v & 0xFFFFFF00u) == 0x80000000u && (v & 0xFF) <= COLOR_MENUBAR) {
    *colour = GetSysColor(int(v & 0xFF));
    return true;
  }
  return false;
}

HFONT CreatePointFont(const char* face, double points, bool bold, bool underline, BYTE charset) {
  HDC screen = GetDC(nullptr);
  // A negative height asks for the character height without leading; a point is 1/72 inch. For 8
  // points at 96 dpi, 8*96/72 + 0.5 = 11.17, which truncates to 11, giving a height of -11.
  const int height = -int(points * GetDeviceCaps(screen, LOGPIXELSY) / 72.0 + 0.5);
  ReleaseDC(nullptr, screen);
  return CreateFontW(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, underline, FALSE, charset,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, Wide(face).c_str());
}

FontSpec MessageFont() {
  // This is the fallback when the system does not report its message font, or reports one this
  // code cannot use.
  FontSpec font{"Tahoma", 8, DEFAULT_CHARSET};
  NONCLIENTMETRICSW metrics = {};
  // The record as Windows XP knows it: the later field (iPaddedBorderWidth)
  // makes older systems refuse the call.
  metrics.cbSize = offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth);
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0)) return font;
  const LOGFONTW& message = metrics.lfMessageFont;
  // A face name that NarrowExactly cannot convert, an empty name or a zero height falls back to
  // the default.
  const std::optional<std::string> face = NarrowExactly(message.lfFaceName);
  if (!face || face->empty() || message.lfHeight == 0) return font;
  // The height is in pixels of the screen (negative: of the characters
  // without their leading, as the controls' fonts are made); the controls
  // take points, which CreatePointFont makes back into the same pixels.
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  // Example: a height of -11 at 96 dpi gives 11*72/96 = 8.25 points, which CreatePointFont turns
  // back into 11 pixels.
  return {*face, std::abs(message.lfHeight) * 72.0 / dpi, message.lfCharSet};
}

void SetMousePointer(MousePointer pointer) {
  g_mousePointer = pointer;
  if (SetApplicationCursor()) return;
  // Back to the default: the window under the mouse picks its own cursor now,
  // not only when the mouse next moves.
  POINT p;
  HWND under = GetCursorPos(&p) ? WindowFromPoint(p) : nullptr;
  // Only a window of this thread is sent the two messages; in every other case the arrow is set
  // directly. WM_NCHITTEST supplies the hit code that WM_SETCURSOR expects in its low word.
  if (under && GetWindowThreadProcessId(under, nullptr) == GetCurrentThreadId()) {
    const LRESULT hit = SendMessageW(under, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
    SendMessageW(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under), MAKELPARAM(hit, WM_MOUSEMOVE));
  } else {
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
  }
}

MousePointer GetMousePointer() { return g_mousePointer; }

// ---- Picture -------------------------------------------------------------

Picture::Picture(HBITMAP bitmap) : bitmap_(bitmap) {
  BITMAP info;
  // The size keeps its initial value when there is no bitmap or GetObjectW fails.
  if (bitmap_ && GetObjectW(bitmap_, sizeof info, &info)) {
    width_ = info.bmWidth;
    height_ = info.bmHeight;
  }
}

Picture::~Picture() {
  // The picture owns its bitmap and deletes it with itself; Image holds pictures through a
  // shared_ptr.
  if (bitmap_) DeleteObject(bitmap_);
}

// ---- Form ------------------------------------------------------------------

Form::Form() = default;

Form::~Form() {
  if (hwnd_) {
    // The user data is cleared first, so FormProc passes the destruction's messages to
    // DefWindowProcW and does not call OnUnload on a form being destroyed. Destroyed is then
    // called directly to do the same clean-up.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
    Destroyed();
  }
  FreeImage(imageDc_, image_, oldBitmap_);
}

int Form::LoadedForms() { return g_loadedForms; }

void Form::Create() {
  RegisterClasses();
  // WS_CLIPCHILDREN keeps the form's painting off its controls, which paint themselves.
  DWORD style = WS_CLIPCHILDREN;
  switch (border) {
    case Border::kNone: style |= WS_POPUP; break;
    case Border::kFixedSingle: style |= WS_CAPTION | (controlBox ? WS_SYSMENU : 0) | (minButton ? WS_MINIMIZEBOX : 0); break;
    case Border::kSizable: style |= WS_OVERLAPPEDWINDOW; break;
  }
  const RECT px = PixelRect(pending_);
  // The Form pointer is the creation parameter. ObjectOfWindow stores it at WM_NCCREATE, so
  // FormProc finds the form from the first messages on.
  hwnd_ = CreateWindowExW(0, ownDeviceContext ? kOwnDcFormClass : kFormClass, Wide(caption_).c_str(), style, px.left, px.top, px.right - px.left,
                          px.bottom - px.top, nullptr, nullptr, GetModuleHandleW(nullptr), this);
  if (!hwnd_) return;
  // The form is counted only once its window exists, matching the decrement in Destroyed.
  ++g_loadedForms;
  if (icon) {
    SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  }
  // Controls and timers added before the window existed get their windows and system timers only
  // here. The tab order is applied after the control windows exist.
  for (Control* c : controls_) c->Create();
  ApplyTabOrder();
  for (Timer* t : timers_) t->Arm();
}

void Form::Load() {
  // Loading twice does nothing; OnLoad runs only when the window was made by this call.
  if (hwnd_) return;
  Create();
  if (hwnd_) OnLoad();
}

void Form::Show(bool modal) {
  Load();
  if (!hwnd_) return;
  // WM_SIZE during creation is skipped, so while no size has been recorded the form gets its first
  // size here.
  if (clientSize_.cx < 0) {
    RECT r;
    GetClientRect(hwnd_, &r);
    Resized(r.right, r.bottom);
  }
  // The focus cues follow the system's setting until the keyboard is used.
  if (dialogKeys) SendMessageW(hwnd_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_INITIALIZE, 0), 0);
  ShowWindow(hwnd_, SW_SHOW);
  // Activated, the form gives its first control the focus (WM_ACTIVATE); a
  // form shown without being activated does it here.
  if (dialogKeys && !IsChild(hwnd_, GetFocus())) FocusFirstControl();
  UpdateWindow(hwnd_);
  if (!modal) return;
  // A nested loop runs until Destroyed sets modalDone_, dispatching other forms' messages too.
  // GetMessageW returning 0 or less, for WM_QUIT or an error, also ends it.
  modalDone_ = false;
  MSG msg;
  while (!modalDone_ && GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (DialogKeys(&msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void Form::Hide() {
  if (hwnd_) ShowWindow(hwnd_, SW_HIDE);
}

bool Form::Unload(UnloadMode mode) {
  // unloading_ turns away a second request while one is under way, for example a WM_CLOSE that
  // arrives during OnUnload.
  if (!hwnd_ || unloading_) return false;
  bool cancel = false;
  OnQueryUnload(cancel, mode);
  // Either handler may cancel, or may itself have destroyed the window; in both cases nothing more
  // is done.
  if (cancel || !hwnd_) return false;
  OnUnload(cancel);
  if (cancel || !hwnd_) return false;
  unloading_ = true;
  DestroyWindow(hwnd_);  // WM_DESTROY does the rest
  return true;
}

void Form::Destroyed() {
  // Timers are killed while hwnd_ still names the window they were set on.
  for (Timer* t : timers_)
    if (t->enabled_) KillTimer(hwnd_, t->id_);
  // The controls' windows go with the form's. Their handles are cleared so their destructors do
  // not destroy them again, and a later Create makes new ones.
  for (Control* c : controls_) c->hwnd_ = nullptr;
  hwnd_ = nullptr;
  unloading_ = false;
  modalDone_ = true;
  // PostQuitMessage ends RunMessageLoop, and any modal loop, once the last form is gone.
  if (--g_loadedForms == 0) PostQuitMessage(0);
}

void Form::Move(int left, int top, int width, int height) {
  pending_ = {left, top, left + width, top + height};
  // The rectangle is stored in twips even without a window, and Create uses it later.
  if (hwnd_) MoveWindow(hwnd_, PixelsX(left), PixelsY(top), PixelsX(width), PixelsY(height), TRUE);
}

int Form::Left() const { return pending_.left; }
int Form::Top() const { return pending_.top; }
int Form::Width() const { return pending_.right - pending_.left; }
int Form::Height() const { return pending_.bottom - pending_.top; }

int Form::ClientWidth() const {
  RECT r = {};
  if (hwnd_) GetClientRect(hwnd_, &r);
  // Zero when there is no window. Otherwise the value is pixels times twips per pixel: 400 pixels
  // at 15 gives 6000.
  return r.right * TwipsPerPixelX();
}
int Form::ClientHeight() const {
  RECT r = {};
  if (hwnd_) GetClientRect(hwnd_, &r);
  return r.bottom * TwipsPerPixelY();
}

void Form::SetClientSize(int width, int height) {
  RECT r = {0, 0, PixelsX(width), PixelsY(height)};
  // Without a window, the style is inferred from the border alone: WS_POPUP for none, otherwise a
  // caption with no system menu or sizing frame.
  const DWORD style = hwnd_ ? DWORD(GetWindowLongW(hwnd_, GWL_STYLE))
                      : border == Border::kNone ? WS_POPUP
                                                : WS_CAPTION;
  AdjustWindowRectEx(&r, style, FALSE, 0);
  // The position is kept, and the window's size becomes the client size plus the frame, converted
  // back to twips.
  Move(Left(), Top(), (r.right - r.left) * TwipsPerPixelX(), (r.bottom - r.top) * TwipsPerPixelY());
}

void Form::EnsureImage() {
  RECT r = {};
  if (hwnd_) GetClientRect(hwnd_, &r);
  // The image is at least 1x1, so a zero-sized client still has a bitmap; any new area is cleared
  // to the back colour.
  ResizeImage(imageDc_, image_, oldBitmap_, imageWidth_, imageHeight_, std::max<int>(1, r.right),
              std::max<int>(1, r.bottom), backColour_);
}

// Asking for the context makes the persistent image exist, and from then on WM_ERASEBKGND paints
// from it.
HDC Form::hdc() {
  EnsureImage();
  return imageDc_;
}

void Form::Refresh() {
  if (hwnd_) RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void Form::Resized(int width, int height) {
  // A repeated WM_SIZE with the same size does not call OnResize again.
  if (width == clientSize_.cx && height == clientSize_.cy) return;
  clientSize_ = {width, height};
  // The image follows the client size only once it exists.
  if (imageDc_) EnsureImage();
  OnResize();
}

void Form::SetCaption(const std::string& caption) {
  caption_ = caption;
  if (hwnd_) SetWindowTextW(hwnd_, Wide(caption_).c_str());
}

void Form::SetBackColour(COLORREF colour) {
  backColour_ = colour;
  if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

void Form::RemoveControl(Control* control) {
  controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
}

LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Form* form = ObjectOfWindow<Form>(hwnd, message, lParam);
  if (!form) return DefWindowProcW(hwnd, message, wParam, lParam);
  LRESULT result = 0;
  switch (message) {
    case WM_CLOSE:
      // Closing goes through Unload, whose handlers may refuse; returning 0 keeps DefWindowProcW
      // from destroying the window.
      form->Unload(UnloadMode::kControlMenu);
      return 0;
    case WM_QUERYENDSESSION:
      // Unload's result answers the query: true lets the session end, false holds it back.
      return form->Unload(UnloadMode::kWindowsShutdown);
    case WM_DESTROY:
      // Also when the window goes from outside (a host destroying its child):
      // the form is unloaded all the same.
      if (!form->unloading_) {
        bool ignored = false;
        form->OnUnload(ignored);
      }
      form->Destroyed();
      return 0;
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(hwnd, &r);
      HDC dc = reinterpret_cast<HDC>(wParam);
      // With an image, the form shows what was drawn into hdc(); without one, it shows the back
      // colour.
      if (form->imageDc_)
        BitBlt(dc, 0, 0, r.right, r.bottom, form->imageDc_, 0, 0, SRCCOPY);
      else
        FillSolid(dc, &r, form->backColour_);
      return 1;
    }
    case WM_SIZE:
      // Not while the window is being created: the form sees its first size
      // when it is moved in its load or, at the latest, before it is shown.
      if (wParam != SIZE_MINIMIZED && form->hwnd_ == hwnd) form->Resized(LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_SETCURSOR:
      if (SetApplicationCursor()) return TRUE;
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      form->OnPaint(dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ACTIVATE:
      if (!form->dialogKeys) break;
      // The focus leaves with the form and comes back to where it was (after
      // a chooser, another program), as in a dialog box.
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(hwnd, focus)) form->lastFocus_ = focus;
      } else if (!HIWORD(wParam)) {
        if (form->lastFocus_ && IsWindow(form->lastFocus_) && IsChild(hwnd, form->lastFocus_) &&
            IsWindowEnabled(form->lastFocus_))
          SetFocus(form->lastFocus_);
        else
          form->FocusFirstControl();
      }
      return 0;
    case DM_GETDEFID:
      if (!form->dialogKeys || !form->currentDefault()) break;
      // The default button's id is returned with DC_HASDEFID in the high word, as dialog code
      // expects.
      return MAKELRESULT(form->currentDefault()->id(), DC_HASDEFID);
    case WM_NEXTDLGCTL:
      if (!form->dialogKeys) break;
      // A nonzero LOWORD(lParam) means wParam is the window to focus. Otherwise wParam gives the
      // direction, and nonzero moves to the previous item.
      if (LOWORD(lParam))
        SetFocus(reinterpret_cast<HWND>(wParam));
      else if (HWND next = GetNextDlgTabItem(hwnd, GetFocus(), wParam != 0))
        SetFocus(next);
      return 0;
    case WM_COMMAND:
      if (NotifyControl(*form, wParam, lParam)) return 0;
      if (form->dialogKeys && form->KeyCommand(wParam)) return 0;
      break;
    case WM_TIMER:
      for (Timer* t : form->timers_)
        if (t->id_ == wParam && t->enabled_ && t->onTimer) {
          t->onTimer();
          return 0;
        }
      // A WM_TIMER that matches no timer is swallowed, not passed on.
      return 0;
    default:
      break;
  }
  // Messages not handled above, including those that break out of the switch, reach the form's own
  // handler before the default one.
  if (form->OnMessage(message, wParam, lParam, &result)) return result;
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

int RunMessageLoop() {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    // When DialogKeys handles a keyboard message for dialog navigation, the message is neither
    // translated nor dispatched.
    if (DialogKeys(&msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  // This is the wParam of WM_QUIT: 0 when Destroyed posted it.
  return static_cast<int>(msg.wParam);
}

// ---- Timer -----------------------------------------------------------------

Timer::Timer(Form& owner, UINT intervalMs, bool enabled)
    : owner_(owner), interval_(intervalMs), enabled_(enabled), id_(reinterpret_cast<UINT_PTR>(this)) {
  // A timer made before the form's window exists is only listed; Form::Create arms it later.
  owner_.timers_.push_back(this);
  Arm();
}

Timer::~Timer() {
  // The timer is killed only if the window exists. It then leaves the form's list, so WM_TIMER
  // handling and Destroyed no longer see it.
  if (owner_.hwnd()) KillTimer(owner_.hwnd(), id_);
  auto& timers = owner_.timers_;
  timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
}

void Timer::Arm() {
  // Without a window the settings are only stored.
  if (!owner_.hwnd()) return;
  // An interval of 0 means no events, as with an off timer.
  if (enabled_ && interval_ > 0)
    SetTimer(owner_.hwnd(), id_, interval_, nullptr);
  else
    KillTimer(owner_.hwnd(), id_);
}

void Timer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Arm();
}

void Timer::SetInterval(UINT intervalMs) {
  interval_ = intervalMs;
  Arm();
}

}  // namespace gelmo::forms
