// The clip hand-off record: beside a monitor's hand-off bitmap (which holds
// the clip's first frame), the saver writes the clip the renderer is to play
// on that monitor's sheet once the fade into it ends.  A short UTF-8 text of
// one key and value a line, as the kept pictures' records are.  A monitor
// whose picture is no clip has no record; a record that does not parse means
// the renderer shows the first frame as a picture.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gelmo {

struct ClipRecord {
  std::string path;   // the clip file's full path, UTF-8
  int seconds = 30;   // it plays at most this long (5..600)
};

std::string FormatClipRecord(const ClipRecord& record);
// Empty unless the text is a whole record: a path that is not empty and holds
// no line break or NUL, and seconds within 5..600.
std::optional<ClipRecord> ParseClipRecord(std::string_view text);

}  // namespace gelmo
