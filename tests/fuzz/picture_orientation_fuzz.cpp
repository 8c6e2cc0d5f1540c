// Any byte string as a picture file for the Exif readers: no read outside
// the input, always one of the eight orientations, and a date taken that is
// a real one of its range, the same when read again.
#include <cstdlib>

#include "scr/pictures/picture_orientation.h"

namespace {

bool IsRealDate(const gelmo::PhotoDate& d) {
  const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
  const int days[12] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return d.year >= 1800 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
         d.day <= days[d.month - 1] && d.hour >= 0 && d.hour <= 23 && d.minute >= 0 && d.minute <= 59 &&
         d.second >= 0 && d.second <= 59;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gelmo::MemoryPictureBytes bytes(data, size);
  const int orientation = gelmo::PictureOrientation(bytes);
  if (orientation < 1 || orientation > 8) std::abort();
  const std::optional<gelmo::PhotoDate> date = gelmo::PictureDateTaken(bytes);
  const std::optional<gelmo::PhotoDate> again = gelmo::PictureDateTaken(bytes);
  if (date.has_value() != again.has_value()) std::abort();
  if (date && (!IsRealDate(*date) || date->year != again->year || date->month != again->month ||
               date->day != again->day || date->hour != again->hour || date->minute != again->minute ||
               date->second != again->second))
    std::abort();
  return 0;
}
