#include "scr/dialog/dialog_win.h"

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <thread>
#include <utility>

#include "scr/dialog/dialog_rules.h"
#include "scr/pictures/picture_files.h"
#include "scr/pictures/bmp_writer.h"
#include "scr/pictures/pictures_win.h"
#include "scr/pictures/sample_pictures.h"
#include "scr/forms/program_names.h"
#include "scr/music/music_win.h"
#include "scr/forms/text_win.h"
#include "scr/forms/texts_win.h"
#include "scr/settings/number_text.h"
#include "scr/settings/settings_win.h"
#include "scr/show/hidden_list_win.h"
#include "scr/forms/resources.h"

namespace gelmo {

std::int16_t g_animOriginX = 0, g_animOriginY = 0;

namespace {

// The font of every text of the dialog: in Japanese the design font; in any
// other language the system's message font, which has that language's letters.
const forms::FontSpec& DialogFont() {
  static const forms::FontSpec font = forms::UserLanguage() == Language::kJapanese
                                          ? forms::FontSpec{"ＭＳ Ｐゴシック", 9.75, SHIFTJIS_CHARSET}
                                          : forms::MessageFont();
  return font;
}

// The layout is designed on a grid of 15 twips (a pixel at 96 dots per inch).
constexpr int Px(int pixels) { return pixels * 15; }
// English texts are longer than the Japanese: the English dialog is this much
// wider (pixels), and what stands at the right edge moves right with it.
constexpr int kEnglishExtraWidth = 96;
int ExtraWidth() { return forms::UserLanguage() == Language::kJapanese ? 0 : kEnglishExtraWidth; }

// The dialog's width (pixels, in Japanese); its height is that of its rows.
constexpr int kClientWidth = 504;
// Under the panel: the check box of how the show ends, the link, 設定 and ｷｬﾝｾﾙ.
constexpr int kBelowPanelHeight = 63;
// The folder show's list of folders, three rows high: as high as its two
// buttons one over the other.
constexpr int kFolderListHeight = 52;
constexpr int kFolderButtonWidth = 64;
// The folder names left out: a long list, but one line of the settings file.
constexpr int kLongestExclusionList = 32767;

// Rows of controls, one under another: each row is placed where the rows
// above it end and takes its height, so that a row added, or grown, moves
// everything under it (pixels at 96 dots per inch).
class Rows {
 public:
  explicit Rows(int top) : top_(top) {}
  // Places the row's controls, given the row's top.
  template <typename Place>
  void Add(int height, Place place) {
    place(top_);
    top_ += height;
  }
  int top() const { return top_; }

 private:
  int top_;
};

constexpr COLORREF kWindowBack = 0x00C0C0C0;
constexpr COLORREF kPanelBack = 0x00E0E0E0;
constexpr COLORREF kHeadingFill = RGB(214, 226, 244);
constexpr COLORREF kHeadingEdge = RGB(70, 80, 100);

#ifndef _WIN64
// The record sizes of the shipped 32-bit program, as the platform knows them.
static_assert(offsetof(OPENFILENAMEW, lpTemplateName) + sizeof(LPCWSTR) == 76 && sizeof(CHOOSECOLORW) == 36,
              "record sizes");
#endif

// Thumbnails are decoded at twice their 60-pixel box, never at the photo's size.
constexpr int kThumbnailSide = 120;
// Posted by a thumbnail's decoding thread; lParam holds a ThumbnailReady.
constexpr UINT kThumbnailReadyMessage = WM_APP + 1;
// Posted by the first thumbnail asked for before the window shows: handled
// once the window is shown, it starts the decoding threads waiting.
constexpr UINT kStartThumbnailsMessage = WM_APP + 2;
// The read-me beside the programs, which the link opens.
constexpr wchar_t kReadmeFileName[] = L"README.txt";
struct ThumbnailReady {
  int index;
  unsigned request;
  std::shared_ptr<forms::Picture> picture;
};

// A chooser's filters: description, NUL, pattern, NUL for each, and the NUL
// that ends the list.
std::string Filters(std::initializer_list<std::pair<std::string, std::string>> filters) {
  std::string list;
  for (const auto& [description, pattern] : filters) list += description + '\0' + pattern + '\0';
  return list;
}

// Pictures: the patterns of every decoder installed now, so that a codec the
// user adds later is offered too; then every file.
std::string PictureFilters() {
  return Filters({{forms::UiText(Text::kPictureFiles), PicturePattern(pictures::PictureFileExtensions())},
                  {forms::UiText(Text::kAllFiles), "*.*"}});
}

// The music files of every player this system has, then every file.
std::string MusicFilters() {
  return Filters({{forms::UiText(Text::kMusicFiles), MusicPattern(music::MusicFileExtensions())},
                  {forms::UiText(Text::kAllFiles), "*.*"}});
}

// A choice refused: the message, titled with the dialog's caption.
void Refuse(HWND owner, Text message) {
  MessageBoxW(owner, forms::Wide(forms::UiText(message)).c_str(), forms::Wide(kDialogCaption).c_str(),
              MB_OK | MB_ICONEXCLAMATION);
}

// Two paths of one folder, as Windows tells names apart: by their long
// form where the folder is there, without regard to the case of letters
// nor to a final "\".
bool SameFolder(const std::string& a, const std::string& b) {
  auto comparable = [](const std::string& path) {
    std::wstring wide = forms::Wide(path);
    std::wstring longForm(MAX_PATH, L'\0');
    DWORD length = GetLongPathNameW(wide.c_str(), longForm.data(), DWORD(longForm.size()));
    if (length >= longForm.size()) {
      longForm.resize(length);
      length = GetLongPathNameW(wide.c_str(), longForm.data(), DWORD(longForm.size()));
    }
    if (length > 0 && length < longForm.size()) wide = longForm.substr(0, length);
    while (wide.size() > 1 && wide.back() == L'\\') wide.pop_back();
    return wide;
  };
  const std::wstring x = comparable(a), y = comparable(b);
  return CompareStringOrdinal(x.c_str(), int(x.size()), y.c_str(), int(y.size()), TRUE) == CSTR_EQUAL;
}

RECT ScreenRectOf(HWND window) {
  RECT r = {};
  GetWindowRect(window, &r);
  return r;
}

RECT OriginPoint() { return {g_animOriginX, g_animOriginY, g_animOriginX, g_animOriginY}; }

// The 12 x 12 option pictures: a light grey square in a dark frame, and a
// blue one in a light frame with a small highlight.
std::shared_ptr<forms::Picture> OptionPicture(bool marked) {
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 12, 12);
  HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  auto fill = [dc](int l, int t, int r, int b, COLORREF colour) {
    const RECT rect = {l, t, r, b};
    forms::FillSolid(dc, &rect, colour);
  };
  if (marked) {
    fill(0, 0, 12, 12, RGB(236, 242, 255));
    fill(1, 1, 11, 11, RGB(24, 70, 190));
    fill(2, 2, 10, 10, RGB(40, 100, 230));
    fill(3, 3, 6, 5, RGB(150, 190, 255));
  } else {
    fill(0, 0, 12, 12, RGB(64, 64, 72));
    fill(1, 1, 11, 11, RGB(212, 212, 216));
    fill(1, 1, 11, 2, RGB(150, 150, 158));
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  return std::make_shared<forms::Picture>(bitmap);
}

// Lines across the surface, one per twip of its height, each in the grey of
// its row (see GradientGrey); width and height in twips.  Lines that fall on
// one pixel row cover each other, so only the last of them is drawn.
void DrawGradient(HDC dc, int width, int height) {
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(DC_PEN));
  const int right = forms::PixelsX(width);
  for (int y = 0; y <= height; ++y) {
    const int row = forms::PixelsY(y);
    if (y < height && forms::PixelsY(y + 1) == row) continue;
    const int grey = GradientGrey(y, height);
    SetDCPenColor(dc, RGB(grey, grey, grey));
    MoveToEx(dc, 0, row, nullptr);
    LineTo(dc, right, row);
  }
  SelectObject(dc, oldPen);
}

}  // namespace

