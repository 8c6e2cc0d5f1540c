/*
 * Draws the caption and clock overlays. Each builds lines whose letter heights come from the
 * screen height. OverlayBitmap measures the lines with the message font, draws them white on black
 * into a 32-bit DIB section, reads their coverage back from the pixels, and passes it through
 * SoftEdgedText and EncodeBmp32 to get the bitmap file's bytes. Fonts, device context and bitmap
 * are created on every call and deleted before it returns. Dates and times use the user's locale
 * formats.
 */
#include "scr/pictures/overlay_win.h"

#include <algorithm>
#include <optional>

#include "scr/forms/text_win.h"
#include "scr/forms/texts.h"
#include "scr/forms/texts_win.h"
#include "scr/pictures/bmp_writer.h"
#include "scr/pictures/overlay_text.h"
#include "scr/pictures/pictures_win.h"

namespace gelmo::pictures {
namespace {

struct OverlayLine {
  std::wstring text;
  // Letter height in pixels, also used to scale the edge's radius.
  int pixels;  // the letters' height
};

// The system's message font (what dialogs and message boxes use), at `pixels`
// and smoothed in grey: its coverage is what the letters are made of.
HFONT MessageFont(int pixels) {
  NONCLIENTMETRICSW metrics = {};
  // cbSize must be set before SystemParametersInfoW fills the structure.
  metrics.cbSize = sizeof metrics;
  LOGFONTW font = {};
  // Falls back to the stock GUI font when the metrics cannot be read or name no face.
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0) ||
      metrics.lfMessageFont.lfFaceName[0] == 0)
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
  else
    font = metrics.lfMessageFont;
  // A negative height asks for that character height rather than cell height; a width of 0 keeps
  // the font's own proportions.
  font.lfHeight = -pixels;
  font.lfWidth = 0;
  // Grey smoothing, so coverage comes from a single value for each pixel.
  font.lfQuality = ANTIALIASED_QUALITY;
  return CreateFontIndirectW(&font);
}

// The lines, left-aligned top to bottom, white with a soft dark edge; a line
// wider than `widest` pixels loses its middle to an ellipsis.
std::vector<std::uint8_t> OverlayBitmap(const std::vector<OverlayLine>& lines, int widest) {
  if (lines.empty()) return {};
  // The first line sets the edge: 36-pixel letters give radius 4 and a margin of 8, room for the
  // blurred edge inside the bitmap.
  const int radius = std::max(2, lines.front().pixels / 8), margin = 2 * radius;
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return {};
  std::vector<HFONT> fonts;
  std::vector<SIZE> sizes;
  int width = 0, height = 0;
  for (const OverlayLine& line : lines) {
    fonts.push_back(MessageFont(line.pixels));
    HGDIOBJ old = SelectObject(dc, fonts.back());
    // DT_CALCRECT only measures; the box can come back wider than widest, hence the clamp below.
    RECT box = {0, 0, widest, 0};
    DrawTextW(dc, line.text.c_str(), int(line.text.size()), &box,
              DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX | DT_PATH_ELLIPSIS);
    SelectObject(dc, old);
    const SIZE size = {std::min<LONG>(box.right, widest), box.bottom};
    sizes.push_back(size);
    width = std::max<int>(width, size.cx);
    height += size.cy;
  }
  width += 2 * margin;
  height += 2 * margin;
  std::vector<std::uint8_t> file;
  BITMAPINFO info = {};
  // A negative height makes rows run top down, the order SoftEdgedText expects.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  // No bitmap when the lines measured zero in either direction.
  HBITMAP bitmap = width > 2 * margin && height > 2 * margin
                       ? CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0)
                       : nullptr;
  if (bitmap && bits) {
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    // Cleared to black, so any pixel the text does not touch reads as coverage 0.
    std::fill_n(static_cast<std::uint8_t*>(bits), std::size_t(width) * std::size_t(height) * 4, 0);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    int y = margin;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      HGDIOBJ old = SelectObject(dc, fonts[i]);
      RECT box = {margin, y, margin + sizes[i].cx, y + sizes[i].cy};
      DrawTextW(dc, lines[i].text.c_str(), int(lines[i].text.size()), &box,
                DT_SINGLELINE | DT_NOPREFIX | DT_PATH_ELLIPSIS);
      SelectObject(dc, old);
      y += sizes[i].cy;
    }
    // GDI may batch drawing, so it is flushed before the bits are read.
    GdiFlush();
    // White letters on black: any channel is the coverage (the brightest,
    // should the system smooth in colour).
    const auto* pixels = static_cast<const std::uint8_t*>(bits);
    std::vector<std::uint8_t> coverage(std::size_t(width) * std::size_t(height));
    for (std::size_t i = 0; i < coverage.size(); ++i)
      coverage[i] = std::max({pixels[4 * i], pixels[4 * i + 1], pixels[4 * i + 2]});
    // Deselected so the bitmap can be deleted below.
    SelectObject(dc, oldBitmap);
    file = EncodeBmp32(width, height, SoftEdgedText(coverage, width, height, radius));
  }
  if (bitmap) DeleteObject(bitmap);
  for (HFONT font : fonts) DeleteObject(font);
  DeleteDC(dc);
  return file;
}

