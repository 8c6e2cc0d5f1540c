// The pictures of the show's folders on the sheet, one after another (object
// kind 2), from one shuffled round of them all.  The folders are listed by
// the photo library (each on a thread of its own, which pauses while the
// first picture is read and the renderer starts), which also leaves out what
// stays out and keeps the picture index; the photos of this day in earlier
// years come first where they are asked for; each next picture is decoded,
// turned upright and reduced on another thread before its time comes, then
// put in place of the object hand-off bitmap in one rename, and the renderer
// is told with a posted message.  A picture that cannot be read is passed
// over at once.
// In fill mode on a desk of several monitors, each monitor has a picture of
// its own, reduced for its size, from the one order, none on two monitors at
// once while the folder has enough; the monitors change in turn, monitor k
// k/N of the interval after the first, one picture prepared at a time.  On a
// desk of monitors of both shapes, a monitor taller than wide is given the
// pictures taller than wide and a wide one the wide, wherever the round has
// them: the shapes the picture index knows, else read from the files'
// headers, once each.
// With clips on, the folder's clips join the round: a clip's first frame is
// handed over as its picture, with a clip record that has the renderer play
// it once the fade into it ends; it stays until the renderer says it ended
// (at most the clip seconds after its fade).  One monitor at a time plays a
// clip: a clip given to another meanwhile shows its first frame alone.
// The user's keys steer the monitor whose change is due next (the one
// playing a clip, where one does): the next picture now, back through those
// it showed, a pause, a picture hidden for good.  The round, and the next picture already reduced, are kept for the
// next run, which starts with that picture.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "renderer/screen_layout.h"
#include "scr/forms/forms_win.h"
#include "scr/forms/program_names.h"
#include "scr/pictures/kept_picture.h"
#include "scr/pictures/pictures_win.h"
#include "scr/saver/hand_off_win.h"
#include "scr/show/hidden_list_win.h"
#include "scr/show/photo_library_win.h"
#include "scr/show/picture_history.h"
#include "scr/show/slide_order.h"
#include "scr/settings/settings.h"

namespace gelmo {

// The seed of the shuffled orders of a run: GELMO_SHUFFLE_SEED from the
// environment when it holds a number (so that a run can be repeated), else
// the time and the process.
std::uint32_t ShuffleSeed();

// The hand-off bitmap's name of monitor `screen` in layout order
// ("Gelmo01.bmp", "Gelmo01-2.bmp" ...).
std::string MonitorBitmapName(std::size_t screen);

// Where a show's pictures come from: its folders as the settings list them
// (SlideFolders), the folder names left out (除外ﾌｫﾙﾀﾞ), and whether this
// day's photos come first.
struct ShowSource {
  std::vector<std::string> folders;
  std::string exclusions;
  bool thisDay = false;
};

class SlideShow {
 public:
  // `monitors`: in fill mode, every monitor in layout order, each to show a
  // picture of its own reduced to its longest side, with captions sized for
  // its height; none or one where one picture serves them all (the captions
  // then sized for the one monitor, or for the renderer's own window).  The
  // next pictures go to the folder of `handOff`; the next run's first one is
  // kept in `keptFolder`.
  // `clipSeconds`: the longest a clip plays; 0 leaves the clips out.
  SlideShow(const ShowSource& source, std::int32_t seconds, std::int32_t clipSeconds, COLORREF background,
            const std::vector<ScreenRect>& monitors, const HandOff& handOff, std::wstring keptFolder);
  ~SlideShow();
  SlideShow(const SlideShow&) = delete;
  SlideShow& operator=(const SlideShow&) = delete;

