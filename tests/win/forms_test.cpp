// The forms layer on the real window system: event order, geometry in twips,
// persistent images and their BMP files, timers, indexed controls, pictures
// and program services.
#include <windows.h>
#include <psapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "renderer/bmp_reader.h"
#include "scr/forms/forms_win.h"
#include "scr/forms/program_win.h"
#include "scr/forms/text_win.h"
#include "scr/pictures/clip_reader_win.h"
#include "scr/pictures/pictures_win.h"

namespace gelmo::forms {
namespace {

using namespace pictures;

void Pump(DWORD ms) {
  const DWORD end = GetTickCount() + ms;
  MSG msg;
  while (GetTickCount() < end) {
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) continue;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    Sleep(5);
  }
}

bool QuitPosted() {
  MSG msg;
  return PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
}

struct Recorder : Form {
  std::string events;
  bool cancelQuery = false;
  bool visibleAtLoad = true;
  UnloadMode lastMode = UnloadMode::kCode;
  void OnLoad() override {
    events += "load ";
    visibleAtLoad = IsWindowVisible(hwnd()) != 0;
  }
  void OnQueryUnload(bool& cancel, UnloadMode mode) override {
    events += "query ";
    lastMode = mode;
    cancel = cancelQuery;
  }
  void OnUnload(bool&) override { events += "unload "; }
};

TEST(Forms, LoadRunsBeforeShowingAndUnloadAsksFirst) {
  Recorder form;
  form.SetCaption("recorder");
  form.Load();
  EXPECT_EQ(form.events, "load ");
  EXPECT_FALSE(form.visibleAtLoad);
  EXPECT_FALSE(IsWindowVisible(form.hwnd()));
  form.Show();
  EXPECT_TRUE(IsWindowVisible(form.hwnd()));
  EXPECT_EQ(form.events, "load ");  // showing a loaded form does not load it again
  EXPECT_EQ(FindWindowA(nullptr, "recorder"), form.hwnd());

  form.cancelQuery = true;
  EXPECT_FALSE(form.Unload());
  EXPECT_TRUE(form.loaded());
  form.cancelQuery = false;
  SendMessageA(form.hwnd(), WM_CLOSE, 0, 0);  // the close box
  EXPECT_EQ(form.events, "load query query unload ");
  EXPECT_EQ(form.lastMode, UnloadMode::kControlMenu);
  EXPECT_FALSE(form.loaded());
  EXPECT_EQ(FindWindowA(nullptr, "recorder"), nullptr);
  EXPECT_TRUE(QuitPosted()) << "the last form's unload ends the program";
}

TEST(Forms, WindowDestroyedFromOutsideStillUnloads) {
  Recorder form;
  form.Load();
  DestroyWindow(form.hwnd());
  EXPECT_EQ(form.events, "load unload ");
  EXPECT_FALSE(form.loaded());
  EXPECT_EQ(Form::LoadedForms(), 0);
}

struct SelfClosing : Form {
  Timer timer{*this, 50, true};
  int ticks = 0;
  SelfClosing() {
    timer.onTimer = [this] {
      if (++ticks == 3) Unload();
    };
  }
};

TEST(Forms, ModalShowReturnsWhenTheFormIsUnloaded) {
  SelfClosing form;
  const DWORD start = GetTickCount();
  form.Show(true);
  EXPECT_FALSE(form.loaded());
  EXPECT_EQ(form.ticks, 3);
  EXPECT_GE(GetTickCount() - start, 100u);
}

TEST(Forms, GeometryIsInTwips) {
  ASSERT_EQ(TwipsPerPixelX(), 15);  // 96 dots per inch
  ASSERT_EQ(TwipsPerPixelY(), 15);
  EXPECT_EQ(ScreenWidthTwips(), GetSystemMetrics(SM_CXSCREEN) * 15);
  Form form;
  form.border = Border::kNone;
  form.Move(150, 300, 1500, 750);
  form.Load();
  RECT r;
  GetWindowRect(form.hwnd(), &r);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.right - r.left, 100);
  EXPECT_EQ(r.bottom - r.top, 50);
  EXPECT_EQ(form.ClientWidth(), 1500);
  PictureBox box(form);
  box.Move(30, 45, 1095, 1155);
  EXPECT_EQ(box.PixelWidth(), 73);
  EXPECT_EQ(box.PixelHeight(), 77);
  GetWindowRect(box.hwnd(), &r);
  EXPECT_EQ(r.right - r.left, 73);
  form.Unload();
}

