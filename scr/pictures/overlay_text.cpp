#include "scr/pictures/overlay_text.h"

#include <algorithm>

namespace gelmo {
namespace {

// Each value the mean of those within `radius` of it along the rows (step 1)
// or the columns (step width), with the edges counted as 0: a running sum.
void BoxBlur(std::vector<std::uint32_t>& values, int width, int height, int radius, bool alongRows) {
  const int lines = alongRows ? height : width, length = alongRows ? width : height;
  const std::size_t step = alongRows ? 1 : std::size_t(width);
  const std::uint32_t span = std::uint32_t(2 * radius + 1);
  std::vector<std::uint32_t> line(static_cast<std::size_t>(length));
  for (int l = 0; l < lines; ++l) {
    const std::size_t first = alongRows ? std::size_t(l) * std::size_t(width) : std::size_t(l);
    for (int i = 0; i < length; ++i) line[std::size_t(i)] = values[first + step * std::size_t(i)];
    std::uint32_t sum = 0;
    for (int i = 0; i < std::min(radius, length); ++i) sum += line[std::size_t(i)];
    for (int i = 0; i < length; ++i) {
      if (i + radius < length) sum += line[std::size_t(i + radius)];
      if (i - radius - 1 >= 0) sum -= line[std::size_t(i - radius - 1)];
      values[first + step * std::size_t(i)] = sum / span;
    }
  }
}

}  // namespace

std::vector<std::uint8_t> SoftEdgedText(const std::vector<std::uint8_t>& coverage, int width, int height, int radius) {
  if (width <= 0 || height <= 0 || coverage.size() / std::size_t(width) != std::size_t(height) ||
      coverage.size() % std::size_t(width) != 0)
    return {};
  radius = std::max(radius, 1);
  // The edge: the letters spread by two box blurs (near a Gaussian) and made
  // denser, so that it is dark right next to a letter and fades out.
  std::vector<std::uint32_t> edge(coverage.begin(), coverage.end());
  for (int pass = 0; pass < 2; ++pass) {
    BoxBlur(edge, width, height, radius, true);
    BoxBlur(edge, width, height, radius, false);
  }
  std::vector<std::uint8_t> pixels(coverage.size() * 4);
  for (std::size_t i = 0; i < coverage.size(); ++i) {
    const std::uint32_t letter = coverage[i];
    const std::uint32_t shade = std::min<std::uint32_t>(edge[i] * 3, 255) * 3 / 4;  // at most 75 % dark
    // White letters laid over the dark edge: alpha a = l + s (1 - l); the
    // colour, not multiplied by it, is white's share l / a.
    const std::uint32_t alpha = letter + shade * (255 - letter) / 255;
    const std::uint8_t white = alpha == 0 ? 0 : std::uint8_t(std::min<std::uint32_t>(255, (letter * 255 + alpha / 2) / alpha));
    std::uint8_t* p = &pixels[i * 4];
    p[0] = p[1] = p[2] = white;
    p[3] = std::uint8_t(alpha);
  }
  return pixels;
}

std::wstring NameInShow(std::wstring_view path, std::wstring_view folder) {
  auto fold = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? wchar_t(c - L'A' + L'a') : c; };
  while (!folder.empty() && folder.back() == L'\\') folder.remove_suffix(1);
  if (!folder.empty() && path.size() > folder.size() + 1 && path[folder.size()] == L'\\' &&
      std::equal(folder.begin(), folder.end(), path.begin(), [&](wchar_t a, wchar_t b) { return fold(a) == fold(b); }))
    return std::wstring(path.substr(folder.size() + 1));
  const std::size_t slash = path.find_last_of(L"\\/:");
  return std::wstring(slash == std::wstring_view::npos ? path : path.substr(slash + 1));
}

std::wstring WithWeekday(std::wstring format) {
  bool quoted = false;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == L'\'') quoted = !quoted;
    if (!quoted && format.compare(i, 3, L"ddd") == 0) return format;
  }
  return format + L" dddd";
}

}  // namespace gelmo
