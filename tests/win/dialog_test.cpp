// The settings dialog in this process: what loading shows for each kind of
// settings, the option clicks, the real file-open and colour dialogs driven
// from a second thread, the thumbnails, the gradient and the link to the
// read-me beside the program;
// the list of pictures hidden for good, which the dialog empties.
#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "scr/button/face_layout.h"
#include "scr/dialog/dialog_win.h"
#include "scr/forms/program_win.h"
#include "scr/forms/text_win.h"
#include "scr/forms/texts_win.h"
#include "scr/settings/settings_win.h"
#include "scr/show/hidden_list_win.h"
#include "tests/win/child_process.h"

namespace gelmo {
namespace {

using testing::PumpUntil;
using testing::ScratchFolder;

// The records the dialog hands over, taken on their way to the real dialogs.
struct RecordingChoosers : Choosers {
  struct FileCall {
    DWORD size = 0, flags = 0, maxFile = 0, maxTitle = 0;
    HWND owner = nullptr;
    HINSTANCE instance = nullptr;
    std::string filter, initialDir, title;
    bool emptyBuffers = false;
  };
  std::vector<FileCall> files;
  CHOOSECOLORW colour = {};
  COLORREF custom[16] = {};
  int colourCalls = 0;
  DWORD lastError = 0;  // of the latest call that returned 0

  BOOL OpenFile(OPENFILENAMEW* r) override {
    FileCall c;
    c.size = r->lStructSize;
    c.flags = r->Flags;
    c.owner = r->hwndOwner;
    c.instance = r->hInstance;
    c.maxFile = r->nMaxFile;
    c.maxTitle = r->nMaxFileTitle;
    for (const wchar_t* p = r->lpstrFilter; *p; p += wcslen(p) + 1) c.filter += forms::Narrow(p) + "|";
    c.initialDir = r->lpstrInitialDir ? forms::Narrow(r->lpstrInitialDir) : "(null)";
    c.title = r->lpstrTitle ? forms::Narrow(r->lpstrTitle) : "";
    c.emptyBuffers = true;
    for (DWORD i = 0; i < 255; ++i) c.emptyBuffers &= r->lpstrFile[i] == 0 && r->lpstrFileTitle[i] == 0;
    files.push_back(c);
    const BOOL ok = Choosers::OpenFile(r);
    lastError = ok ? 0 : CommDlgExtendedError();
    return ok;
  }
  // The folder chooser answers with `folderAnswer` (cancelled when empty).
  std::wstring folderAnswer, folderStart;
  bool PickFolder(HWND, const std::wstring& start, std::wstring* chosen) override {
    folderStart = start;
    *chosen = folderAnswer;
    return !folderAnswer.empty();
  }
  BOOL ChooseColour(CHOOSECOLORW* r) override {
    ++colourCalls;
    colour = *r;
    std::copy(r->lpCustColors, r->lpCustColors + 16, custom);
    const BOOL ok = Choosers::ChooseColour(r);
    lastError = ok ? 0 : CommDlgExtendedError();
    return ok;
  }
};

// A window's text in code page 932, read wide: the ANSI calls would give
// the system's code page, where the Japanese texts become "?".
std::string WindowText(HWND window) {
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  return forms::Narrow(text);
}

// Answers the next common dialog of this process from a second thread: `act`
// gets the dialog's window and does what a user would.
class DialogDriver {
 public:
  explicit DialogDriver(std::function<void(HWND)> act) : thread_([this, act] {
      HWND dialog = nullptr;
      for (int i = 0; i < 1500 && !dialog; ++i, Sleep(10))
        dialog = testing::TopWindowOf(GetCurrentProcessId(), "#32770", true);
      if (dialog) {
        caption_ = WindowText(dialog);
        act(dialog);
      }
      found_ = dialog != nullptr;
    }) {}
  ~DialogDriver() {
    if (thread_.joinable()) thread_.join();
  }
  bool Done() {
    if (thread_.joinable()) thread_.join();
    return found_;
  }
  const std::string& caption() const { return caption_; }

 private:
  std::string caption_;
  std::atomic<bool> found_{false};
  std::thread thread_;
};

void PressOk(HWND dialog) {
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(GetDlgItem(dialog, IDOK)));
}
void PressCancel(HWND dialog) {
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(GetDlgItem(dialog, IDCANCEL)));
}
// Types a name into the file dialog's name field (explorer or old style) and confirms.
void TypeFileName(HWND dialog, const std::string& name) {
  HWND field = GetDlgItem(dialog, 0x47c);
  if (!field) field = GetDlgItem(dialog, 0x480);
  SetWindowTextA(field, name.c_str());
  Sleep(100);
  PressOk(dialog);
}

// The pointer comes over the control, then the left button goes down and up.
void Click(HWND window) {
  SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
}

// A 24-bit BMP of one colour, for thumbnails.
void WriteBmp(const std::string& path, COLORREF colour, int w = 8, int h = 8) {
  const int row = (w * 3 + 3) / 4 * 4;
  std::string file(54 + row * h, '\0');
  auto put32 = [&](int at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = char(v >> (8 * i));
  };
  file[0] = 'B', file[1] = 'M';
  put32(2, std::uint32_t(file.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, w);
  put32(22, h);
  file[26] = 1, file[28] = 24;
  for (int i = 0; i < w * h; ++i) {
    file[54 + (i / w) * row + (i % w) * 3] = char(GetBValue(colour));
    file[54 + (i / w) * row + (i % w) * 3 + 1] = char(GetGValue(colour));
    file[54 + (i / w) * row + (i % w) * 3 + 2] = char(GetRValue(colour));
  }
  HANDLE out = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(out, file.data(), DWORD(file.size()), &written, nullptr);
  CloseHandle(out);
}

// A tenth of a second of silence as a WAV file: 8 kHz, 16-bit mono PCM.
void WriteSilentWav(const std::string& path) {
  const std::uint32_t samples = 800, data = samples * 2;
  std::string file(44 + data, '\0');
  auto put = [&](int at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) file[at + i] = char(v >> (8 * i));
  };
  file.replace(0, 4, "RIFF");
  put(4, 36 + data, 4);
  file.replace(8, 8, "WAVEfmt ");
  put(16, 16, 4);     // the format chunk's size
  put(20, 1, 2);      // PCM
  put(22, 1, 2);      // mono
  put(24, 8000, 4);   // samples a second
  put(28, 16000, 4);  // bytes a second
  put(32, 2, 2);      // bytes a sample
  put(34, 16, 2);     // bits a sample
  file.replace(36, 4, "data");
  put(40, data, 4);
  std::ofstream(path, std::ios::binary) << file;
}

// The user's list of hidden pictures, emptied for a test and put back as it
// was found at its end.
class HiddenListFile {
 public:
  HiddenListFile()
      : path_(forms::ProgramUserFolder(forms::UserFolder::kRoaming) + L"\\" + forms::Wide(kHiddenPicturesFileName)),
        before_(forms::ReadWholeFile(path_, 64u << 20)) {
    DeleteFileW(path_.c_str());
  }
  ~HiddenListFile() {
    RemoveDirectoryW(path_.c_str());
    DeleteFileW(path_.c_str());
    if (before_) forms::ReplaceWholeFile(path_, before_->data(), before_->size());
  }
  void Write(const std::string& bytes) { ASSERT_TRUE(forms::ReplaceWholeFile(path_, bytes.data(), bytes.size())); }
  std::string Text() const {
    const auto bytes = forms::ReadWholeFile(path_, 64u << 20);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "(none)";
  }
  const std::wstring& path() const { return path_; }

 private:
  std::wstring path_;
  std::optional<std::vector<std::uint8_t>> before_;
};

// README.txt beside this test program, where the dialog looks for it beside
// ゲルモ.scr; removed at the end.  Without text, none is there.
class ReadmeFile {
 public:
  explicit ReadmeFile(const std::string& text = "") {
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    path_ = program;
    path_.resize(path_.find_last_of(L'\\') + 1);
    path_ += L"README.txt";
    DeleteFileW(path_.c_str());
    if (!text.empty()) {
      EXPECT_TRUE(forms::ReplaceWholeFile(path_, text.data(), text.size()));
    }
  }
  ~ReadmeFile() { DeleteFileW(path_.c_str()); }
  const std::wstring& path() const { return path_; }

 private:
  std::wstring path_;
};

// Text files associated with Notepad (txtfile), as on every Windows; a Wine
// prefix may have the type without the extension.  An association made here
// is removed at the end.
class TextFilesOpenInNotepad {
 public:
  TextFilesOpenInNotepad() {
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, L".txt", 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, &disposition))
      return;
    made_ = disposition == REG_CREATED_NEW_KEY;
    if (made_) RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(L"txtfile"), sizeof L"txtfile");
    RegCloseKey(key);
  }
  ~TextFilesOpenInNotepad() {
    if (made_) RegDeleteKeyW(HKEY_CLASSES_ROOT, L".txt");
  }

 private:
  bool made_ = false;
};

// The shell's Notepad showing a file whose name holds README, where one is
// open (in any process), and the text it shows.
HWND NotepadWithReadme() {
  HWND found = nullptr;
  testing::ForEachTopWindow([&](HWND w) {
    char cls[32] = {}, caption[256] = {};
    GetClassNameA(w, cls, sizeof cls);
    GetWindowTextA(w, caption, sizeof caption);
    if (!lstrcmpiA(cls, "Notepad") && strstr(caption, "README")) found = w;
    return found == nullptr;
  });
  return found;
}
std::string NotepadText(HWND notepad) {
  std::string text;
  testing::ForEachChildWindow(notepad, [&](HWND child) {
    char cls[32] = {};
    GetClassNameA(child, cls, sizeof cls);
    if (lstrcmpiA(cls, "Edit")) return true;
    wchar_t shown[512] = {};
    SendMessageW(child, WM_GETTEXT, 512, LPARAM(shown));
    text = forms::Narrow(shown);
    return false;
  });
  return text;
}

