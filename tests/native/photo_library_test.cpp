// The photo library's rules: the folders a show takes, the folders and
// pictures left out, this day's photos of earlier years, and the picture
// index's file.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "scr/show/photo_library.h"

namespace gelmo {
namespace {

using Folders = std::vector<std::string>;

// 表 (95 5C) and 表示 (95 5C 8E A6): a "\" byte that is no separator; ア (83 41)
// and ヂ (83 61): trail bytes that are ASCII letters of other cases.
#define HYOU "\x95\x5C"
#define HYOUJI "\x95\x5C\x8E\xA6"

TEST(PhotoLibrary, AShowTakesEachFolderOnceAndNoneInsideAnother) {
  const struct {
    Folders listed, shown;
  } kCases[] = {
      {{"C:\\Pics\\2024", "C:\\Pics"}, {"C:\\Pics"}},
      {{"C:\\Pics", "", "  ", "c:\\PICS\\", "C:\\pics\\2024\\May"}, {"C:\\Pics"}},
      // The outer folder takes the first place of those it holds.
      {{"C:\\Pics\\a", "D:\\X", "C:\\Pics\\b", "C:\\Pics"}, {"C:\\Pics", "D:\\X"}},
      {{"C:\\Pics", "C:\\Pictures", "C:\\"}, {"C:\\"}},
      {{"C:\\Pics", "C:\\Pictures"}, {"C:\\Pics", "C:\\Pictures"}},
      {{"\\\\nas\\photos", "\\\\NAS\\Photos\\2023"}, {"\\\\nas\\photos"}},
      {{"C:\\" HYOU, "C:\\" HYOUJI}, {"C:\\" HYOU, "C:\\" HYOUJI}},
      {{"C:\\" HYOUJI, "C:\\" HYOU}, {"C:\\" HYOUJI, "C:\\" HYOU}},
      {{"C:\\" HYOU "\\", "C:\\" HYOU "\\x", "C:\\" HYOU}, {"C:\\" HYOU "\\"}},
      {{"C:\\\x83\x41", "C:\\\x83\x61"}, {"C:\\\x83\x41", "C:\\\x83\x61"}},
      {{"1", "2", "3", "4", "5", "6", "7", "8", "9"}, {"1", "2", "3", "4", "5", "6", "7", "8"}},
  };
  // A failing case also prints the ShowRoundKey of its listed folders, so the output shows which
  // case failed.
  for (const auto& c : kCases) EXPECT_EQ(ShowFolders(c.listed), c.shown) << ShowRoundKey(c.listed);
  // For these inputs, ShowRoundKey joins the folders in their order with '|', and a single folder
  // is its own key.
  EXPECT_EQ(ShowRoundKey({"C:\\Pics"}), "C:\\Pics");
  EXPECT_EQ(ShowRoundKey({"C:\\Pics", "D:\\X"}), "C:\\Pics|D:\\X");
}

// Some names are left out with no listing at all. A listed entry is trimmed of blanks, and an
// empty entry or one holding '\' or '/' matches nothing, not even its last part.
TEST(PhotoLibrary, NasAndSystemFoldersThoseNamedAndIconsStayOut) {
  // A list of names in several scripts and cases, blanks and full-width
  // spaces about them, with empty names and paths among them.
  const FolderExclusions exclusions(
      " Privé ;\tΦΩΤΟ\t;\xE3\x80\x80" "Архив\xE3\x80\x80;;a\\b; c/d ;ＴＥＭＰ;ŁÓDŹ;Ѓ;caf\xC3");
  // Each name maps to whether it is left out. Letter case folds in every script, full-width
  // letters included. An accent or a width still makes a different name, so prive and temp stay
  // in. Bytes that are not UTF-8 stay as they are while the ASCII around them folds, so CAF plus
  // the stray byte matches but caf alone does not.
  const std::map<std::string, bool> kNames = {
      {"@EADIR", true}, {"$Recycle.Bin", true}, {"system volume information", true}, {".@__Thumb", true},
      {"eaDir", false}, {"PRIVÉ", true}, {"privé", true}, {"prive", false}, {"φωτο", true}, {"архив", true},
      {"ｔｅｍｐ", true}, {"temp", false}, {"łódź", true}, {"ѓ", true}, {"CAF\xC3", true}, {"caf", false},
      {"a\\b", false}, {"b", false}, {"c/d", false}, {"", false}, {" ", false}};
  for (const auto& [name, out] : kNames) EXPECT_EQ(exclusions.LeavesOut(name), out) << name;
  // Only letters are lowered: × and ß pass unchanged, while À and Þ take their lower forms.
  EXPECT_EQ(FoldedName("×ÀÞß"), "×àþß");
  // A valid sequence folds like the letter above, a stray byte and a cut-short sequence pass
  // through unchanged, and ASCII after them still folds. The literal is split before "a" because a
  // hex escape would otherwise take that letter as one more digit.
  EXPECT_EQ(FoldedName("A\xFF\xC3\x80\xE0\x80\x41"), "a\xFF\xC3\xA0\xE0\x80" "a") << "no UTF-8 stays as it is";

  std::string many;  // a long list: read in one pass
  // Each entry is about eight bytes, so 2000 of them pass 10000. Dir0 to Dir1999 are listed and
  // Dir2000 is not.
  for (int i = 0; i < 2000; ++i) many += " Dir" + std::to_string(i) + " ;";
  ASSERT_GT(many.size(), 10000u);
  const FolderExclusions long_list(many);
  EXPECT_TRUE(long_list.LeavesOut("dir0"));
  EXPECT_TRUE(long_list.LeavesOut("DIR1999"));
  EXPECT_FALSE(long_list.LeavesOut("dir2000"));

  // A picture is too small when its longer side is below 200: 199x120 and 16x199 are, and 200x16
  // is not. A side of 0 or below counts as unknown and never makes a picture too small.
  EXPECT_TRUE(TooSmallToShow(199, 120));
  EXPECT_TRUE(TooSmallToShow(16, 199));
  EXPECT_FALSE(TooSmallToShow(200, 16));
  EXPECT_FALSE(TooSmallToShow(0, 16)) << "a side unknown";
  EXPECT_FALSE(TooSmallToShow(150, -1));
}

// YearsAgoToday matches a photo whose day falls within three days either side of today's month and
// day in an earlier year. It returns today's year minus that year, and the hour plays no part. For
// example, on 1 January 2027, 30 December 2025 lies two days before 1 January 2026, so the result
// is 1. The window crosses the turn of a year. In a year without 29 February, that day stands on
// the 28th, so on 29 February 2028 the date 3 March 2027 is three days after the 28th. Photos of
// this year or the future, impossible dates and an impossible today give nothing.
TEST(PhotoLibrary, ThisDaysPhotosOfEarlierYears) {
  const struct {
    CalendarDay today;
    PhotoDate taken;
    std::optional<int> yearsAgo;
  } kCases[] = {
      {{2027, 1, 1}, {2025, 12, 30, 23, 0, 0}, 1},  // across the turn of the year
      {{2027, 1, 1}, {2026, 12, 30, 0, 0, 0}, {}},  // this past week
      {{2027, 1, 1}, {2026, 1, 4, 0, 0, 0}, 1},     // 3 days after
      {{2027, 1, 1}, {2026, 1, 5, 0, 0, 0}, {}},    // 4 days after
      {{2026, 12, 31}, {2026, 1, 2, 0, 0, 0}, 1},   // after the turn of the year
      {{2026, 12, 31}, {2024, 12, 28, 0, 0, 0}, 2},
      {{2026, 12, 31}, {2024, 12, 27, 0, 0, 0}, {}},
      {{2028, 2, 29}, {2027, 2, 28, 0, 0, 0}, 1},  // 29 February falls on the 28th
      {{2028, 2, 29}, {2027, 3, 3, 0, 0, 0}, 1},
      {{2028, 2, 29}, {2027, 3, 4, 0, 0, 0}, {}},
      {{2028, 2, 29}, {2024, 3, 3, 0, 0, 0}, 4},
      {{2028, 2, 29}, {2024, 3, 4, 0, 0, 0}, {}},
      {{2027, 3, 1}, {2024, 2, 29, 0, 0, 0}, 3},
      {{2027, 3, 1}, {2026, 2, 26, 0, 0, 0}, 1},
      {{2027, 3, 1}, {2026, 2, 25, 0, 0, 0}, {}},
      {{2027, 6, 15}, {2017, 6, 12, 0, 0, 0}, 10},
      {{2027, 6, 15}, {2027, 6, 14, 0, 0, 0}, {}},  // this year
      {{2027, 6, 15}, {2027, 6, 18, 0, 0, 0}, {}},  // the future
      {{2027, 6, 15}, {2030, 6, 15, 0, 0, 0}, {}},
      {{2027, 6, 15}, {2026, 13, 15, 0, 0, 0}, {}},  // no such day
      {{2027, 6, 15}, {2026, 6, 31, 0, 0, 0}, {}},
      {{2027, 2, 29}, {2026, 2, 28, 0, 0, 0}, {}},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(YearsAgoToday(c.taken, c.today), c.yearsAgo)
        << c.taken.year << "-" << c.taken.month << "-" << c.taken.day << " on " << c.today.year << "-"
        << c.today.month << "-" << c.today.day;
}

// Renders each entry as its size, write time, width x height, and '-' followed by the six parts of
// the date taken, if any, keyed by path. Whole indexes can then be compared as maps.
std::map<std::string, std::string> EntriesOf(const LibraryIndex& index) {
  std::map<std::string, std::string> entries;
  index.ForEach([&](const std::string& path, const IndexedPicture& p) {
    std::string taken = "-";
    if (p.taken)
      for (int part : {p.taken->year, p.taken->month, p.taken->day, p.taken->hour, p.taken->minute, p.taken->second})
        taken += " " + std::to_string(part);
    entries[path] = std::to_string(p.size) + " " + std::to_string(p.writeTime) + " " + std::to_string(p.width) + "x" +
                    std::to_string(p.height) + " " + taken;
  });
  return entries;
}

TEST(PhotoLibrary, TheIndexReadsBackWholeAndAnythingElseAsNoIndex) {
  LibraryIndex index;
  // A write time too large for 32 bits, alongside a full date taken.
  index.Put("C:\\Pics\\a.jpg", {1234, 133090848000000000, 4000, 3000, PhotoDate{2019, 7, 14, 9, 26, 53}});
  // The extremes of the unsigned size and the signed width must come back unchanged; this entry
  // has no date.
  index.Put("C:\\写真\\b.png", {UINT64_MAX, 0, INT32_MAX, 0, std::nullopt});
  // The width of -1 also reads back as 0, as the expected entries below show.
  index.Put("C:\\Pics\\c.jpg", {5, 6, -1, 7, PhotoDate{2019, 2, 29, 0, 0, 0}});  // no such day: none
  // Paths holding a newline, a carriage return or a tab, and the empty path, are left out of the
  // text.
  for (const char* odd : {"C:\\a\nb.jpg", "C:\\a\rb.jpg", "C:\\a\tb.jpg", ""}) index.Put(odd, {1, 1, 1, 1, {}});
  const std::string text = index.Format();
  // The text opens with the header line and its version, then one line per entry. The damaged
  // texts below show the field order, separated by tabs: size, write time, width, height, the date
  // as fourteen digits or '-', then the path.
  EXPECT_EQ(text.substr(0, 23), "gelmo picture index 1\n1");
  // The last line counts the entries written: three of the seven put.
  EXPECT_EQ(text.substr(text.size() - 7), "\nend 3\n") << "the paths that fit on no line are left out";
  const std::optional<LibraryIndex> read = LibraryIndex::Parse(text);
  ASSERT_TRUE(read);
  EXPECT_EQ(EntriesOf(*read), (std::map<std::string, std::string>{
                                  {"C:\\Pics\\a.jpg", "1234 133090848000000000 4000x3000 - 2019 7 14 9 26 53"},
                                  {"C:\\Pics\\c.jpg", "5 6 0x7 -"},
                                  {"C:\\写真\\b.png", "18446744073709551615 0 2147483647x0 -"}}));
  // Formatting what was parsed gives the same text byte for byte.
  EXPECT_EQ(read->Format(), text);
  // Find with a size and write time matches only when both are unchanged. Paths are compared with
  // their letter case, so a lowercased path is not found.
  EXPECT_TRUE(read->Find("C:\\Pics\\a.jpg", 1234, 133090848000000000));
  EXPECT_FALSE(read->Find("C:\\Pics\\a.jpg", 1235, 133090848000000000)) << "changed: another size";
  EXPECT_FALSE(read->Find("C:\\Pics\\a.jpg", 1234, 133090848000000001)) << "changed: written again";
  EXPECT_FALSE(read->Find("c:\\pics\\a.jpg"));

  // Every part of the file cut short, every byte of it damaged, and files of
  // another kind are no index.
  for (std::size_t n = 0; n < text.size(); ++n) EXPECT_FALSE(LibraryIndex::Parse(text.substr(0, n))) << n;
  // These are refused: another version, CR before LF, a trailing blank line, a count that
  // disagrees, a leading zero, a stray space, an empty path, an extra field, a height past 32
  // bits, a size past 64 bits, an impossible date, a date of 13 digits or with a trailing
  // character, and a negative width.
  for (const char* damaged : {"gelmo picture index 2\nend 0\n", "gelmo picture index 1\r\nend 0\r\n",
                              "gelmo picture index 1\nend 0\n\n", "gelmo picture index 1\nend 1\n",
                              "gelmo picture index 1\nend 00\n", "gelmo picture index 1\nend 0 \n",
                              "gelmo picture index 1\n01\t2\t3\t4\t-\ta\nend 1\n",
                              "gelmo picture index 1\n1\t2\t3\t4\t-\t\nend 1\n",
                              "gelmo picture index 1\n1\t2\t3\t4\t-\ta\tb\nend 1\n",
                              "gelmo picture index 1\n1\t2\t3\t2147483648\t-\ta\nend 1\n",
                              "gelmo picture index 1\n18446744073709551616\t2\t3\t4\t-\ta\nend 1\n",
                              "gelmo picture index 1\n1\t2\t3\t4\t20190229000000\ta\nend 1\n",
                              "gelmo picture index 1\n1\t2\t3\t4\t2019071409265\ta\nend 1\n",
                              "gelmo picture index 1\n1\t2\t3\t4\t20190714092653x\ta\nend 1\n",
                              "gelmo picture index 1\n1\t2\t-3\t4\t-\ta\nend 1\n", "[Section]\r\nkey=1\r\n"})
    EXPECT_FALSE(LibraryIndex::Parse(damaged)) << damaged;
  // A fourteen-digit date on a real leap day, at its last second, is accepted.
  EXPECT_TRUE(LibraryIndex::Parse("gelmo picture index 1\n1\t2\t3\t4\t20240229235959\ta\nend 1\n"));
  // A header followed only by 'end 0' is a valid, empty index.
  EXPECT_EQ(LibraryIndex::Parse("gelmo picture index 1\nend 0\n")->size(), 0u);
}

// Files that went or changed leave, and what stays is found as before; a
// large index reads back whole.
TEST(PhotoLibrary, TheIndexForgetsWhatItIsToldToAndHoldsManyFiles) {
  LibraryIndex index;
  // 100000 entries spread over 100 folders, each with size i and write time 7i.
  for (std::uint64_t i = 0; i < 100000; ++i)
    index.Put("D:\\Photos\\" + std::to_string(i % 100) + "\\IMG_" + std::to_string(i) + ".JPG",
              {i, i * 7, 6000, 4000, PhotoDate{2000 + int(i % 25), 1 + int(i % 12), 1 + int(i % 28), 12, 0, 0}});
  // Putting a path that is already there replaces its entry, so the count stays 100000.
  index.Put("D:\\Photos\\1\\IMG_1.JPG", {1, 8, 10, 10, {}});  // again: it changed
  EXPECT_EQ(index.size(), 100000u);
  const std::optional<LibraryIndex> read = LibraryIndex::Parse(index.Format());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->size(), 100000u);
  EXPECT_EQ(read->Find("D:\\Photos\\1\\IMG_1.JPG", 1, 8)->width, 10);
  LibraryIndex copy = *read;
  // path[10] is the first character of the folder name i % 100, since "D:\Photos\" takes 10 bytes.
  // Of each 100 values of i, the 50 even ones go, and of the odd ones the folders 7, 71, 73, 75,
  // 77 and 79 go, leaving 44. That gives 44000 in all; IMG_1 stays because its new size, 1, is
  // odd.
  copy.EraseIf([](const std::string& path, const IndexedPicture& p) { return path[10] == '7' || p.size % 2 == 0; });
  EXPECT_EQ(copy.size(), 44000u);
  // i = 99909 is odd and lies in folder 9, so it stays with size 99909 and write time 7 x 99909.
  EXPECT_TRUE(copy.Find("D:\\Photos\\9\\IMG_99909.JPG", 99909, 99909 * 7));
  EXPECT_FALSE(copy.Find("D:\\Photos\\9\\IMG_99908.JPG"));
  EXPECT_FALSE(copy.Find("D:\\Photos\\71\\IMG_99971.JPG"));
  // An erased path can be put again and is found with its new values.
  copy.Put("D:\\Photos\\9\\IMG_99908.JPG", {2, 3, 4, 5, {}});
  EXPECT_EQ(copy.Find("D:\\Photos\\9\\IMG_99908.JPG", 2, 3)->height, 5);
}

}  // namespace
}  // namespace gelmo
