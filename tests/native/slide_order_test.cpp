// The order of a folder's pictures: rounds without repeats, a new round not
// starting where the last ended, pictures joining while the folder is being
// listed, and unreadable ones leaving; monitors preferring pictures of their
// own shape; favoured ones first; a gone folder's pictures leaving; a round
// kept from run to run; what a monitor showed, to step back through; the list
// of pictures the user has hidden for good.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>
#include <string>

#include "scr/show/hidden_list.h"
#include "scr/show/picture_history.h"
#include "scr/show/show_rounds.h"
#include "scr/show/slide_order.h"

namespace gelmo {
namespace {

TEST(SlideOrder, EveryPictureOnceARoundAndNoRoundStartsWithTheLastShown) {
  for (std::uint32_t seed = 0; seed < 200; ++seed) {
    SlideOrder order(seed);
    for (const char* p : {"a", "b", "c", "d"}) order.Add(p);
    std::string last;
    for (int round = 0; round < 5; ++round) {
      std::set<std::string> seen;
      for (int i = 0; i < 4; ++i) {
        const std::string p = order.Next().value();
        if (i == 0) EXPECT_NE(p, last) << "seed " << seed << " round " << round;
        EXPECT_TRUE(seen.insert(p).second) << p << " twice in a round, seed " << seed;
        last = p;
      }
    }
  }
}

TEST(SlideOrder, PicturesJoinTheRoundInProgressAndUnreadableOnesLeave) {
  SlideOrder order(7);
  EXPECT_EQ(order.Next(), std::nullopt);
  order.Add("first");
  EXPECT_EQ(order.Next(), "first");
  EXPECT_EQ(order.Next(), "first") << "a single picture stays";
  for (const char* p : {"a", "b", "bad"}) order.Add(p);  // listed meanwhile
  std::multiset<std::string> shown;
  for (int i = 0; i < 3; ++i) {
    const std::string p = order.Next().value();
    shown.insert(p);
    if (p == "bad") order.DropLast();
  }
  EXPECT_EQ(shown, (std::multiset<std::string>{"a", "b", "bad"})) << "the round in progress takes them";
  EXPECT_EQ(order.size(), 3u);
  for (int i = 0; i < 30; ++i) EXPECT_NE(order.Next(), "bad");

  SlideOrder gone(3);
  gone.Add("x");
  gone.Next();
  gone.DropLast();
  EXPECT_EQ(gone.Next(), std::nullopt) << "no picture left";
}

// A picture on each of N monitors, replaced one monitor after another: the
// one given is never on a monitor, and the rounds still hold each once.
TEST(SlideOrder, MonitorsInTurnGetPicturesNoMonitorShowsEachOnceARound) {
  for (std::size_t monitors : {2u, 3u})
    for (std::size_t pictures : {monitors + 1, monitors + 3})
      for (std::uint32_t seed = 0; seed < 50; ++seed) {
        SlideOrder order(seed);
        for (std::size_t i = 0; i < pictures; ++i) order.Add(std::string(1, char('a' + i)));
        std::vector<std::string> showing(monitors);
        std::vector<std::string> given;
        for (std::size_t turn = 0; turn < monitors + 6 * pictures; ++turn) {
          const std::string p = order.Next(showing).value();
          EXPECT_EQ(std::count(showing.begin(), showing.end(), p), 0) << p << " is on a monitor, seed " << seed;
          showing[turn % monitors] = p;
          given.push_back(p);
        }
        for (std::size_t round = 0; round + pictures <= given.size(); round += pictures)
          EXPECT_EQ(std::set<std::string>(given.begin() + long(round), given.begin() + long(round + pictures)).size(),
                    pictures) << monitors << " monitors, " << pictures << " pictures, seed " << seed;
      }
  // No more pictures than monitors: once each shows one, none is given.
  SlideOrder order(1);
  for (const char* p : {"a", "b"}) order.Add(p);
  const std::vector<std::string> showing = {order.Next({}).value(), order.Next({}).value()};
  EXPECT_NE(showing[0], showing[1]);
  EXPECT_EQ(order.Next(showing), std::nullopt);
  EXPECT_TRUE(order.Next().has_value()) << "every monitor still gets one, shown twice";
}

// A wide monitor and a tall one changing in turn, each preferring pictures
// of its own shape ("w..." wide, "t..." tall): each gets one of its shape
// whenever the round has one left that no monitor shows, any other one only
// then; the rounds still hold each picture once, none on both monitors.
TEST(SlideOrder, AMonitorGetsPicturesOfItsShapeWhileTheRoundHasThem) {
  constexpr std::size_t kPictures = 8;
  for (std::size_t tall : {0u, 2u, 4u, 7u})
    for (std::uint32_t seed = 0; seed < 50; ++seed) {
      SlideOrder order(seed);
      std::vector<std::string> folder;
      for (std::size_t i = 0; i < kPictures; ++i) folder.push_back((i < tall ? "t" : "w") + std::to_string(i));
      for (const std::string& p : folder) order.Add(p);
      std::vector<std::string> showing(2);
      std::set<std::string> round;  // given in the round in progress
      for (std::size_t turn = 0; turn < 6 * kPictures; ++turn) {
        const char shape = turn % 2 ? 't' : 'w';
        if (round.size() == kPictures) round.clear();
        const bool oneLeft = std::any_of(folder.begin(), folder.end(), [&](const std::string& p) {
          return p[0] == shape && !round.count(p) && std::count(showing.begin(), showing.end(), p) == 0;
        });
        const std::string p = order.Next(showing, [&](const std::string& q) { return q[0] == shape; }).value();
        EXPECT_EQ(std::count(showing.begin(), showing.end(), p), 0) << p << " is on a monitor, seed " << seed;
        EXPECT_EQ(p[0] == shape, oneLeft) << p << " for the '" << shape << "' monitor, " << tall << " tall, seed "
                                          << seed;
        EXPECT_TRUE(round.insert(p).second) << p << " twice in a round, " << tall << " tall, seed " << seed;
        showing[turn % 2] = p;
      }
    }
  // The preference is asked of as few as it takes: one, where every one suits.
  SlideOrder order(5);
  for (int i = 0; i < 1000; ++i) order.Add(std::to_string(i));
  int asked = 0;
  EXPECT_TRUE(order.Next({}, [&](const std::string&) { return ++asked > 0; }).has_value());
  EXPECT_EQ(asked, 1);
}

// Runs of any length, each keeping its round for the next: every picture
// once before any a second time, pictures added meanwhile joining the round
// in progress, removed ones leaving it.
TEST(SlideOrder, ARoundKeptFromRunToRunGivesEveryPictureOnceBeforeAnyTwice) {
  for (std::uint32_t seed = 0; seed < 40; ++seed) {
    std::vector<std::string> folder = {"a", "b", "c", "d", "e", "f", "g"};
    std::vector<std::string> kept;
    std::set<std::string> round;  // given in the round, as the runs see it
    for (int run = 0; run < 12; ++run) {
      if (run == 3) folder.push_back("new");  // added between runs
      if (run == 5) {                         // removed
        folder.erase(std::find(folder.begin(), folder.end(), "c"));
        round.erase("c");
      }
      SlideOrder order(seed * 100 + std::uint32_t(run));
      order.ResumeRound(kept);
      for (const std::string& p : folder) order.Add(p);
      for (int shown = 0; shown < 1 + (run + int(seed)) % 3; ++shown) {
        const std::string p = order.Next().value();
        if (run >= 5) EXPECT_NE(p, "c") << "removed, seed " << seed;
        if (round.size() == folder.size()) round.clear();  // each given: a new round
        EXPECT_TRUE(round.insert(p).second) << p << " twice before the others, seed " << seed << " run " << run;
      }
      kept = order.GivenInRound();
    }
  }
  // A kept round whose pictures are not yet listed keeps them as given.
  SlideOrder order(1);
  order.ResumeRound({"x", "y"});
  order.Add("x");
  order.Add("z");
  EXPECT_EQ(order.Next(), "z") << "x was given in the round kept";
  std::vector<std::string> given = order.GivenInRound();
  std::sort(given.begin(), given.end());
  EXPECT_EQ(given, (std::vector<std::string>{"x", "y", "z"}));
}

// Favoured pictures (this day's photos) come before the others of the round,
// each once, a monitor's own shape first among them; one favoured before it
// is found comes when it is found; one dropped is forgotten.
TEST(SlideOrder, FavouredPicturesComeFirstInTheRoundEachOnce) {
  for (std::uint32_t seed = 0; seed < 50; ++seed) {
    SlideOrder order(seed);
    for (const char* p : {"a", "b", "c", "d", "e", "f", "g", "h"}) order.Add(p);
    for (const char* p : {"c", "h", "late", "e"}) order.Favour(p);
    order.Drop("e");
    EXPECT_EQ((std::set<std::string>{order.Next().value(), order.Next().value()}), (std::set<std::string>{"c", "h"}))
        << "seed " << seed;
    order.Add("late");
    EXPECT_EQ(order.Next(), "late") << "seed " << seed;
    std::set<std::string> rest;
    for (int i = 0; i < 5; ++i) rest.insert(order.Next().value());
    EXPECT_EQ(rest, (std::set<std::string>{"a", "b", "d", "f", "g"})) << "once, then the round goes on; seed " << seed;
    // Favoured once given in the round: it waits for the next one.
    order.Favour("c");
    EXPECT_EQ(order.Next(), "c") << "seed " << seed;
  }
  // Tall ("t") and wide ("w") pictures, the favoured ones "*": for the tall
  // monitor a favoured tall one, then a favoured wide one before a tall one
  // not favoured, never one on a monitor.
  SlideOrder order(3);
  for (const char* p : {"w1*", "w2*", "t1*", "t2"}) order.Add(p);
  for (const char* p : {"w1*", "w2*", "t1*"}) order.Favour(p);
  const auto tall = [](const std::string& p) { return p[0] == 't'; };
  EXPECT_EQ(order.Next({"w2*"}, tall), "t1*");
  EXPECT_EQ(order.Next({"w2*"}, tall), "w1*");
  EXPECT_EQ(order.Next({"w1*"}, tall), "w2*");
  EXPECT_EQ(order.Next({}, tall), "t2");
}

// A folder that is gone: its pictures leave the round and the show at once,
// as do those of its kept round not yet found, and its favoured ones.
TEST(SlideOrder, PicturesOfAFolderThatIsGoneLeaveAtOnce) {
  SlideOrder order(9);
  for (int i = 0; i < 3000; ++i) order.Add(std::string(i % 3 ? "A\\" : "B\\") + std::to_string(i));
  order.Favour("B\\3");
  order.Favour("B\\late");
  EXPECT_EQ(order.Next(), "B\\3");
  order.DropIf([](const std::string& p) { return p[0] == 'B'; });
  EXPECT_EQ(order.size(), 2000u);
  order.Add("B\\late");  // listed before the folder went: no longer favoured
  std::set<std::string> round;
  for (int i = 0; i < 2001; ++i) {
    const std::string p = order.Next().value();
    if (i == 0) EXPECT_NE(p, "B\\late");
    round.insert(p);
  }
  EXPECT_EQ(round.size(), 2001u);
  EXPECT_EQ(std::count_if(round.begin(), round.end(), [](const std::string& p) { return p[0] == 'B'; }), 1);
  SlideOrder resumed(2);
  resumed.ResumeRound({"A\\1", "B\\1"});
  resumed.DropIf([](const std::string& p) { return p[0] == 'B'; });
  EXPECT_EQ(resumed.GivenInRound(), (std::vector<std::string>{"A\\1"}));
}

TEST(ShowRounds, KeptWholeAndReadBackAFileCutShortOrDamagedLosesOnlyWhatIsNotWhole) {
  std::vector<ShowRound> rounds;
  for (int i = 0; i < 20; ++i)
    PutShowRound(rounds, {"pictures", "C:\\Pics\\" + std::to_string(i), "n.jpg", "l.jpg", {"a.jpg", "sub\\b.jpg"}});
  ASSERT_EQ(rounds.size(), kMostKeptRounds) << "the least recently shown go";
  EXPECT_EQ(rounds.front().folder, "C:\\Pics\\19");
  PutShowRound(rounds, {"songs", "c:\\pics\\19\\", "", "", {"x.mp3"}});
  PutShowRound(rounds, {"pictures", "c:\\PICS\\19\\", "写真.jpg", "", {}});
  EXPECT_EQ(rounds.size(), kMostKeptRounds);
  const std::string text = FormatShowRounds(rounds);
  EXPECT_EQ(FormatShowRounds(ParseShowRounds(text)), text);
  const std::vector<ShowRound> read = ParseShowRounds(text);
  const ShowRound* pictures = FindShowRound(read, "pictures", "C:\\Pics\\19");
  ASSERT_NE(pictures, nullptr) << "the same folder whatever its case or final backslash";
  EXPECT_EQ(pictures->next, "写真.jpg");
  EXPECT_TRUE(pictures->given.empty());
  EXPECT_NE(FindShowRound(read, "songs", "C:\\Pics\\19"), nullptr);

  // Cut anywhere: each round read is whole, none is made up.
  for (std::size_t cut = 0; cut < text.size(); cut += 7)
    for (const ShowRound& round : ParseShowRounds(text.substr(0, cut)))
      EXPECT_EQ(round.given.size(), round.kind == "songs" ? 1u : round.next == "写真.jpg" ? 0u : 2u) << "cut at " << cut;
  std::string damaged = text;
  damaged.replace(damaged.find("given a.jpg"), 5, "gone?");
  EXPECT_EQ(ParseShowRounds(damaged).size(), rounds.size() - 1) << "the damaged round alone is left out";
  EXPECT_TRUE(ParseShowRounds("[Section]\r\nround pictures C:\\x\r\nend\r\n").empty()) << "not such a file";

  EXPECT_EQ(PathInFolder("C:\\Pics\\", "c:\\pics\\sub\\a.jpg"), "sub\\a.jpg");
  EXPECT_EQ(PathInFolder("C:\\Pics", "C:\\Pictures\\a.jpg"), "C:\\Pictures\\a.jpg") << "not inside: whole";
  EXPECT_EQ(PathOfKept("C:\\Pics\\", "sub\\a.jpg"), "C:\\Pics\\sub\\a.jpg");
  EXPECT_EQ(PathOfKept("C:\\Pics", "\\\\server\\a.jpg"), "\\\\server\\a.jpg");
}

// Back through what a monitor showed and forth again; a new picture put off
// by a step back comes after those stepped back over; a hidden one leaves.
TEST(PictureHistory, StepsBackAndForthThroughWhatShowed) {
  PictureHistory history(3);
  EXPECT_EQ(history.Earlier(), std::nullopt);
  history.Show("last of the run before");
  history.Show("a");
  EXPECT_EQ(history.Earlier(), "last of the run before");
  history.Show("b");
  history.Show("c");
  history.StepEarlier();
  EXPECT_EQ(history.Current(), "b");
  EXPECT_EQ(history.Later(), "c");
  history.Add("put off");  // the order's next, made ready before the step back
  history.StepEarlier();
  history.StepLater();
  history.StepLater();
  EXPECT_EQ(history.Later(), "put off");
  history.StepLater();
  EXPECT_EQ(history.Later(), std::nullopt);
  for (int i = 0; i < 3; ++i) history.StepEarlier();
  EXPECT_EQ(history.Current(), "a") << "at most 3 kept before the one showing";
  EXPECT_EQ(history.Earlier(), std::nullopt);

  PictureHistory hidden;
  for (const char* p : {"x", "y", "z"}) hidden.Show(p);
  hidden.StepEarlier();
  hidden.Forget("y");  // the one showing
  EXPECT_EQ(hidden.Later(), "z") << "the next one is still to come";
  EXPECT_EQ(hidden.Current(), "x");
}

// The folding of letters here is ASCII's; the platform's glue folds as the file system does.
std::string AsciiUpper(std::string_view path) {
  std::string key(path);
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return key;
}

TEST(HiddenList, OnlyFullWindowsPathsOfValidTextStand) {
  const std::string japanese = "D:\\\xE5\x86\x99\xE7\x9C\x9F\\\xE5\xA4\x8F.jpg";  // D:\写真\夏.jpg
  const std::string longest = "C:\\" + std::string(kLongestHiddenPath - 7, 'a') + ".jpg";
  const std::string emoji = "C:\\" + std::string(kLongestHiddenPath - 8, 'a') + "\xF0\x9F\x98\x80.jpg";
  struct Case { std::string line; bool stands; };
  const Case cases[] = {
      {"C:\\Pictures\\a.jpg", true},
      {"z:\\a", true},
      {japanese, true},
      {"\\\\nas\\photos\\2024\\b.png", true},
      {longest, true},
      {longest + "x", false},  // one UTF-16 unit beyond Windows' longest path
      {emoji, false},          // a character beyond the basic plane takes two
      {"", false},
      {"Pictures\\a.jpg", false},
      {"/home/me/a.jpg", false},
      {"C:a.jpg", false},
      {"C:\\", false},
      {"C:\\Pictures\\", false},
      {"C:\\Pictures\\\\a.jpg", false},
      {"C:\\a?.jpg", false},
      {"C:\\a.jpg:stream", false},
      {"\\\\nas", false},
      {"\\\\nas\\photos", false},
      {"\\\\nas\\photos\\", false},
      {"\\\\\\photos\\a.jpg", false},
      {"\\\\?\\C:\\a.jpg", false},
      {"C:\\a\tb.jpg", false},
      {"C:\\a\x7F.jpg", false},
      {"C:\\a\xC2\x85.jpg", false},          // NEL, a C1 control
      {"C:\\a\xC3\x28.jpg", false},          // not UTF-8
      {"C:\\a\xED\xA0\x80.jpg", false},     // a surrogate
      {std::string("C:\\a\0b.jpg", 9), false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsHiddenPicturePath(c.line), c.stands) << c.line.substr(0, 40);
}

TEST(HiddenList, ReadsWhatStandsOnceByItsKeyAndWritesItBackInCrLfLines) {
  const std::string text =
      "\xEF\xBB\xBF"            // a byte-order mark an editor added
      "C:\\Pics\\a.jpg\r\n"
      "\r\n"
      "not a path\r\n"
      "c:\\PICS\\A.JPG\r\n"   // the same file in other letters
      "C:\\Pics\\b\xFF.jpg\r\n"
      "\\\\nas\\photos\\c.png\n"  // LF alone
      "C:\\Pics\\d.jpg";        // no line end at the end
  HiddenList list = HiddenList::Parse(text, AsciiUpper);
  EXPECT_EQ(list.paths(), (std::vector<std::string>{"C:\\Pics\\a.jpg", "\\\\nas\\photos\\c.png", "C:\\Pics\\d.jpg"}));
  EXPECT_EQ(list.Text(), "C:\\Pics\\a.jpg\r\n\\\\nas\\photos\\c.png\r\nC:\\Pics\\d.jpg\r\n");
  EXPECT_TRUE(list.Holds("c:\\pics\\A.jpg"));
  EXPECT_FALSE(list.Holds("C:\\Pics\\b.jpg"));
  EXPECT_FALSE(list.Add("C:\\PICS\\D.JPG")) << "listed already";
  EXPECT_FALSE(list.Add("Pics\\e.jpg")) << "no full path";
  EXPECT_TRUE(list.Add("C:\\Pics\\e.jpg"));
  EXPECT_EQ(list.size(), 4u);
  EXPECT_EQ(HiddenList::Parse(list.Text(), AsciiUpper).paths(), list.paths());
  EXPECT_EQ(HiddenList::Parse("", AsciiUpper).size(), 0u);
  EXPECT_EQ(HiddenList::Parse("\xEF\xBB\xBF\xEF\xBB\xBF" "C:\\a.jpg", AsciiUpper).size(), 0u) << "one mark only";
}

}  // namespace
}  // namespace gelmo
