#include "scr/show/slide_order.h"

#include <algorithm>
#include <utility>

namespace gelmo {

void SlideOrder::ResumeRound(const std::vector<std::string>& given) { resumed_.insert(given.begin(), given.end()); }

void SlideOrder::Add(std::string path) {
  // One given in the resumed round waits for the next round.
  if (resumed_.erase(path) == 0) round_.push_back(paths_.size());
  paths_.push_back(std::move(path));
  dropped_.push_back(false);
  ++alive_;
}

std::vector<std::string> SlideOrder::GivenInRound() const {
  std::vector<bool> inRound(paths_.size(), false);
  for (std::size_t picture : round_) inRound[picture] = true;
  std::vector<std::string> given(resumed_.begin(), resumed_.end());
  for (std::size_t i = 0; i < paths_.size(); ++i)
    if (!dropped_[i] && !inRound[i]) given.push_back(paths_[i]);
  return given;
}

std::size_t SlideOrder::TakeFromRound(std::size_t position) {
  const std::size_t picture = round_[position];
  round_[position] = round_.back();
  round_.pop_back();
  return picture;
}

void SlideOrder::StartRound() {
  resumed_.clear();  // those not yet found come in the new round as they are found
  std::vector<bool> inRound(paths_.size(), false);
  for (std::size_t picture : round_) inRound[picture] = true;
  for (std::size_t i = 0; i < paths_.size(); ++i)
    if (!dropped_[i] && !inRound[i]) round_.push_back(i);
}

std::optional<std::string> SlideOrder::Next() { return Next({}); }

std::optional<std::string> SlideOrder::Next(const std::vector<std::string>& showing) { return Next(showing, nullptr); }

std::optional<std::string> SlideOrder::Next(const std::vector<std::string>& showing,
                                            const std::function<bool(const std::string&)>& suits) {
  auto shows = [&](std::size_t picture) {
    return std::find(showing.begin(), showing.end(), paths_[picture]) != showing.end();
  };
  bool any = false;
  for (std::size_t i = 0; i < paths_.size() && !any; ++i) any = !dropped_[i] && !shows(i);
  if (!any) return std::nullopt;
  // The places in the round of those that may come next.
  auto candidates = [&] {
    std::vector<std::size_t> positions;
    for (std::size_t position = 0; position < round_.size(); ++position)
      if (!shows(round_[position])) positions.push_back(position);
    return positions;
  };
  bool newRound = round_.empty();
  if (newRound) StartRound();
  std::vector<std::size_t> free = candidates();
  if (free.empty()) {  // those not yet given are all showing: a new round begins with them in it
    StartRound();
    newRound = true;
    free = candidates();
  }
  if (last_ && !dropped_[*last_]) shown_ = last_;
  // A new round does not start with the one shown last, where it has others.
  auto barred = [&](std::size_t position) {
    return newRound && shown_ && free.size() > 1 && round_[position] == *shown_;
  };
  auto give = [&](std::size_t position) {
    last_ = TakeFromRound(position);
    favoured_.erase(paths_[*last_]);  // favoured once: from now on it is one of the round
    return paths_[*last_];
  };
  // Shuffled as they are asked: the first one accepted is a random one of
  // those `suits` would accept, and those after it are never asked.
  auto firstSuiting = [&](std::vector<std::size_t>& positions) -> std::optional<std::size_t> {
    for (std::size_t k = 0; k < positions.size(); ++k) {
      std::swap(positions[k], positions[std::uniform_int_distribution<std::size_t>(k, positions.size() - 1)(random_)]);
      if (!barred(positions[k]) && suits(paths_[round_[positions[k]]])) return positions[k];
    }
    return std::nullopt;
  };
  // The favoured ones of the round come before all others: one that suits,
  // else any one of them.  A pass over the round, as the others take.
  if (!favoured_.empty()) {
    std::vector<std::size_t> favoured;
    for (std::size_t position : free)
      if (!barred(position) && favoured_.count(paths_[round_[position]]) != 0) favoured.push_back(position);
    if (!favoured.empty()) {
      const std::optional<std::size_t> suiting = suits ? firstSuiting(favoured) : std::nullopt;
      return give(suiting ? *suiting
                          : favoured[std::uniform_int_distribution<std::size_t>(0, favoured.size() - 1)(random_)]);
    }
  }
  if (suits)
    if (const std::optional<std::size_t> suiting = firstSuiting(free)) return give(*suiting);
  // A random one of those left in the round: the same as a shuffle, and
  // pictures that join later take their chance with the rest.
  std::size_t pick = std::uniform_int_distribution<std::size_t>(0, free.size() - 1)(random_);
  if (barred(free[pick])) {
    // Any other one of the round, each as likely as the others.
    const std::size_t other = std::uniform_int_distribution<std::size_t>(0, free.size() - 2)(random_);
    pick = other < pick ? other : other + 1;
  }
  return give(free[pick]);
}

void SlideOrder::DropLast() {
  if (last_) DropAt(*last_);
}

void SlideOrder::Drop(const std::string& path) {
  favoured_.erase(path);
  for (std::size_t i = 0; i < paths_.size(); ++i)
    if (paths_[i] == path) DropAt(i);
}

void SlideOrder::DropIf(const std::function<bool(const std::string&)>& drop) {
  bool any = false;
  for (std::size_t i = 0; i < paths_.size(); ++i)
    if (!dropped_[i] && drop(paths_[i])) {
      dropped_[i] = true;
      --alive_;
      any = true;
    }
  // One pass over the round, however many leave.
  if (any)
    round_.erase(std::remove_if(round_.begin(), round_.end(), [&](std::size_t picture) { return dropped_[picture]; }),
                 round_.end());
  // Nor are those not yet found favoured or kept as given any longer.
  for (std::unordered_set<std::string>* paths : {&favoured_, &resumed_})
    for (auto it = paths->begin(); it != paths->end();) it = drop(*it) ? paths->erase(it) : std::next(it);
}

void SlideOrder::Favour(const std::string& path) { favoured_.insert(path); }

void SlideOrder::DropAt(std::size_t index) {
  if (dropped_[index]) return;
  dropped_[index] = true;
  --alive_;
  favoured_.erase(paths_[index]);
  // Not given again in the round in progress either.
  for (std::size_t position = 0; position < round_.size(); ++position)
    if (round_[position] == index) {
      TakeFromRound(position);
      break;
    }
}

}  // namespace gelmo