void AnimateOpen(HWND window) {
  const RECT from = OriginPoint(), to = ScreenRectOf(window);
  DrawAnimatedRects(window, IDANI_CAPTION, &from, &to);
}

void AnimateClose(HWND window) {
  const RECT from = ScreenRectOf(window), to = OriginPoint();
  DrawAnimatedRects(window, IDANI_CAPTION, &from, &to);
}

void SetAllButtons(forms::Form& form) {
  for (forms::Control* control : form.controls())
    if (auto* button = dynamic_cast<Command*>(control)) button->Initialize();
}

std::int16_t RepeatFromText(const std::string& text) {
  const std::optional<DecimalNumber> number = ParseNumberText(text);
  const std::optional<std::int64_t> whole = number ? RoundHalfEven(*number) : std::nullopt;
  // A number the track cannot hold is no track: the whole disc plays, as when
  // the settings file holds such a number.
  if (!whole || *whole < INT16_MIN || *whole > INT16_MAX) return 0;
  return std::int16_t(*whole);
}

bool Choosers::PickFolder(HWND owner, const std::wstring& start, std::wstring* chosen) {
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  bool picked = false;
  // The folder chooser of Windows Vista on; before it, the shell's older one.
  IFileOpenDialog* dialog = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                                 reinterpret_cast<void**>(&dialog)))) {
    FILEOPENDIALOGOPTIONS options = 0;
    dialog->GetOptions(&options);
    dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM);
    IShellItem* folder = nullptr;
    if (!start.empty() &&
        SUCCEEDED(SHCreateItemFromParsingName(start.c_str(), nullptr, IID_IShellItem, reinterpret_cast<void**>(&folder)))) {
      dialog->SetFolder(folder);
      folder->Release();
    }
    IShellItem* result = nullptr;
    if (SUCCEEDED(dialog->Show(owner)) && SUCCEEDED(dialog->GetResult(&result))) {
      wchar_t* path = nullptr;
      if (SUCCEEDED(result->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
        *chosen = path;
        picked = true;
        CoTaskMemFree(path);
      }
      result->Release();
    }
    dialog->Release();
  } else {
    BROWSEINFOW browse = {};
    browse.hwndOwner = owner;
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    if (PIDLIST_ABSOLUTE item = SHBrowseForFolderW(&browse)) {
      wchar_t path[MAX_PATH] = {};
      picked = SHGetPathFromIDListW(item, path) != FALSE;
      if (picked) *chosen = path;
      CoTaskMemFree(item);
    }
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return picked;
}

std::wstring ReadmeBesideProgram() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, &path[0], DWORD(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);  // a long path, cut off: ask again with room for it
  }
  const std::size_t slash = path.find_last_of(L"\\/");
  path.resize(slash == std::wstring::npos ? 0 : slash + 1);
  path += kReadmeFileName;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return {};
  return path;
}

// ---- layout --------------------------------------------------------------------

SettingsDialog::SettingsDialog(Choosers& choosers) : choosers_(choosers) {
  // The program's manifest asks for Common Controls 6: its combo box, drawn
  // in the system's visual style, is a class of comctl32, which registers it
  // here, before the first window of that class is made.  (Without that
  // version, the call fails and the combo boxes are user32's.)
  const INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&classes);
  SetCaption(kDialogCaption);
  border = forms::Border::kFixedSingle;
  minButton = false;
  SetBackColour(kWindowBack);
  icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_WINDOW_ICON));
  Arrange();  // which also gives the window its size
}

forms::Shape& SettingsDialog::Shape3(int index) { return shapes_[index == 3 ? 2 : index]; }
forms::Label& SettingsDialog::lbl(int index) { return labels_[index == 7 ? 4 : index]; }

