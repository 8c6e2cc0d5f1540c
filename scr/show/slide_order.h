// The order in which the pictures of a folder are shown, or the songs of a
// folder played: in shuffled rounds, every one once in a round before any is
// given again, and a new round not starting with the one the last ended with.
// They may join while the folder is still being listed: they join the round in
// progress.  One that turns out unreadable leaves for good.  With a picture
// on each of several monitors, the next one for a monitor is never one that
// a monitor shows, and may be one that suits the monitor (a picture of its
// shape) where the round has one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

namespace gelmo {

class SlideOrder {
 public:
  explicit SlideOrder(std::uint32_t seed) : random_(seed) {}

  // The round in progress as an earlier run left it: those given in it are
  // not given again in this round once they are found.  Before any is added.
  void ResumeRound(const std::vector<std::string>& given);
  // A picture found; it may be shown in the round in progress.
  void Add(std::string path);
  // The next picture to show; nothing when no picture is left.
  std::optional<std::string> Next();
  // The next one that is none of `showing` (the pictures on the monitors,
  // the one to be replaced among them); nothing when every picture left is
  // one of them.  When those the round has not yet given are all showing, a
  // new round begins at once, and they are in it.
  std::optional<std::string> Next(const std::vector<std::string>& showing);
  // The same, preferring those of the round that `suits` accepts: a random
  // one of them, else (none left in the round suits) any one of the round.
  // `suits` is asked of the round's pictures one at a time, in a random
  // order, until it accepts one: it may be costly (a file's headers read),
  // and need not be asked of them all.  Null: no preference, as Next(showing).
  std::optional<std::string> Next(const std::vector<std::string>& showing,
                                  const std::function<bool(const std::string&)>& suits);
  // The picture last given by Next could not be read: it is not shown again.
  void DropLast();
  // The same for any one given before.
  void Drop(const std::string& path);
  // Every picture whose path `drop` accepts leaves for good (the pictures of
  // a folder that is gone).
  void DropIf(const std::function<bool(const std::string&)>& drop);
  // A picture that comes before the others of the round (a photo of this day
  // in earlier years): Next gives the favoured ones still in the round (and
  // not showing) before any other, one that `suits` accepts first where there
  // is one, each once; then the round goes on as before.  One not yet added
  // is favoured once it is.
  void Favour(const std::string& path);
  // Pictures that may still be shown.
  std::size_t size() const { return alive_; }
  // Those given in the round in progress, found or (of a resumed round) not
  // yet found, in no particular order.
  std::vector<std::string> GivenInRound() const;

 private:
  std::size_t TakeFromRound(std::size_t position);
  void StartRound();
  void DropAt(std::size_t index);

  std::mt19937 random_;
  std::vector<std::string> paths_;
  std::vector<bool> dropped_;
  std::vector<std::size_t> round_;  // pictures not yet shown in this round
  std::optional<std::size_t> last_;   // the one Next gave last
  std::optional<std::size_t> shown_;  // the last one given that could be read
  std::size_t alive_ = 0;
  std::unordered_set<std::string> resumed_;  // given in the resumed round, not yet found
  std::unordered_set<std::string> favoured_;  // to come first, found or not yet found
};

}  // namespace gelmo