TEST(Forms, PersistentImageKeepsDrawingAndSavesAsTheRendererReadsIt) {
  Form form;
  form.border = Border::kNone;
  form.Move(0, 0, 3000, 3000);
  PictureBox box(form);
  box.Move(0, 0, 1095, 1155);  // 73 x 77 pixels: rows need padding
  form.Show();
  box.SetBackColour(RGB(0, 0, 255));
  RECT square = {10, 20, 30, 40};
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  FillRect(box.hdc(), &square, green);
  DeleteObject(green);
  box.Refresh();

  // Covered and shown again, the box repaints from its image.
  RedrawWindow(box.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  HDC dc = GetDC(box.hwnd());
  EXPECT_EQ(GetPixel(dc, 15, 25), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(dc, 50, 60), RGB(0, 0, 255));
  ReleaseDC(box.hwnd(), dc);

  const std::string path = "C:\\gelmo-forms-test.bmp";
  ASSERT_TRUE(box.SaveImage(path));
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  MemorySource source(bytes.data(), bytes.size());
  BmpImage image;
  ASSERT_EQ(ReadHandOffBitmap(source, image), BmpResult::kOk);
  EXPECT_EQ(image.width, 73);
  EXPECT_EQ(image.height, 77);
  EXPECT_EQ(bytes[28], 24);
  const std::size_t row = 220;  // 73 * 3 = 219, padded to a multiple of 4
  auto pixel = [&](int x, int yFromTop) {
    const std::uint8_t* p = &image.pixels[(76 - yFromTop) * row + x * 3];
    return RGB(p[2], p[1], p[0]);
  };
  EXPECT_EQ(pixel(15, 25), RGB(0, 255, 0));
  EXPECT_EQ(pixel(5, 5), RGB(0, 0, 255));
  EXPECT_EQ(pixel(72, 76), RGB(0, 0, 255));
  DeleteFileA(path.c_str());
  form.Unload();
}

struct TimedForm : Form {
  Timer fast{*this, 50, true};
  Timer off{*this, 20, false};
  int fastTicks = 0, offTicks = 0;
  DWORD thread = 0;
  TimedForm() {
    fast.onTimer = [this] {
      ++fastTicks;
      thread = GetCurrentThreadId();
    };
    off.onTimer = [this] { ++offTicks; };
  }
};

TEST(Forms, TimersTickOncePerIntervalOnTheWindowThreadWhileEnabled) {
  TimedForm form;
  form.Load();
  Pump(600);
  EXPECT_GE(form.fastTicks, 6);
  EXPECT_LE(form.fastTicks, 13);
  EXPECT_EQ(form.offTicks, 0);
  EXPECT_EQ(form.thread, GetCurrentThreadId());
  form.fast.SetEnabled(false);
  form.off.SetEnabled(true);
  const int before = form.fastTicks;
  Pump(300);
  EXPECT_EQ(form.fastTicks, before);
  EXPECT_GE(form.offTicks, 5);
  form.Unload();
}

TEST(Forms, IndexedControlsTellTheirIndexToTheHandler) {
  Form form;
  form.Load();
  std::vector<std::unique_ptr<Label>> labels;
  std::vector<int> clicked;
  for (int i = 0; i < 3; ++i) {
    labels.push_back(std::make_unique<Label>(form, i));
    labels.back()->onClick = [&](int index) { clicked.push_back(index); };
  }
  SendMessageA(labels[2]->hwnd(), WM_LBUTTONUP, 0, 0);
  SendMessageA(labels[0]->hwnd(), WM_LBUTTONUP, 0, 0);
  labels[1]->SetEnabled(false);
  SendMessageA(labels[1]->hwnd(), WM_LBUTTONUP, 0, 0);  // a disabled control stays silent
  EXPECT_EQ(clicked, (std::vector<int>{2, 0}));
  form.Unload();
}

TEST(Forms, PicturesLoadFromBmpAndJpegAndFailuresChangeNothing) {
  Form form;
  form.Load();
  PictureBox box(form);
  box.Move(0, 0, 600, 600);

  auto jpeg = LoadPicture(GELMO_TEST_JPEG);
  ASSERT_NE(jpeg, nullptr);
  EXPECT_EQ(jpeg->width(), 40);
  EXPECT_EQ(jpeg->height(), 30);
  box.SetPicture(jpeg);
  COLORREF c = GetPixel(box.hdc(), 10, 10);
  EXPECT_GT(GetRValue(c), 230);  // the test picture is red
  EXPECT_LT(GetGValue(c), 30);

  EXPECT_EQ(LoadPicture("C:\\no\\such\\picture.bmp"), nullptr);
  const std::string junk = "C:\\gelmo-not-a-picture.bmp";
  std::ofstream(junk, std::ios::binary) << "this is not a picture";
  EXPECT_EQ(LoadPicture(junk), nullptr);
  DeleteFileA(junk.c_str());
  EXPECT_EQ(box.picture(), jpeg);  // nothing changed

  // A BMP written by the box itself comes back the same.
  box.SetBackColour(RGB(10, 200, 30));
  ASSERT_TRUE(box.SaveImage("C:\\gelmo-roundtrip.bmp"));
  auto bmp = LoadPicture("C:\\gelmo-roundtrip.bmp");
  ASSERT_NE(bmp, nullptr);
  EXPECT_EQ(bmp->width(), 40);
  DeleteFileA("C:\\gelmo-roundtrip.bmp");
  form.Unload();
}

// The colour at (x, y) of a loaded picture.
COLORREF PixelOf(const Picture& picture, int x, int y) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, picture.bitmap());
  const COLORREF c = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteDC(dc);
  return c;
}