class Dialog : public ::testing::Test {
 protected:
  void Open(const SaverSettings& settings) {
    g_saverSettings = settings;
    dialog = std::make_unique<SettingsDialog>(choosers);
    dialog->Show();
    PumpUntil(200, [] { return false; });
  }
  void TearDown() override {
    if (dialog && dialog->loaded()) dialog->Unload();
  }
  bool Marked(forms::Image& image) { return image.picture() == dialog->Img_Ra[1].picture(); }
  bool Unmarked(forms::Image& image) { return image.picture() == dialog->Img_Ra[0].picture(); }
  // Marks of a group, as a text: "x" marked, "o" unmarked, "?" neither.
  template <std::size_t N>
  std::string Marks(forms::Image (&images)[N]) {
    std::string marks;
    for (forms::Image& image : images) marks += Marked(image) ? "x" : Unmarked(image) ? "o" : "?";
    return marks;
  }
  // Enabled dependent controls as a text: object file, colour, background
  // file, repeat box, music file, the folder show's controls (its list and
  // Add, with room in the list, the time box, the clips' check box, the
  // names left out and this day's check box; "?" when they disagree), music
  // folder.
  std::string Enabled() {
    auto on = [](bool b) { return b ? '1' : '0'; };
    auto window = [](forms::Control& c) { return IsWindowEnabled(c.hwnd()) != FALSE; };
    const bool folderRow[] = {window(dialog->Lst_Folder), dialog->Cmd_AddFolder.Enabled(), window(dialog->Slide_Time),
                              window(dialog->Img_Video),  window(dialog->lbl_Video),       window(dialog->Txt_Excluded),
                              window(dialog->lbl_Excluded), window(dialog->Img_ThisDay),   window(dialog->lbl_ThisDay)};
    const bool agree = std::count(std::begin(folderRow), std::end(folderRow), folderRow[0]) == int(std::size(folderRow));
    return {on(dialog->Cmd_F[0].Enabled()), on(dialog->Cmd_Color.Enabled()), on(dialog->Cmd_F[1].Enabled()),
            on(IsWindowEnabled(dialog->BGM_Repeat.hwnd())), on(dialog->Cmd_F[2].Enabled()),
            agree ? on(folderRow[0]) : '?', on(dialog->Cmd_BgmFolder.Enabled())};
  }

  RecordingChoosers choosers;
  std::unique_ptr<SettingsDialog> dialog;
};

SaverSettings Kinds(int obj, int back, int bgm) {
  SaverSettings s;
  s.ObjKind = std::int16_t(obj);
  s.BackKind = std::int16_t(back);
  s.BgmKind = std::int16_t(bgm);
  s.BackColour = 0x00336699;
  return s;
}

// The dialog speaks the user's language (the tests run under both): of a
// text, the one it shows.
bool InJapanese() { return forms::UserLanguage() == Language::kJapanese; }
std::string Say(const char* japanese, const char* english) { return InJapanese() ? japanese : english; }

TEST_F(Dialog, WindowIsPlacedAndSizedAndEveryTextIsThere) {
  Open(Kinds(0, 0, 0));
  HWND w = dialog->hwnd();
  EXPECT_EQ(WindowText(w), "<ゲルモ>") << "in every language";
  RECT client, outer;
  GetClientRect(w, &client);
  GetWindowRect(w, &outer);
  // Designed in pixels at 96 dpi, a pixel 15 twips; at 144 dpi a pixel is 10.
  HDC screenDc = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screenDc, LOGPIXELSY), twips = 1440 / dpi;
  ReleaseDC(nullptr, screenDc);
  EXPECT_EQ(client.right, (InJapanese() ? 504 : 600) * 15 / twips) << "wider for the English texts";
  EXPECT_EQ(client.bottom, 635 * 15 / twips);
  // Centred across, a third of the free height from the top (in twips, truncated).
  const int width = (outer.right - outer.left) * twips, height = (outer.bottom - outer.top) * twips;
  EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXSCREEN) * twips - width) / 2 / twips);
  EXPECT_EQ(outer.top, (GetSystemMetrics(SM_CYSCREEN) * twips - height) / 3 / twips);
  // The whole window, where the dialog places itself, fits a small screen
  // above a taskbar 48 pixels high: 1366 x 768 at 100 %, 1920 x 1080 at 150 %.
  const SIZE small = dpi >= 144 ? SIZE{1920, 1080} : SIZE{1366, 768};
  const WindowPlace place = DialogPlace(small.cx * twips, small.cy * twips, dialog->Width(), dialog->Height());
  const int outerWidth = outer.right - outer.left, outerHeight = outer.bottom - outer.top;
  EXPECT_GE(place.left, 0);
  EXPECT_LE(place.left / twips + outerWidth, small.cx);
  EXPECT_GE(place.top, 0);
  EXPECT_LE(place.top / twips + outerHeight, small.cy - 48)
      << outerHeight << " pixels high at " << dpi << " dpi, on " << small.cx << " x " << small.cy;
  EXPECT_FALSE(GetWindowLongA(w, GWL_STYLE) & WS_THICKFRAME) << "fixed size";
  EXPECT_NE(SendMessageA(w, WM_GETICON, ICON_BIG, 0), 0);

  EXPECT_EQ(dialog->Cmd_Set.Caption(), Say("設定", "OK"));
  EXPECT_EQ(dialog->Cmd_Can.Caption(), Say("ｷｬﾝｾﾙ", "Cancel"));
  EXPECT_EQ(dialog->Cmd_Color.Caption(), Say("色指定", "Color"));
  EXPECT_EQ(dialog->Cmd_F[0].Caption(), "...");
  EXPECT_EQ(dialog->lbl(0).caption(), Say("オブジェクト", "Picture"));
  EXPECT_EQ(dialog->lbl(1).caption(), Say("背景画像", "Background"));
  EXPECT_EQ(dialog->lbl(2).caption(), Say("BGM", "Music"));
  EXPECT_EQ(dialog->lbl(3).caption(), Say("曲目をリピート", "Repeat track"));
  EXPECT_EQ(dialog->lbl_URL.caption(), Say("使い方", "How to use"));
  EXPECT_FALSE(IsWindowVisible(dialog->lbl(7).hwnd()));
  EXPECT_EQ(dialog->lbl_Back[0].caption(), Say("指定なし\x81\x40=>", "No picture =>"));  // full-width space
  EXPECT_EQ(dialog->lbl_Back[2].caption(), Say("画像ファイルを指定", "A picture file"));
  EXPECT_EQ(dialog->lbl_BGM[0].caption(), Say("指定なし", "None"));
  EXPECT_EQ(dialog->lbl_BGM[1].caption(), Say("音楽CD", "Audio CD"));
  EXPECT_EQ(dialog->lbl_BGM[2].caption(), Say("音楽ファイル", "A music file"));
  EXPECT_EQ(dialog->lbl_BGM[3].caption(), Say("フォルダの曲を順に再生", "The songs of a folder in turn"));
  EXPECT_EQ(dialog->lbl_Fill.caption(), Say("画面全体に表示", "Fill the whole screen"));
  EXPECT_EQ(dialog->lbl_EndOnInput.caption(), Say("マウスやキーで終了する", "End on mouse or keyboard"));
  EXPECT_EQ(dialog->lbl_Obj[2].caption(), Say("フォルダの画像を順に表示", "The pictures of a folder in turn"));
  EXPECT_EQ(dialog->Slide_Time.Item(2), Say("1分", "1 minute"));
  EXPECT_EQ(dialog->Slide_Time.Item(6), Say("30分", "30 minutes"));
  EXPECT_EQ(dialog->Cmd_Unhide.Caption(), Say("非表示の写真を元に戻す (0)", "Show hidden photos again (0)"));
  EXPECT_EQ(dialog->lbl_Video.caption(), Say("動画も再生する", "Play video clips"));
  EXPECT_EQ(dialog->Cmd_AddFolder.Caption(), Say("追加...", "Add..."));
  EXPECT_EQ(dialog->Cmd_RemoveFolder.Caption(), Say("削除", "Remove"));
  EXPECT_EQ(dialog->lbl_Excluded.caption(), Say("除外するフォルダ名", "Leave out folders named"));
  EXPECT_EQ(dialog->lbl_ThisDay.caption(), Say("この日の写真を先に表示", "This day in earlier years first"));
  // The check box stands free between the first heading and its thumbnail.
  auto rectOf = [](HWND c) { RECT r; GetWindowRect(c, &r); return r; };
  for (HWND other : {dialog->Shape3(0).hwnd(), dialog->Img[0].hwnd(), dialog->lbl_Obj[0].hwnd()}) {
    RECT overlap, a = rectOf(dialog->lbl_Fill.hwnd()), b = rectOf(other);
    EXPECT_FALSE(IntersectRect(&overlap, &a, &b));
  }
  // The music options stand in the order 1, 0, 2, 3 from the top, the folder
  // row under the file row, lined up with the object group's folder row; the
  // panel ends below it and above 設定.
  EXPECT_LT(dialog->Img_BGM[1].Top(), dialog->Img_BGM[0].Top());
  EXPECT_LT(dialog->Img_BGM[0].Top(), dialog->Img_BGM[2].Top());
  EXPECT_LT(dialog->Cmd_F[2].Top() + dialog->Cmd_F[2].Height(), dialog->Img_BGM[3].Top());
  EXPECT_LT(dialog->Img_BGM[3].Top() + dialog->Img_BGM[3].Height(), dialog->Cmd_BgmFolder.Top());
  EXPECT_EQ(dialog->Cmd_BgmFolder.Left(), dialog->Cmd_F[2].Left());
  EXPECT_EQ(dialog->lbl_BgmFolder.Left(), dialog->lbl_Fname[2].Left());
  EXPECT_EQ(dialog->lbl_BgmFolder.Top() - dialog->Cmd_BgmFolder.Top(), dialog->lbl_Fname[2].Top() - dialog->Cmd_F[2].Top());
  // The folder show's list stands under its option, lined up with the file
  // rows' buttons, its own two buttons beside it, one over the other,
  // within its height.
  EXPECT_EQ(dialog->Lst_Folder.Left(), dialog->Cmd_F[0].Left());
  EXPECT_GT(dialog->Lst_Folder.Top(), dialog->lbl_Obj[2].Top());
  EXPECT_EQ(dialog->Cmd_AddFolder.Left(), dialog->Cmd_RemoveFolder.Left());
  EXPECT_EQ(dialog->Cmd_AddFolder.Top(), dialog->Lst_Folder.Top());
  EXPECT_EQ(dialog->Cmd_RemoveFolder.Top() + dialog->Cmd_RemoveFolder.Height(),
            dialog->Lst_Folder.Top() + dialog->Lst_Folder.Height());
  // No two controls of the panel that show overlap (but a heading's text
  // on its frame): a row added moves those under it.
  std::vector<forms::Control*> shown;
  for (forms::Control* c : dialog->controls())
    if (GetParent(c->hwnd()) == dialog->Pic.hwnd() && IsWindowVisible(c->hwnd())) shown.push_back(c);
  for (std::size_t i = 0; i < shown.size(); ++i)
    for (std::size_t j = i + 1; j < shown.size(); ++j) {
      RECT a, b, overlap;
      GetWindowRect(shown[i]->hwnd(), &a);
      GetWindowRect(shown[j]->hwnd(), &b);
      const bool heading = dynamic_cast<forms::Shape*>(shown[i]) || dynamic_cast<forms::Shape*>(shown[j]);
      if (heading) continue;
      EXPECT_FALSE(IntersectRect(&overlap, &a, &b)) << GetDlgCtrlID(shown[i]->hwnd()) << " and "
                                                    << GetDlgCtrlID(shown[j]->hwnd());
    }
  EXPECT_LE(dialog->Cmd_BgmFolder.Top() + dialog->Cmd_BgmFolder.Height(), dialog->Pic.Height());
  EXPECT_LT(dialog->Pic.Top() + dialog->Pic.Height(), dialog->Cmd_Set.Top());
  // How the show ends stands under the panel, apart from its groups, above
  // the link and left of 設定, clear of every control that shows.
  EXPECT_EQ(GetParent(dialog->lbl_EndOnInput.hwnd()), w);
  EXPECT_GT(dialog->Img_EndOnInput.Top(), dialog->Pic.Top() + dialog->Pic.Height());
  EXPECT_LE(dialog->lbl_EndOnInput.Top() + dialog->lbl_EndOnInput.Height(), dialog->lbl_URL.Top());
  for (forms::Control* mine : {static_cast<forms::Control*>(&dialog->Img_EndOnInput),
                               static_cast<forms::Control*>(&dialog->lbl_EndOnInput)})
    for (forms::Control* other : dialog->controls()) {
      if (other == &dialog->Img_EndOnInput || other == &dialog->lbl_EndOnInput || other == &dialog->lbl(7)) continue;
      RECT overlap, a = rectOf(mine->hwnd()), b = rectOf(other->hwnd());
      EXPECT_FALSE(IntersectRect(&overlap, &a, &b)) << GetDlgCtrlID(other->hwnd());
    }
  // Whether the folder's clips play stands in the folder's rows, right of
  // the unhide button, clear of every other control in the panel.
  EXPECT_GT(dialog->Img_Video.Left(), dialog->Cmd_Unhide.Left() + dialog->Cmd_Unhide.Width());
  EXPECT_GE(dialog->lbl_Video.Top(), dialog->Cmd_Unhide.Top());
  EXPECT_LE(dialog->lbl_Video.Top() + dialog->lbl_Video.Height(), dialog->Cmd_Unhide.Top() + dialog->Cmd_Unhide.Height());
  EXPECT_LE(dialog->lbl_Video.Left() + dialog->lbl_Video.Width(), dialog->Pic.Width());
  for (forms::Control* mine : {static_cast<forms::Control*>(&dialog->Img_Video),
                               static_cast<forms::Control*>(&dialog->lbl_Video)})
    for (forms::Control* other : dialog->controls()) {
      if (other == &dialog->Img_Video || other == &dialog->lbl_Video || other == &dialog->Pic) continue;
      RECT overlap, a = rectOf(mine->hwnd()), b = rectOf(other->hwnd());
      EXPECT_FALSE(IntersectRect(&overlap, &a, &b)) << GetDlgCtrlID(other->hwnd());
    }
  // The two option pictures are never seen.
  for (forms::Image& ra : dialog->Img_Ra) EXPECT_LT(ra.Left() + ra.Width(), 0);
  // Controls of the groups stand in the panel.
  EXPECT_EQ(GetParent(dialog->Cmd_F[0].hwnd()), dialog->Pic.hwnd());
  EXPECT_EQ(GetDlgItem(dialog->Pic.hwnd(), kIdLblObj + 1), dialog->lbl_Obj[1].hwnd());
}

