/*
 * Keeps the pictures in the order shown, with showing_ marking the current one (negative for
 * none); Show puts one right after it, Add queues one at the end, and Trim keeps at most most_
 * before the mark.
 */
#include "scr/show/picture_history.h"

#include <utility>

namespace gelmo {

void PictureHistory::Add(std::string path) { pictures_.push_back(std::move(path)); }

void PictureHistory::Show(std::string path) {
  ++showing_;
  // Inserted at the advanced mark, so pictures after the old current one stay later.
  pictures_.insert(pictures_.begin() + showing_, std::move(path));
  Trim();
}

std::optional<std::string> PictureHistory::Earlier() const {
  if (showing_ < 1) return std::nullopt;
  return pictures_[std::size_t(showing_ - 1)];
}

std::optional<std::string> PictureHistory::Later() const {
  if (std::size_t(showing_ + 1) >= pictures_.size()) return std::nullopt;
  return pictures_[std::size_t(showing_ + 1)];
}

void PictureHistory::StepEarlier() {
  if (showing_ >= 1) --showing_;
}

void PictureHistory::StepLater() {
  if (std::size_t(showing_ + 1) < pictures_.size()) ++showing_;
  Trim();
}

std::optional<std::string> PictureHistory::Current() const {
  if (showing_ < 0) return std::nullopt;
  return pictures_[std::size_t(showing_)];
}

void PictureHistory::Forget(const std::string& path) {
  ForgetIf([&](const std::string& picture) { return picture == path; });
}

void PictureHistory::ForgetIf(const std::function<bool(const std::string&)>& leaves) {
  // Walked from the end, so erasing never shifts an index still to visit.
  for (std::ptrdiff_t i = std::ptrdiff_t(pictures_.size()); i-- > 0;) {
    if (!leaves(pictures_[std::size_t(i)])) continue;
    pictures_.erase(pictures_.begin() + i);
    // Keeps the current picture current, or makes the one before a removed current picture
    // current.
    if (i <= showing_) --showing_;
  }
}

void PictureHistory::Trim() {
  // With most_ 50 and showing_ 53, the three oldest go and showing_ becomes 50.
  const std::ptrdiff_t drop = showing_ - std::ptrdiff_t(most_);
  if (drop <= 0) return;
  pictures_.erase(pictures_.begin(), pictures_.begin() + drop);
  showing_ -= drop;
}

}  // namespace gelmo