void SettingsDialog::Arrange() {
  // The English texts' room: the right edge moves by `ex`, and a few texts
  // that stand before another control get wider, that control moving with them.
  const bool japanese = forms::UserLanguage() == Language::kJapanese;
  const int ex = ExtraWidth();
  auto room = [japanese](int japaneseValue, int englishValue) { return japanese ? japaneseValue : englishValue; };
  const forms::FontSpec& font = DialogFont();
  auto say = [](Text text) { return std::string(forms::UiText(text)); };

  Pic.SetId(kIdPic);
  Pic.SetBackColour(kPanelBack);

  auto inPanel = [this](forms::Control& c, int id, int x, int y, int w, int h) {
    c.SetContainer(&Pic);
    c.SetId(id);
    c.Move(Px(x), Px(y), Px(w), Px(h));
  };
  auto text = [&font](forms::Label& label, const std::string& caption) {
    label.SetFont(font.face.c_str(), font.points, false, false, font.charset);
    label.SetCaption(caption);
  };
  auto heading = [&](int index, int y, Text caption) {
    forms::Shape& shape = Shape3(index);
    shape.fillColour = kHeadingFill;
    shape.borderColour = kHeadingEdge;
    inPanel(shape, kIdShape3 + index, 8, y, 132, 20);
    forms::Label& label = lbl(index);
    // inside the rectangle's frame, the text a little below its top
    inPanel(label, kIdLbl + index, 9, y + 3, 130, 16);
    label.transparent = false;
    label.SetBackColour(kHeadingFill);
    label.SetForeColour(RGB(0, 0, 0));
    label.alignment = DT_CENTER;
    text(label, say(caption));
  };
  // An option is its picture and its text; the text is what the keyboard
  // and assistive technology reach.
  auto option = [&](forms::Image& image, forms::Label& label, int id, int y, int width, Text caption) {
    inPanel(image, id, 20, y + 2, 12, 12);
    inPanel(label, id + 10, 38, y, width, 16);
    label.role = forms::Role::kOption;
    text(label, say(caption));
  };
  // A check box is the same, marked with the option pictures.
  auto checkBox = [&](forms::Image& image, forms::Label& label, int id, int labelId, int x, int y, int width,
                      Text caption) {
    inPanel(image, id, x, y + 1, 12, 12);
    inPanel(label, labelId, x + 18, y, width, 16);
    label.role = forms::Role::kCheckBox;
    text(label, say(caption));
  };
  auto button = [&](Command& command, int id, int x, int y, int w, const std::string& caption) {
    inPanel(command, id, x, y, w, 25);
    command.SetCaption(caption);
    // The Japanese buttons keep their design font.
    if (!japanese) command.SetFont(FontDesc{font.face, font.points, FW_NORMAL, font.charset});
  };
  // A "..." button and, beside it, the white box that shows the path chosen.
  auto pathRow = [&](Command& command, int buttonId, forms::Label& path, int pathId, int y, int width,
                     Text name) {
    button(command, buttonId, 38, y, 30, "...");
    // What the button is called where its caption is not read.
    command.SetText(say(Text::kBrowse));
    path.accessibleName = say(name);
    inPanel(path, pathId, 74, y + 3, width, 19);
    path.border = true;
    path.transparent = false;
    path.SetBackColour(RGB(255, 255, 255));
    text(path, "");
  };
  auto fileRow = [&](int index, int y, Text name) {
    pathRow(Cmd_F[index], kIdCmdF + index, lbl_Fname[index], kIdLblFname + index, y, 396 + ex, name);
  };
  auto thumbnail = [&](int index, int y) {
    inPanel(Img[index], kIdImg + index, 410 + ex, y, 60, 60);
    Img[index].stretch = true;
  };
  auto box = [&font](forms::ComboBox& combo) { combo.SetFont(font.face.c_str(), font.points, font.charset); };

  // The panel's rows, from its top.
  Rows rows(6);
  rows.Add(24, [&](int y) {
    heading(0, y, Text::kObjectHeading);
    // Beside the first heading, where the row is free: a switch for the
    // whole run rather than an option of one group.
    checkBox(Img_Fill, lbl_Fill, kIdImgFill, kIdLblFill, 156, y + 3, room(150, 200), Text::kFillScreen);
    // At the right of the group's first rows.
    thumbnail(0, y);
  });
  rows.Add(18, [&](int y) { option(Img_Obj[0], lbl_Obj[0], kIdImgObj, y, 300, Text::kDesktopCapture); });
  rows.Add(18, [&](int y) { option(Img_Obj[1], lbl_Obj[1], kIdImgObj + 1, y, 300, Text::kPictureFile); });
  rows.Add(30, [&](int y) { fileRow(0, y, Text::kObjectFileName); });
  rows.Add(18, [&](int y) { option(Img_Obj[2], lbl_Obj[2], kIdImgObj + 2, y, 300, Text::kFolderPictures); });
  // The folder show's rows.  First its folders: the list, three rows high,
  // its two buttons beside it, one over the other, and at the right the
  // time each picture stays (a wider box for the English times).
  const int timeWidth = room(72, 100), timeX = 470 + ex - timeWidth;
  const int folderButtonX = timeX - 6 - kFolderButtonWidth;
  rows.Add(kFolderListHeight + 6, [&](int y) {
    inPanel(Lst_Folder, kIdLstFolder, 38, y, folderButtonX - 6 - 38, kFolderListHeight);
    Lst_Folder.rows = 3;
    Lst_Folder.accessibleName = say(Text::kObjectFolderName);
    Lst_Folder.SetFont(font.face.c_str(), font.points, font.charset);
    button(Cmd_AddFolder, kIdCmdAddFolder, folderButtonX, y, kFolderButtonWidth, say(Text::kAddFolder));
    button(Cmd_RemoveFolder, kIdCmdRemoveFolder, folderButtonX, y + kFolderListHeight - 25, kFolderButtonWidth,
           say(Text::kRemoveFolder));
    inPanel(Slide_Time, kIdSlideTime, timeX, y + 1, timeWidth, 220);
    box(Slide_Time);
  });
  // The pictures hidden from the shows, whose button's text, with their
  // number, is set as the dialog opens; beside it whether the folder's clips
  // play, level with the button's text.
  rows.Add(31, [&](int y) {
    button(Cmd_Unhide, kIdCmdUnhide, 74, y, room(210, 260), "");
    checkBox(Img_Video, lbl_Video, kIdImgVideo, kIdLblVideo, room(300, 350), y + 6, room(150, 180), Text::kPlayVideo);
  });
  // The folder names the show leaves out: a line of names after its text,
  // which names the box for assistive technology too.
  rows.Add(26, [&](int y) {
    const int labelWidth = room(112, 144);
    inPanel(lbl_Excluded, kIdLblExcluded, 38, y + 4, labelWidth, 16);
    text(lbl_Excluded, say(Text::kExcludedFolders));
    inPanel(Txt_Excluded, kIdTxtExcluded, 38 + labelWidth + 4, y, 470 + ex - (38 + labelWidth + 4), 21);
    Txt_Excluded.accessibleName = say(Text::kExcludedFolders);
    Txt_Excluded.maxLength = kLongestExclusionList;
    Txt_Excluded.SetFont(font.face.c_str(), font.points, font.charset);
  });
  rows.Add(22, [&](int y) {
    checkBox(Img_ThisDay, lbl_ThisDay, kIdImgThisDay, kIdLblThisDay, 38, y, room(200, 240), Text::kThisDayFirst);
  });
  // What the sheet shows, in every kind of show: each a check box.
  rows.Add(23, [&](int y) {
    checkBox(Img_Show[0], lbl_Show[0], kIdImgShow, kIdLblShow, 20, y, room(136, 160), Text::kKeepProportions);
    checkBox(Img_Show[1], lbl_Show[1], kIdImgShow + 1, kIdLblShow + 1, room(180, 200), y, room(166, 190),
             Text::kShowCaption);
    checkBox(Img_Show[2], lbl_Show[2], kIdImgShow + 2, kIdLblShow + 2, room(370, 410), y, room(96, 130),
             Text::kShowClock);
  });

  rows.Add(28, [&](int y) {
    heading(1, y, Text::kBackgroundHeading);
    thumbnail(1, y + 4);
  });
  // The colour button and its swatch stand right after the first option's text.
  rows.Add(24, [&](int y) {
    const int noBackWidth = room(92, 110);
    option(Img_Back[0], lbl_Back[0], kIdImgBack, y, noBackWidth, Text::kNoBackground);
    button(Cmd_Color, kIdCmdColor, 42 + noBackWidth, y - 5, 64, say(Text::kChooseColour));
    inPanel(lbl_Color, kIdLblColor, 114 + noBackWidth, y - 2, 48, 19);
    lbl_Color.border = true;
    lbl_Color.transparent = false;
  });
  rows.Add(18, [&](int y) { option(Img_Back[1], lbl_Back[1], kIdImgBack + 1, y, 300, Text::kDesktopCapture); });
  rows.Add(18, [&](int y) { option(Img_Back[2], lbl_Back[2], kIdImgBack + 2, y, 300, Text::kPictureFile); });
  rows.Add(32, [&](int y) { fileRow(1, y, Text::kBackgroundFileName); });

  rows.Add(28, [&](int y) { heading(2, y, Text::kMusicHeading); });
  // The repeat box and its text stand right after the CD option's text.
  const int cdWidth = room(62, 80), songsWidth = room(200, 260);
  rows.Add(22, [&](int y) {
    option(Img_BGM[1], lbl_BGM[1], kIdImgBgm + 1, y, cdWidth, Text::kMusicCd);
    inPanel(BGM_Repeat, kIdBgmRepeat, 42 + cdWidth, y - 4, 52, 220);
    box(BGM_Repeat);
    inPanel(lbl(3), kIdLbl + 3, 100 + cdWidth, y, 120, 16);
    text(lbl(3), say(Text::kRepeatTrack));
  });
  rows.Add(18, [&](int y) { option(Img_BGM[0], lbl_BGM[0], kIdImgBgm, y, songsWidth, Text::kNoMusic); });
  rows.Add(18, [&](int y) { option(Img_BGM[2], lbl_BGM[2], kIdImgBgm + 2, y, songsWidth, Text::kMusicFile); });
  rows.Add(30, [&](int y) { fileRow(2, y, Text::kMusicFileName); });
  // The folder row, placed as the file rows.
  rows.Add(18, [&](int y) { option(Img_BGM[3], lbl_BGM[3], kIdImgBgm + 3, y, songsWidth, Text::kFolderSongs); });
  rows.Add(32, [&](int y) {
    pathRow(Cmd_BgmFolder, kIdCmdBgmFolder, lbl_BgmFolder, kIdLblBgmFolder, y, 396 + ex, Text::kMusicFolderName);
  });
  Pic.Move(Px(12), Px(12), Px(480 + ex), Px(rows.top()));

  // Below the panel, on the window's own gradient: the check box of how the
  // show ends (a switch of the whole run, apart from the three groups),
  // under it the link, which names itself, and beside them the buttons that
  // end the dialog.  lbl(7), the line above the link, stays empty and hidden.
  const int below = 12 + rows.top();
  lbl(7).SetId(kIdLbl + 7);
  lbl(7).Move(Px(14), Px(below + 9), Px(250), Px(16));
  lbl(7).SetVisible(false);
  lbl_URL.SetId(kIdLblUrl);
  lbl_URL.Move(Px(14), Px(below + 29), Px(250), Px(16));
  lbl_URL.SetForeColour(RGB(255, 255, 255));
  lbl_URL.SetFont(font.face.c_str(), font.points, false, true, font.charset);
  lbl_URL.SetCaption(say(Text::kHowToUse));
  lbl_URL.role = forms::Role::kLink;
  lbl_URL.cursor = LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDC_HAND_POINTER));
  if (!lbl_URL.cursor) lbl_URL.cursor = LoadCursorA(nullptr, IDC_HAND);
  // White on the window's dark gradient, as the link.
  Img_EndOnInput.SetId(kIdImgEndOnInput);
  Img_EndOnInput.Move(Px(14), Px(below + 10), Px(12), Px(12));
  lbl_EndOnInput.SetId(kIdLblEndOnInput);
  lbl_EndOnInput.Move(Px(32), Px(below + 9), Px(room(200, 240)), Px(16));
  lbl_EndOnInput.SetForeColour(RGB(255, 255, 255));
  text(lbl_EndOnInput, say(Text::kEndOnInput));
  lbl_EndOnInput.role = forms::Role::kCheckBox;
  Cmd_Set.SetId(kIdCmdSet);
  Cmd_Set.Move(Px(268 + ex), Px(below + 17), Px(109), Px(25));
  Cmd_Set.SetCaption(say(Text::kConfirm));
  Cmd_Can.SetId(kIdCmdCan);
  Cmd_Can.Move(Px(383 + ex), Px(below + 17), Px(109), Px(25));
  Cmd_Can.SetCaption(say(Text::kCancel));
  if (!japanese)
    for (Command* command : {&Cmd_Set, &Cmd_Can})
      command->SetFont(FontDesc{font.face, font.points, FW_NORMAL, font.charset});
  SetClientSize(Px(kClientWidth + ex), Px(below + kBelowPanelHeight));

  // The keyboard: Tab in reading order, Enter for 設定, Escape for ｷｬﾝｾﾙ.
  dialogKeys = true;
  defaultButton = &Cmd_Set;
  cancelButton = &Cmd_Can;
  // Options listed one after another form one group, which the arrows go round.
  SetTabOrder({&Pic,          &lbl_Fill,     &lbl_Obj[0],    &lbl_Obj[1],       &lbl_Obj[2],
               &Cmd_F[0],     &Lst_Folder,   &Cmd_AddFolder, &Cmd_RemoveFolder, &Slide_Time,
               &Cmd_Unhide,   &lbl_Video,    &Txt_Excluded,  &lbl_ThisDay,      &lbl_Show[0],
               &lbl_Show[1],  &lbl_Show[2],  &lbl_Back[0],   &lbl_Back[1],      &lbl_Back[2],
               &Cmd_Color,    &Cmd_F[1],     &lbl_BGM[1],    &lbl_BGM[0],       &lbl_BGM[2],
               &lbl_BGM[3],   &BGM_Repeat,   &Cmd_F[2],      &Cmd_BgmFolder,    &lbl_EndOnInput,
               &Cmd_Set,      &Cmd_Can,      &lbl_URL});

  // The option pictures lie outside the client area.
  for (int i = 0; i < 2; ++i) {
    Img_Ra[i].SetId(kIdImgRa + i);
    Img_Ra[i].Move(Px(-40 + 14 * i), Px(-40), Px(12), Px(12));
    Img_Ra[i].SetPicture(OptionPicture(i == 1));
  }

  for (int i = 0; i < 3; ++i) {
    Img_Obj[i].onClick = [this](int index) { Img_Obj_Click(index); };
    lbl_Obj[i].onClick = [this](int index) { lbl_Obj_Click(index); };
  }
  Cmd_AddFolder.Click = [this](int) { Cmd_AddFolder_Click(); };
  Cmd_RemoveFolder.Click = [this](int) { Cmd_RemoveFolder_Click(); };
  Lst_Folder.onChoose = [this] { Lst_Folder_Choose(); };
  // The Delete key in the list does what Remove does.
  Lst_Folder.onKeyDown = [this](WPARAM key) {
    if (key != VK_DELETE) return false;
    if (Cmd_RemoveFolder.Enabled()) Cmd_RemoveFolder_Click();
    return true;
  };
  Img_ThisDay.onClick = [this](int) { Img_ThisDay_Click(); };
  lbl_ThisDay.onClick = [this](int) { lbl_ThisDay_Click(); };
  for (int i = 0; i < 3; ++i) {
    Img_Back[i].onClick = [this](int index) { Img_Back_Click(index); };
    lbl_Back[i].onClick = [this](int index) { lbl_Back_Click(index); };
    Cmd_F[i].Click = [this](int index) { Cmd_F_Click(index); };
  }
  for (int i = 0; i < 4; ++i) {
    Img_BGM[i].onClick = [this](int index) { Img_BGM_Click(index); };
    lbl_BGM[i].onClick = [this](int index) { lbl_BGM_Click(index); };
  }
  Cmd_BgmFolder.Click = [this](int) { Cmd_BgmFolder_Click(); };
  Cmd_Unhide.Click = [this](int) { Cmd_Unhide_Click(); };
  Img_Fill.onClick = [this](int) { Img_Fill_Click(); };
  for (int i = 0; i < 3; ++i) {
    Img_Show[i].onClick = [this](int index) { Img_Show_Click(index); };
    lbl_Show[i].onClick = [this](int index) { lbl_Show_Click(index); };
  }
  lbl_Fill.onClick = [this](int) { lbl_Fill_Click(); };
  Img_EndOnInput.onClick = [this](int) { Img_EndOnInput_Click(); };
  Img_Video.onClick = [this](int) { Img_Video_Click(); };
  lbl_Video.onClick = [this](int) { lbl_Video_Click(); };
  lbl_EndOnInput.onClick = [this](int) { lbl_EndOnInput_Click(); };
  Cmd_Color.Click = [this](int) { Cmd_Color_Click(); };
  Cmd_Set.Click = [this](int) { Cmd_Set_Click(); };
  Cmd_Can.Click = [this](int) { Cmd_Can_Click(); };
  lbl_URL.onClick = [this](int) { lbl_URL_Click(); };
}