TEST_F(Dialog, LoadingMarksTheKindsAndEnablesWhatTheyUse) {
  struct Case { int obj, back, bgm; const char *obj_marks, *back_marks, *bgm_marks, *enabled; };
  const Case cases[] = {
      {0, 0, 0, "xoo", "xoo", "xooo", "0100000"},
      {1, 1, 1, "oxo", "oxo", "oxoo", "1001000"},
      {1, 2, 2, "oxo", "oox", "ooxo", "1010100"},
      {2, 0, 0, "oox", "xoo", "xooo", "0100010"},
      {0, 1, 3, "xoo", "oxo", "ooox", "0000001"},
      // Hand-edited values outside the groups mark nothing; any object kind but 0 and 2 is a file.
      {5, -1, 7, "ooo", "ooo", "oooo", "1000000"},
  };
  for (const Case& c : cases) {
    SaverSettings s = Kinds(c.obj, c.back, c.bgm);
    s.FillScreen = c.bgm == 2;  // on in one case
    s.EndOnInput = c.bgm != 3;  // off in one case
    s.Video = c.back != 0;  // off in some, on in others, with the folder row enabled or not
    s.ThisDayFirst = c.bgm == 1;
    Open(s);
    EXPECT_EQ(Marked(dialog->Img_ThisDay), c.bgm == 1);
    EXPECT_EQ(dialog->lbl_ThisDay.checked(), c.bgm == 1);
    EXPECT_EQ(Marked(dialog->Img_Fill), c.bgm == 2);
    EXPECT_EQ(Marked(dialog->Img_EndOnInput), c.bgm != 3);
    EXPECT_EQ(Unmarked(dialog->Img_EndOnInput), c.bgm == 3);
    EXPECT_EQ(Marked(dialog->Img_Video), c.back != 0);
    EXPECT_EQ(Unmarked(dialog->Img_Video), c.back == 0);
    EXPECT_EQ(dialog->lbl_Video.checked(), c.back != 0);
    EXPECT_EQ(Marks(dialog->Img_Obj), c.obj_marks) << c.obj;
    EXPECT_EQ(Marks(dialog->Img_Back), c.back_marks) << c.back;
    EXPECT_EQ(Marks(dialog->Img_BGM), c.bgm_marks) << c.bgm;
    EXPECT_EQ(Enabled(), c.enabled) << c.obj << c.back << c.bgm;
    // The file labels, swatch and options stay usable in every state.
    EXPECT_TRUE(IsWindowEnabled(dialog->lbl_Fname[1].hwnd()));
    EXPECT_TRUE(IsWindowEnabled(dialog->lbl_Color.hwnd()));
    dialog->Unload();
  }
}

TEST_F(Dialog, RepeatBoxShowsTheTrackAndListsEmptyThenOneToThirty) {
  for (int track : {0, 12, -3}) {
    SaverSettings s = Kinds(0, 0, 1);
    s.BgmRepeat = std::int16_t(track);
    Open(s);
    EXPECT_EQ(dialog->BGM_Repeat.Text(), track == 0 ? "" : std::to_string(track));
    HWND box = dialog->BGM_Repeat.hwnd();
    ASSERT_EQ(SendMessageA(box, CB_GETCOUNT, 0, 0), 31);
    char item[8];
    SendMessageA(box, CB_GETLBTEXT, 0, LPARAM(item));
    EXPECT_STREQ(item, "");
    SendMessageA(box, CB_GETLBTEXT, 1, LPARAM(item));
    EXPECT_STREQ(item, "1");
    SendMessageA(box, CB_GETLBTEXT, 30, LPARAM(item));
    EXPECT_STREQ(item, "30");
    // The program's manifest asks for Common Controls 6, so the box is theirs
    // (drawn in the system's visual style), not user32's: its window
    // procedure lies in comctl32.  (Wine's comctl32 answers DllGetVersion
    // with 5 even then, so it is the file that tells.)
    HMODULE owner = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(GetWindowLongPtrW(box, GWLP_WNDPROC)), &owner);
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(owner, path, MAX_PATH);
    const wchar_t* file = wcsrchr(path, L'\\');
    EXPECT_EQ(_wcsicmp(file ? file + 1 : path, L"comctl32.dll"), 0) << forms::Narrow(path);
    dialog->Unload();
  }
}

TEST_F(Dialog, FilesShowTheirPathsAndPicturesAsThumbnails) {
  ScratchFolder folder("gelmo-dialog-files");
  WriteBmp(folder / "obj.bmp", RGB(255, 0, 0), 480, 360);
  SaverSettings s = Kinds(1, 2, 2);
  s.ObjFile() = folder / "obj.bmp";
  s.BackFile() = folder / "gone.bmp";  // a stored picture that cannot be read
  s.BgmFile = folder / "song.mp3";
  s.BgmFolder = folder / "songs";  // shown as stored, whichever kind is chosen
  Open(s);
  EXPECT_EQ(dialog->lbl_Fname[0].caption(), s.ObjFile());
  EXPECT_EQ(dialog->lbl_Fname[1].caption(), s.BackFile());
  EXPECT_EQ(dialog->lbl_Fname[2].caption(), s.BgmFile);
  EXPECT_EQ(dialog->lbl_BgmFolder.caption(), s.BgmFolder);
  // Decoded off the window thread, reduced for its box: never the whole picture.
  PumpUntil(3000, [&] { return dialog->Img[0].picture() != nullptr; });
  ASSERT_TRUE(dialog->Img[0].picture());
  EXPECT_EQ(dialog->Img[0].picture()->width(), 120);
  EXPECT_EQ(dialog->Img[0].picture()->height(), 90);
  EXPECT_FALSE(dialog->Img[1].picture()) << "the path is shown, the thumbnail stays empty";
  // The thumbnail is drawn stretched over its 60 x 60 pixels.
  HDC dc = GetDC(dialog->Img[0].hwnd());
  EXPECT_EQ(GetPixel(dc, 58, 58), RGB(255, 0, 0));
  ReleaseDC(dialog->Img[0].hwnd(), dc);
}

