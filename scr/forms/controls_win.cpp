// The controls of the forms: child windows of one class (GelmoControl) that
// paint themselves.  The platform's own controls are in system_controls_win.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <iterator>

#include "scr/forms/forms_detail_win.h"
#include "scr/forms/forms_win.h"
#include "scr/forms/text_win.h"

namespace gelmo::forms {

using namespace detail;

// ---- Control ---------------------------------------------------------------

Control::Control(Form& owner, int index) : index(index), owner_(owner) {
  // The control joins the form's list first, so a form created later builds this control's window
  // in Form::Create. When the form already has its window, the control's window is made now.
  owner_.AddControl(this);
  if (owner_.hwnd()) Create();
}

Control::~Control() {
  owner_.RemoveControl(this);
  if (hwnd_) {
    // The subclass and the property are removed before the window goes. After that, nothing that
    // reaches the window through them finds the object being destroyed.
    if (subclassed_) {
      RemoveWindowSubclass(hwnd_, SystemControlProc, 0);
      RemovePropW(hwnd_, kSystemControlProperty);
    }
    // With the user data cleared, ControlProc finds no object and sends the messages DestroyWindow
    // produces to DefWindowProcW instead.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

const wchar_t* Control::ClassName() const { return kControlClass; }

void Control::SetContainer(PictureBox* container) {
  container_ = container;
  // The flag only takes effect when the container's window is created; it then gets
  // WS_EX_CONTROLPARENT, so tabbing runs into its children.
  if (container_) container_->holdsControls_ = true;
}

void Control::Create() {
  RegisterClasses();
  const RECT px = PixelRect(rect_);
  // A container whose window does not exist yet falls back to the form as the parent.
  HWND parent = container_ && container_->hwnd() ? container_->hwnd() : owner_.hwnd();
  // A container passes the keyboard on to the controls in it.
  hwnd_ = CreateWindowExW((holdsControls_ ? WS_EX_CONTROLPARENT : 0) | ExStyle(), ClassName(), Wide(text_).c_str(), WS_CHILD | WS_CLIPSIBLINGS | (visible_ ? WS_VISIBLE : 0) | Style(),
                          px.left, px.top, px.right - px.left, px.bottom - px.top, parent,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)), GetModuleHandleW(nullptr), this);
  if (!hwnd_) return;
  // Class names are compared by pointer: only the kControlClass constant itself counts as the own
  // class, and any other name makes this a system control.
  if (ClassName() != kControlClass) {
    // A system control: keep its own procedure, remember the object.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    // Subclassing is optional and decided by Subclassed(). The flag and the property are set only
    // when SetWindowSubclass succeeds, so the destructor removes just what was added.
    if (Subclassed() && SetWindowSubclass(hwnd_, SystemControlProc, 0, reinterpret_cast<DWORD_PTR>(this))) {
      subclassed_ = true;
      SetPropW(hwnd_, kSystemControlProperty, this);
    }
  }
  // A control placed later stands in front of those placed before it.
  SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // The style above carries no WS_DISABLED, so the enabled state is applied here, after creation.
  EnableWindow(hwnd_, enabled_);
  // Created runs once the window exists and stands on top; Shape uses it to move itself to the
  // back.
  Created();
}

void Control::Move(int left, int top, int width, int height) {
  // Kept in twips as edges: Move(120, 240, 1500, 300) stores {120, 240, 1620, 540}. Resized runs
  // even when there is no window yet.
  rect_ = {left, top, left + width, top + height};
  if (hwnd_) {
    const RECT px = PixelRect(rect_);
    MoveWindow(hwnd_, px.left, px.top, px.right - px.left, px.bottom - px.top, TRUE);
  }
  Resized();
}

void Control::SetVisible(bool visible) {
  visible_ = visible;
  // SW_SHOWNA shows the control without activating it, so showing a control does not take
  // activation away.
  if (hwnd_) ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE);
}

void Control::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (hwnd_) {
    EnableWindow(hwnd_, enabled);
    InvalidateRect(hwnd_, nullptr, TRUE);
  }
}

void Control::Refresh() {
  if (hwnd_) {
    InvalidateRect(hwnd_, nullptr, TRUE);
    UpdateWindow(hwnd_);
  }
}

void Control::PaintBackground(HDC dc) {
  RECT r;
  GetClientRect(hwnd_, &r);
  // The backdrop is the container's image, or else the form's image if it has one. It is copied
  // from the control's own position, so the control looks transparent over a picture; with neither
  // image it gets the form's colour.
  HDC behind = container_ ? container_->hdc() : owner_.hasImage() ? owner_.hdc() : nullptr;
  if (behind) {
    const RECT px = PixelRect(rect_);
    BitBlt(dc, 0, 0, r.right, r.bottom, behind, px.left, px.top, SRCCOPY);
  } else {
    FillSolid(dc, &r, owner_.backColour());
  }
}

bool Control::OnMessage(UINT message, WPARAM, LPARAM, LRESULT* result) {
  // A click counts on the button's release, and only when a handler is set and the control is
  // enabled. Otherwise the message goes on to the role's handling and the defaults.
  if (message == WM_LBUTTONUP && onClick && enabled_) {
    Press();
    *result = 0;
    return true;
  }
  return false;
}

