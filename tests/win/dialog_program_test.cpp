// ゲルモ.scr /c as the screensaver host starts it: the dialog shows the
// settings file, confirming rewrites every key, and cancelling, the close
// box or a settings file that cannot be written end it without harm.
#include <windows.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "scr/dialog/dialog_win.h"
#include "tests/win/child_process.h"

namespace gelmo {
namespace {

using testing::ChildProcess;
using testing::PumpUntil;
using testing::ScratchFolder;

std::string ReadAll(const std::string& path) {
  HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return "(missing)";
  std::string bytes(GetFileSize(f, nullptr), '\0');
  DWORD got = 0;
  if (!bytes.empty()) ReadFile(f, &bytes[0], DWORD(bytes.size()), &got, nullptr);
  CloseHandle(f);
  bytes.resize(got);
  return bytes;
}

void WriteAll(const std::string& path, const std::string& bytes) {
  HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(f, bytes.data(), DWORD(bytes.size()), &written, nullptr);
  CloseHandle(f);
}

// A number as the program writes it: a blank before a value of zero or more.
std::string Number(const std::string& digits) { return digits[0] == '-' ? digits : " " + digits; }

std::string Settings(const std::string& objKind, const std::string& objFile, const std::string& backKind,
                     const std::string& backFile, const std::string& colour, const std::string& bgmKind,
                     const std::string& repeat, const std::string& bgmFile, const std::string& fill = "") {
  return "[Section]\r\nOBJ区分=" + objKind + "\r\nOBJﾌｧｲﾙ=" + objFile + "\r\nBACK区分=" + backKind +
         "\r\nBACKﾌｧｲﾙ=" + backFile + "\r\nBACKｶﾗｰ=" + colour + "\r\nBGM区分=" + bgmKind +
         "\r\nBGMﾘﾋﾟｰﾄ=" + repeat + "\r\nBGMﾌｧｲﾙ=" + bgmFile + "\r\n" +
         (fill.empty() ? "" : "全画面=" + fill + "\r\n");
}

// The keys that came with the folders and after them, as a confirm writes
// them when no folder was chosen, nothing shown over the pictures, and the
// show ending on the mouse and the keyboard.
const std::string kNoFolders =
    "ｽﾗｲﾄﾞﾌｫﾙﾀﾞ=\r\nｽﾗｲﾄﾞ間隔= 60\r\nBGMﾌｫﾙﾀﾞ=\r\n縦横比= 0\r\n撮影情報= 0\r\n時計= 0\r\nﾏｳｽ終了= 1\r\n動画= 1\r\n"
    "除外ﾌｫﾙﾀﾞ=\r\nこの日の写真= 0\r\n";

// The program in a folder of its own, beside a renderer file, opened with /c.
class SettingsRun : public ::testing::Test {
 protected:
  void Start(const char* folderName) {
    folder = std::make_unique<ScratchFolder>(folderName);
    scr = *folder / "ゲルモ.scr";
    ini = *folder / "ゲルモ.ini";
    CopyFileA(GELMO_SCR_EXE, scr.c_str(), FALSE);
    CopyFileA(GELMO_SCR_EXE, (*folder / "ゲルモ.dll").c_str(), FALSE);
  }
  HWND Open() {
    process = std::make_unique<ChildProcess>(scr, "/c:1234");
    HWND dialog = process->FindWindowOfClass("GelmoForm", 20000);
    if (dialog) PumpUntil(5000, [dialog] { return IsWindowVisible(dialog) != 0; });
    return dialog;
  }
  HWND Control(HWND dialog, int id) {
    HWND c = GetDlgItem(dialog, id);
    return c ? c : GetDlgItem(GetDlgItem(dialog, kIdPic), id);
  }
  std::string Text(HWND window) {
    char text[512] = {};
    SendMessageA(window, WM_GETTEXT, sizeof text, LPARAM(text));
    return text;
  }
  // The entries of a list box, one after another, in code page 932 (asked
  // for wide: the list box of another process hands its wide texts over).
  std::vector<std::string> Items(HWND list) {
    std::vector<std::string> items;
    for (LRESULT i = 0; i < SendMessageW(list, LB_GETCOUNT, 0, 0); ++i) {
      wchar_t item[512] = {};
      const int length = int(SendMessageW(list, LB_GETTEXT, WPARAM(i), LPARAM(item)));
      char narrow[1024] = {};
      WideCharToMultiByte(932, 0, item, length, narrow, sizeof narrow - 1, nullptr, nullptr);
      items.push_back(narrow);
    }
    return items;
  }
  // The pointer comes over the control and the left button goes down and up.
  void Click(HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    PostMessageA(control, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  }

  std::unique_ptr<ScratchFolder> folder;
  std::string scr, ini;
  std::unique_ptr<ChildProcess> process;
};

// An eight-key file from before the fill-screen setting gains the later keys.
TEST_F(SettingsRun, ShowsTheFileAndConfirmingRewritesEveryKeyInOrder) {
  Start("gelmo-dialog-confirm");
  const std::string picture = *folder / "a.jpg";
  CopyFileA(GELMO_TEST_JPEG, picture.c_str(), FALSE);
  WriteAll(ini, Settings(" 0", picture, " 1", "", " 16777215", " 1", " 12", "C:\\gone.mp3"));
  HWND dialog = Open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Text(dialog), "<ゲルモ>");
  HWND repeat = Control(dialog, kIdBgmRepeat);
  EXPECT_EQ(Text(repeat), "12");
  EXPECT_TRUE(IsWindowEnabled(repeat)) << "audio CD";
  EXPECT_EQ(SendMessageA(repeat, CB_GETCOUNT, 0, 0), 31);
  EXPECT_EQ(Text(Control(dialog, kIdLblFname + 0)), picture);
  EXPECT_EQ(Text(Control(dialog, kIdLblFname + 2)), "") << "a missing music file is not kept";
  EXPECT_EQ(SendMessageA(Control(dialog, kIdLblEndOnInput), BM_GETCHECK, 0, 0), BST_CHECKED)
      << "a file from before the key ends the show as Windows' savers do";

