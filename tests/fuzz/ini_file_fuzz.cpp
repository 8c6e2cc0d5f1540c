// Any settings file: parsing never fails, saving and reading again changes
// nothing, and a key that is set reads back as set, one that is deleted as
// gone, while the other keys keep their values; every key read into the
// settings leaves each switch 0 or 1, the times of a picture and of a clip
// in their ranges, and no blank show folder.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "scr/settings/ini_file.h"
#include "scr/settings/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using gelmo::IniFile;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The conversion keeps the bytes, but as the platform's it yields no byte
  // that code page 932 lacks (0xFD to 0xFF): those become "?".
  const auto same = [](std::string_view utf8) {
    std::string cp932(utf8);
    for (char& c : cp932)
      if (static_cast<unsigned char>(c) >= 0xFD) c = '?';
    return cp932;
  };
  IniFile file = IniFile::Parse(bytes, same);
  const std::string saved = file.Bytes();
  if (IniFile::Parse(saved, same).Bytes() != saved) std::abort();

  std::optional<std::string> before[gelmo::kSettingsKeys.size()];
  for (std::size_t i = 0; i < gelmo::kSettingsKeys.size(); ++i)
    before[i] = file.Get(gelmo::kSettingsSection, gelmo::kSettingsKeys[i]);
  // One key set (with a line break in its value, which must not break the
  // line) and one deleted: the others keep their values.
  file.Set(gelmo::kSettingsSection, gelmo::kBgmRepeatKey, " 7\r\n");
  file.Remove(gelmo::kSettingsSection, gelmo::kMoreSlideFolderKeys[0]);
  IniFile again = IniFile::Parse(file.Bytes(), same);
  for (std::size_t i = 0; i < gelmo::kSettingsKeys.size(); ++i) {
    const std::string_view key = gelmo::kSettingsKeys[i];
    const std::optional<std::string> now = again.Get(gelmo::kSettingsSection, key);
    if (key == gelmo::kBgmRepeatKey ? now != "7"
        : key == gelmo::kMoreSlideFolderKeys[0] ? now.has_value()
                                                : now != before[i])
      std::abort();
  }

  const gelmo::SaverSettings s = gelmo::LoadSettingsFrom(
      [&file](std::string_view key) { return file.Get(gelmo::kSettingsSection, key).value_or(""); },
      [](const std::string& path) { return path.size() % 2 == 0; }, "C:\\Program");
  for (std::int16_t on : {s.FillScreen, s.KeepProportions, s.ShowCaption, s.ShowClock, s.EndOnInput, s.Video,
                          s.ThisDayFirst})
    if (on != 0 && on != 1) std::abort();
  if (s.MoreSlideFolders.size() >= gelmo::kMostSlideFolders) std::abort();
  for (const std::string& folder : gelmo::SlideFolders(s))
    if (folder.find_first_not_of(" \t") == std::string::npos) std::abort();
  if (s.SlideSeconds < gelmo::kShortestSlideSeconds || s.SlideSeconds > gelmo::kLongestSlideSeconds) std::abort();
  if (s.VideoSeconds < gelmo::kShortestVideoSeconds || s.VideoSeconds > gelmo::kLongestVideoSeconds) std::abort();
  return 0;
}