TEST_F(Dialog, OptionClicksSetTheKindsMarksAndButtons) {
  SaverSettings off = Kinds(0, 1, 0);
  off.EndOnInput = 0;
  off.Video = 0;
  Open(off);
  dialog->lbl_Color.SetBackColour(RGB(1, 2, 3));  // as if a colour had been picked

  Click(dialog->lbl_Obj[1].hwnd());
  EXPECT_EQ(g_saverSettings.ObjKind, 1);
  EXPECT_EQ(Marks(dialog->Img_Obj), "oxo");
  Click(dialog->lbl_Obj[2].hwnd());
  EXPECT_EQ(g_saverSettings.ObjKind, 2);
  EXPECT_EQ(Marks(dialog->Img_Obj), "oox");
  EXPECT_EQ(Enabled(), "0000010");
  Click(dialog->Img_Obj[0].hwnd());
  EXPECT_EQ(g_saverSettings.ObjKind, 0);
  EXPECT_EQ(Marks(dialog->Img_Obj), "xoo");

  // The marked background option again: the swatch goes back to the stored colour.
  Click(dialog->Img_Back[1].hwnd());
  EXPECT_EQ(dialog->lbl_Color.backColour(), COLORREF(0x00336699));
  EXPECT_EQ(Enabled(), "0000000");
  Click(dialog->lbl_Back[0].hwnd());
  EXPECT_EQ(g_saverSettings.BackKind, 0);
  EXPECT_EQ(Marks(dialog->Img_Back), "xoo");
  EXPECT_EQ(Enabled(), "0100000");
  Click(dialog->Img_Back[2].hwnd());
  EXPECT_EQ(Enabled(), "0010000");

  Click(dialog->lbl_BGM[1].hwnd());
  EXPECT_EQ(g_saverSettings.BgmKind, 1);
  EXPECT_EQ(Marks(dialog->Img_BGM), "oxoo");
  EXPECT_EQ(Enabled(), "0011000");
  Click(dialog->Img_BGM[2].hwnd());
  EXPECT_EQ(Enabled(), "0010100");
  Click(dialog->lbl_BGM[3].hwnd());
  EXPECT_EQ(g_saverSettings.BgmKind, 3);
  EXPECT_EQ(Marks(dialog->Img_BGM), "ooox");
  EXPECT_EQ(Enabled(), "0010001");
  Click(dialog->lbl_BGM[0].hwnd());
  EXPECT_EQ(Enabled(), "0010000");
  // The clips' check box takes no click while the folder row is off.
  Click(dialog->lbl_Video.hwnd());
  EXPECT_EQ(g_saverSettings.Video, 0);
  Click(dialog->lbl_Obj[2].hwnd());

  // Each check box, by its picture and by its text; those of what the sheet
  // shows stand in a row under the object group's rows, clear of the rest.
  const struct {
    forms::Image& image;
    forms::Label& label;
    std::int16_t SaverSettings::*setting;
  } checks[] = {{dialog->Img_Fill, dialog->lbl_Fill, &SaverSettings::FillScreen},
                {dialog->Img_Show[0], dialog->lbl_Show[0], &SaverSettings::KeepProportions},
                {dialog->Img_Show[1], dialog->lbl_Show[1], &SaverSettings::ShowCaption},
                {dialog->Img_Show[2], dialog->lbl_Show[2], &SaverSettings::ShowClock},
                {dialog->Img_EndOnInput, dialog->lbl_EndOnInput, &SaverSettings::EndOnInput},
                {dialog->Img_Video, dialog->lbl_Video, &SaverSettings::Video},
                {dialog->Img_ThisDay, dialog->lbl_ThisDay, &SaverSettings::ThisDayFirst}};
  for (const auto& check : checks) {
    EXPECT_TRUE(Unmarked(check.image)) << check.label.caption();
    Click(check.image.hwnd());
    EXPECT_EQ(g_saverSettings.*check.setting, 1) << check.label.caption();
    EXPECT_TRUE(Marked(check.image));
    Click(check.label.hwnd());
    EXPECT_EQ(g_saverSettings.*check.setting, 0) << check.label.caption();
    EXPECT_TRUE(Unmarked(check.image));
  }
  auto rectOf = [](HWND c) { RECT r; GetWindowRect(c, &r); return r; };
  for (int i = 0; i < 3; ++i) {
    EXPECT_GT(dialog->lbl_Show[i].Top(), dialog->Cmd_Unhide.Top() + dialog->Cmd_Unhide.Height());
    EXPECT_LT(dialog->lbl_Show[i].Top() + dialog->lbl_Show[i].Height(), dialog->Shape3(1).Top());
    for (forms::Control* other : {static_cast<forms::Control*>(&dialog->lbl_Show[(i + 1) % 3]),
                                  static_cast<forms::Control*>(&dialog->Img_Show[(i + 1) % 3])}) {
      RECT overlap, a = rectOf(dialog->lbl_Show[i].hwnd()), b = rectOf(other->hwnd());
      EXPECT_FALSE(IntersectRect(&overlap, &a, &b)) << i;
    }
  }
}

// What a screen reader is told of a control, through the platform's accessibility.
struct Told {
  std::string name;
  LONG role = 0, state = 0;
};
Told Accessible(HWND window) {
  Told told;
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(window, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&object))) ||
      !object)
    return told;
  VARIANT self;
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  if (SUCCEEDED(object->get_accName(self, &name)) && name) told.name = forms::Narrow(name);
  SysFreeString(name);
  VARIANT value;
  VariantInit(&value);
  if (SUCCEEDED(object->get_accRole(self, &value)) && value.vt == VT_I4) told.role = value.lVal;
  VariantInit(&value);
  if (SUCCEEDED(object->get_accState(self, &value)) && value.vt == VT_I4) told.state = value.lVal;
  object->Release();
  return told;
}

// Names, roles and states, and the keyboard's walk: Tab in reading order
// through what is enabled, one stop per group of options, on the chosen one.
TEST_F(Dialog, EveryControlTellsItsNameRoleAndStateAndTabWalksThemInReadingOrder) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  HiddenListFile hidden;
  ReadmeFile noReadme;  // the link, which leads nowhere, is hidden
  hidden.Write("C:\\pics\\hidden.jpg\r\n");
  SaverSettings s = Kinds(1, 1, 3);
  s.FillScreen = 1;
  s.ShowClock = 1;
  s.ObjFile() = "C:\\pics\\a.jpg";
  Open(s);
  constexpr LONG kChecked = STATE_SYSTEM_CHECKED, kOff = STATE_SYSTEM_UNAVAILABLE;
  // Each name in Japanese and in English.
  struct Case { forms::Control* control; const char *name, *english; LONG role, state; };
  const char* browse = "参照…";
  const Case cases[] = {
      {&dialog->Cmd_Set, "設定", "OK", ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_DEFAULT},
      {&dialog->Cmd_Can, "ｷｬﾝｾﾙ", "Cancel", ROLE_SYSTEM_PUSHBUTTON, 0},
      {&dialog->Cmd_F[0], browse, "Browse...", ROLE_SYSTEM_PUSHBUTTON, 0},
      {&dialog->Cmd_F[1], browse, "Browse...", ROLE_SYSTEM_PUSHBUTTON, kOff},
      {&dialog->Cmd_AddFolder, "追加...", "Add...", ROLE_SYSTEM_PUSHBUTTON, kOff},
      {&dialog->Cmd_RemoveFolder, "削除", "Remove", ROLE_SYSTEM_PUSHBUTTON, kOff},
      // The platform's own list and edit box, each named by what it holds.
      {&dialog->Lst_Folder, "オブジェクトの画像フォルダ", "Picture folders", ROLE_SYSTEM_LIST, kOff},
      {&dialog->Txt_Excluded, "除外するフォルダ名", "Leave out folders named", ROLE_SYSTEM_TEXT, kOff},
      {&dialog->lbl_ThisDay, "この日の写真を先に表示", "This day in earlier years first", ROLE_SYSTEM_CHECKBUTTON, kOff},
      {&dialog->Cmd_Color, "色指定", "Color", ROLE_SYSTEM_PUSHBUTTON, kOff},
      {&dialog->Cmd_Unhide, "非表示の写真を元に戻す (1)", "Show hidden photos again (1)", ROLE_SYSTEM_PUSHBUTTON, 0},
      {&dialog->lbl_Show[0], "写真の縦横比を保つ", "Keep proportions", ROLE_SYSTEM_CHECKBUTTON, 0},
      {&dialog->lbl_Show[1], "撮影日とファイル名を表示", "Show date and file name", ROLE_SYSTEM_CHECKBUTTON, 0},
      {&dialog->lbl_Show[2], "時計を表示", "Show the clock", ROLE_SYSTEM_CHECKBUTTON, kChecked},
      {&dialog->lbl_EndOnInput, "マウスやキーで終了する", "End on mouse or keyboard", ROLE_SYSTEM_CHECKBUTTON, kChecked},
      // On, but not for a picture file: out of the walk, read as unavailable.
      {&dialog->lbl_Video, "動画も再生する", "Play video clips", ROLE_SYSTEM_CHECKBUTTON, kChecked | kOff},
      // The first control has the focus as the dialog opens.
      {&dialog->lbl_Fill, "画面全体に表示", "Fill the whole screen", ROLE_SYSTEM_CHECKBUTTON, kChecked | STATE_SYSTEM_FOCUSED},
      {&dialog->lbl_Obj[0], "デスクトップのキャプチャ画像", "A capture of the desktop", ROLE_SYSTEM_RADIOBUTTON, 0},
      {&dialog->lbl_Obj[1], "画像ファイルを指定", "A picture file", ROLE_SYSTEM_RADIOBUTTON, kChecked},
      {&dialog->lbl_Back[1], "デスクトップのキャプチャ画像", "A capture of the desktop", ROLE_SYSTEM_RADIOBUTTON, kChecked},
      {&dialog->lbl_BGM[2], "音楽ファイル", "A music file", ROLE_SYSTEM_RADIOBUTTON, 0},
      {&dialog->lbl_BGM[3], "フォルダの曲を順に再生", "The songs of a folder in turn", ROLE_SYSTEM_RADIOBUTTON, kChecked},
      {&dialog->Cmd_F[2], browse, "Browse...", ROLE_SYSTEM_PUSHBUTTON, kOff},
      {&dialog->Cmd_BgmFolder, browse, "Browse...", ROLE_SYSTEM_PUSHBUTTON, 0},
      // A path says which row it belongs to; the path is its value.
      {&dialog->lbl_Fname[0], "オブジェクトの画像ファイル", "Picture file", ROLE_SYSTEM_STATICTEXT, 0},
      {&dialog->lbl_Fname[1], "背景の画像ファイル", "Background picture file", ROLE_SYSTEM_STATICTEXT, 0},
      {&dialog->lbl_Fname[2], "音楽ファイル", "Music file", ROLE_SYSTEM_STATICTEXT, 0},
      {&dialog->lbl_BgmFolder, "音楽フォルダ", "Music folder", ROLE_SYSTEM_STATICTEXT, 0},
  };
  constexpr LONG kLooked = kChecked | kOff | STATE_SYSTEM_DEFAULT | STATE_SYSTEM_FOCUSED;
  for (const Case& c : cases) {
    const Told told = Accessible(c.control->hwnd());
    EXPECT_EQ(told.name, Say(c.name, c.english));
    EXPECT_EQ(told.role, c.role) << c.name;
    EXPECT_EQ(told.state & kLooked, c.state) << c.name;
  }

  std::vector<int> walk;
  HWND w = dialog->hwnd();
  for (HWND at = GetNextDlgTabItem(w, nullptr, FALSE); at && walk.size() < 30; at = GetNextDlgTabItem(w, at, FALSE)) {
    if (!walk.empty() && GetDlgCtrlID(at) == walk.front()) break;
    walk.push_back(GetDlgCtrlID(at));
  }
  EXPECT_EQ(walk, (std::vector<int>{kIdLblFill, kIdLblObj + 1, kIdCmdF, kIdCmdUnhide, kIdLblShow, kIdLblShow + 1,
                                    kIdLblShow + 2, kIdLblBack + 1, kIdLblBgm + 3,
                                    kIdCmdBgmFolder, kIdLblEndOnInput, kIdCmdSet, kIdCmdCan}));
  // The hidden link: read as invisible, never focusable, never pressed.
  EXPECT_FALSE(IsWindowVisible(dialog->lbl_URL.hwnd()));
  const Told link = Accessible(dialog->lbl_URL.hwnd());
  EXPECT_EQ(link.role, ROLE_SYSTEM_LINK);
  EXPECT_EQ(link.state & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_FOCUSABLE), STATE_SYSTEM_INVISIBLE);
  // The arrows go round the four music options in their order on the screen.
  std::vector<int> round;
  for (HWND at = dialog->lbl_BGM[1].hwnd(); round.size() < 5; at = GetNextDlgGroupItem(w, at, FALSE))
    round.push_back(GetDlgCtrlID(at));
  EXPECT_EQ(round, (std::vector<int>{kIdLblBgm + 1, kIdLblBgm, kIdLblBgm + 2, kIdLblBgm + 3, kIdLblBgm + 1}));

  // Clicked, the option is chosen and focused, the one before is not, and the
  // group's Tab stop moves with the choice; the check box turns off.
  Click(dialog->lbl_Obj[2].hwnd());
  EXPECT_EQ(Accessible(dialog->lbl_Obj[1].hwnd()).state & kLooked, 0);
  EXPECT_EQ(Accessible(dialog->lbl_Obj[2].hwnd()).state & kLooked, kChecked | STATE_SYSTEM_FOCUSED);
  EXPECT_EQ(GetNextDlgTabItem(w, dialog->lbl_Fill.hwnd(), FALSE), dialog->lbl_Obj[2].hwnd());
  // The folder show's rows join the walk in reading order: the list, Add
  // (Remove is off while no folder is chosen), the time, the unhide button,
  // the clips' check box, the names left out and this day's check box,
  // before what the sheet shows.
  std::vector<HWND> rows;
  for (HWND at = dialog->lbl_Obj[2].hwnd(); rows.size() < 8;) rows.push_back(at = GetNextDlgTabItem(w, at, FALSE));
  EXPECT_EQ(rows, (std::vector<HWND>{dialog->Lst_Folder.hwnd(), dialog->Cmd_AddFolder.hwnd(), dialog->Slide_Time.hwnd(),
                                     dialog->Cmd_Unhide.hwnd(), dialog->lbl_Video.hwnd(), dialog->Txt_Excluded.hwnd(),
                                     dialog->lbl_ThisDay.hwnd(), dialog->lbl_Show[0].hwnd()}));
  EXPECT_EQ(Accessible(dialog->Lst_Folder.hwnd()).state & kOff, 0);
  EXPECT_EQ(Accessible(dialog->Cmd_RemoveFolder.hwnd()).state & kOff, kOff);
  EXPECT_EQ(Accessible(dialog->lbl_Video.hwnd()).state & kLooked, kChecked);
  Click(dialog->lbl_Fill.hwnd());
  EXPECT_EQ(Accessible(dialog->lbl_Fill.hwnd()).state & kChecked, 0);
  // With the focus on another push button, that one is the default.
  SetFocus(dialog->Cmd_Can.hwnd());
  EXPECT_EQ(Accessible(dialog->Cmd_Can.hwnd()).state & kLooked, STATE_SYSTEM_DEFAULT | STATE_SYSTEM_FOCUSED);
  EXPECT_EQ(Accessible(dialog->Cmd_Set.hwnd()).state & kLooked, 0);
}

