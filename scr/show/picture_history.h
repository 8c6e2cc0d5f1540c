// What a monitor has shown, for stepping back through it and forth again.
// The pictures stand in the order shown; the one showing has a place among
// them.  Those after that place are to come again when the show goes
// forward: where the user stepped back, and a picture the order gave that
// was put off by a step back.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace gelmo {

class PictureHistory {
 public:
  // At most `most` pictures are kept before the one showing.
  explicit PictureHistory(std::size_t most = 100) : most_(most) {}

  // A picture to come after all those already to come.
  void Add(std::string path);
  // This picture shows now, right after the one that showed (a new picture
  // from the order); those to come stay to come after it.
  void Show(std::string path);
  // The picture before the one showing, and the one after it; nothing at either end.
  std::optional<std::string> Earlier() const;
  std::optional<std::string> Later() const;
  // The monitor has stepped to the one before, or after.
  void StepEarlier();
  void StepLater();
  // The picture showing; nothing before the first.
  std::optional<std::string> Current() const;
  // The picture leaves the history (hidden for good, or unreadable); where
  // it was the one showing, the one before it counts as showing, so that the
  // one after it is still to come.
  void Forget(const std::string& path);
  // The same for every picture `leaves` accepts.
  void ForgetIf(const std::function<bool(const std::string&)>& leaves);

 private:
  void Trim();

  std::size_t most_;
  std::vector<std::string> pictures_;
  std::ptrdiff_t showing_ = -1;  // place of the one showing; -1 before the first
};

}  // namespace gelmo
