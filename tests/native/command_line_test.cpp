// Start-up's reading of the command line: which mode, and which host window
// a preview goes into; what the live preview shows and how often it draws;
// the show's contract as a screen saver: what input ends it and what the
// display's power allows it to draw.
#include "scr/start/command_line.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <vector>

#include "renderer/frame_pacer.h"
#include "renderer/show_contract.h"
#include "scr/start/preview_plan.h"

namespace gelmo {
namespace {

TEST(CommandLine, SecondCharacterSelectsTheModeAndPreviewReadsItsHost) {
  const struct {
    std::string line;
    StartMode mode;
    std::int32_t host;
  } cases[] = {
      {"/p 1234", StartMode::kPreview, 1234},  {"/p:1234", StartMode::kPreview, 1234},
      {"/P:4321", StartMode::kPreview, 4321},  {"/p1234", StartMode::kPreview, 234},
      {"/p", StartMode::kPreview, 0},          {"/p abc", StartMode::kPreview, 0},
      {"/p 99999999999", StartMode::kPreview, 0}, {"/p 2147483647", StartMode::kPreview, 2147483647},
      {"/p 12 34", StartMode::kPreview, 1234}, {"/p 12x34", StartMode::kPreview, 12},
      // "表" (95 5C) is one character: the switch is the "p" after it
      {"\x95\x5Cp 77", StartMode::kPreview, 77},
      {"/s", StartMode::kSaver, 0},            {"/S", StartMode::kSaver, 0},
      {"-s", StartMode::kSaver, 0},            {"/s 1234", StartMode::kSaver, 0},
      {"/c:4321", StartMode::kSettings, 0},    {"/c", StartMode::kSettings, 0},
      {"", StartMode::kSaverCursorVisible, 0},
      {"/x", StartMode::kEnd, 0},              {"/", StartMode::kEnd, 0},
      {"s", StartMode::kEnd, 0},               {" /s", StartMode::kEnd, 0},
      {"/\x95\x5C", StartMode::kEnd, 0},       {"/\xBD", StartMode::kEnd, 0},  // ｽ, not S
  };
  for (const auto& c : cases) {
    const StartRequest request = ParseCommandLine(c.line);
    EXPECT_EQ(request.mode, c.mode) << '"' << c.line << '"';
    EXPECT_EQ(request.hostWindow, c.host) << '"' << c.line << '"';
  }
}

TEST(CommandLine, SwitchIsOneCharacterUpperCased) {
  EXPECT_EQ(CommandSwitch("/p"), "P");
  EXPECT_EQ(CommandSwitch("/C:1"), "C");
  EXPECT_EQ(CommandSwitch("/"), "");
  EXPECT_EQ(CommandSwitch(""), "");
  EXPECT_EQ(CommandSwitch("/\x95\x5C"), "\x95\x5C");
  EXPECT_EQ(CommandSwitch("/\x95"), "\x95");  // a lone lead byte at the end
}

TEST(CommandLine, HandleNumberFollowsValAndRoundsHalfToEven) {
  const struct {
    std::string text;
    std::optional<std::int32_t> value;
  } cases[] = {
      {"1234", 1234}, {"  12 34  ", 1234}, {"\t1\r\n2", 12}, {"-5", -5}, {"- 5", -5}, {"+7", 7},
      {"1234.5", 1234}, {"1235.5", 1236}, {"1.2.3", 1}, {". 5", 0}, {"1e3", 1}, {"&H10", 0},
      {"", 0}, {"-", 0}, {"abc", 0}, {"--5", 0}, {"5-", 5},
      {std::string(300, '0') + "42", 42},
      {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt}, {"99999999999", std::nullopt},
      {"1" + std::string(400, '0'), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ValToInt32(c.text), c.value) << '"' << c.text << '"';
}

TEST(PreviewPlan, LayersAreWhatTheSaverWouldShow) {
  using Kind = PreviewLayer::Kind;
  SaverSettings s;
  s.ObjFile() = "C:\\a.jpg";
  s.BackFile() = "C:\\b.png";
  s.SlideFolder = "C:\\Pics";
  s.BackColour = 0x00FF0000;
  const struct {
    std::int16_t obj, back;
    PreviewLayer sheet, backdrop;
  } cases[] = {
      {0, 0, {Kind::kSample, "", 0}, {Kind::kColour, "", 0x00FF0000}},
      {1, 2, {Kind::kPicture, "C:\\a.jpg", 0}, {Kind::kPicture, "C:\\b.png", 0}},
      {2, 1, {Kind::kFirstInFolder, "C:\\Pics", 0}, {Kind::kFirstInFolder, "C:\\Pics", 0}},
      {0, 1, {Kind::kSample, "", 0}, {Kind::kSample, "", 0}},  // both the desktop capture
      {7, 9, {Kind::kPicture, "C:\\a.jpg", 0}, {Kind::kPicture, "C:\\a.jpg", 0}},
      // a picture with no file chosen (a new install without photos): the sample landscape
      {-1, 1, {Kind::kSample, "", 0}, {Kind::kSample, "", 0}},
  };
  for (const auto& c : cases) {
    s.ObjKind = c.obj < 0 ? 1 : c.obj;
    s.ObjFile() = c.obj < 0 ? "" : "C:\\a.jpg";
    s.BackKind = c.back;
    const PreviewLayers layers = PreviewLayersFor(s);
    EXPECT_TRUE(layers.sheet == c.sheet) << c.obj << "/" << c.back;
    EXPECT_TRUE(layers.backdrop == c.backdrop) << c.obj << "/" << c.back;
  }
  // Several folders: the round they keep together, the one inside another left out.
  s.ObjKind = 2;
  s.BackKind = 0;
  s.MoreSlideFolders = {"C:\\Pics\\2024", "D:\\Phone"};
  EXPECT_EQ(PreviewLayersFor(s).sheet.path, "C:\\Pics|D:\\Phone");
  EXPECT_EQ(PreviewPictureSide(152, 112), 304);
  EXPECT_EQ(PreviewPictureSide(40, 30), 128);
  EXPECT_EQ(PreviewPictureSide(1920, 1080), 512);
}

TEST(PreviewPlan, FramesKeepToThirtyASecondWhateverTheTimerDoes) {
  // Timer turns every 10 ms, every 16 ms, every 47 ms, and after a stall.
  for (const double step : {0.010, 0.015625, 0.047, 0.3}) {
    FramePacer pacer(1.0 / 30.0);
    int frames = 0;
    double t = 0;
    for (; t < 10.0; t += step) {
      frames += pacer.Due(t);
      EXPECT_GE(pacer.WaitMilliseconds(t), 1u);
      EXPECT_LE(pacer.WaitMilliseconds(t), 34u);
    }
    EXPECT_LE(frames, 301) << step;
    EXPECT_GE(frames, step < 0.034 ? 295 : int(10.0 / step) - 1) << step;
  }
}

// A move ends the show once it takes the pointer further than 10 pixels at
// 96 dots per inch (scaled) from where it stood, on either axis.
TEST(ShowContract, ThePointerStraysAFewPixelsScaledByTheDisplay) {
  const struct {
    int dpi, dx, dy;
    bool away;
  } cases[] = {
      {96, 0, 0, false},   {96, 3, -3, false},  {96, 10, -10, false}, {96, 11, 0, true},
      {96, 0, -11, true},  {96, 150, 0, true},  {144, 15, 15, false}, {144, 16, 0, true},
      {192, -20, 20, false}, {192, -21, 0, true}, {120, 12, 0, false}, {120, 13, 0, true},
      {0, 10, 0, false},   {0, 11, 0, true},    {-7, 11, 0, true},  // a display that does not say: 96
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PointerMovedAway(500, 400, 500 + c.dx, 400 + c.dy, c.dpi), c.away) << c.dpi << ": " << c.dx << "," << c.dy;
    EXPECT_EQ(PointerMovedAway(-1920, 0, -1920 + c.dx, c.dy, c.dpi), c.away) << "left of the primary";
  }
  EXPECT_TRUE(PointerMovedAway(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 96));  // no overflow
  EXPECT_FALSE(PointerMovedAway(INT_MAX, INT_MIN, INT_MAX, INT_MIN, 96));
}

// Every key's part in a show, with a folder's pictures and with one
// picture: the show's own keys never end it; with input ending it, every
// other key does, modifiers alone included; Escape always does.
TEST(ShowContract, TheShowsKeysSteerItAndEveryOtherKeyEndsItOnInput) {
  using R = KeyRole;
  const std::optional<ShowKey> none;
  const struct {
    unsigned key;
    bool slideShow;
    KeyRole role;
    std::optional<ShowKey> steers;
  } cases[] = {
      {vk::kRight, true, R::kSteer, ShowKey::kNext},     {vk::kNext, true, R::kSteer, ShowKey::kNext},
      {vk::kLeft, true, R::kSteer, ShowKey::kPrevious},  {vk::kPrior, true, R::kSteer, ShowKey::kPrevious},
      {vk::kSpace, true, R::kSteer, ShowKey::kPause},    {vk::kDelete, true, R::kSteer, ShowKey::kHide},
      {vk::kReturn, true, R::kSteer, ShowKey::kOpen},    {vk::kReturn, false, R::kSteer, ShowKey::kOpen},
      // one picture: the folder's keys mean nothing
      {vk::kRight, false, R::kOther, none},  {vk::kNext, false, R::kOther, none},
      {vk::kLeft, false, R::kOther, none},   {vk::kPrior, false, R::kOther, none},
      {vk::kSpace, false, R::kOther, none},  {vk::kDelete, false, R::kOther, none},
      {'I', false, R::kOwn, none},           {'C', true, R::kOwn, none},
      {vk::kVolumeMute, false, R::kSystem, none},     {vk::kVolumeDown, true, R::kSystem, none},
      {vk::kVolumeUp, false, R::kSystem, none},       {vk::kMediaNextTrack, true, R::kSystem, none},
      {vk::kMediaPrevTrack, false, R::kSystem, none}, {vk::kMediaStop, false, R::kSystem, none},
      {vk::kMediaPlayPause, true, R::kSystem, none},
      {vk::kEscape, true, R::kEscape, none}, {vk::kEscape, false, R::kEscape, none},
      {'A', true, R::kOther, none},   {'i', false, R::kOther, none},  // 0x69: the keypad's 9
      {0x10, true, R::kOther, none},  {0x11, true, R::kOther, none},  {0x12, true, R::kOther, none},  // Shift, Ctrl, Alt
      {0xA0, true, R::kOther, none},  {0x5B, true, R::kOther, none},  {0x14, true, R::kOther, none},  // left Shift, Windows, Caps Lock
      {0x09, true, R::kOther, none},  {0x70, true, R::kOther, none},  {0x28, true, R::kOther, none},  // Tab, F1, Down
      {0xAC, true, R::kOther, none},  {0xB4, true, R::kOther, none},  {0, false, R::kOther, none},    // browser home, mail
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoleOfKey(c.key, c.slideShow), c.role) << std::hex << c.key << " " << c.slideShow;
    EXPECT_EQ(ShowKeyOf(c.key, c.slideShow), c.steers) << std::hex << c.key << " " << c.slideShow;
    EXPECT_EQ(KeyEndsShow(c.key, c.slideShow, true), c.role == R::kOther || c.role == R::kEscape) << std::hex << c.key;
    EXPECT_EQ(KeyEndsShow(c.key, c.slideShow, false), c.role == R::kEscape) << std::hex << c.key;
  }
}

// The mouse's buttons polled: one down since the start ends the show, one
// held from before it only once let go and pressed again.
TEST(ShowContract, AButtonHeldAtTheStartCountsOnlyWhenPressedAgain) {
  const struct {
    unsigned atStart;
    std::vector<unsigned> polls;
    std::vector<bool> pressed;
  } cases[] = {
      {0, {0, 0, 1}, {false, false, true}},
      {0, {4, 0}, {true, false}},              // the middle button
      {1, {1, 1, 0, 1}, {false, false, false, true}},
      {1, {3}, {true}},                        // held left, then right
      {3, {1, 0, 2}, {false, false, true}},    // both held, let go, right again
      {16, {16, 0, 0}, {false, false, false}},
  };
  for (const auto& c : cases) {
    ButtonWatch watch(c.atStart);
    for (std::size_t i = 0; i < c.polls.size(); ++i)
      EXPECT_EQ(watch.PressedSinceStart(c.polls[i]), c.pressed[i]) << c.atStart << " poll " << i;
  }
}

// The display's state and battery or energy saver, notification after
// notification: the frames' interval (for a 60 Hz display), whether music
// may play, and whether the notification changed either.
TEST(ShowContract, ThePowerStateSetsTheFramesAndTheMusic) {
  constexpr double k60 = 1.0 / 60, k30 = 1.0 / 30, k15 = 1.0 / 15;
  using S = PowerSetting;
  const std::optional<double> off;
  struct Step {
    S setting;
    std::uint32_t value;
    bool changed;
    std::optional<double> interval;
  };
  const struct {
    bool savingAtStart;
    std::optional<double> atStart;
    std::vector<Step> steps;
  } cases[] = {
      {false, k60, {{S::kConsoleDisplay, 1, false, k60}, {S::kConsoleDisplay, 2, true, k15}, {S::kConsoleDisplay, 0, true, off},
                    {S::kConsoleDisplay, 2, true, k15}, {S::kConsoleDisplay, 1, true, k60}, {S::kConsoleDisplay, 7, false, k60}}},
      {false, k60, {{S::kMonitorPower, 0, true, off}, {S::kMonitorPower, 1, true, k60}, {S::kMonitorPower, 2, false, k60}}},
      // battery saver and energy saver, alone and together, with the display dimmed and off
      {false, k60, {{S::kPowerSaving, 1, true, k30}, {S::kConsoleDisplay, 2, true, k15}, {S::kConsoleDisplay, 0, true, off},
                    {S::kConsoleDisplay, 1, true, k30}, {S::kEnergySaver, 0, false, k30}, {S::kPowerSaving, 0, true, k60}}},
      {false, k60, {{S::kEnergySaver, 2, true, k30}, {S::kPowerSaving, 0, false, k30}, {S::kEnergySaver, 1, false, k30},
                    {S::kEnergySaver, 0, true, k60}}},
      // on at the start: until the system speaks of either saver
      {true, k30, {{S::kConsoleDisplay, 1, false, k30}, {S::kPowerSaving, 0, true, k60}, {S::kPowerSaving, 1, true, k30}}},
      {true, k30, {{S::kEnergySaver, 0, true, k60}}},
      {true, k30, {{S::kEnergySaver, 1, false, k30}, {S::kPowerSaving, 0, false, k30}}},
  };
  for (std::size_t n = 0; n < std::size(cases); ++n) {
    PowerState state(cases[n].savingAtStart);
    EXPECT_EQ(state.FrameInterval(k60), cases[n].atStart) << "case " << n;
    for (std::size_t i = 0; i < cases[n].steps.size(); ++i) {
      const Step& step = cases[n].steps[i];
      EXPECT_EQ(state.Apply(step.setting, step.value), step.changed) << "case " << n << " step " << i;
      EXPECT_EQ(state.FrameInterval(k60), step.interval) << "case " << n << " step " << i;
      EXPECT_EQ(state.MusicAllowed(), step.interval.has_value()) << "case " << n << " step " << i;
      EXPECT_EQ(state.ChangesAllowed(), step.interval.has_value()) << "case " << n << " step " << i;
    }
  }
  // A display faster than the limits keeps them; a slower one its own rate.
  PowerState dimmed;
  dimmed.Apply(S::kConsoleDisplay, 2);
  EXPECT_EQ(dimmed.FrameInterval(1.0 / 144), k15);
  EXPECT_EQ(dimmed.FrameInterval(0.1), 0.1);
}

// A new grid when the display's state changes: a frame at once, then the
// new interval's pace.
TEST(FramePacer, AResetGridDrawsAtOnceThenAtItsInterval) {
  FramePacer pacer(1.0 / 60);
  EXPECT_TRUE(pacer.Due(0.0));
  EXPECT_FALSE(pacer.Due(0.001));
  pacer.Reset(1.0 / 15);
  EXPECT_TRUE(pacer.Due(0.002));
  int frames = 1;
  for (double t = 0.003; t < 1.99; t += 0.001) frames += pacer.Due(t);
  EXPECT_EQ(frames, 30);
}

}  // namespace
}  // namespace gelmo