// ---- loading ---------------------------------------------------------------------

void SettingsDialog::OnLoad() {
  const SaverSettings& s = g_saverSettings;
  // The buttons as placed: their stored design applies on the first look,
  // and every one starts enabled.
  for (forms::Control* control : controls())
    if (auto* button = dynamic_cast<Command*>(control)) {
      button->Enabled();
      button->SetEnabled(true);
    }

  const WindowPlace place = DialogPlace(forms::ScreenWidthTwips(), forms::ScreenHeightTwips(), Width(), Height());
  Move(place.left, place.top, Width(), Height());
  SetAllButtons(*this);

  Lst_Folder.Clear();
  for (const std::string& folder : SlideFolders(s)) Lst_Folder.AddItem(folder);
  TakeFolders();
  Txt_Excluded.SetText(s.ExcludedFolders);
  EnableObjectControls();
  lbl_Fname[0].SetCaption(s.ObjFile());
  slideTimes_ = SlideTimeList(s.SlideSeconds, forms::UserLanguage());
  for (const SlideTimeEntry& entry : slideTimes_) {
    Slide_Time.AddItem(entry.text);
    if (entry.seconds == s.SlideSeconds) Slide_Time.SetText(entry.text);
  }
  ShowObjectThumbnail();
  ShowHiddenCount(HiddenPictures::Read().size());

  Cmd_Color.SetEnabled(false);
  Cmd_F[1].SetEnabled(false);
  MarkOption(Img_Back, lbl_Back, 3, s.BackKind);
  lbl_Color.SetBackColour(COLORREF(s.BackColour));
  lbl_Fname[1].SetCaption(s.BackFile());
  if (!s.BackFile().empty())
    ShowThumbnailWhenReady(1, [file = s.BackFile(), how = pictures::PictureLoad{Pic.backColour(), kThumbnailSide}] {
      return pictures::LoadPicture(file, how);
    });
  if (s.BackKind == 0)
    Cmd_Color.SetEnabled(true);
  else if (s.BackKind == 2)
    Cmd_F[1].SetEnabled(true);

  EnableMusicControls();
  BGM_Repeat.SetText(RepeatText(s.BgmRepeat));
  for (const std::string& entry : RepeatList()) BGM_Repeat.AddItem(entry);
  lbl_Fname[2].SetCaption(s.BgmFile);
  lbl_BgmFolder.SetCaption(s.BgmFolder);
  MarkFillScreen();
  MarkShown();
  MarkEndOnInput();
  MarkVideo();
  MarkThisDay();
  // The link leads to the read-me installed beside the programs; without
  // one it is hidden, and with it out of the keyboard's walk and read as
  // invisible.
  readme_ = ReadmeBesideProgram();
  lbl_URL.SetVisible(!readme_.empty());

  POINT mouse;
  if (GetCursorPos(&mouse)) {
    g_animOriginX = std::int16_t(mouse.x);
    g_animOriginY = std::int16_t(mouse.y);
  } else {
    g_animOriginX = g_animOriginY = 0;
  }
  AnimateOpen(hwnd());
  forms::SetMousePointer(forms::MousePointer::kDefault);
}