TEST_F(Dialog, ChoosingAFileTakesPathFolderAndThumbnailAndCancelKeepsThem) {
  ScratchFolder folder("gelmo-dialog-pics");
  WriteBmp(folder / "a.bmp", RGB(0, 0, 255));
  SaverSettings s = Kinds(1, 2, 2);
  s.BackFolder() = "C:\\";
  s.BgmFileFolder = folder.path();
  Open(s);

  {
    DialogDriver driver([&](HWND d) { TypeFileName(d, folder / "a.bmp"); });
    Click(dialog->Cmd_F[1].hwnd());
    ASSERT_TRUE(driver.Done()) << std::hex << choosers.lastError;
    EXPECT_EQ(driver.caption(), Say("ﾌｧｲﾙを開く", "Open"));
  }
  EXPECT_EQ(g_saverSettings.BackFile(), folder / "a.bmp");
  EXPECT_EQ(g_saverSettings.BackFolder(), folder.path());
  EXPECT_EQ(dialog->lbl_Fname[1].caption(), folder / "a.bmp");
  ASSERT_TRUE(dialog->Img[1].picture());
  const auto thumbnail = dialog->Img[1].picture();

  ASSERT_EQ(choosers.files.size(), 1u);
  const RecordingChoosers::FileCall& first = choosers.files[0];
  EXPECT_EQ(first.size, DWORD(OPENFILENAME_SIZE_VERSION_400W));
#ifndef _WIN64
  EXPECT_EQ(first.size, 76u);
#endif
  EXPECT_EQ(first.owner, dialog->hwnd());
  EXPECT_EQ(first.instance, GetModuleHandleA(nullptr));
  // The installed decoders' extensions, then every file.
  EXPECT_EQ(first.filter.rfind(Say("画像ﾌｧｲﾙ", "Picture files") + "|*.", 0), 0u) << first.filter;
  const std::size_t bar = first.filter.find('|') + 1;
  const std::string patterns = ";" + first.filter.substr(bar, first.filter.find('|', bar) - bar) + ";";
  for (const char* pattern : {";*.bmp;", ";*.jpg;", ";*.jpeg;", ";*.png;", ";*.gif;", ";*.tif;"})
    EXPECT_NE(patterns.find(pattern), std::string::npos) << pattern << " in " << patterns;
  const std::string every = Say("|すべてのﾌｧｲﾙ (*.*)|*.*|", "|All files (*.*)|*.*|");
  EXPECT_EQ(first.filter.substr(first.filter.size() - every.size()), every);
  EXPECT_EQ(first.initialDir, "C:\\");
  EXPECT_EQ(first.title, Say("ﾌｧｲﾙを開く", "Open"));
  EXPECT_EQ(first.flags, 0u);
  EXPECT_EQ(first.maxFile, 255u);
  EXPECT_EQ(first.maxTitle, 255u);
  EXPECT_TRUE(first.emptyBuffers);

  // Types a name into the chooser and answers the message box the dialog
  // then shows; gives its caption (empty when none came).
  auto refused = [&](const std::wstring& name) {
    std::string message;
    DialogDriver driver([&](HWND d) {
      HWND field = GetDlgItem(d, 0x47c) ? GetDlgItem(d, 0x47c) : GetDlgItem(d, 0x480);
      SetWindowTextW(field, name.c_str());
      Sleep(100);
      PressOk(d);
      HWND box = nullptr;
      for (int i = 0; i < 500 && !box; ++i, Sleep(10)) {
        HWND found = testing::TopWindowOf(GetCurrentProcessId(), "#32770", true);
        if (found != d && IsWindow(found)) box = found;
      }
      if (!box) return;
      message = WindowText(box);
      PressOk(box);
    });
    Click(dialog->Cmd_F[1].hwnd());
    EXPECT_TRUE(driver.Done());
    return message;
  };

  // A picture that cannot be read (no such file, or not a picture) is
  // refused with a message; path, folder and thumbnail stay.
  std::ofstream(folder / "broken.jpg", std::ios::binary) << "not a picture";
  for (const char* name : {"new.jpg", "broken.jpg"}) {
    EXPECT_EQ(refused(forms::Wide(folder / name)), "<ゲルモ>") << name;
    EXPECT_EQ(g_saverSettings.BackFile(), folder / "a.bmp");
    EXPECT_EQ(dialog->lbl_Fname[1].caption(), folder / "a.bmp");
    EXPECT_EQ(dialog->Img[1].picture(), thumbnail);
  }
  EXPECT_EQ(choosers.files.back().initialDir, folder.path()) << "opens where the last file was";

  // Cancelled: nothing changes.
  {
    DialogDriver driver(PressCancel);
    Click(dialog->Cmd_F[1].hwnd());
    ASSERT_TRUE(driver.Done());
  }
  EXPECT_EQ(g_saverSettings.BackFile(), folder / "a.bmp");
  EXPECT_EQ(dialog->lbl_Fname[1].caption(), folder / "a.bmp");

  // A file whose name code page 932 cannot hold is kept by its short name,
  // which opens the same picture.
  const std::wstring cafe = forms::Wide(folder.path()) + L"\\caf\u00E9.bmp";
  ASSERT_TRUE(CopyFileW(forms::Wide(folder / "a.bmp").c_str(), cafe.c_str(), FALSE));
  {
    DialogDriver driver([&](HWND d) {
      HWND field = GetDlgItem(d, 0x47c) ? GetDlgItem(d, 0x47c) : GetDlgItem(d, 0x480);
      SetWindowTextW(field, cafe.c_str());
      Sleep(100);
      PressOk(d);
    });
    Click(dialog->Cmd_F[1].hwnd());
    ASSERT_TRUE(driver.Done());
  }
  const std::string stored = g_saverSettings.BackFile();
  EXPECT_EQ(forms::NarrowExactly(forms::Wide(stored)), stored) << "932 holds it";
  EXPECT_NE(stored.find('~'), std::string::npos) << stored;
  wchar_t longForm[MAX_PATH] = {};
  GetLongPathNameW(forms::Wide(stored).c_str(), longForm, MAX_PATH);
  EXPECT_EQ(std::wstring(longForm), cafe);
  EXPECT_EQ(dialog->lbl_Fname[1].caption(), stored);

  // A new name that 932 cannot hold has no short name yet: the dialog says so
  // and keeps the previous choice.
  EXPECT_EQ(refused(forms::Wide(folder.path()) + L"\\na\u00EFve.jpg"), "<ゲルモ>")
      << "the message box, titled with the dialog's caption";
  EXPECT_EQ(g_saverSettings.BackFile(), stored);
  EXPECT_EQ(dialog->lbl_Fname[1].caption(), stored);

  // The music file: its own filter and folder, no thumbnail.
  {
    DialogDriver driver([&](HWND d) { TypeFileName(d, folder / "song.mp3"); });
    Click(dialog->Cmd_F[2].hwnd());
    ASSERT_TRUE(driver.Done());
  }
  // The players' extensions, then every file.
  const std::string music = choosers.files.back().filter;
  EXPECT_EQ(music.rfind(Say("音楽ﾌｧｲﾙ", "Music files") + "|*.", 0), 0u) << music;
  for (const char* pattern : {"*.mp3;", ";*.wav;"}) EXPECT_NE(music.find(pattern), std::string::npos) << music;
  EXPECT_EQ(music.substr(music.size() - every.size()), every);
  EXPECT_EQ(choosers.files.back().initialDir, folder.path());
  EXPECT_EQ(g_saverSettings.BgmFile, folder / "song.mp3");
  EXPECT_EQ(dialog->lbl_Fname[2].caption(), folder / "song.mp3");
}