  // The hand-off bitmap of the first picture of each monitor (a single one
  // where one picture serves them all): the first the one the last run had
  // ready as its next (kept, so not decoded again), else shuffled among the
  // first ones the listing finds; the others read side by side with it.
  // Empty when the folder holds none that can be read.
  std::vector<std::vector<std::uint8_t>> First();
  // The caption bitmap of the picture monitor `screen` shows (as First gave
  // them); empty where it has none.
  std::vector<std::uint8_t> Caption(std::size_t screen) const;
  // The clip record of monitor `screen` (as First gave them) where it plays
  // its picture as a clip; empty where it does not.
  std::vector<std::uint8_t> ClipRecordFile(std::size_t screen) const;
  // The hand-off files the show writes: the monitors' pictures and captions,
  // and the next picture's.
  std::vector<std::string> Names() const;
  // Whether each monitor has a picture of its own: on several monitors,
  // unless the folder holds a single picture that can be read.
  bool PicturePerMonitor() const { return screens_.size() > 1; }
  // Called often (a few times a second): takes in the pictures listed since,
  // and once a monitor's picture's time is up and its next one is ready,
  // hands it to the renderer and begins on the one after.
  void Tick();
  // A key of the user's (kNext, kPrevious, kPause, kHide), for the monitor
  // whose change is due next.  A change asked for during another one's fade
  // waits for it; one at most waits.
  void Steer(ShowKey key);
  // The picture file on the monitor the keys steer: the one playing a clip,
  // else the one whose change is due next.
  std::string DuePicture() const;
  // The renderer's kClipEndedMessage: the clip on monitor `screen` ended, and
  // the monitor changes as soon as its next picture is ready.
  void ClipEnded(std::size_t screen);
  // The display is off (true): no picture is made ready or handed over, the
  // library neither lists nor reads, and Tick does nothing, until it comes
  // on again (false).  Then each monitor
  // has the time it had left, so that nothing changes the moment the
  // display is back unless its time had come.
  void Hold(bool held);
  // Keeps the round for the next run: during the show at most every 10 s
  // and only when it moved on, at its end always, the next picture's
  // reduced bitmap with it, and the picture index; at the end the library
  // stops.
  void KeepRound(bool atEnd);

 private:
  struct Preparing;
  struct Screen {
    int longestSide;
    int height;              // the monitor's, in pixels: its captions' size
    PictureShape shape;      // of the pictures it is given where it can be; unknown: any
    std::string showing;     // the picture file it shows
    std::uint64_t dueAt = 0;  // GetTickCount64 when it is to change
    PictureHistory history;
    bool clip = false;  // it plays its picture as a clip, not yet ended
  };
  enum class Step { kNew, kLater, kEarlier };  // whence a prepared picture comes
  void TakeListed();
  void StartWithThisDay();
  bool ChooseFirstPictures();
  std::optional<std::string> NextFor(std::size_t screen, const std::vector<std::string>& showing);
  std::size_t DueScreen() const;
  std::optional<std::size_t> ClipScreen() const;
  std::string ClipRecordText(const std::string& path) const;
  struct CaptionFacts {
    std::string folder;
    std::optional<PhotoDate> taken;
    int yearsAgo = 0;
  };
  CaptionFacts CaptionFactsOf(const std::string& path) const;
  void ReportLibrary() const;
  void PrepareNext();
  bool PrepareEarlier();
  void Prepare(std::size_t screen, std::string path, Step step);
  void Place();
  void HandOver(std::uint64_t now);
  std::vector<std::string> Showing() const;

  std::vector<std::string> folders_;  // ShowFolders
  std::string roundKey_;              // under which the round is kept
  bool thisDay_ = false;
  const HiddenPictures hidden_ = HiddenPictures::Read();  // as the show started
  const HandOff& handOff_;
  std::wstring keptFolder_;
  std::unique_ptr<PhotoLibrary> library_;
  // The photos of this day in earlier years: how many years ago each was
  // taken, and whether the library has found it yet.
  struct ThisDay {
    int years = 0;
    bool found = false;
  };
  std::unordered_map<std::string, ThisDay> thisDayPhotos_;
  std::shared_ptr<Preparing> preparing_;
  SlideOrder order_;
  std::int32_t seconds_;
  std::int32_t clipSeconds_;
  COLORREF background_;
  std::vector<Screen> screens_;
  std::unordered_map<std::string, PictureShape> shapes_;  // of the picture files whose headers were read
  std::uint64_t prepareFrom_ = 0;  // GetTickCount64 from when the next one may be prepared
  std::uint64_t handedAt_ = 0;     // GetTickCount64 of the last change handed over
  std::optional<ShowKey> wanted_;  // a change the user asked for (kNext or kPrevious), not yet made
  bool paused_ = false;
  std::uint64_t pausedAt_ = 0;
  bool held_ = false;
  std::uint64_t heldAt_ = 0;
  std::string lastShown_;  // of the run before, where the first monitor steps back to
  std::uint64_t keptAt_ = 0;  // GetTickCount64 when the round was last kept
  bool moved_ = false;        // the round moved on since
};

}  // namespace gelmo
