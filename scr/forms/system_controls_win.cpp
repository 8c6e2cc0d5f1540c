// The platform's own controls on the forms: the combo box, the list box and
// the edit box.  Each keeps its window procedure; the list and the edit box
// get one in front of it (SystemControlProc), through which their object sees
// the keys and answers assistive technology with its name.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <iterator>

#include "scr/forms/accessible_win.h"
#include "scr/forms/forms_detail_win.h"
#include "scr/forms/forms_win.h"
#include "scr/forms/text_win.h"

namespace gelmo::forms {

using namespace detail;

namespace detail {

bool NotifyControl(const Form& form, WPARAM wParam, LPARAM lParam) {
  HWND from = reinterpret_cast<HWND>(lParam);
  if (!from) return false;  // a menu or an accelerator, or the dialog keys' own
  for (Control* control : form.controls())
    if (control->hwnd() == from && control->role == Role::kSystem) {
      control->Notified(HIWORD(wParam));
      return true;
    }
  return false;
}

}  // namespace detail

LRESULT CALLBACK SystemControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  // The control's object outlives its window: its destructor takes the
  // subclass away before it destroys the window itself.
  auto* control = reinterpret_cast<Control*>(data);
  // The subclass goes with the window (its last message), as the platform asks.
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(hwnd, SystemControlProc, 0);
    RemovePropW(hwnd, kSystemControlProperty);
    control->subclassed_ = false;
    return DefSubclassProc(hwnd, message, wParam, lParam);
  }
  LRESULT result = 0;
  if (control->OnMessage(message, wParam, lParam, &result)) return result;
  if (message == WM_GETOBJECT && AnswerGetObject(*control, wParam, lParam, &result)) return result;
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

// ---- SystemControl ------------------------------------------------------------

SystemControl::~SystemControl() {
  if (font_) DeleteObject(font_);
}

void SystemControl::SetFont(const char* face, double points, BYTE charset) {
  if (font_) DeleteObject(font_);
  font_ = CreatePointFont(face, points, false, false, charset);
  if (hwnd()) SendMessageW(hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
}

void SystemControl::Created() {
  if (font_) SendMessageW(hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
}

// ---- ComboBox ------------------------------------------------------------------

void ComboBox::Created() {
  SystemControl::Created();
  for (const std::string& item : pending_)
    SendMessageW(hwnd(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
  SetWindowTextW(hwnd(), Wide(pendingText_).c_str());
}

void ComboBox::AddItem(const std::string& item) {
  pending_.push_back(item);
  if (hwnd()) SendMessageW(hwnd(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
}

void ComboBox::Clear() {
  pending_.clear();
  if (hwnd()) SendMessageW(hwnd(), CB_RESETCONTENT, 0, 0);
}

int ComboBox::ListCount() const { return int(pending_.size()); }
std::string ComboBox::Item(int i) const { return i >= 0 && i < ListCount() ? pending_[i] : std::string(); }

void ComboBox::SetText(const std::string& text) {
  pendingText_ = text;
  if (hwnd()) SetWindowTextW(hwnd(), Wide(text).c_str());
}

std::string ComboBox::Text() const {
  if (!hwnd()) return pendingText_;
  wchar_t buffer[1024] = {};
  const int length = GetWindowTextW(hwnd(), buffer, int(std::size(buffer)));
  return Narrow(std::wstring_view(buffer, std::size_t(std::max(length, 0))));
}

// ---- ListBox --------------------------------------------------------------------

void ListBox::Created() {
  SystemControl::Created();
  for (const std::string& item : items_)
    SendMessageW(hwnd(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
  SendMessageW(hwnd(), LB_SETCURSEL, WPARAM(chosen_), 0);
  FitRows();
  FitWidth();
}

void ListBox::Resized() { FitRows(); }

// The entries share the box's height evenly, whatever the font and the DPI:
// the box shows `rows` of them, never a part of one (while no entry is
// wider than the box, which then gives a row to its horizontal bar).
void ListBox::FitRows() {
  if (!hwnd() || rows < 1) return;
  RECT inside = {};
  GetClientRect(hwnd(), &inside);
  const int height = std::max(1, int(inside.bottom) / rows);
  SendMessageW(hwnd(), LB_SETITEMHEIGHT, 0, height);
  InvalidateRect(hwnd(), nullptr, TRUE);
}

// A text wider than the box can be scrolled to its end: the list takes the
// widest entry's width as its own.
void ListBox::FitWidth() {
  if (!hwnd()) return;
  HDC dc = GetDC(hwnd());
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(hwnd(), WM_GETFONT, 0, 0)));
  int widest = 0;
  for (const std::string& item : items_) {
    const std::wstring text = Wide(item);
    SIZE size = {};
    GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
    widest = std::max(widest, int(size.cx));
  }
  SelectObject(dc, old);
  ReleaseDC(hwnd(), dc);
  // A few pixels more than the text: the entries are drawn a little inside.
  SendMessageW(hwnd(), LB_SETHORIZONTALEXTENT, WPARAM(widest > 0 ? widest + 6 : 0), 0);
}

void ListBox::AddItem(const std::string& item) {
  items_.push_back(item);
  if (!hwnd()) return;
  SendMessageW(hwnd(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
  FitWidth();
}

void ListBox::RemoveItem(int i) {
  if (i < 0 || i >= ListCount()) return;
  items_.erase(items_.begin() + i);
  if (chosen_ == i)
    chosen_ = -1;
  else if (chosen_ > i)
    --chosen_;
  if (!hwnd()) return;
  SendMessageW(hwnd(), LB_DELETESTRING, WPARAM(i), 0);
  SendMessageW(hwnd(), LB_SETCURSEL, WPARAM(chosen_), 0);
  FitWidth();
}

void ListBox::Clear() {
  items_.clear();
  chosen_ = -1;
  if (!hwnd()) return;
  SendMessageW(hwnd(), LB_RESETCONTENT, 0, 0);
  FitWidth();
}

std::string ListBox::Item(int i) const { return i >= 0 && i < ListCount() ? items_[i] : std::string(); }

void ListBox::SetListIndex(int i) {
  chosen_ = i >= 0 && i < ListCount() ? i : -1;
  if (hwnd()) SendMessageW(hwnd(), LB_SETCURSEL, WPARAM(chosen_), 0);
}

void ListBox::Notified(int code) {
  if (code != LBN_SELCHANGE) return;
  const LRESULT chosen = SendMessageW(hwnd(), LB_GETCURSEL, 0, 0);
  chosen_ = chosen == LB_ERR ? -1 : int(chosen);
  if (onChoose) onChoose();
}

bool ListBox::OnMessage(UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
  if (message != WM_KEYDOWN || !onKeyDown || !onKeyDown(wParam)) return false;
  *result = 0;
  return true;
}

// ---- TextBox --------------------------------------------------------------------

void TextBox::Created() {
  SystemControl::Created();
  SendMessageW(hwnd(), EM_SETLIMITTEXT, WPARAM(maxLength), 0);
  SetWindowTextW(hwnd(), Wide(pendingText_).c_str());
}

void TextBox::SetText(const std::string& text) {
  pendingText_ = text;
  if (hwnd()) SetWindowTextW(hwnd(), Wide(text).c_str());
}

std::string TextBox::Text() const {
  if (!hwnd()) return pendingText_;
  std::wstring text(std::size_t(std::max(0, GetWindowTextLengthW(hwnd()))) + 1, L'\0');
  const int length = GetWindowTextW(hwnd(), text.data(), int(text.size()));
  text.resize(std::size_t(std::max(length, 0)));
  return Narrow(text);
}

}  // namespace gelmo::forms