// The folder show's list: the stored folders and time shown; a folder added
// at its end with its first picture (from a folder inside it) as the
// thumbnail; one without a picture that can be read, or one listed already
// (in another form of its name), refused with the list kept; Add off at
// eight folders; Remove and the Delete key taking the chosen one out; and a
// confirm saving the list from ｽﾗｲﾄﾞﾌｫﾙﾀﾞ on, every key beyond it deleted,
// the names left out on one line and this day's photos first.
TEST_F(Dialog, FolderListAddsFoldersWithAPictureOnceRemovesThemAndConfirmSavesThemInOrder) {
  ScratchFolder folder("gelmo-dialog-slides");
  CreateDirectoryA((folder / "inner").c_str(), nullptr);
  WriteBmp(folder / "inner" + "\\green.bmp", RGB(0, 255, 0));
  std::ofstream(folder / "notes.txt") << "not a picture";
  CreateDirectoryA((folder / "empty").c_str(), nullptr);
  std::ofstream(folder / "empty" + "\\broken.jpg", std::ios::binary) << "not a picture";
  SaverSettings s = Kinds(2, 0, 0);
  s.SlideFolder = "C:\\before";
  s.MoreSlideFolders = {"C:\\second"};
  s.SlideSeconds = 45;
  Open(s);
  HWND list = dialog->Lst_Folder.hwnd();
  // What the list box shows, read from its window.
  auto shown = [list] {
    std::vector<std::string> items;
    for (LRESULT i = 0; i < SendMessageW(list, LB_GETCOUNT, 0, 0); ++i) {
      std::wstring item(std::size_t(SendMessageW(list, LB_GETTEXTLEN, WPARAM(i), 0)) + 1, L'\0');
      item.resize(std::size_t(SendMessageW(list, LB_GETTEXT, WPARAM(i), LPARAM(item.data()))));
      items.push_back(forms::Narrow(item));
    }
    return items;
  };
  using Folders = std::vector<std::string>;
  EXPECT_EQ(shown(), (Folders{"C:\\before", "C:\\second"}));
  EXPECT_EQ(dialog->Slide_Time.Text(), Say("45秒", "45 seconds"));
  EXPECT_EQ(SendMessageA(dialog->Slide_Time.hwnd(), CB_GETCOUNT, 0, 0), 8) << "the seven times and the stored one";
  EXPECT_TRUE(dialog->Cmd_AddFolder.Enabled());
  EXPECT_FALSE(dialog->Cmd_RemoveFolder.Enabled()) << "no folder chosen";

  choosers.folderAnswer = forms::Wide(folder.path());
  Click(dialog->Cmd_AddFolder.hwnd());
  EXPECT_EQ(choosers.folderStart, L"C:\\second") << "opens at the last folder";
  EXPECT_EQ(shown(), (Folders{"C:\\before", "C:\\second", folder.path()}));
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 2) << "the folder added is chosen";
  EXPECT_TRUE(dialog->Cmd_RemoveFolder.Enabled());
  EXPECT_EQ(g_saverSettings.SlideFolder, "C:\\before");
  EXPECT_EQ(g_saverSettings.MoreSlideFolders, (Folders{"C:\\second", folder.path()}));
  ASSERT_TRUE(dialog->Img[0].picture());
  const std::shared_ptr<forms::Picture> thumbnail = dialog->Img[0].picture();

  // Refused with a message, titled with the dialog's caption.
  auto refused = [&](const std::wstring& answer) {
    choosers.folderAnswer = answer;
    std::string message;
    DialogDriver driver([&](HWND box) {
      message = WindowText(GetDlgItem(box, 0xFFFF));
      PressOk(box);
    });
    Click(dialog->Cmd_AddFolder.hwnd());
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(driver.caption(), "<ゲルモ>");
    return message;
  };
  EXPECT_EQ(refused(forms::Wide(folder / "empty"))
                .rfind(Say("このフォルダには、読み込める画像ファイルがありません。",
                           "This folder has no picture file that can be read."), 0),
            0u);
  std::wstring capitals = forms::Wide(folder.path()) + L"\\";
  CharUpperW(capitals.data());
  EXPECT_EQ(refused(capitals), Say("このフォルダは、すでに一覧にあります。", "This folder is in the list already."));
  EXPECT_EQ(shown(), (Folders{"C:\\before", "C:\\second", folder.path()}));
  EXPECT_EQ(dialog->Img[0].picture(), thumbnail);

  // The first folder chosen with a click: Remove takes it out and chooses
  // the one after it; the Delete key in the list does the same.
  Click(list);
  EXPECT_EQ(dialog->Lst_Folder.ListIndex(), 0);
  Click(dialog->Cmd_RemoveFolder.hwnd());
  EXPECT_EQ(shown(), (Folders{"C:\\second", folder.path()}));
  EXPECT_EQ(g_saverSettings.SlideFolder, "C:\\second") << "the list's first folder";
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 0);
  SetFocus(list);
  SendMessageW(list, WM_KEYDOWN, VK_DELETE, 0);
  EXPECT_EQ(shown(), Folders{folder.path()});

  // Eight folders at most: Add goes off at the eighth, and its focus to the list.
  Folders expected = {folder.path()};
  for (int n = 2; n <= 8; ++n) {
    expected.push_back(folder / ("more" + std::to_string(n)));
    CreateDirectoryA(expected.back().c_str(), nullptr);
    WriteBmp(expected.back() + "\\blue.bmp", RGB(0, 0, 255));
    choosers.folderAnswer = forms::Wide(expected.back());
    Click(dialog->Cmd_AddFolder.hwnd());
  }
  EXPECT_EQ(shown(), expected);
  EXPECT_FALSE(dialog->Cmd_AddFolder.Enabled());
  EXPECT_EQ(GetFocus(), list);
  SendMessageW(list, LB_SETTOPINDEX, 0, 0);  // scrolled to its top, the first folder clicked
  Click(list);
  for (int n = 0; n < 5; ++n) Click(dialog->Cmd_RemoveFolder.hwnd());
  EXPECT_EQ(shown(), (Folders{expected[5], expected[6], expected[7]}));
  EXPECT_TRUE(dialog->Cmd_AddFolder.Enabled());

  // A file that held all eight folders: the keys beyond the list go.
  const std::wstring ini = forms::Wide(SettingsFilePath());
  std::string before = "[Section]\r\n";
  for (int n = 2; n <= 8; ++n) before += "ｽﾗｲﾄﾞﾌｫﾙﾀﾞ" + std::to_string(n) + "=C:\\old\r\n";
  ASSERT_TRUE(forms::ReplaceWholeFile(ini, before.data(), before.size()));
  HWND names = dialog->Txt_Excluded.hwnd();
  EXPECT_EQ(SendMessageW(names, EM_GETLIMITTEXT, 0, 0), 32767);
  EXPECT_TRUE(GetWindowLongW(names, GWL_STYLE) & ES_AUTOHSCROLL) << "a long text scrolls";
  SetWindowTextW(names, L"@eaDir;\r\nThumbs");  // a line break, pasted
  std::string typed = dialog->Txt_Excluded.Text();
  typed.erase(std::remove_if(typed.begin(), typed.end(), [](char c) { return c == '\r' || c == '\n'; }), typed.end());
  Click(dialog->lbl_ThisDay.hwnd());
  Click(dialog->Cmd_Set.hwnd());
  const auto bytes = forms::ReadWholeFile(ini, 1 << 20);
  const std::string saved = bytes ? std::string(bytes->begin(), bytes->end()) : "(none)";
  DeleteFileW(ini.c_str());
  EXPECT_NE(saved.find("\r\nｽﾗｲﾄﾞﾌｫﾙﾀﾞ=" + expected[5] + "\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\r\nｽﾗｲﾄﾞﾌｫﾙﾀﾞ2=" + expected[6] + "\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\r\nｽﾗｲﾄﾞﾌｫﾙﾀﾞ3=" + expected[7] + "\r\n"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("ｽﾗｲﾄﾞﾌｫﾙﾀﾞ4"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("old"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\r\n除外ﾌｫﾙﾀﾞ=" + typed + "\r\nこの日の写真= 1\r\n"), std::string::npos) << saved;
}

// The music folder row: a folder without a song that plays refused with the
// previous choice kept, one with a song taken, and both kind and folder saved.
TEST_F(Dialog, ChoosingAMusicFolderTakesOneWithASongAndConfirmSavesIt) {
  ScratchFolder folder("gelmo-dialog-songs");
  std::ofstream(folder / "notes.txt") << "not a song";
  SaverSettings s = Kinds(0, 0, 2);
  s.BgmFileFolder = "C:\\tunes";
  s.SlideSeconds = 45;  // a time of its own in the box, found again by its text
  s.BgmRepeat = 7;
  s.FillScreen = s.ShowClock = 1;
  Open(s);
  Click(dialog->lbl_BGM[3].hwnd());

  choosers.folderAnswer = forms::Wide(folder.path());
  std::string caption, message;
  {
    DialogDriver driver([&](HWND box) {
      caption = WindowText(box);
      message = WindowText(GetDlgItem(box, 0xFFFF));  // the message box's text
      PressOk(box);
    });
    Click(dialog->Cmd_BgmFolder.hwnd());
    EXPECT_TRUE(driver.Done());
  }
  EXPECT_EQ(choosers.folderStart, L"C:\\tunes") << "with no folder yet, where the music file was";
  EXPECT_EQ(caption, "<ゲルモ>");
  EXPECT_EQ(message.rfind(Say("このフォルダには、再生できる音楽ファイルがありません。", "This folder has no music file that can be played."), 0), 0u)
      << message;
  EXPECT_EQ(g_saverSettings.BgmFolder, "");
  EXPECT_EQ(dialog->lbl_BgmFolder.caption(), "");

  WriteSilentWav(folder / "silence.wav");
  Click(dialog->Cmd_BgmFolder.hwnd());
  EXPECT_EQ(g_saverSettings.BgmFolder, folder.path());
  EXPECT_EQ(dialog->lbl_BgmFolder.caption(), folder.path());

  // The file by its wide name: under another code page than 932 the ANSI
  // calls cannot name ゲルモ.ini.
  const std::wstring ini = forms::Wide(SettingsFilePath());
  DeleteFileW(ini.c_str());
  Click(dialog->Cmd_Set.hwnd());
  const auto bytes = forms::ReadWholeFile(ini, 1 << 20);
  const std::string saved = bytes ? std::string(bytes->begin(), bytes->end()) : "(none)";
  DeleteFileW(ini.c_str());
  // The same bytes in every language.
  EXPECT_EQ(saved, "[Section]\r\nOBJ区分= 0\r\nOBJﾌｧｲﾙ=\r\nBACK区分= 0\r\nBACKﾌｧｲﾙ=\r\nBACKｶﾗｰ= 3368601\r\n"
                   "BGM区分= 3\r\nBGMﾘﾋﾟｰﾄ= 7\r\nBGMﾌｧｲﾙ=\r\n全画面= 1\r\nｽﾗｲﾄﾞﾌｫﾙﾀﾞ=\r\nｽﾗｲﾄﾞ間隔= 45\r\n"
                   "BGMﾌｫﾙﾀﾞ=" + folder.path() + "\r\n縦横比= 0\r\n撮影情報= 0\r\n時計= 1\r\nﾏｳｽ終了= 1\r\n動画= 1\r\n"
                   "除外ﾌｫﾙﾀﾞ=\r\nこの日の写真= 0\r\n");
}

// The button under the folder row: the number of hidden pictures, disabled
// without any; the question, on no nothing changes, on yes the list is empty.
TEST_F(Dialog, UnhideButtonCountsTheHiddenPicturesAndEmptiesTheListOnlyOnYes) {
  HiddenListFile hidden;
  Open(Kinds(2, 0, 0));
  EXPECT_EQ(dialog->Cmd_Unhide.Caption(), Say("非表示の写真を元に戻す (0)", "Show hidden photos again (0)"));
  EXPECT_FALSE(dialog->Cmd_Unhide.Enabled());
  dialog->Unload();

  // Two paths, one in two forms of its letters, and a damaged line.
  const std::string list = "C:\\Pics\\a.jpg\r\nC:\\Pics\\b.jpg\r\nc:\\pics\\A.JPG\r\nPics\\c.jpg\r\n";
  hidden.Write(list);
  Open(Kinds(0, 0, 0));
  EXPECT_EQ(dialog->Cmd_Unhide.Caption(), Say("非表示の写真を元に戻す (2)", "Show hidden photos again (2)"));
  EXPECT_TRUE(dialog->Cmd_Unhide.Enabled()) << "whichever kind of object is chosen";
  // In the panel under the folder row, clear of every other control.
  auto rectOf = [](HWND c) { RECT r; GetWindowRect(c, &r); return r; };
  const RECT button = rectOf(dialog->Cmd_Unhide.hwnd());
  EXPECT_EQ(GetParent(dialog->Cmd_Unhide.hwnd()), dialog->Pic.hwnd());
  EXPECT_GT(button.top, rectOf(dialog->Lst_Folder.hwnd()).bottom);
  EXPECT_LT(button.bottom, rectOf(dialog->Shape3(1).hwnd()).top);
  for (forms::Control* other : dialog->controls()) {
    if (other == &dialog->Cmd_Unhide || other == &dialog->Pic || !other->hwnd() || !IsWindowVisible(other->hwnd()))
      continue;
    RECT overlap, b = rectOf(other->hwnd());
    EXPECT_FALSE(IntersectRect(&overlap, &button, &b)) << GetDlgCtrlID(other->hwnd());
  }

  // Answers the question with `answer`; gives the box's caption and text.
  auto ask = [&](int answer) {
    std::string told;
    DialogDriver driver([&](HWND box) {
      told = WindowText(GetDlgItem(box, 0xFFFF));
      PostMessageA(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), LPARAM(GetDlgItem(box, answer)));
    });
    Click(dialog->Cmd_Unhide.hwnd());
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(driver.caption(), "<ゲルモ>");
    return told;
  };
  EXPECT_EQ(ask(IDNO), Say("非表示にした 2 枚の写真を、再びスライドショーに表示しますか？",
                           "Show the 2 hidden photos in the slide show again?"));
  EXPECT_EQ(hidden.Text(), list);
  EXPECT_EQ(dialog->Cmd_Unhide.Caption(), Say("非表示の写真を元に戻す (2)", "Show hidden photos again (2)"));
  EXPECT_TRUE(dialog->Cmd_Unhide.Enabled());

  ask(IDYES);
  EXPECT_EQ(hidden.Text(), "");
  EXPECT_EQ(HiddenPictures::Read().size(), 0u);
  EXPECT_EQ(dialog->Cmd_Unhide.Caption(), Say("非表示の写真を元に戻す (0)", "Show hidden photos again (0)"));
  EXPECT_FALSE(dialog->Cmd_Unhide.Enabled());
  EXPECT_TRUE(dialog->loaded()) << "the dialog stays open";
}

// The list on the platform: a picture hidden by the path the saver holds is
// listed in its long form, and found by any form of that path; a list that
// cannot be read or written is not written over, and the show goes on.
TEST(HiddenPictures, HidesAPictureByAnyFormOfItsPathAndNeverWritesOverAListItCannotRead) {
  HiddenListFile hidden;
  ScratchFolder folder("gelmo-hidden");
  // A name code page 932 cannot hold: the saver holds it by its short name.
  const std::wstring cafe = forms::Wide(folder.path()) + L"\\caf\u00E9.jpg";
  std::ofstream(folder / "photo.jpg") << "a picture";
  HANDLE file = CreateFileW(cafe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  const std::string cafeShort = forms::Cp932PathOf(cafe).value();
  ASSERT_NE(cafeShort.find('~'), std::string::npos) << cafeShort;

  EXPECT_TRUE(HidePicture(cafeShort));
  EXPECT_EQ(hidden.Text(), forms::Utf8(cafe) + "\r\n") << "the long form, UTF-8";
  EXPECT_TRUE(HidePicture(folder / "ｐｈｏｔｏ.jpg"));  // full-width letters, a file that need not exist
  EXPECT_TRUE(HidePicture(folder / "ＰＨＯＴＯ.JPG")) << "listed already";
  const HiddenPictures pictures = HiddenPictures::Read();
  EXPECT_EQ(pictures.size(), 2u) << hidden.Text();
  EXPECT_TRUE(pictures.Hides(cafeShort));
  std::string upper = cafeShort;
  CharUpperBuffA(upper.data(), DWORD(upper.size()));
  EXPECT_TRUE(pictures.Hides(upper)) << upper;
  EXPECT_TRUE(pictures.Hides(folder / "ＰＨＯＴＯ.jpg")) << "full-width letters fold as the file system folds them";
  EXPECT_FALSE(pictures.Hides(folder / "photo.jpg")) << "half-width letters are another name";
  EXPECT_FALSE(pictures.Hides(folder.path()));

  // A damaged line is left out when the list is next written.
  hidden.Write(hidden.Text() + "C:\\broken\xFF.jpg\r\n");
  EXPECT_EQ(HiddenPictures::Read().size(), 2u);
  EXPECT_TRUE(HidePicture(folder / "b.jpg"));
  EXPECT_EQ(hidden.Text().find("broken"), std::string::npos);
  EXPECT_EQ(HiddenPictures::Read().size(), 3u);

  // Something in the list's place that cannot be read or replaced (a
  // folder): read as empty, nothing hidden, nothing emptied.
  DeleteFileW(hidden.path().c_str());
  ASSERT_TRUE(CreateDirectoryW(hidden.path().c_str(), nullptr));
  EXPECT_EQ(HiddenPictures::Read().size(), 0u);
  EXPECT_FALSE(HidePicture(folder / "c.jpg"));
  EXPECT_FALSE(ClearHiddenPictures());
  EXPECT_NE(GetFileAttributesW(hidden.path().c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
  RemoveDirectoryW(hidden.path().c_str());
  EXPECT_TRUE(ClearHiddenPictures()) << "no list is an empty one";
  DeleteFileW(cafe.c_str());
}

TEST_F(Dialog, ColourDialogOffersTheSystemColoursAndFillsTheSwatch) {
  Open(Kinds(0, 0, 0));
  {
    // A click on the basic colour in row 2, column 1 (pure red) of the
    // colour box (0x2d0), then OK.
    DialogDriver driver([&](HWND d) {
      RECT box;
      GetWindowRect(GetDlgItem(d, 0x2d0), &box);
      MapWindowPoints(nullptr, d, reinterpret_cast<POINT*>(&box), 2);
      const int dx = (box.right - box.left) / 8, dy = (box.bottom - box.top) / 6;
      const LPARAM at = MAKELPARAM(box.left + dx / 2, box.top + dy + dy / 2);
      SendMessageA(d, WM_LBUTTONDOWN, MK_LBUTTON, at);
      SendMessageA(d, WM_LBUTTONUP, 0, at);
      PressOk(d);
    });
    Click(dialog->Cmd_Color.hwnd());
    ASSERT_TRUE(driver.Done()) << std::hex << choosers.lastError << " calls " << choosers.colourCalls;
  }
  EXPECT_EQ(dialog->lbl_Color.backColour(), RGB(255, 0, 0));
  ASSERT_EQ(choosers.colourCalls, 1);
  EXPECT_EQ(choosers.colour.lStructSize, sizeof(CHOOSECOLORW));
  EXPECT_EQ(choosers.colour.hwndOwner, dialog->hwnd());
  EXPECT_EQ(choosers.colour.rgbResult, 0u);
  EXPECT_EQ(choosers.colour.Flags, DWORD(CC_PREVENTFULLOPEN));
  for (int n = 0; n < 16; ++n) EXPECT_EQ(choosers.custom[n], GetSysColor(n)) << n;

  // Cancelled: the swatch keeps the colour.
  {
    DialogDriver driver(PressCancel);
    Click(dialog->Cmd_Color.hwnd());
    ASSERT_TRUE(driver.Done());
  }
  EXPECT_EQ(dialog->lbl_Color.backColour(), RGB(255, 0, 0));
  EXPECT_EQ(g_saverSettings.BackColour, 0x00336699) << "the stored colour itself is not changed";
}

TEST_F(Dialog, GradientIsDarkAtTheEdgesAndLightHalfWay) {
  Open(Kinds(0, 0, 0));
  HDC form = dialog->hdc();
  // A pixel row holds fifteen one-twip lines; it shows the last of them.
  RECT client;
  GetClientRect(dialog->hwnd(), &client);
  EXPECT_EQ(GetPixel(form, 250, 0), RGB(31, 31, 31));
  EXPECT_EQ(GetPixel(form, 250, client.bottom - 1), RGB(30, 30, 30));
  const COLORREF middle = GetPixel(form, 250, client.bottom / 2);
  EXPECT_GE(GetRValue(middle), 249);
  EXPECT_EQ(GetRValue(middle), GetBValue(middle));
  // The panel has a gradient of its own height.
  HDC panel = dialog->Pic.hdc();
  const int h = dialog->Pic.PixelHeight();
  EXPECT_LE(GetRValue(GetPixel(panel, 5, 0)), 32);
  EXPECT_GE(GetRValue(GetPixel(panel, 5, h / 2)), 249);
  // A transparent label shows the panel's gradient behind its text.
  HDC label = GetDC(dialog->lbl_Obj[0].hwnd());
  EXPECT_EQ(GetPixel(label, dialog->lbl_Obj[0].PixelWidth() - 2, 1),
            GetPixel(panel, dialog->lbl_Obj[0].Left() / 15 + dialog->lbl_Obj[0].PixelWidth() - 2,
                     dialog->lbl_Obj[0].Top() / 15 + 1));
  ReleaseDC(dialog->lbl_Obj[0].hwnd(), label);
}

TEST_F(Dialog, LinkOpensTheReadmeBesideTheProgramEachTimeAndTheDialogStays) {
  ReadmeFile readme("\xEF\xBB\xBFread-me of the link test\r\n");
  TextFilesOpenInNotepad association;
  Open(Kinds(0, 0, 0));
  ASSERT_NE(dialog->lbl_URL.cursor, nullptr);
  ICONINFO info = {};
  ASSERT_TRUE(GetIconInfo(dialog->lbl_URL.cursor, &info));
  EXPECT_EQ(info.xHotspot, 12u);
  EXPECT_EQ(info.yHotspot, 10u);
  DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);

  // Shown, last in the keyboard's walk, and read as a link that can be focused.
  HWND link = dialog->lbl_URL.hwnd();
  EXPECT_TRUE(IsWindowVisible(link));
  EXPECT_EQ(GetNextDlgTabItem(dialog->hwnd(), dialog->Cmd_Can.hwnd(), FALSE), link);
  const Told told = Accessible(link);
  EXPECT_EQ(told.role, ROLE_SYSTEM_LINK);
  EXPECT_EQ(told.state & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_FOCUSABLE), STATE_SYSTEM_FOCUSABLE);

  // Each way of activating it has the shell open the file in the program
  // that reads text files: Notepad, showing it.
  const std::vector<std::pair<const char*, std::function<void()>>> ways = {
      {"click", [&] { Click(link); }},
      {"Enter", [&] {
         SetFocus(link);
         SendMessageW(link, WM_KEYDOWN, VK_RETURN, 0);
       }},
      {"Space", [&] {
         SetFocus(link);
         SendMessageW(link, WM_KEYDOWN, VK_SPACE, 0);
         SendMessageW(link, WM_KEYUP, VK_SPACE, 0);
       }},
  };
  for (const auto& [way, activate] : ways) {
    ASSERT_EQ(NotepadWithReadme(), nullptr) << "a read-me open before: " << way;
    activate();
    EXPECT_EQ(forms::GetMousePointer(), forms::MousePointer::kDefault) << way;
    HWND notepad = nullptr;
    EXPECT_TRUE(PumpUntil(20000, [&] { return (notepad = NotepadWithReadme()) != nullptr; })) << way;
    if (!notepad) continue;
    std::string shown;
    EXPECT_TRUE(PumpUntil(5000, [&] { return (shown = NotepadText(notepad)).find("link test") != std::string::npos; }))
        << way << ": " << shown;
    PostMessageW(notepad, WM_CLOSE, 0, 0);
    EXPECT_TRUE(PumpUntil(10000, [&] { return !IsWindow(notepad); })) << way;
    EXPECT_TRUE(dialog->loaded()) << "the dialog stays open";
  }
}

TEST_F(Dialog, OpeningZoomStartsWhereTheMouseStands) {
  SetCursorPos(123, 234);
  Open(Kinds(0, 0, 0));
  EXPECT_EQ(g_animOriginX, 123);
  EXPECT_EQ(g_animOriginY, 234);
}

// Every text of the dialog fits its control, measured with the control's own
// font at the screen's DPI: across (a button's inside its face's corners, a
// path box's inside its border) and, for the labels, in height; and every
// entry of the time box in its text field.
TEST_F(Dialog, EveryTextFitsItsControl) {
  HiddenListFile hidden;
  std::string many;
  for (int i = 0; i < 100; ++i) many += "C:\\pics\\" + std::to_string(i) + ".jpg\r\n";
  hidden.Write(many);  // three digits on the unhide button
  Open(Kinds(2, 0, 1));
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  if (const char* expected = getenv("GELMO_TEST_DPI")) {
    ASSERT_EQ(dpi, atoi(expected)) << "the DPI asked for";
  }
  HDC dc = GetDC(dialog->hwnd());
  auto extent = [dc](HFONT font, const std::string& text) {
    const std::wstring wide = forms::Wide(text);
    SIZE size = {};
    HGDIOBJ old = SelectObject(dc, font);
    GetTextExtentPoint32W(dc, wide.c_str(), int(wide.size()), &size);
    SelectObject(dc, old);
    return size;
  };
  int measured = 0;
  for (forms::Control* control : dialog->controls()) {
    RECT r = {};
    GetClientRect(control->hwnd(), &r);
    if (auto* label = dynamic_cast<forms::Label*>(control)) {
      // The paths are the user's: as long as they come.  The link is measured.
      if (!label->accessibleName.empty() || label->caption().empty()) continue;
      const SIZE size = extent(label->font(), label->caption());
      EXPECT_LE(size.cx, r.right - (label->border ? 4 : 0)) << label->caption() << " at " << dpi << " dpi";
      EXPECT_LE(size.cy, r.bottom) << label->caption() << " at " << dpi << " dpi";
      ++measured;
    } else if (auto* command = dynamic_cast<Command*>(control)) {
      const FontRef font = command->Font();
      HFONT made = forms::CreatePointFont(font->face.c_str(), font->points, font->bold, font->underline,
                                          BYTE(font->charset));
      EXPECT_LE(extent(made, command->Caption()).cx, r.right - 2 * kFaceCornerPx)
          << command->Caption() << " at " << dpi << " dpi";
      DeleteObject(made);
      ++measured;
    }
  }
  EXPECT_EQ(measured, 33) << "23 labels and 10 buttons";
  for (forms::ComboBox* box : {&dialog->Slide_Time, &dialog->BGM_Repeat}) {
    COMBOBOXINFO info = {};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(box->hwnd(), &info));
    const HFONT font = reinterpret_cast<HFONT>(SendMessageW(box->hwnd(), WM_GETFONT, 0, 0));
    for (int i = 0; i < box->ListCount(); ++i)
      EXPECT_LE(extent(font, box->Item(i)).cx, info.rcItem.right - info.rcItem.left)
          << box->Item(i) << " at " << dpi << " dpi";
  }
  ReleaseDC(dialog->hwnd(), dc);
}

// The same at 144 DPI, and the window's size and place on a screen of that
// scale: this test program again, started with the screen's LogPixels at 144
// (Wine reads it as a program starts), the value put back after.
TEST(DialogAt144Dpi, EveryTextFitsItsControlAndTheWindowItsScreen) {
  if (getenv("GELMO_TEST_DPI")) GTEST_SKIP() << "started by this test";
  HKEY desktop = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &desktop, nullptr), ERROR_SUCCESS);
  DWORD before = 0, size = sizeof before;
  const bool had = RegQueryValueExW(desktop, L"LogPixels", nullptr, nullptr, reinterpret_cast<BYTE*>(&before),
                                    &size) == ERROR_SUCCESS;
  const DWORD dpi = 144;
  RegSetValueExW(desktop, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi);
  SetEnvironmentVariableA("GELMO_TEST_DPI", "144");
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  long code = -1;
  {
    testing::ChildProcess child(forms::Narrow(self),
                                "--gtest_filter=Dialog.EveryTextFitsItsControl:Dialog.WindowIsPlacedAndSized*");
    EXPECT_TRUE(child.started());
    code = child.WaitExit(150000);
  }
  SetEnvironmentVariableA("GELMO_TEST_DPI", nullptr);
  if (had)
    RegSetValueExW(desktop, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&before), sizeof before);
  else
    RegDeleteValueW(desktop, L"LogPixels");
  RegCloseKey(desktop);
  EXPECT_EQ(code, 0) << "the texts and the window at 144 dpi: see the output above";
}