bool Near(COLORREF a, COLORREF b) {
  return std::abs(GetRValue(a) - GetRValue(b)) < 48 && std::abs(GetGValue(a) - GetGValue(b)) < 48 &&
         std::abs(GetBValue(a) - GetBValue(b)) < 48;
}

// Every format through the system's decoders, and every orientation tag: the
// same upright 64x48 picture of four quadrants (red, green / blue, yellow);
// pixels with alpha come out laid over the back colour asked for.
TEST(Forms, PicturesOfEveryFormatAndOrientationComeOutUpright) {
  const COLORREF back = RGB(255, 0, 255);
  struct Case {
    const char* file;
    COLORREF lowerRight;
  };
  const Case cases[] = {
      {"upright.bmp", RGB(255, 255, 0)},       {"upright.png", RGB(255, 255, 0)},
      {"upright.gif", RGB(255, 255, 0)},       {"upright.tif", RGB(255, 255, 0)},
      {"alpha.png", back},                     {"orientation-1.jpg", RGB(255, 255, 0)},
      {"orientation-2.jpg", RGB(255, 255, 0)}, {"orientation-3.jpg", RGB(255, 255, 0)},
      {"orientation-4.jpg", RGB(255, 255, 0)}, {"orientation-5.jpg", RGB(255, 255, 0)},
      {"orientation-6.jpg", RGB(255, 255, 0)}, {"orientation-7.jpg", RGB(255, 255, 0)},
      {"orientation-8.jpg", RGB(255, 255, 0)}, {"orientation-8.tif", RGB(255, 255, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto picture = LoadPicture(std::string(GELMO_TEST_PICTURES "\\") + c.file, {back, kLongestPictureSide});
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), 64);
    EXPECT_EQ(picture->height(), 48);
    EXPECT_PRED2(Near, PixelOf(*picture, 16, 12), RGB(255, 0, 0));
    EXPECT_PRED2(Near, PixelOf(*picture, 48, 12), RGB(0, 255, 0));
    EXPECT_PRED2(Near, PixelOf(*picture, 16, 36), RGB(0, 0, 255));
    EXPECT_PRED2(Near, PixelOf(*picture, 48, 36), c.lowerRight);
  }
  // Reduced to the longest side asked for, keeping the shape, still upright.
  auto small = LoadPicture(GELMO_TEST_PICTURES "\\orientation-6.jpg", {back, 32});
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->width(), 32);
  EXPECT_EQ(small->height(), 24);
  EXPECT_PRED2(Near, PixelOf(*small, 24, 18), RGB(255, 255, 0));

  // The decoders' extensions the file chooser offers.
  std::string extensions;
  for (const std::string& list : PictureFileExtensions()) extensions += list + ",";
  std::replace(extensions.begin(), extensions.end(), ';', ',');  // some decoders separate with ";"
  for (const char* e : {".bmp,", ".jpg,", ".png,", ".gif,", ".tif,"})
    EXPECT_NE(extensions.find(e), std::string::npos) << e << " in " << extensions;
}

