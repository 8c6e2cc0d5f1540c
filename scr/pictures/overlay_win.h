// The show's overlays, drawn with the system's message font: a picture's
// caption (the date it was taken and its name) and the clock (the time and
// the date), each as a 32-bit overlay bitmap file's bytes for the renderer,
// sized for a monitor of the given height.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scr/pictures/picture_orientation.h"

namespace gelmo::pictures {

// The caption of picture `path` (code page 932): the date it was taken
// (`taken` where the picture index knew it, else its Exif date, else the
// file's date) in the user's long date format, and under it the picture's
// name with its folders inside `showFolder` (the name alone for a picture
// outside it, or with no folder given).  A photo of this day `yearsAgo`
// years ago (more than 0) says so on a line above the date.  Empty when it
// cannot be drawn.
std::vector<std::uint8_t> CaptionBitmap(const std::string& path, const std::string& showFolder, int screenHeight,
                                        const std::optional<PhotoDate>& taken = std::nullopt, int yearsAgo = 0);

// The clock at `localTime`: the time in the user's short time format, and
// under it the date with the day of the week.
std::vector<std::uint8_t> ClockBitmap(const SYSTEMTIME& localTime, int screenHeight);

}  // namespace gelmo::pictures