// A text of the user's locale, by one of the platform's formatting calls.
template <typename Format>
std::wstring Formatted(Format format) {
  // A text longer than 128 characters makes the call return 0 and gives an empty string.
  wchar_t text[128] = {};
  return format(text, int(std::size(text))) > 0 ? std::wstring(text) : std::wstring();
}

std::wstring LongDate(const SYSTEMTIME& time, const wchar_t* pattern = nullptr) {
  return Formatted([&](wchar_t* text, int size) {
    // An explicit pattern needs flags 0; without one, the locale's long date is used.
    return GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, pattern ? 0 : DATE_LONGDATE, &time, pattern, text, size, nullptr);
  });
}

// For example, 1080 / 30 = 36 pixels, while 300 / 30 = 10 is raised to 12.
int LetterPixels(int screenHeight, int share) { return std::max(12, screenHeight / share); }

}  // namespace

std::vector<std::uint8_t> CaptionBitmap(const std::string& path, const std::string& showFolder, int screenHeight,
                                        const std::optional<PhotoDate>& known, int yearsAgo) {
  SYSTEMTIME taken = {};
  // An index date given by the caller wins; otherwise PictureDate decides.
  const std::optional<PhotoDate> date = known ? known : PictureDate(path);
  if (!date) return {};
  taken.wYear = WORD(date->year);
  taken.wMonth = WORD(date->month);
  taken.wDay = WORD(date->day);
  // The name as the user knows it: long, where the program holds a short one.
  auto longPath = [](const std::string& cp932) {
    const std::wstring wide = forms::Wide(cp932);
    wchar_t whole[1024];
    const DWORD length = GetLongPathNameW(wide.c_str(), whole, DWORD(std::size(whole)));
    // Keeps the converted name when the lookup fails or the long name would not fit in 1024
    // characters.
    return length > 0 && length < std::size(whole) ? std::wstring(whole, length) : wide;
  };
  const int pixels = LetterPixels(screenHeight, 30);
  std::vector<OverlayLine> lines;
  if (yearsAgo > 0) lines.push_back({forms::Wide(YearsAgoText(forms::UserLanguage(), yearsAgo)), pixels});
  lines.push_back({LongDate(taken), pixels});
  // The name line is three quarters of the date's height; with no show folder it is the bare name.
  lines.push_back({NameInShow(longPath(path), showFolder.empty() ? std::wstring() : longPath(showFolder)), pixels * 3 / 4});
  return OverlayBitmap(lines, screenHeight);
}

std::vector<std::uint8_t> ClockBitmap(const SYSTEMTIME& localTime, int screenHeight) {
  wchar_t pattern[80] = {};
  // With the user's short-time pattern, flags must be 0; otherwise the default format without
  // seconds is used.
  const bool shortTime = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SSHORTTIME, pattern, 80) > 0;
  const std::wstring time = Formatted([&](wchar_t* text, int size) {
    return GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, shortTime ? 0 : TIME_NOSECONDS, &localTime,
                           shortTime ? pattern : nullptr, text, size);
  });
  std::wstring date = LongDate(localTime);
  // The user's long date pattern with the weekday added; LongDate without a pattern stays if it
  // cannot be read.
  if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SLONGDATE, pattern, 80) > 0)
    date = LongDate(localTime, WithWeekday(pattern).c_str());
  const int pixels = LetterPixels(screenHeight, 14);
  // At 1080 pixels the time is 77 pixels tall and the date 30; the time line, being first, sets
  // the edge radius.
  return OverlayBitmap({{time, pixels}, {date, pixels * 2 / 5}}, screenHeight * 2);
}

}  // namespace gelmo::pictures