LRESULT CALLBACK ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Control* control = ObjectOfWindow<Control>(hwnd, message, lParam);
  if (!control) return DefWindowProcW(hwnd, message, wParam, lParam);
  LRESULT result = 0;
  switch (message) {
    case WM_SETFOCUS:
      control->hasFocus_ = true;
      // The form is told which push button holds the focus.
      if (control->role == Role::kPushButton) control->owner_.PushButtonFocused(control);
      break;
    case WM_KILLFOCUS: {
      control->hasFocus_ = false;
      control->spaceDown_ = false;
      // Enter goes back to the default button unless another push button takes the focus.
      HWND next = reinterpret_cast<HWND>(wParam);
      // WM_GETDLGCODE asks the window taking the focus whether it is a push button. A null window,
      // when the focus leaves the program's windows, counts as not one.
      const bool toPushButton = next && (SendMessageW(next, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON));
      if (control->role == Role::kPushButton && !toPushButton) control->owner_.PushButtonFocused(nullptr);
      break;
    }
    default:
      break;
  }
  // The order of handling is: the control's own, then the role's, then WM_COMMAND from a system
  // control held inside it, then the defaults below.
  if (control->OnMessage(message, wParam, lParam, &result)) return result;
  if (control->RoleMessage(message, wParam, lParam, &result)) return result;
  if (message == WM_COMMAND && NotifyControl(control->owner_, wParam, lParam)) return 0;
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // Paint covers the whole control
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      control->Paint(dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_DESTROY:
      // Cleared so that the destructor does not destroy a window that is already gone.
      control->hwnd_ = nullptr;
      return 0;
    case WM_SETCURSOR:
      // An application-wide pointer overrides the control's own cursor.
      if (SetApplicationCursor()) return TRUE;
      if (control->cursor && LOWORD(lParam) == HTCLIENT) {
        SetCursor(control->cursor);
        return TRUE;
      }
      return DefWindowProcW(hwnd, message, wParam, lParam);
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

// ---- Image, Label, Shape ----------------------------------------------

void Image::SetPicture(std::shared_ptr<Picture> picture) {
  picture_ = std::move(picture);
  Refresh();
}

void Image::Paint(HDC dc) {
  RECT r;
  GetClientRect(hwnd(), &r);
  PaintBackground(dc);
  // Without a picture or bitmap, only the background shows.
  if (!picture_ || !picture_->bitmap()) return;
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(source, picture_->bitmap());
  // Stretched, the picture fills the whole control with halftone scaling. Otherwise it is drawn at
  // its own size from the top left and clipped by the control.
  if (stretch) {
    SetStretchBltMode(dc, HALFTONE);
    StretchBlt(dc, 0, 0, r.right, r.bottom, source, 0, 0, picture_->width(), picture_->height(), SRCCOPY);
  } else {
    BitBlt(dc, 0, 0, picture_->width(), picture_->height(), source, 0, 0, SRCCOPY);
  }
  SelectObject(source, old);
  DeleteDC(source);
}

Label::~Label() {
  if (font_) DeleteObject(font_);
}

// The caption is also the window's text, for whoever reads windows (a screen
// reader, a test).
void Label::SetCaption(const std::string& caption) {
  caption_ = caption;
  SetText(caption_);
  Refresh();
}

void Label::SetForeColour(COLORREF colour) {
  foreColour_ = colour;
  Refresh();
}
void Label::SetBackColour(COLORREF colour) {
  backColour_ = colour;
  Refresh();
}

void Label::SetFont(const char* face, double points, bool bold, bool underline, BYTE charset) {
  // The previous font is freed before it is replaced, and the destructor frees the last one. If
  // creation fails, font_ is null and Paint uses the default GUI font.
  if (font_) DeleteObject(font_);
  font_ = CreatePointFont(face, points, bold, underline, charset);
  Refresh();
}

void Label::Paint(HDC dc) {
  RECT r;
  GetClientRect(hwnd(), &r);
  // A transparent label shows what lies behind it, and an opaque one shows its back colour.
  if (transparent)
    PaintBackground(dc);
  else
    FillSolid(dc, &r, backColour_);
  if (border) {
    DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    // BF_ADJUST shrinks r to inside the edge; one more pixel on the left and right keeps the text
    // off it.
    InflateRect(&r, -1, 0);
  }
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ oldFont = SelectObject(dc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
  // A disabled label is drawn in the system's grey text colour, whatever its fore colour.
  SetTextColor(dc, enabled() ? foreColour_ : GetSysColor(COLOR_GRAYTEXT));
  const std::wstring text = Wide(caption_);
  DrawTextW(dc, text.c_str(), int(text.size()), &r, alignment | DT_WORDBREAK | DT_NOPREFIX);
  if (focused() && ShowsFocus()) {
    // Around the text, as a check box or an option shows its focus.
    RECT bounds = r;
    // DT_CALCRECT only measures: bounds becomes the wrapped text's extent. It is then widened by a
    // pixel and clipped to the client area, so the focus frame hugs the text.
    DrawTextW(dc, text.c_str(), int(text.size()), &bounds, alignment | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    InflateRect(&bounds, 1, 0);
    IntersectRect(&bounds, &bounds, &r);
    DrawFocusRect(dc, &bounds);
  }
  SelectObject(dc, oldFont);
}

// Create put the shape on top, so it goes to the bottom here, and controls placed over it stay
// visible.
void Shape::Created() { SetWindowPos(hwnd(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE); }

void Shape::Paint(HDC dc) {
  RECT r;
  GetClientRect(hwnd(), &r);
  // Unfilled, a shape shows the form's back colour, not the form's image.
  FillSolid(dc, &r, filled ? fillColour : owner().backColour());
  HBRUSH edge = CreateSolidBrush(borderColour);
  FrameRect(dc, &r, edge);
  DeleteObject(edge);
}

}  // namespace gelmo::forms