// Small files whose headers claim pictures that could never fit are refused
// before any decoder opens them (some take the whole claimed frame at once):
// quickly, and with the process far from the gigabytes they would take.
TEST(Forms, PicturesClaimingMoreThanFitsAreRefusedUnopened) {
  for (const char* file : {"claims-60000.jpg", "claims-30000.png", "claims-30000.gif", "claims-30000.tif"}) {
    const DWORD start = GetTickCount();
    EXPECT_EQ(LoadPicture(std::string(GELMO_TEST_PICTURES "\\") + file), nullptr) << file;
    EXPECT_LT(GetTickCount() - start, 2000u) << file;
  }
  PROCESS_MEMORY_COUNTERS memory = {};
  ASSERT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory));
  EXPECT_LT(memory.PeakWorkingSetSize, SIZE_T(200) << 20);
}

// The colour at the middle of a decoded frame, converted as the renderer
// converts it.
COLORREF MiddleColour(const DecodedFrame& frame) {
  std::uint8_t bgra[8 * 8 * 4];
  if (!ConvertClipFrame(frame.View(), 0, 8, 8, bgra)) return RGB(1, 2, 3);
  const std::uint8_t* p = bgra + (4 * 8 + 4) * 4;
  return RGB(p[2], p[1], p[0]);
}
bool NearColour(COLORREF a, COLORREF b) {
  return std::abs(GetRValue(a) - GetRValue(b)) < 40 && std::abs(GetGValue(a) - GetGValue(b)) < 40 &&
         std::abs(GetBValue(a) - GetBValue(b)) < 40;
}

// A clip read through Media Foundation frame by frame, from a folder whose
// name holds the characters a URL reads otherwise: every frame in time order,
// each second's colour in its second, and the end after the last.
#ifndef GELMO_TEST_CLIPS
TEST(Clips, FramesComeInTimeOrderWithTheClipsColours) {
  GTEST_SKIP() << "skipped: no test clips (ffmpeg was not found when the tree was configured)";
}
#else
TEST(Clips, FramesComeInTimeOrderWithTheClipsColours) {
  ClipThread thread;
  ASSERT_TRUE(thread.ok());
  auto clip = ClipReader::Open(Wide(GELMO_TEST_CLIPS "\\clips #1 at 100%\\colours.mp4"));
  ASSERT_NE(clip, nullptr);
  EXPECT_NEAR(clip->Seconds(), 4.0, 0.1);
  DecodedFrame frame;
  int frames = 0;
  double last = -1;
  COLORREF first = 0, atOneAndAHalf = 0, atTwoAndAHalf = 0;
  ClipReader::Read read;
  while ((read = clip->Next(frame)) == ClipReader::Read::kFrame && frames < 1000) {
    EXPECT_EQ(frame.width, 320);
    EXPECT_EQ(frame.height, 240);
    EXPECT_GT(frame.seconds, last);
    if (frames == 0) first = MiddleColour(frame);
    if (last < 1.5 && frame.seconds >= 1.5) atOneAndAHalf = MiddleColour(frame);
    if (last < 2.5 && frame.seconds >= 2.5) atTwoAndAHalf = MiddleColour(frame);
    last = frame.seconds;
    ++frames;
  }
  EXPECT_EQ(read, ClipReader::Read::kEnd);
  EXPECT_NEAR(frames, 120, 2);
  EXPECT_PRED2(NearColour, first, RGB(255, 0, 0));
  EXPECT_PRED2(NearColour, atOneAndAHalf, RGB(0, 255, 0));
  EXPECT_PRED2(NearColour, atTwoAndAHalf, RGB(0, 0, 255));
  // A clip filmed sideways says so in its own boxes; the decoder leaves its
  // frames as they are stored.
  const std::optional<VideoBoxes> turned = ReadClipBoxes(Wide(GELMO_TEST_CLIPS "\\portrait.mp4"));
  ASSERT_TRUE(turned.has_value());
  EXPECT_EQ(turned->rotation, 90);
  EXPECT_EQ(turned->ShownWidth(), 180);
  EXPECT_EQ(turned->ShownHeight(), 320);
  EXPECT_FALSE(ReadClipBoxes(Wide(GELMO_TEST_CLIPS "\\no such clip.mp4")).has_value());
}

