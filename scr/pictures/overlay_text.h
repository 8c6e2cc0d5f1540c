// Text over the show (the pictures' captions and the clock): white letters
// with a soft dark edge around them, so that they read over any picture and
// any backdrop, light or dark.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gelmo {

// `coverage`: height top-down rows of width values, how much of each pixel
// the letters cover (0 none, 255 wholly), as the system's font smooths them.
// The result: the same pixels as blue-green-red-alpha, the alpha not
// multiplied in: white letters over a dark edge that fades out over about
// `radius` pixels around them, transparent beyond.  Empty when the sizes do
// not match the values.
std::vector<std::uint8_t> SoftEdgedText(const std::vector<std::uint8_t>& coverage, int width, int height, int radius);

// What a caption calls a picture: its path inside the show's folder (its
// folders there and its name), or its name alone where it is not inside.
// Letters compared as the file system does for the ASCII ones, without
// regard to case.
std::wstring NameInShow(std::wstring_view path, std::wstring_view folder);

// A date format of the user's (yyyy'年'M'月'd'日', dddd, MMMM d, yyyy) with
// the day of the week: as it is where it names it already ("dddd" or "ddd"
// outside quotes), else with " dddd" after it.
std::wstring WithWeekday(std::wstring format);

}  // namespace gelmo