// The option of the kind shows the marked picture, the others the unmarked
// one; a kind outside the group marks none.
void SettingsDialog::MarkOption(forms::Image* images, forms::Label* labels, int count, std::int16_t kind) {
  const std::optional<int> marked = MarkedOption(kind, count);
  for (int i = 0; i < count; ++i) {
    images[i].SetPicture(Img_Ra[marked == i ? 1 : 0].picture());
    labels[i].SetChecked(marked == i);
  }
}

// The check box wears the option pictures: marked when the setting is on.
void SettingsDialog::MarkFillScreen() {
  Img_Fill.SetPicture(Img_Ra[g_saverSettings.FillScreen == 1 ? 1 : 0].picture());
  lbl_Fill.SetChecked(g_saverSettings.FillScreen == 1);
}

void SettingsDialog::MarkEndOnInput() {
  Img_EndOnInput.SetPicture(Img_Ra[g_saverSettings.EndOnInput == 1 ? 1 : 0].picture());
  lbl_EndOnInput.SetChecked(g_saverSettings.EndOnInput == 1);
}

void SettingsDialog::MarkVideo() {
  Img_Video.SetPicture(Img_Ra[g_saverSettings.Video == 1 ? 1 : 0].picture());
  lbl_Video.SetChecked(g_saverSettings.Video == 1);
}