// Files that are no clip, or a clip cut off, end their reading at once: a
// text named as a clip, a clip whose tables are garbled and a missing file do
// not open; a clip cut off inside its frames is given up within 2 s (Wine
// never ends its opening) or ends.
// Read on a thread of their own, so that a reader that hangs fails the test
// instead of holding it.
TEST(Clips, BrokenClipsFailOrEndAndNeverHang) {
  struct Outcome {
    std::atomic<bool> done{false};
    bool textOpened = true, damagedOpened = true, missingOpened = true;
    int truncatedFrames = 0;
    ClipReader::Read truncatedEnd = ClipReader::Read::kFrame;
  };
  auto outcome = std::make_shared<Outcome>();
  std::thread([outcome] {
    ClipThread thread;
    outcome->textOpened = ClipReader::Open(Wide(GELMO_TEST_CLIPS "\\not-a-clip.mov")) != nullptr;
    outcome->damagedOpened = ClipReader::Open(Wide(GELMO_TEST_CLIPS "\\damaged.mp4")) != nullptr;
    outcome->missingOpened = ClipReader::Open(Wide(GELMO_TEST_CLIPS "\\missing.mp4")) != nullptr;
    if (auto clip = ClipReader::Open(Wide(GELMO_TEST_CLIPS "\\cut.mp4"))) {
      DecodedFrame frame;
      while ((outcome->truncatedEnd = clip->Next(frame)) == ClipReader::Read::kFrame &&
             outcome->truncatedFrames < 1000)
        ++outcome->truncatedFrames;
    } else {
      outcome->truncatedEnd = ClipReader::Read::kError;
    }
    outcome->done = true;
  }).detach();
  for (int i = 0; i < 200 && !outcome->done; ++i) Sleep(50);
  ASSERT_TRUE(outcome->done) << "the readers took more than 10 s";
  EXPECT_FALSE(outcome->textOpened);
  EXPECT_FALSE(outcome->damagedOpened);
  EXPECT_FALSE(outcome->missingOpened);
  EXPECT_NE(outcome->truncatedEnd, ClipReader::Read::kFrame);
  EXPECT_LT(outcome->truncatedFrames, 120);
}
#endif

std::string DateText(const std::optional<PhotoDate>& d) {
  if (!d) return "none";
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", d->year, d->month, d->day, d->hour, d->minute,
                d->second);
  return text;
}

