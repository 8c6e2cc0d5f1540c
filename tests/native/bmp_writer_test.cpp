// The forms layer's BMP writer produces what the renderer's reader accepts.
#include "scr/pictures/bmp_writer.h"

#include <gtest/gtest.h>

#include "renderer/bmp_reader.h"
#include "scr/pictures/overlay_text.h"

namespace gelmo {
namespace {

TEST(BmpWriter, RoundTripsThroughTheRenderersReader) {
  for (int width : {1, 2, 3, 4, 73, 101}) {
    const int height = 77;
    std::vector<std::uint8_t> rows(std::size_t(Bmp24RowBytes(width)) * height);
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = std::uint8_t(i * 31 + 7);
    const std::vector<std::uint8_t> file = EncodeBmp24(width, height, rows);
    ASSERT_EQ(file.size(), 54 + rows.size());
    EXPECT_EQ(file[28], 24);
    EXPECT_EQ(file[2] | file[3] << 8 | file[4] << 16, int(file.size()));

    MemorySource source(file.data(), file.size());
    BmpImage image;
    ASSERT_EQ(ReadHandOffBitmap(source, image), BmpResult::kOk) << width;
    EXPECT_EQ(image.width, width);
    EXPECT_EQ(image.height, height);
    EXPECT_EQ(image.pixels, rows);
  }
}

TEST(BmpWriter, RefusesSizesItCannotWrite) {
  std::vector<std::uint8_t> rows(100);
  EXPECT_TRUE(EncodeBmp24(0, 1, rows).empty());
  EXPECT_TRUE(EncodeBmp24(1, -1, rows).empty());
  EXPECT_TRUE(EncodeBmp24(10, 10, rows).empty());  // rows too few
  EXPECT_TRUE(EncodeBmp24(0x7FFFFFFF, 0x7FFFFFFF, rows).empty());
}

// Overlays: 32 bits a pixel, the top row given first and stored last.
TEST(BmpWriter, OverlaysAre32BitBottomRowFirst) {
  const std::vector<std::uint8_t> top = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};  // 3 x 1 ...
  std::vector<std::uint8_t> pixels = top;
  pixels.insert(pixels.end(), 12, 200);  // ... over a row of 200s
  const std::vector<std::uint8_t> file = EncodeBmp32(3, 2, pixels);
  ASSERT_EQ(file.size(), 54u + 24);
  EXPECT_EQ(file[28], 32);
  EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 54, file.begin() + 66), std::vector<std::uint8_t>(12, 200));
  EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 66, file.end()), top);
  EXPECT_TRUE(EncodeBmp32(3, 3, pixels).empty());
}

// A letter's pixel is white and opaque, the pixels around it dark and partly
// clear, those far away wholly clear: white text reads over white and black.
TEST(BmpWriter, TextIsWhiteOverASoftDarkEdge) {
  const int width = 41, height = 21;
  std::vector<std::uint8_t> coverage(std::size_t(width * height), 0);
  for (int y = 8; y < 13; ++y)
    for (int x = 10; x < 31; ++x) coverage[std::size_t(y * width + x)] = 255;
  coverage[std::size_t(10 * width + 9)] = 128;  // a smoothed edge pixel
  const std::vector<std::uint8_t> pixels = SoftEdgedText(coverage, width, height, 3);
  ASSERT_EQ(pixels.size(), coverage.size() * 4);
  auto at = [&](int x, int y) { return &pixels[std::size_t(y * width + x) * 4]; };
  EXPECT_EQ(at(20, 10)[0], 255);
  EXPECT_EQ(at(20, 10)[3], 255);
  EXPECT_EQ(at(20, 6)[0], 0);  // above the letters: the dark edge
  EXPECT_GT(at(20, 6)[3], 96);
  EXPECT_LT(at(20, 6)[3], 255);
  EXPECT_GT(at(9, 10)[0], 128);  // half a letter over the edge: lighter than the edge, not white
  EXPECT_LT(at(9, 10)[0], 255);
  EXPECT_EQ(at(0, 0)[3], 0);
  EXPECT_EQ(at(40, 20)[3], 0);
  EXPECT_TRUE(SoftEdgedText(coverage, width, height + 1, 3).empty());
}

// A caption names a picture by its path inside the show's folder; a clock's
// date names the day of the week once.
TEST(BmpWriter, CaptionNamesAndClockDates) {
  EXPECT_EQ(NameInShow(L"C:\\Pics\\2019\\a.jpg", L"C:\\pics"), L"2019\\a.jpg");
  EXPECT_EQ(NameInShow(L"C:\\Pics\\a.jpg", L"C:\\Pics\\"), L"a.jpg");
  EXPECT_EQ(NameInShow(L"C:\\Pictures\\a.jpg", L"C:\\Pics"), L"a.jpg");  // another folder
  EXPECT_EQ(NameInShow(L"D:\\\u5199\u771f\\b.png", L""), L"b.png");
  EXPECT_EQ(WithWeekday(L"yyyy'\u5e74'M'\u6708'd'\u65e5'"), L"yyyy'\u5e74'M'\u6708'd'\u65e5' dddd");
  EXPECT_EQ(WithWeekday(L"dddd, MMMM d, yyyy"), L"dddd, MMMM d, yyyy");
  EXPECT_EQ(WithWeekday(L"d MMM yyyy 'dddd'"), L"d MMM yyyy 'dddd' dddd");  // quoted: a text, not the day
}

}  // namespace
}  // namespace gelmo