void SettingsDialog::MarkThisDay() {
  Img_ThisDay.SetPicture(Img_Ra[g_saverSettings.ThisDayFirst == 1 ? 1 : 0].picture());
  lbl_ThisDay.SetChecked(g_saverSettings.ThisDayFirst == 1);
}

std::int16_t& SettingsDialog::ShowSetting(int index) {
  SaverSettings& s = g_saverSettings;
  return index == 0 ? s.KeepProportions : index == 1 ? s.ShowCaption : s.ShowClock;
}

void SettingsDialog::MarkShown() {
  for (int i = 0; i < 3; ++i) {
    Img_Show[i].SetPicture(Img_Ra[ShowSetting(i) == 1 ? 1 : 0].picture());
    lbl_Show[i].SetChecked(ShowSetting(i) == 1);
  }
}

bool SettingsDialog::ShowThumbnail(int index, const std::string& file) {
  // A file that cannot be read leaves the thumbnail as it was.
  std::shared_ptr<forms::Picture> picture = pictures::LoadPicture(file, {Pic.backColour(), kThumbnailSide});
  if (!picture) return false;
  ++thumbnailRequests_[index];  // a thumbnail still decoding would come too late
  Img[index].SetPicture(std::move(picture));
  return true;
}

void SettingsDialog::ShowThumbnailWhenReady(int index, std::function<std::shared_ptr<forms::Picture>()> load) {
  const unsigned request = ++thumbnailRequests_[index];
  // Before the window shows, the threads wait for it: decoding large photos
  // would take the cores from the thread that makes and shows the window.
  if (!IsWindowVisible(hwnd())) {
    if (waitingThumbnails_.empty()) PostMessageW(hwnd(), kStartThumbnailsMessage, 0, 0);
    waitingThumbnails_.push_back({index, request, std::move(load)});
    return;
  }
  StartThumbnail(index, request, std::move(load));
}