  // The user picks "画像ファイルを指定" for the object, types 7 as the track
  // and ticks "画面全体に表示".
  Click(Control(dialog, kIdLblObj + 1));
  SetWindowTextA(repeat, "7");
  Click(Control(dialog, kIdLblFill));
  Click(Control(dialog, kIdCmdSet));
  EXPECT_EQ(process->WaitExit(20000), 0);
  EXPECT_EQ(ReadAll(ini), Settings(Number("1"), picture, Number("1"), "", Number("16777215"), Number("1"),
                                   Number("7"), "", Number("1")) +
                              kNoFolders);
}

// A folder's pictures and a folder's songs: the options marked from the keys,
// the folders and the time shown, and a confirm saving the keys after 全画面;
// the show's folders written with a gap saved back one after another; a
// show that only Escape ends, written by hand, is shown and kept; clips left
// out by hand are shown so and taken in again with a click, and the clips'
// time, which has no control, stays as the user wrote it.
TEST_F(SettingsRun, FoldersOfPicturesAndSongsAreShownAndSavedBack) {
  Start("gelmo-dialog-slides");
  const std::string slides = "ｽﾗｲﾄﾞﾌｫﾙﾀﾞ=" + folder->path() + "\r\nｽﾗｲﾄﾞ間隔= 45\r\n";
  const std::string songs = "BGMﾌｫﾙﾀﾞ=C:\\songs\r\n";
  WriteAll(ini, Settings(" 2", "", " 0", "", " 0", " 3", " 0", "", " 0") + slides + songs +
                    "ﾏｳｽ終了=0\r\n動画秒数=120\r\n動画=0\r\nｽﾗｲﾄﾞﾌｫﾙﾀﾞ4=C:\\fourth\r\nｽﾗｲﾄﾞﾌｫﾙﾀﾞ2=\r\n");
  HWND dialog = Open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Items(Control(dialog, kIdLstFolder)), (std::vector<std::string>{folder->path(), "C:\\fourth"}));
  HWND time = Control(dialog, kIdSlideTime);
  EXPECT_EQ(Text(time), "45秒");
  EXPECT_TRUE(IsWindowEnabled(time));
  EXPECT_EQ(Text(Control(dialog, kIdLblBgmFolder)), "C:\\songs");
  EXPECT_EQ(SendMessageA(Control(dialog, kIdLblBgm + 3), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageA(Control(dialog, kIdLblEndOnInput), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  HWND video = Control(dialog, kIdLblVideo);
  EXPECT_EQ(SendMessageA(video, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_TRUE(IsWindowEnabled(video)) << "with the folder row";
  Click(video);
  SendMessageA(time, CB_SETCURSEL, 4, 0);  // 10秒 30秒 45秒 1分 3分
  Click(Control(dialog, kIdCmdSet));
  EXPECT_EQ(process->WaitExit(20000), 0);
  EXPECT_EQ(ReadAll(ini), Settings(Number("2"), "", Number("0"), "", Number("0"), Number("3"), Number("0"), "",
                                   Number("0")) +
                              "ｽﾗｲﾄﾞﾌｫﾙﾀﾞ=" + folder->path() + "\r\nｽﾗｲﾄﾞ間隔= 180\r\n" + songs +
                              "ﾏｳｽ終了= 0\r\n動画秒数=120\r\n動画= 1\r\nｽﾗｲﾄﾞﾌｫﾙﾀﾞ2=C:\\fourth\r\n"
                              // a folder show: its own proportions
                              "縦横比= 1\r\n撮影情報= 0\r\n時計= 0\r\n除外ﾌｫﾙﾀﾞ=\r\nこの日の写真= 0\r\n");
}

// A new install: no settings file.  The dialog opens on the first run's
// settings (the renderer over every screen, the pictures in their own
// proportions, the backdrop the sheet's own picture, no music), the sheet a
// folder show of the user's Pictures folder where it holds a photo, else a
// picture file with none chosen (the sample landscape); the first confirm
// writes them, and a track the box cannot hold as none.
TEST_F(SettingsRun, ANewInstallOpensOnTheFirstRunsSettingsAndTheFirstConfirmWritesThem) {
  Start("gelmo-dialog-first");
  ScratchFolder pictures("gelmo-dialog-first-pictures");
  testing::PicturesFolderAt redirected(pictures.path());
  for (bool photo : {false, true}) {
    if (photo) CopyFileA(GELMO_TEST_JPEG, (pictures / "photo.jpg").c_str(), FALSE);
    DeleteFileA(ini.c_str());
    HWND dialog = Open();
    ASSERT_NE(dialog, nullptr);
    auto checked = [&](int id) { return SendMessageA(Control(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED; };
    EXPECT_TRUE(checked(kIdLblObj + (photo ? 2 : 1))) << photo;
    EXPECT_EQ(Items(Control(dialog, kIdLstFolder)), photo ? std::vector<std::string>{pictures.path()}
                                                         : std::vector<std::string>{});
    EXPECT_EQ(Text(Control(dialog, kIdLblFname + 0)), "");
    EXPECT_TRUE(checked(kIdLblFill)) << photo;
    EXPECT_TRUE(checked(kIdLblShow + 0) && !checked(kIdLblShow + 1) && !checked(kIdLblShow + 2)) << photo;
    EXPECT_TRUE(checked(kIdLblBack + 1)) << photo;
    EXPECT_TRUE(checked(kIdLblBgm + 0)) << photo;
    EXPECT_TRUE(checked(kIdLblEndOnInput)) << photo;
    EXPECT_TRUE(checked(kIdLblVideo)) << photo;
    EXPECT_EQ(IsWindowEnabled(Control(dialog, kIdLblVideo)), photo ? TRUE : FALSE) << "with the folder show only";
    HWND repeat = Control(dialog, kIdBgmRepeat);
    EXPECT_FALSE(IsWindowEnabled(repeat));
    // A number the track cannot hold, typed into the (disabled) box, is saved as none.
    SetWindowTextA(repeat, "40000");
    Click(Control(dialog, kIdCmdSet));
    EXPECT_EQ(process->WaitExit(20000), 0);
    EXPECT_EQ(ReadAll(ini), Settings(Number(photo ? "2" : "1"), "", Number("1"), "", Number("0"), Number("0"),
                                     Number("0"), "", Number("1")) +
                                "ｽﾗｲﾄﾞﾌｫﾙﾀﾞ=" + (photo ? pictures.path() : "") +
                                "\r\nｽﾗｲﾄﾞ間隔= 60\r\nBGMﾌｫﾙﾀﾞ=\r\n縦横比= 1\r\n撮影情報= 0\r\n時計= 0\r\nﾏｳｽ終了= 1\r\n動画= 1\r\n"
                                "除外ﾌｫﾙﾀﾞ=\r\nこの日の写真= 0\r\n")
        << photo;
  }
}

TEST_F(SettingsRun, CancelAndTheCloseBoxWriteNothing) {
  Start("gelmo-dialog-cancel");
  const std::string before = "[Section]\r\nOBJ区分= 1\r\nBACKｶﾗｰ= 255\r\n";
  WriteAll(ini, before);
  for (bool closeBox : {false, true}) {
    HWND dialog = Open();
    ASSERT_NE(dialog, nullptr);
    Click(Control(dialog, kIdLblBgm + 1));  // changes in memory only
    Click(Control(dialog, kIdLblEndOnInput));
    if (closeBox)
      PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    else
      Click(Control(dialog, kIdCmdCan));
    EXPECT_EQ(process->WaitExit(20000), 0) << closeBox;
    EXPECT_EQ(ReadAll(ini), before) << closeBox;
  }
}

// Keys as the keyboard gives them, through the system's input to the window
// in front; then a moment for the dialog to take them.
void Keys(std::initializer_list<WORD> keys, bool shift = false) {
  std::vector<INPUT> input;
  auto add = [&](WORD key, bool up) {
    INPUT i = {};
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = key;
    i.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    input.push_back(i);
  };
  for (WORD key : keys) {
    if (shift) add(VK_SHIFT, false);
    add(key, false);
    add(key, true);
    if (shift) add(VK_SHIFT, true);
  }
  SendInput(UINT(input.size()), input.data(), sizeof(INPUT));
  PumpUntil(300, [] { return false; });
}

// The identifier of the dialog's control that has the keyboard's focus (a
// combo box's, where its text field has it).
int Focused(HWND dialog) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info);
  HWND focus = info.hwndFocus;
  char parentClass[16] = {};
  if (focus && GetClassNameA(GetParent(focus), parentClass, sizeof parentClass) && !lstrcmpiA(parentClass, "ComboBox"))
    focus = GetParent(focus);
  return focus ? GetDlgCtrlID(focus) : -1;
}

// The dialog by keyboard alone: Tab and Shift+Tab, Space on the check boxes,
// the arrows in a group of options, Enter anywhere for 設定, Enter and Space
// on a focused push button, Escape for ｷｬﾝｾﾙ.  With README.txt beside the
// program, its link is the walk's last stop, before the first control again.
TEST_F(SettingsRun, TheKeyboardAloneReachesAndWorksEveryControl) {
  Start("gelmo-dialog-keys");
  WriteAll(*folder / "README.txt", "\xEF\xBB\xBFread-me\r\n");
  const std::string given = Settings(" 0", "", " 1", "", " 0", " 0", " 0", "", " 0");
  WriteAll(ini, given);
  auto openInFront = [&] {
    HWND dialog = Open();
    if (!dialog) return dialog;
    SetForegroundWindow(dialog);
    PumpUntil(5000, [&] { return GetForegroundWindow() == dialog && Focused(dialog) == kIdLblFill; });
    return dialog;
  };
  HWND dialog = openInFront();
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(Focused(dialog), kIdLblFill) << "the first control has the focus";
  // Disabled buttons are passed over; each group of options is one stop.
  std::vector<int> forward;
  for (int i = 0; i < 9; ++i) Keys({VK_TAB}), forward.push_back(Focused(dialog));
  EXPECT_EQ(forward, (std::vector<int>{kIdLblObj, kIdLblShow, kIdLblShow + 1, kIdLblShow + 2, kIdLblBack + 1,
                                       kIdLblBgm, kIdLblEndOnInput, kIdCmdSet, kIdCmdCan}));
  std::vector<int> back;
  for (int i = 0; i < 9; ++i) Keys({VK_TAB}, true), back.push_back(Focused(dialog));
  EXPECT_EQ(back, (std::vector<int>{kIdCmdSet, kIdLblEndOnInput, kIdLblBgm, kIdLblBack + 1, kIdLblShow + 2,
                                    kIdLblShow + 1, kIdLblShow, kIdLblObj, kIdLblFill}));

  HWND fill = Control(dialog, kIdLblFill);
  Keys({VK_SPACE});
  EXPECT_EQ(SendMessageA(fill, BM_GETCHECK, 0, 0), BST_CHECKED);
  Keys({VK_TAB, VK_DOWN});
  EXPECT_EQ(Focused(dialog), kIdLblObj + 1);
  EXPECT_EQ(SendMessageA(Control(dialog, kIdLblObj + 1), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_TRUE(IsWindowEnabled(Control(dialog, kIdCmdF))) << "its file button with it";
  Keys({VK_RETURN});
  EXPECT_EQ(process->WaitExit(20000), 0);
  const std::string saved = Settings(Number("1"), "", Number("1"), "", Number("0"), Number("0"), Number("0"), "",
                                     Number("1")) +
                            kNoFolders;
  EXPECT_EQ(ReadAll(ini), saved);

  // Changed, then closed without saving: Enter on a focused ｷｬﾝｾﾙ, and Escape.
  for (bool escape : {false, true}) {
    dialog = openInFront();
    ASSERT_NE(dialog, nullptr);
    Keys({VK_SPACE});
    if (!escape) {
      Keys({VK_TAB}, true);
      EXPECT_EQ(Focused(dialog), kIdLblUrl);
      Keys({VK_TAB}, true);
      EXPECT_EQ(Focused(dialog), kIdCmdCan);
    }
    Keys({escape ? WORD(VK_ESCAPE) : WORD(VK_RETURN)});
    EXPECT_EQ(process->WaitExit(20000), 0) << escape;
    EXPECT_EQ(ReadAll(ini), saved) << escape;
  }
  // Space on the check box before 設定 turns off the show's end on the
  // mouse and the keyboard, and Space on a focused 設定 saves.
  dialog = openInFront();
  ASSERT_NE(dialog, nullptr);
  Keys({VK_SPACE});
  Keys({VK_TAB, VK_TAB, VK_TAB, VK_TAB}, true);
  EXPECT_EQ(Focused(dialog), kIdLblEndOnInput);
  HWND endOnInput = Control(dialog, kIdLblEndOnInput);
  EXPECT_EQ(SendMessageA(endOnInput, BM_GETCHECK, 0, 0), BST_CHECKED);
  Keys({VK_SPACE});
  EXPECT_EQ(SendMessageA(endOnInput, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  Keys({VK_TAB});
  EXPECT_EQ(Focused(dialog), kIdCmdSet);
  Keys({VK_SPACE});
  EXPECT_EQ(process->WaitExit(20000), 0);
  std::string escapeOnly = kNoFolders;
  escapeOnly.replace(escapeOnly.find("ﾏｳｽ終了= 1"), std::string("ﾏｳｽ終了= 1").size(), "ﾏｳｽ終了= 0");
  EXPECT_EQ(ReadAll(ini), Settings(Number("1"), "", Number("1"), "", Number("0"), Number("0"), Number("0"), "",
                                   Number("0")) +
                              escapeOnly);

  // A folder show: its list, Add and the time box, then its clips' check
  // box, the names left out and this day's check box are stops after the
  // folder option and before what the sheet shows.  Space turns the clips
  // off, the names are typed, Space puts this day's photos first, and
  // Enter in the names' box saves.
  WriteAll(ini, Settings(" 2", "", " 1", "", " 0", " 0", " 0", "", " 0") + "ｽﾗｲﾄﾞﾌｫﾙﾀﾞ=" + folder->path() + "\r\n");
  dialog = openInFront();
  ASSERT_NE(dialog, nullptr);
  std::vector<int> stops;
  while (Focused(dialog) != kIdLblVideo && stops.size() < 8) Keys({VK_TAB}), stops.push_back(Focused(dialog));
  ASSERT_EQ(Focused(dialog), kIdLblVideo);
  EXPECT_EQ(std::vector<int>(stops.begin(), stops.begin() + 4),
            (std::vector<int>{kIdLblObj + 2, kIdLstFolder, kIdCmdAddFolder, kIdSlideTime}));
  HWND video = Control(dialog, kIdLblVideo);
  EXPECT_EQ(SendMessageA(video, BM_GETCHECK, 0, 0), BST_CHECKED) << "clips play where the file has no key";
  Keys({VK_SPACE});
  EXPECT_EQ(SendMessageA(video, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  Keys({VK_TAB});
  EXPECT_EQ(Focused(dialog), kIdTxtExcluded);
  Keys({'A', 'B'});
  Keys({VK_TAB});
  EXPECT_EQ(Focused(dialog), kIdLblThisDay);
  Keys({VK_SPACE});
  EXPECT_EQ(SendMessageA(Control(dialog, kIdLblThisDay), BM_GETCHECK, 0, 0), BST_CHECKED);
  Keys({VK_TAB});
  EXPECT_EQ(Focused(dialog), kIdLblShow);
  Keys({VK_TAB, VK_TAB}, true);
  EXPECT_EQ(Focused(dialog), kIdTxtExcluded);
  Keys({VK_RETURN});
  EXPECT_EQ(process->WaitExit(20000), 0);
  const std::string folderShow = ReadAll(ini);
  EXPECT_NE(folderShow.find("\r\n動画= 0\r\n"), std::string::npos) << folderShow;
  EXPECT_NE(folderShow.find("\r\n除外ﾌｫﾙﾀﾞ=ab\r\nこの日の写真= 1\r\n"), std::string::npos) << folderShow;
}

TEST_F(SettingsRun, SettingsThatCannotBeWrittenStillCloseTheDialog) {
  Start("gelmo-dialog-readonly");
  // A folder where the settings file should be: no write can succeed.
  CreateDirectoryA(ini.c_str(), nullptr);
  HWND dialog = Open();
  ASSERT_NE(dialog, nullptr);
  Click(Control(dialog, kIdCmdSet));
  EXPECT_EQ(process->WaitExit(20000), 0);
  EXPECT_EQ(GetFileAttributesA(ini.c_str()) & FILE_ATTRIBUTE_DIRECTORY, DWORD(FILE_ATTRIBUTE_DIRECTORY));
  RemoveDirectoryA(ini.c_str());

  // A read-only folder and settings file.
  WriteAll(ini, "[Section]\r\nOBJ区分= 0\r\n");
  SetFileAttributesA(ini.c_str(), FILE_ATTRIBUTE_READONLY);
  SetFileAttributesA(folder->path().c_str(), FILE_ATTRIBUTE_READONLY);
  dialog = Open();
  ASSERT_NE(dialog, nullptr);
  Click(Control(dialog, kIdCmdSet));
  EXPECT_EQ(process->WaitExit(20000), 0);
  SetFileAttributesA(folder->path().c_str(), FILE_ATTRIBUTE_NORMAL);
  SetFileAttributesA(ini.c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
}  // namespace gelmo