TEST(DialogFont, JapaneseTextHasGlyphs) {
  // The dialog's font must draw kana and kanji, not empty boxes.
  HFONT font = forms::CreatePointFont("ＭＳ Ｐゴシック", 9.75);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICA metrics = {};
  GetTextMetricsA(dc, &metrics);
  EXPECT_EQ(metrics.tmCharSet, SHIFTJIS_CHARSET);
  const wchar_t text[] = L"\u30B2\u30EB\u30E2\u80CC\u666F";  // ゲルモ背景
  WORD glyphs[5] = {};
  ASSERT_EQ(GetGlyphIndicesW(dc, text, 5, glyphs, GGI_MARK_NONEXISTING_GLYPHS), 5u);
  for (WORD g : glyphs) EXPECT_NE(g, 0xFFFF);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(font);
}

TEST(DialogRepeat, TextBecomesTheTrackOrZero) {
  EXPECT_EQ(RepeatFromText(""), 0);
  EXPECT_EQ(RepeatFromText("12"), 12);
  EXPECT_EQ(RepeatFromText(" 7 "), 7);
  EXPECT_EQ(RepeatFromText("2.5"), 2) << "halves to even";
  EXPECT_EQ(RepeatFromText("3.5"), 4);
  EXPECT_EQ(RepeatFromText("-4"), -4);
  EXPECT_EQ(RepeatFromText("abc"), 0);
  EXPECT_EQ(RepeatFromText("32767"), 32767);
  EXPECT_EQ(RepeatFromText("32768"), 0) << "beyond 16 bits: no track";
  EXPECT_EQ(RepeatFromText("-99999"), 0);
}

}  // namespace
}  // namespace gelmo