// The date a photo was taken, else the date its file was last written, as
// the local clock showed it.
TEST(Forms, PictureDateIsTheDateTakenElseTheFilesDate) {
  EXPECT_EQ(DateText(PictureDate(GELMO_TEST_PICTURES "\\dated.jpg")), "2019-07-14 09:26:53");
  EXPECT_EQ(DateText(PictureDate(GELMO_TEST_PICTURES "\\dated.tif")), "2005-03-31 23:59:58");

  const std::string undated = "C:\\gelmo-undated.jpg";
  ASSERT_TRUE(CopyFileA(GELMO_TEST_JPEG, undated.c_str(), FALSE));
  HANDLE file = CreateFileA(undated.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  const SYSTEMTIME utc = {2001, 2, 0, 3, 4, 5, 6, 0};
  FILETIME written;
  ASSERT_TRUE(SystemTimeToFileTime(&utc, &written));
  EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &written));
  CloseHandle(file);
  const auto localText = [](const SYSTEMTIME& utcTime) {
    SYSTEMTIME local;
    if (!SystemTimeToTzSpecificLocalTime(nullptr, &utcTime, &local)) return std::string("no local time");
    return DateText(PhotoDate{local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond});
  };
  EXPECT_EQ(DateText(PictureDate(undated)), localText(utc));
  DeleteFileA(undated.c_str());
  EXPECT_EQ(DateText(PictureDate("C:\\no\\such\\photo.jpg")), "none");

  // A clip: when its movie header says it was filmed (in UTC), on the local
  // clock; where the header gives no time, or the file is no movie, the
  // file's date.
  const auto be32 = [](std::uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
  const auto box = [&](const char* type, const std::string& contents) {
    return be32(std::uint32_t(8 + contents.size())) + type + contents;
  };
  const auto movie = [&](std::uint32_t created) {  // seconds since 1904
    const std::string zeros(36, '\0');
    const std::string tkhd = box("tkhd", be32(3) + zeros + be32(0x10000) + zeros.substr(24) + be32(0x10000) +
                                             zeros.substr(24) + be32(0x40000000) + be32(320 << 16) + be32(240 << 16));
    const std::string media = box("mdia", box("hdlr", be32(0) + "mhlrvide" + zeros.substr(23)));
    const std::string mvhd = box("mvhd", be32(0) + be32(created) + be32(created) + be32(600) + be32(6000) +
                                             std::string(80, '\0'));
    return box("ftyp", "isom" + be32(0) + "isommp41") + box("moov", mvhd + box("trak", tkhd + media)) +
           box("mdat", "");
  };
  const SYSTEMTIME filmed = {2021, 7, 0, 14, 9, 26, 53, 0};
  for (const auto& [name, bytes, expected] : std::vector<std::tuple<std::string, std::string, std::string>>{
           {"C:\\gelmo-filmed.mov", movie(3709099613u), localText(filmed)},
           {"C:\\gelmo-undated.mp4", movie(0), localText(utc)},
           {"C:\\gelmo-no-movie.mov", "not a movie", localText(utc)}}) {
    HANDLE clip = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(clip, INVALID_HANDLE_VALUE) << name;
    DWORD wrote = 0;
    EXPECT_TRUE(WriteFile(clip, bytes.data(), DWORD(bytes.size()), &wrote, nullptr));
    EXPECT_TRUE(SetFileTime(clip, nullptr, nullptr, &written));
    CloseHandle(clip);
    EXPECT_EQ(DateText(PictureDate(name)), expected) << name;
    DeleteFileA(name.c_str());
  }
}

TEST(ProgramServices, FolderAndCommandLine) {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder = ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(std::string(path).rfind(folder + "\\", 0), 0u) << folder;
  EXPECT_NE(folder.back(), '\\');
  // gtest's own arguments follow the program name.
  EXPECT_NE(CommandLineArguments().find("--gtest_filter"), std::string::npos);
}

TEST(ProgramServices, StartsAProgramByItsQuotedPathInANormalWindow) {
  const std::string folder = "C:\\gelmo test folder";
  CreateDirectoryA(folder.c_str(), nullptr);
  const std::string probe = folder + "\\probe program.exe";
  ASSERT_TRUE(CopyFileA(GELMO_PROBE_EXE, probe.c_str(), FALSE));
  const std::string report = "C:\\gelmo-probe-report.txt";
  DeleteFileA(report.c_str());
  ASSERT_TRUE(StartProgram(probe));
  std::string text;
  for (int i = 0; i < 200 && text.empty(); ++i) {
    Sleep(50);
    std::ifstream in(report);
    std::getline(in, text, '\0');
  }
  EXPECT_NE(text.find("cmdline=\"" + probe + "\""), std::string::npos) << text;
  EXPECT_NE(text.find("show=1"), std::string::npos) << text;
  EXPECT_FALSE(StartProgram(folder + "\\missing.exe"));
  Sleep(200);
  DeleteFileA(report.c_str());
  DeleteFileA(probe.c_str());
  RemoveDirectoryA(folder.c_str());
}

TEST(ProgramServices, OpenForReadingRefusesFoldersAndMissingFiles) {
  EXPECT_TRUE(CanOpenForReading(GELMO_PROBE_EXE));
  EXPECT_FALSE(CanOpenForReading("C:\\windows"));
  EXPECT_FALSE(CanOpenForReading("C:\\no-such-file.txt"));
  EXPECT_FALSE(CanOpenForReading(""));
}

}  // namespace
}  // namespace gelmo::forms