void SettingsDialog::StartWaitingThumbnails() {
  // The window first, drawn whole; then the decoding.
  RedrawWindow(hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  std::vector<WaitingThumbnail> waiting = std::move(waitingThumbnails_);
  waitingThumbnails_.clear();
  for (WaitingThumbnail& thumbnail : waiting)
    if (thumbnail.request == thumbnailRequests_[thumbnail.index])  // not replaced since
      StartThumbnail(thumbnail.index, thumbnail.request, std::move(thumbnail.load));
}

void SettingsDialog::StartThumbnail(int index, unsigned request, std::function<std::shared_ptr<forms::Picture>()> load) {
  std::thread([window = hwnd(), index, request, load = std::move(load)] {
    // Below the window's thread, which keeps the dialog live while it decodes.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
    std::unique_ptr<ThumbnailReady> ready;
    {
      const pictures::PictureThread decoding;
      ready = std::make_unique<ThumbnailReady>(ThumbnailReady{index, request, load()});
    }
    // Gone with the dialog, when it has closed in the meantime.
    if (PostMessageW(window, kThumbnailReadyMessage, 0, reinterpret_cast<LPARAM>(ready.get()))) ready.release();
  }).detach();
}

bool SettingsDialog::OnMessage(UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
  if (message == kStartThumbnailsMessage) {
    StartWaitingThumbnails();
    *result = 0;
    return true;
  }
  if (message != kThumbnailReadyMessage) return false;
  std::unique_ptr<ThumbnailReady> ready(reinterpret_cast<ThumbnailReady*>(lParam));
  // A file that cannot be read leaves the thumbnail as it was.
  if (ready->request == thumbnailRequests_[ready->index] && ready->picture)
    Img[ready->index].SetPicture(std::move(ready->picture));
  *result = 0;
  return true;
}

void SettingsDialog::OnResize() {
  DrawGradient(hdc(), ClientWidth(), ClientHeight());
  DrawGradient(Pic.hdc(), Pic.Width(), Pic.Height());
  Refresh();
}

// ---- choosing ---------------------------------------------------------------------

void SettingsDialog::Img_Obj_Click(int index) {
  SaverSettings& s = g_saverSettings;
  s.ObjKind = std::int16_t(index);
  EnableObjectControls();
  ShowObjectThumbnail();
}

void SettingsDialog::EnableObjectControls() {
  const SaverSettings& s = g_saverSettings;
  const KindDependentControls enabled = EnabledControls(s.ObjKind, s.BackKind, s.BgmKind);
  Cmd_F[0].SetEnabled(enabled.objectFileButton);
  for (forms::Control* control : std::initializer_list<forms::Control*>{
           &Lst_Folder, &Slide_Time, &Img_Video, &lbl_Video, &lbl_Excluded, &Txt_Excluded, &Img_ThisDay, &lbl_ThisDay})
    control->SetEnabled(enabled.slideControls);
  EnableFolderButtons();
  MarkOption(Img_Obj, lbl_Obj, 3, s.ObjKind);
}

void SettingsDialog::EnableFolderButtons() {
  const SaverSettings& s = g_saverSettings;
  const bool slides = EnabledControls(s.ObjKind, s.BackKind, s.BgmKind).slideControls;
  // A button that goes off under the keyboard's focus hands it to the list.
  const bool focused = Cmd_AddFolder.focused() || Cmd_RemoveFolder.focused();
  Cmd_AddFolder.SetEnabled(slides && std::size_t(Lst_Folder.ListCount()) < kMostSlideFolders);
  Cmd_RemoveFolder.SetEnabled(slides && Lst_Folder.ListIndex() >= 0);
  if (focused && slides && !Cmd_AddFolder.focused() && !Cmd_RemoveFolder.focused()) SetFocus(Lst_Folder.hwnd());
}

void SettingsDialog::TakeFolders() {
  SaverSettings& s = g_saverSettings;
  s.SlideFolder = Lst_Folder.ListCount() > 0 ? Lst_Folder.Item(0) : std::string();
  s.MoreSlideFolders.clear();
  for (int i = 1; i < Lst_Folder.ListCount(); ++i) s.MoreSlideFolders.push_back(Lst_Folder.Item(i));
}

void SettingsDialog::ShowObjectThumbnail() {
  const SaverSettings& s = g_saverSettings;
  const pictures::PictureLoad how{Pic.backColour(), kThumbnailSide};
  if (s.ObjKind == 2) {
    // The first picture of the folder chosen in the list, or of its first folder.
    const int listed = std::max(Lst_Folder.ListIndex(), 0);
    if (listed < Lst_Folder.ListCount())
      ShowThumbnailWhenReady(0, [folder = Lst_Folder.Item(listed), how] {
        return pictures::FirstPictureIn(folder, kMostSlidePictures, how);
      });
  } else if (!s.ObjFile().empty())
    ShowThumbnailWhenReady(0, [file = s.ObjFile(), how] { return pictures::LoadPicture(file, how); });
  else if (s.ObjKind == 1)
    ShowThumbnailWhenReady(0, [how] {  // none chosen: the sample landscape the saver shows
      const BmpImage sample = SampleLandscape(how.longestSide, how.longestSide * 3 / 4);
      const std::vector<std::uint8_t> file = EncodeBmp24(sample.width, sample.height, sample.pixels);
      return pictures::LoadPictureFromMemory(file.data(), file.size(), how);
    });
}

std::int32_t SettingsDialog::SlideSecondsChosen() const {
  const std::string text = Slide_Time.Text();
  for (const SlideTimeEntry& entry : slideTimes_)
    if (entry.text == text) return entry.seconds;
  return g_saverSettings.SlideSeconds;
}

void SettingsDialog::Cmd_AddFolder_Click() {
  SaverSettings& s = g_saverSettings;
  // The chooser opens at the folder chosen in the list, else at the last one.
  const int at = Lst_Folder.ListIndex() >= 0 ? Lst_Folder.ListIndex() : Lst_Folder.ListCount() - 1;
  const std::string start = at >= 0 ? Lst_Folder.Item(at) : s.ObjFolder();
  std::wstring chosen;
  if (!choosers_.PickFolder(hwnd(), forms::Wide(start), &chosen)) return;
  const std::optional<std::string> stored = forms::Cp932PathOf(chosen);
  if (!stored) {
    Refuse(hwnd(), Text::kPathNotStorable);
    return;
  }
  for (int i = 0; i < Lst_Folder.ListCount(); ++i)
    if (SameFolder(Lst_Folder.Item(i), *stored)) {
      Refuse(hwnd(), Text::kFolderListed);
      return;
    }
  // A folder without a picture that can be read is refused: the list stays
  // as it was, rather than a show that would later find nothing there.
  std::shared_ptr<forms::Picture> first =
      pictures::FirstPictureIn(*stored, kMostSlidePictures, {Pic.backColour(), kThumbnailSide});
  if (!first) {
    Refuse(hwnd(), Text::kNoPictureInFolder);
    return;
  }
  Lst_Folder.AddItem(*stored);
  Lst_Folder.SetListIndex(Lst_Folder.ListCount() - 1);
  TakeFolders();
  EnableFolderButtons();
  ++thumbnailRequests_[0];  // a thumbnail still decoding would come too late
  Img[0].SetPicture(std::move(first));
}

void SettingsDialog::Cmd_RemoveFolder_Click() {
  const int chosen = Lst_Folder.ListIndex();
  if (chosen < 0) return;
  Lst_Folder.RemoveItem(chosen);
  // The next folder is chosen, or the one before where the last went, so
  // that Remove (or Delete) can go on.
  if (Lst_Folder.ListCount() > 0) Lst_Folder.SetListIndex(std::min(chosen, Lst_Folder.ListCount() - 1));
  TakeFolders();
  EnableFolderButtons();
  if (Lst_Folder.ListCount() > 0) {
    ShowObjectThumbnail();
  } else {
    ++thumbnailRequests_[0];  // no folder, no picture: one still decoding would come too late
    Img[0].SetPicture(nullptr);
  }
}

void SettingsDialog::Lst_Folder_Choose() {
  EnableFolderButtons();
  ShowObjectThumbnail();
}

void SettingsDialog::ShowHiddenCount(std::size_t count) {
  Cmd_Unhide.SetCaption(UnhideButtonText(forms::UserLanguage(), count));
  Cmd_Unhide.SetEnabled(count != 0);
}

// Asks first; on yes the list is emptied, and the button says so.  A list
// that cannot be emptied stays as it was, with its number.
void SettingsDialog::Cmd_Unhide_Click() {
  const std::string question = UnhideQuestion(forms::UserLanguage(), HiddenPictures::Read().size());
  if (MessageBoxW(hwnd(), forms::Wide(question).c_str(), forms::Wide(kDialogCaption).c_str(),
                  MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  ShowHiddenCount(ClearHiddenPictures() ? 0 : HiddenPictures::Read().size());
}

void SettingsDialog::Img_Back_Click(int index) {
  SaverSettings& s = g_saverSettings;
  s.BackKind = std::int16_t(index);
  Cmd_Color.SetEnabled(false);
  Cmd_F[1].SetEnabled(false);
  MarkOption(Img_Back, lbl_Back, 3, s.BackKind);
  lbl_Color.SetBackColour(COLORREF(s.BackColour));
  if (index == 0)
    Cmd_Color.SetEnabled(true);
  else if (index == 2)
    Cmd_F[1].SetEnabled(true);
}

void SettingsDialog::Img_BGM_Click(int index) {
  g_saverSettings.BgmKind = std::int16_t(index);
  EnableMusicControls();
}

void SettingsDialog::EnableMusicControls() {
  const SaverSettings& s = g_saverSettings;
  const KindDependentControls enabled = EnabledControls(s.ObjKind, s.BackKind, s.BgmKind);
  BGM_Repeat.SetEnabled(enabled.repeatBox);
  Cmd_F[2].SetEnabled(enabled.musicFileButton);
  Cmd_BgmFolder.SetEnabled(enabled.musicFolderButton);
  MarkOption(Img_BGM, lbl_BGM, 4, s.BgmKind);
}

void SettingsDialog::Cmd_BgmFolder_Click() {
  SaverSettings& s = g_saverSettings;
  std::wstring chosen;
  if (!choosers_.PickFolder(hwnd(), forms::Wide(s.BgmFolder.empty() ? s.BgmFileFolder : s.BgmFolder), &chosen))
    return;
  const std::optional<std::string> stored = forms::Cp932PathOf(chosen);
  if (!stored) {
    Refuse(hwnd(), Text::kPathNotStorable);
    return;
  }
  // A folder without a song that plays is refused: the previous choice
  // stays, rather than a saver that would later play nothing.  The search
  // may go through many folders, so the pointer says to wait.
  forms::SetMousePointer(forms::MousePointer::kHourglass);
  const bool hasSong = music::FolderHasSong(*stored);
  forms::SetMousePointer(forms::MousePointer::kDefault);
  if (!hasSong) {
    Refuse(hwnd(), Text::kNoSongInFolder);
    return;
  }
  s.BgmFolder = *stored;
  lbl_BgmFolder.SetCaption(s.BgmFolder);
}

void SettingsDialog::Img_Fill_Click() {
  SaverSettings& s = g_saverSettings;
  s.FillScreen = s.FillScreen == 1 ? 0 : 1;
  MarkFillScreen();
}

void SettingsDialog::Img_EndOnInput_Click() {
  SaverSettings& s = g_saverSettings;
  s.EndOnInput = s.EndOnInput == 1 ? 0 : 1;
  MarkEndOnInput();
}

void SettingsDialog::Img_Video_Click() {
  SaverSettings& s = g_saverSettings;
  s.Video = s.Video == 1 ? 0 : 1;
  MarkVideo();
}

void SettingsDialog::Img_ThisDay_Click() {
  SaverSettings& s = g_saverSettings;
  s.ThisDayFirst = s.ThisDayFirst == 1 ? 0 : 1;
  MarkThisDay();
}

void SettingsDialog::Img_Show_Click(int index) {
  ShowSetting(index) = ShowSetting(index) == 1 ? 0 : 1;
  MarkShown();
}

void SettingsDialog::Cmd_F_Click(int index) {
  SaverSettings& s = g_saverSettings;
  const bool music = index == 2;
  const std::string& folder = music ? s.BgmFileFolder : s.PictureFolder[index];
  const std::wstring filter = forms::Wide(music ? MusicFilters() : PictureFilters());
  const std::wstring initialDir = forms::Wide(folder), dialogTitle = forms::Wide(forms::UiText(Text::kOpenFileTitle));
  wchar_t file[256] = {};   // 255 NULs, and one more so the text always ends
  wchar_t title[256] = {};
  OPENFILENAMEW record = {};
  record.lStructSize = OPENFILENAME_SIZE_VERSION_400W;
  record.hwndOwner = hwnd();
  record.hInstance = GetModuleHandleW(nullptr);
  record.lpstrFilter = filter.c_str();
  record.lpstrFile = file;
  record.nMaxFile = 255;
  record.lpstrFileTitle = title;
  record.nMaxFileTitle = 255;
  record.lpstrInitialDir = initialDir.c_str();
  record.lpstrTitle = dialogTitle.c_str();
  record.Flags = 0;
  if (!choosers_.OpenFile(&record)) return;

  // The settings file holds code page 932: a path it cannot hold is kept by
  // its short name, which opens the same file.  Without one the choice is
  // refused, so that nothing is stored that would later open another file.
  const std::optional<std::string> stored = forms::Cp932PathOf(std::wstring_view(file, wcsnlen(file, 255)));
  if (!stored) {
    Refuse(hwnd(), Text::kPathNotStorable);
    return;
  }
  const std::string& path = *stored;
  if (music) {
    s.BgmFile = path;
    lbl_Fname[2].SetCaption(path);
    s.BgmFileFolder = FolderOfPath(s.BgmFile);
  } else {
    // A picture that cannot be read is refused: the previous choice stays,
    // rather than a sheet that would later show nothing.
    if (!ShowThumbnail(index, path)) {
      Refuse(hwnd(), Text::kPictureUnreadable);
      return;
    }
    s.PictureFile[index] = path;
    lbl_Fname[index].SetCaption(path);
    s.PictureFolder[index] = FolderOfPath(s.PictureFile[index]);
  }
}

void SettingsDialog::Cmd_Color_Click() {
  // The custom colours offered are the system colours 0 to 15, afresh each time.
  COLORREF custom[16];
  for (int n = 0; n < 16; ++n) custom[n] = GetSysColor(n);
  CHOOSECOLORW record = {};
  record.lStructSize = sizeof record;
  record.hwndOwner = hwnd();
  record.hInstance = reinterpret_cast<HWND>(GetModuleHandleW(nullptr));
  record.rgbResult = 0;
  record.lpCustColors = custom;
  record.Flags = CC_PREVENTFULLOPEN;
  if (choosers_.ChooseColour(&record)) lbl_Color.SetBackColour(record.rgbResult);
}

// ---- saving, cancelling, the link ---------------------------------------------------------

void SettingsDialog::Cmd_Set_Click() {
  SaverSettings& s = g_saverSettings;
  s.BgmRepeat = RepeatFromText(BGM_Repeat.Text());
  s.SlideSeconds = SlideSecondsChosen();
  TakeFolders();
  s.ExcludedFolders = Txt_Excluded.Text();
  // The keys replace the file in one step: a confirm is saved whole or
  // not at all, and the file is complete before the window starts to close.
  // 動画秒数 has no control: its line, where the user wrote one, stays as
  // it is, with every other line the dialog does not write.
  std::vector<std::pair<std::string, std::optional<std::string>>> keys = {
      {std::string(kObjKindKey), FormatNumber(s.ObjKind)},
      {std::string(kObjFileKey), s.ObjFile()},
      {std::string(kBackKindKey), FormatNumber(s.BackKind)},
      {std::string(kBackFileKey), s.BackFile()},
      {std::string(kBackColourKey), FormatNumber(std::int32_t(lbl_Color.backColour()))},
      {std::string(kBgmKindKey), FormatNumber(s.BgmKind)},
      {std::string(kBgmRepeatKey), FormatNumber(s.BgmRepeat)},
      {std::string(kBgmFileKey), s.BgmFile},
      {std::string(kFillScreenKey), FormatNumber(s.FillScreen)},
      {std::string(kSlideFolderKey), s.SlideFolder},
      {std::string(kSlideSecondsKey), FormatNumber(s.SlideSeconds)},
      {std::string(kBgmFolderKey), s.BgmFolder},
      {std::string(kKeepProportionsKey), FormatNumber(s.KeepProportions)},
      {std::string(kCaptionKey), FormatNumber(s.ShowCaption)},
      {std::string(kClockKey), FormatNumber(s.ShowClock)},
      {std::string(kEndOnInputKey), FormatNumber(s.EndOnInput)},
      {std::string(kVideoKey), FormatNumber(s.Video)}};
  // The other folders one after another from ｽﾗｲﾄﾞﾌｫﾙﾀﾞ2; the keys beyond the
  // list are deleted, so that a folder taken out does not come back.
  for (std::size_t i = 0; i < kMoreSlideFolderKeys.size(); ++i)
    keys.emplace_back(std::string(kMoreSlideFolderKeys[i]),
                      i < s.MoreSlideFolders.size() ? std::optional<std::string>(s.MoreSlideFolders[i]) : std::nullopt);
  // The writer keeps the names one line of the file, whatever line breaks
  // reached the box.
  keys.emplace_back(std::string(kExcludedFoldersKey), s.ExcludedFolders);
  keys.emplace_back(std::string(kThisDayKey), FormatNumber(s.ThisDayFirst));
  WriteIniStrings(std::string(kSettingsSection), keys,
                  SettingsFilePath());
  Unload();
}

void SettingsDialog::Cmd_Can_Click() { Unload(); }

void SettingsDialog::OnUnload(bool&) { AnimateClose(hwnd()); }

void SettingsDialog::lbl_URL_Click() {
  if (readme_.empty()) return;
  forms::SetMousePointer(forms::MousePointer::kHourglass);
  // The shell opens it with whatever the user reads text files with.
  ShellExecuteW(hwnd(), L"open", readme_.c_str(), L"", L"", SW_SHOWNORMAL);
  forms::SetMousePointer(forms::MousePointer::kDefault);
}

}  // namespace gelmo
