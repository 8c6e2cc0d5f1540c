#include "scr/saver/slide_show_win.h"

#include <windows.h>
#include <objbase.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <thread>
#include <unordered_set>
#include <vector>

#include "renderer/screen_layout.h"
#include "scr/pictures/clip_record.h"
#include "scr/pictures/kept_picture_win.h"
#include "scr/pictures/overlay_win.h"
#include "scr/pictures/picture_files.h"
#include "scr/forms/program_names.h"
#include "scr/forms/program_win.h"
#include "scr/forms/text_win.h"
#include "scr/show/show_rounds_win.h"

namespace gelmo {
namespace {

// The next picture is written under this name, then renamed over the
// monitor's hand-off bitmap; its caption likewise, just before it.
constexpr char kNextBitmapName[] = "Gelmo01.tmp";
constexpr char kNextCaptionName[] = "Gelmo03.tmp";
constexpr char kNextClipRecordName[] = "Gelmo05.tmp";
// The renderer reads a new picture at its start and after each hand-over
// (then fades it in).  For that long the listing pauses and the next picture
// waits, so that they take no processor time from the first frame or those of
// the fade.
constexpr std::uint64_t kRendererChangeMs = 2500;
// A change the user asks for comes once the one before has faded in (the
// renderer reads, uploads and fades a picture in about this long).
constexpr std::uint64_t kKeyedChangeMs = 2000;
// The round is kept at most this often while the show runs.
constexpr std::uint64_t kKeepRoundMs = 10000;
// The picture files whose shapes one choice of a monitor's next picture may
// read, on the window thread (a header read takes a quarter to three
// quarters of a millisecond): a large folder holds it up for a few
// milliseconds at most.
constexpr std::size_t kShapeReadsAChoice = 16;
// A clip's monitor changes when the renderer says the clip ended; where it
// never says (it ended meanwhile), this long after the clip's fade and its
// seconds at the latest.
constexpr std::uint64_t kClipFadeMs = 1500, kClipSlackMs = 3000;
// A picture not read this long after its reading began (a network folder
// that stopped answering) is passed over, and its reading let go.
constexpr std::uint64_t kPrepareGiveUpMs = 8000;
// With this day's photos first, the first picture waits at most this long
// for the library to know them (the index read, or a small library's
// headers).
constexpr std::uint64_t kThisDayWaitMs = 1500;
// The kept picture a run starts with is passed over where its file does not
// answer within this long (a network folder gone).
constexpr DWORD kKeptAnswerMs = 300;
// At the show's end, the library's threads are waited for this long at most.
constexpr std::uint32_t kLibraryStopMs = 300;

// On a thread beside the window thread: the picture file read, upright and
// reduced as `how` says; null when it cannot be read, or is an icon or a
// thumbnail (its headers did not tell).
std::shared_ptr<forms::Picture> ReadPicture(const std::string& file, const pictures::PictureLoad& how) {
  const pictures::PictureThread decoding;  // this thread's own imaging factory, released here
  std::shared_ptr<forms::Picture> picture = pictures::LoadPicture(file, how);
  if (picture && TooSmallToShow(picture->width(), picture->height())) return nullptr;
  return picture;
}

// Whether the file is there, asked on a thread of its own: a file on a
// network folder that does not answer within `ms` counts as not there, and
// its question is let go.
bool AnswersWithin(const std::string& path, DWORD ms) {
  auto answer = std::make_shared<std::atomic<int>>(-1);
  std::thread([answer, wide = forms::Wide(path)] {
    *answer = GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES ? 1 : 0;
  }).detach();
  for (const std::uint64_t until = GetTickCount64() + ms; answer->load() < 0 && GetTickCount64() < until;) Sleep(5);
  return answer->load() == 1;
}

}  // namespace

std::string MonitorBitmapName(std::size_t screen) { return MonitorBitmapPath(kSheetBitmapName, screen); }

std::vector<std::string> SlideShow::Names() const {
  std::vector<std::string> names{kNextBitmapName, kNextCaptionName, kNextClipRecordName};
  for (std::size_t screen = 0; screen < screens_.size(); ++screen) {
    names.push_back(MonitorBitmapName(screen));
    names.push_back(MonitorBitmapPath(kCaptionBitmapName, screen));
    names.push_back(MonitorBitmapPath(kClipRecordName, screen));
  }
  return names;
}

std::uint32_t ShuffleSeed() {
  wchar_t text[16] = {};
  const DWORD length = GetEnvironmentVariableW(L"GELMO_SHUFFLE_SEED", text, 16);
  wchar_t* end = nullptr;
  const unsigned long seed = length > 0 && length < 16 ? wcstoul(text, &end, 10) : 0;
  if (end && end != text && *end == L'\0') return std::uint32_t(seed);
  return static_cast<std::uint32_t>(GetTickCount64() ^ GetCurrentProcessId());
}

// The next picture of a monitor, made ready on its own thread.
struct SlideShow::Preparing {
  std::size_t screen = 0;
  std::string path;
  Step step = Step::kNew;
  std::wstring bitmap;  // where it is written, then its monitor's hand-off file once placed there
  std::wstring caption;  // where its caption is written (then placed); empty where it has none
  std::wstring clipRecord;  // where its clip record is written (then placed); empty where it plays as no clip
  std::uint64_t startedAt = 0;  // GetTickCount64 as its reading began
  std::atomic<bool> abandoned{false};  // given up: it writes nothing more
  bool placed = false;  // in its monitor's hand-off file, the renderer told
  std::atomic<bool> done{false};
  bool ok = false;  // written once done is set
  std::optional<KeptRecord> record;  // what it would be kept as, also written once done is set
};

namespace {

// The extensions the show lists: the decoders' (asked for here, on the
// window thread), and the clips' where they are played.
std::vector<std::string> ShowExtensions(bool clips) {
  std::vector<std::string> extensions = PictureExtensionsOf(pictures::PictureFileExtensions());
  if (clips)
    for (std::string& clip : ClipExtensions())
      if (!HasPictureExtension("." + clip, extensions)) extensions.push_back(std::move(clip));
  return extensions;
}

}  // namespace

SlideShow::SlideShow(const ShowSource& source, std::int32_t seconds, std::int32_t clipSeconds, COLORREF background,
                     const std::vector<ScreenRect>& monitors, const HandOff& handOff, std::wstring keptFolder)
    : folders_(ShowFolders(source.folders)), roundKey_(ShowRoundKey(folders_)), thisDay_(source.thisDay),
      handOff_(handOff), keptFolder_(std::move(keptFolder)), order_(ShuffleSeed()), seconds_(seconds), clipSeconds_(clipSeconds), background_(background) {
  for (const ScreenRect& monitor : monitors)
    screens_.push_back({std::min(std::max(monitor.width, monitor.height), pictures::kLongestPictureSide),
                        monitor.height, ShapeOf(monitor.width, monitor.height), {}, 0, PictureHistory()});
  if (screens_.size() < 2)
    screens_ = {{pictures::kLongestPictureSide, monitors.empty() ? kRendererWindowHeight : monitors[0].height,
                 PictureShape::kUnknown, {}, 0, PictureHistory()}};
  // Where every monitor has the same shape, there is nothing to prefer, and no header is read.
  auto any = [&](PictureShape shape) {
    return std::any_of(screens_.begin(), screens_.end(), [&](const Screen& screen) { return screen.shape == shape; });
  };
  if (!any(PictureShape::kWide) || !any(PictureShape::kTall))
    for (Screen& screen : screens_) screen.shape = PictureShape::kUnknown;
  // The round as the last run left it, and the picture it had ready next.
  FolderRound kept = ReadFolderRound(kPictureRounds, roundKey_);
  order_.ResumeRound(kept.given);
  lastShown_ = std::move(kept.last);
  if (!kept.next.empty() && !hidden_.Hides(kept.next) && (clipSeconds_ > 0 || !IsClipFile(kept.next)) &&
      AnswersWithin(kept.next, kKeptAnswerMs))
    screens_[0].showing = std::move(kept.next);
  // With the first picture known, the index waits for it and the
  // renderer's start.  Today's photos wanted first need the index at once.
  PhotoLibrary::Options options{folders_, source.exclusions, ShowExtensions(clipSeconds > 0), kMostSlidePictures,
                                source.thisDay};
  if (!screens_[0].showing.empty() && !thisDay_) options.quietUntil = GetTickCount64() + kRendererChangeMs;
  library_ = std::make_unique<PhotoLibrary>(std::move(options));
}

SlideShow::~SlideShow() = default;

void SlideShow::TakeListed() {
  for (PhotoLibrary::ThisDayPhoto& photo : library_->TakeThisDay()) {
    if (hidden_.Hides(photo.path) || (clipSeconds_ == 0 && IsClipFile(photo.path))) continue;
    auto [day, added] = thisDayPhotos_.try_emplace(photo.path, ThisDay{photo.years, photo.listed});
    day->second.found = day->second.found || photo.listed;
    if (added) order_.Favour(photo.path);
  }
  for (std::string& path : library_->Take()) {
    if (hidden_.Hides(path)) continue;
    if (auto day = thisDayPhotos_.find(path); day != thisDayPhotos_.end()) day->second.found = true;
    order_.Add(std::move(path));
  }
  // Icons and thumbnails after all, and the pictures of folders gone: all at
  // once, as a large library may give thousands.
  std::vector<std::string> tooSmall = library_->TakeTooSmall();
  std::vector<std::string> gone = library_->TakeGone();
  if (tooSmall.empty() && gone.empty()) return;
  std::unordered_set<std::string> leaving(tooSmall.begin(), tooSmall.end());
  auto leaves = [&](const std::string& path) {
    return leaving.count(path) > 0 || (!gone.empty() && !FolderHolding(gone, path).empty());
  };
  order_.DropIf(leaves);
  for (Screen& screen : screens_) screen.history.ForgetIf(leaves);
}

// With this day's photos first, the first picture is one of them where the
// library knows any before the show starts: the index's, or a small
// library's read at once.  One the listing has found comes from the order,
// which gives them first; one it has not yet found is shown at once, and not
// again in this round.
void SlideShow::StartWithThisDay() {
  for (const std::uint64_t until = GetTickCount64() + kThisDayWaitMs;
       !library_->dayKnown() && GetTickCount64() < until;)
    Sleep(10);
  TakeListed();
  if (thisDayPhotos_.empty() || thisDayPhotos_.count(screens_[0].showing)) return;
  screens_[0].showing.clear();  // the kept picture waits for its turn
  for (const auto& [path, day] : thisDayPhotos_)
    if (day.found) return;
  for (const auto& [path, day] : thisDayPhotos_)
    if (AnswersWithin(path, kKeptAnswerMs)) {
      screens_[0].showing = path;
      order_.ResumeRound({path});
      return;
    }
}

std::optional<std::size_t> SlideShow::ClipScreen() const {
  for (std::size_t screen = 0; screen < screens_.size(); ++screen)
    if (screens_[screen].clip) return screen;
  return std::nullopt;
}

// The clip record of a clip file; empty where its full path cannot be had.
std::string SlideShow::ClipRecordText(const std::string& path) const {
  const std::optional<std::wstring> full = forms::FullPathOf(path);
  return full ? FormatClipRecord({forms::Utf8(*full), clipSeconds_}) : std::string();
}

std::vector<std::uint8_t> SlideShow::ClipRecordFile(std::size_t screen) const {
  if (screen >= screens_.size() || !screens_[screen].clip) return {};
  const std::string text = ClipRecordText(screens_[screen].showing);
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::vector<std::string> SlideShow::Showing() const {
  std::vector<std::string> showing;
  for (const Screen& screen : screens_) showing.push_back(screen.showing);
  return showing;
}

// The order's next picture for the monitor, none of `showing`: one of the
// monitor's shape where it has one and the round holds one.  A file's shape
// is read from its headers once; one choice reads at most kShapeReadsAChoice
// of them, and one not yet read beyond those counts, for this choice, as of
// another shape.  A picture of unknown shape suits any monitor.
std::optional<std::string> SlideShow::NextFor(std::size_t screen, const std::vector<std::string>& showing) {
  const PictureShape wanted = screens_[screen].shape;
  // While another monitor plays a clip, pictures are preferred.
  const std::optional<std::size_t> playing = ClipScreen();
  const bool noClip = playing && *playing != screen;
  if (wanted == PictureShape::kUnknown)
    return noClip ? order_.Next(showing, [](const std::string& path) { return !IsClipFile(path); }) : order_.Next(showing);
  std::size_t readsLeft = kShapeReadsAChoice;
  return order_.Next(showing, [&](const std::string& path) {
    if (noClip && IsClipFile(path)) return false;
    auto known = shapes_.find(path);
    if (known == shapes_.end()) {
      if (const std::optional<IndexedPicture> indexed = library_->Known(path); indexed && indexed->width > 0) {
        known = shapes_.emplace(path, ShapeOf(indexed->width, indexed->height)).first;
      } else {
        if (readsLeft == 0) return false;
        --readsLeft;
        known = shapes_.emplace(path, pictures::PictureFileShape(path)).first;
      }
    }
    return known->second == wanted || known->second == PictureShape::kUnknown;
  });
}

// Gives every monitor without a picture one to show (Screen::showing): the
// first drawn from those found within a short while of the first one, the
// others, where they can be, pictures no monitor shows, waited for a while
// longer.  On a folder of a single picture, that one serves every monitor.
// False when no picture is left.
bool SlideShow::ChooseFirstPictures() {
  constexpr std::uint64_t kGatherMs = 50, kOthersMs = 1000;
  std::uint64_t firstFoundAt = 0, othersFrom = 0;
  if (thisDay_) StartWithThisDay();
  for (std::size_t screen = 0; screen < screens_.size();) {
    if (!screens_[screen].showing.empty()) {
      ++screen;
      continue;
    }
    TakeListed();
    const bool listed = library_->done();
    if (listed) TakeListed();
    const std::uint64_t now = GetTickCount64();
    if (order_.size() > 0 && firstFoundAt == 0) firstFoundAt = now;
    if (!listed && (firstFoundAt == 0 || now - firstFoundAt < kGatherMs)) {
      Sleep(5);
      continue;
    }
    std::optional<std::string> path = NextFor(screen, Showing());
    if (!path && order_.size() == 0) {
      if (listed) return false;
      firstFoundAt = 0;  // every one found so far was unreadable: wait for more
      continue;
    }
    if (!path) {  // each one found shows on a monitor already
      if (othersFrom == 0) othersFrom = now;
      if (!listed && now - othersFrom < kOthersMs) {
        Sleep(5);
        continue;
      }
      if (order_.size() < 2) {  // a single picture: one sheet picture for every monitor
        if (screens_[0].showing.empty()) screens_[0].showing = *order_.Next();
        screens_.resize(1);
        screens_[0].longestSide = pictures::kLongestPictureSide;
        screens_[0].shape = PictureShape::kUnknown;
        return true;
      }
      path = order_.Next();  // fewer pictures than monitors: some show one twice
    }
    screens_[screen].showing = *path;
  }
  return true;
}

std::vector<std::vector<std::uint8_t>> SlideShow::First() {
  std::vector<std::uint8_t> first;
  int firstSide = 0;  // the longest side it was read for
  std::vector<std::shared_ptr<forms::Picture>> pictures(screens_.size());  // the other monitors'
  for (;;) {
    if (!ChooseFirstPictures()) return {};
    pictures.resize(screens_.size());
    if (!first.empty() && firstSide == screens_[0].longestSide &&
        std::all_of(pictures.begin() + 1, pictures.end(), [](const auto& picture) { return picture != nullptr; }))
      break;
    // The first pictures and the renderer's start have the machine to themselves.
    library_->QuietUntil(GetTickCount64() + kRendererChangeMs);
    std::vector<std::pair<std::size_t, std::future<std::shared_ptr<forms::Picture>>>> others;
    for (std::size_t screen = 1; screen < screens_.size(); ++screen)
      if (!pictures[screen])
        others.emplace_back(screen, std::async(std::launch::async, ReadPicture, screens_[screen].showing,
                                               pictures::PictureLoad{background_, screens_[screen].longestSide}));
    if (first.empty() || firstSide != screens_[0].longestSide) {
      firstSide = screens_[0].longestSide;
      const pictures::PictureLoad how{background_, firstSide};
      first.clear();
      // The one the last run had ready is kept reduced: no decoder is needed.
      if (const std::optional<KeptRecord> record = pictures::KeptRecordOf(screens_[0].showing, how))
        if (std::optional<std::vector<std::uint8_t>> kept = pictures::KeptBitmap(keptFolder_, *record))
          first = std::move(*kept);
      if (first.empty())
        if (const std::shared_ptr<forms::Picture> picture = ReadPicture(screens_[0].showing, how))
          first = pictures::BitmapFileOf(*picture);
      if (first.empty()) {  // unreadable: another is tried
        library_->Unreadable(screens_[0].showing);
        order_.Drop(screens_[0].showing);
        screens_[0].showing.clear();
      }
    }
    for (auto& [screen, done] : others) {
      pictures[screen] = done.get();
      if (!pictures[screen]) {
        library_->Unreadable(screens_[screen].showing);
        order_.Drop(screens_[screen].showing);
        screens_[screen].showing.clear();
      }
    }
    library_->QuietUntil(0);  // the listing goes on while others are tried
  }
  const std::uint64_t shownAt = GetTickCount64();
  for (std::size_t i = 0; i < screens_.size(); ++i) {
    screens_[i].dueAt = shownAt + std::uint64_t(seconds_) * 1000 * (screens_.size() + i) / screens_.size();
    // The first clip among them plays (from its first frame: no fade).
    screens_[i].clip = clipSeconds_ > 0 && IsClipFile(screens_[i].showing) && !ClipScreen();
    if (screens_[i].clip) screens_[i].dueAt = shownAt + std::uint64_t(clipSeconds_) * 1000 + kClipSlackMs;
    if (i == 0 && !lastShown_.empty() && lastShown_ != screens_[0].showing) screens_[0].history.Show(lastShown_);
    screens_[i].history.Show(screens_[i].showing);
  }
  prepareFrom_ = shownAt + kRendererChangeMs;
  library_->QuietUntil(prepareFrom_);
  keptAt_ = shownAt;
  handedAt_ = 0;  // the first pictures show without a fade: a key may change them at once
  moved_ = true;  // the first pictures are given
  std::vector<std::vector<std::uint8_t>> bitmaps{std::move(first)};
  for (std::size_t screen = 1; screen < screens_.size(); ++screen) bitmaps.push_back(pictures::BitmapFileOf(*pictures[screen]));
  return bitmaps;
}

std::vector<std::uint8_t> SlideShow::Caption(std::size_t screen) const {
  if (screen >= screens_.size()) return {};
  const CaptionFacts facts = CaptionFactsOf(screens_[screen].showing);
  return pictures::CaptionBitmap(screens_[screen].showing, facts.folder, screens_[screen].height, facts.taken,
                                 facts.yearsAgo);
}

// What a picture's caption says beside what its file tells: the show's
// folder it lies in, the date the index knows, this day's years.
SlideShow::CaptionFacts SlideShow::CaptionFactsOf(const std::string& path) const {
  CaptionFacts facts;
  facts.folder = FolderHolding(folders_, path);
  // A name code page 932 cannot hold comes in its short form, its folders'
  // too: the caption makes both long again.
  if (facts.folder.empty() && folders_.size() == 1) facts.folder = folders_[0];
  if (const std::optional<IndexedPicture> indexed = library_->Known(path)) facts.taken = indexed->taken;
  if (const auto day = thisDayPhotos_.find(path); day != thisDayPhotos_.end()) facts.yearsAgo = day->second.years;
  return facts;
}

std::size_t SlideShow::DueScreen() const {
  std::size_t screen = 0;
  for (std::size_t i = 1; i < screens_.size(); ++i)
    if (screens_[i].dueAt < screens_[screen].dueAt) screen = i;
  return screen;
}

std::string SlideShow::DuePicture() const {
  if (const std::optional<std::size_t> clip = ClipScreen()) return screens_[*clip].showing;
  return screens_.empty() ? std::string() : screens_[DueScreen()].showing;
}

void SlideShow::ClipEnded(std::size_t screen) {
  if (screen >= screens_.size() || !screens_[screen].clip) return;
  screens_[screen].clip = false;
  screens_[screen].dueAt = GetTickCount64();
  Tick();
}

// The next picture of the monitor due first: one it showed after the one it
// shows now, where the user stepped back, else one of the order that no
// monitor shows.
void SlideShow::PrepareNext() {
  preparing_.reset();
  const std::size_t screen = DueScreen();
  const std::vector<std::string> showing = Showing();
  if (std::optional<std::string> later = screens_[screen].history.Later())
    if (std::find(showing.begin(), showing.end(), *later) == showing.end()) return Prepare(screen, *later, Step::kLater);
  std::optional<std::string> path = NextFor(screen, showing);
  if (!path) return;  // each picture shows on a monitor: they stay as they are
  moved_ = true;
  Prepare(screen, std::move(*path), Step::kNew);
}

// The picture the monitor due first showed before the one it shows now;
// false where there is none.
bool SlideShow::PrepareEarlier() {
  const std::size_t screen = DueScreen();
  std::optional<std::string> earlier = screens_[screen].history.Earlier();
  if (!earlier) return false;
  Prepare(screen, std::move(*earlier), Step::kEarlier);
  return true;
}

void SlideShow::Prepare(std::size_t screen, std::string path, Step step) {
  preparing_ = std::make_shared<Preparing>();
  preparing_->screen = screen;
  preparing_->path = std::move(path);
  preparing_->step = step;
  preparing_->startedAt = GetTickCount64();
  preparing_->bitmap = handOff_.PathOf(kNextBitmapName);
  // A clip plays where no other monitor plays one.
  const std::optional<std::size_t> playing = ClipScreen();
  std::string clipRecord;
  if (clipSeconds_ > 0 && IsClipFile(preparing_->path) && (!playing || *playing == screen))
    clipRecord = ClipRecordText(preparing_->path);
  std::thread([preparing = preparing_, how = pictures::PictureLoad{background_, screens_[screen].longestSide},
               caption = handOff_.PathOf(kNextCaptionName), facts = CaptionFactsOf(preparing_->path),
               height = screens_[screen].height,
               clipRecord = std::move(clipRecord), clipRecordPath = handOff_.PathOf(kNextClipRecordName)] {
    // Below the window thread and the renderer: the picture is wanted in seconds, the frames at once.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
    preparing->record = pictures::KeptRecordOf(preparing->path, how);  // before the file is read
    const std::shared_ptr<forms::Picture> picture = ReadPicture(preparing->path, how);
    // Given up meanwhile: the next one is written in its place.
    preparing->ok = picture && !preparing->abandoned.load() && pictures::SavePictureAsBitmap(*picture, preparing->bitmap);
    if (preparing->ok) {
      const std::vector<std::uint8_t> bytes =
          pictures::CaptionBitmap(preparing->path, facts.folder, height, facts.taken, facts.yearsAgo);
      if (!bytes.empty() && forms::ReplaceWholeFile(caption, bytes.data(), bytes.size())) preparing->caption = caption;
      if (!clipRecord.empty() && forms::ReplaceWholeFile(clipRecordPath, clipRecord.data(), clipRecord.size()))
        preparing->clipRecord = clipRecordPath;
    }
    preparing->done = true;
  }).detach();
}

void SlideShow::Steer(ShowKey key) {
  if (screens_.empty()) return;
  const std::uint64_t now = GetTickCount64();
  // A key that changes a picture changes the clip playing, where one plays.
  if (key != ShowKey::kPause)
    if (const std::optional<std::size_t> clip = ClipScreen()) screens_[*clip].dueAt = 0;
  switch (key) {
    case ShowKey::kNext:
    case ShowKey::kPrevious:
      wanted_ = key;
      library_->QuietUntil(0);  // the next picture may be one not yet found
      break;
    case ShowKey::kPause:
      paused_ = !paused_;
      if (paused_) {
        pausedAt_ = now;
      } else {  // each monitor has the time it had left
        for (Screen& screen : screens_) screen.dueAt += now - pausedAt_;
      }
      break;
    case ShowKey::kHide: {
      const std::string path = DuePicture();
      if (path.empty()) return;
      HidePicture(path);  // the show goes on where the list cannot be written
      order_.Drop(path);
      for (Screen& screen : screens_) screen.history.Forget(path);
      moved_ = true;
      wanted_ = ShowKey::kNext;
      break;
    }
    default:
      return;
  }
  Tick();  // a picture that is ready goes at once
}

void SlideShow::Hold(bool held) {
  if (held == held_) return;
  held_ = held;
  const std::uint64_t now = GetTickCount64();
  // With the display off the library rests too: no disk or processor for a
  // show nobody sees.
  library_->QuietUntil(held ? UINT64_MAX : 0);
  if (held) {
    heldAt_ = now;
    return;
  }
  // While paused, the pause gives each monitor its time back when it ends.
  if (!paused_)
    for (Screen& screen : screens_) screen.dueAt += now - heldAt_;
  Tick();
}

void SlideShow::Tick() {
  if (held_) return;
  TakeListed();
  const std::uint64_t now = GetTickCount64();
  if (preparing_ && !preparing_->done.load()) {
    if (now < preparing_->startedAt + kPrepareGiveUpMs) return;
    preparing_->abandoned = true;  // its file does not answer: passed over like an unreadable one
  }
  if (preparing_ && (!preparing_->done.load() || !preparing_->ok)) {  // unreadable: the next one at once
    library_->Unreadable(preparing_->path);
    order_.Drop(preparing_->path);
    for (Screen& screen : screens_) screen.history.Forget(preparing_->path);
    preparing_.reset();
    prepareFrom_ = 0;
  }
  if (wanted_ == ShowKey::kPrevious && (!preparing_ || preparing_->step != Step::kEarlier)) {
    // A new picture made ready comes after the one stepped back to, in its turn.
    if (preparing_ && preparing_->step == Step::kNew) screens_[preparing_->screen].history.Add(preparing_->path);
    preparing_.reset();
    if (!PrepareEarlier()) wanted_.reset();
    return;
  }
  if (!preparing_) {
    if (wanted_ || now >= prepareFrom_) PrepareNext();  // once a picture no monitor shows is known
    // A change asked for before the listing found another picture waits for one.
    if (!preparing_ && library_->done()) wanted_.reset();
    return;
  }
  if (wanted_ && preparing_->screen != DueScreen() && preparing_->step == Step::kNew) {
    // Made ready for another monitor than the one steered: it comes there in its turn.
    screens_[preparing_->screen].history.Add(preparing_->path);
    preparing_.reset();
    PrepareNext();
    return;
  }
  if (!preparing_->placed) Place();
  if (preparing_->placed &&
      (wanted_ ? now >= handedAt_ + kKeyedChangeMs : !paused_ && now >= screens_[preparing_->screen].dueAt))
    HandOver(now);
  if (!wanted_ && now >= keptAt_ + kKeepRoundMs && moved_) KeepRound(false);
}

// The picture made ready goes in its monitor's hand-off file as soon as it
// is whole, and the renderer reads it ahead: at its change only the fade is
// left to do, so a key's change comes at once.
void SlideShow::Place() {
  HWND renderer = FindWindowW(nullptr, forms::Wide(kRendererCaption).c_str());
  const std::wstring target = handOff_.PathOf(MonitorBitmapName(preparing_->screen));
  if (!renderer) return;
  // The caption first, so that the renderer finds it with the picture; a
  // picture without one leaves none of the one before.
  const std::wstring caption = handOff_.PathOf(MonitorBitmapPath(kCaptionBitmapName, preparing_->screen));
  if (preparing_->caption != caption &&
      (preparing_->caption.empty() ||
       !MoveFileExW(preparing_->caption.c_str(), caption.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)))
    DeleteFileW(caption.c_str());
  preparing_->caption = caption;
  // The clip record likewise: a picture that plays as no clip leaves none.
  const std::wstring clipRecord = handOff_.PathOf(MonitorBitmapPath(kClipRecordName, preparing_->screen));
  const bool recordPlaced =
      preparing_->clipRecord == clipRecord ||
      (!preparing_->clipRecord.empty() && MoveFileExW(preparing_->clipRecord.c_str(), clipRecord.c_str(),
                                                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
  if (!recordPlaced) DeleteFileW(clipRecord.c_str());
  preparing_->clipRecord = recordPlaced ? clipRecord : std::wstring();
  // The renderer may still be reading the bitmap before; the next tick tries again.
  if (!MoveFileExW(preparing_->bitmap.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return;
  preparing_->bitmap = target;
  preparing_->placed = true;
  PostMessageW(renderer, RegisterWindowMessageW(forms::Wide(kPictureReadyMessage).c_str()), preparing_->screen, 0);
}

void SlideShow::HandOver(std::uint64_t now) {
  HWND renderer = FindWindowW(nullptr, forms::Wide(kRendererCaption).c_str());
  if (!renderer) return;
  PostMessageW(renderer, RegisterWindowMessageW(forms::Wide(kNextPictureMessage).c_str()), preparing_->screen, 0);
  Screen& screen = screens_[preparing_->screen];
  switch (preparing_->step) {
    case Step::kNew: screen.history.Show(preparing_->path); break;
    case Step::kLater: screen.history.StepLater(); break;
    case Step::kEarlier: screen.history.StepEarlier(); break;
  }
  screen.showing = preparing_->path;
  // While paused, the monitor has its whole interval once the show goes on.
  // A clip's monitor waits for the clip's end (ClipEnded), at most its seconds.
  screen.clip = !preparing_->clipRecord.empty();
  screen.dueAt = (paused_ ? pausedAt_ : now) +
                 (screen.clip ? kClipFadeMs + std::uint64_t(clipSeconds_) * 1000 + kClipSlackMs
                              : std::uint64_t(seconds_) * 1000);
  prepareFrom_ = now + kRendererChangeMs;
  handedAt_ = now;
  wanted_.reset();
  library_->QuietUntil(prepareFrom_);
  preparing_.reset();
}

// For the benchmark, where GELMO_BENCH_LIBRARY names a file: what the photo
// library did this run, added to it as the show ends.
void SlideShow::ReportLibrary() const {
  wchar_t file[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableW(L"GELMO_BENCH_LIBRARY", file, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return;
  const std::string text = "library_headers_read " + std::to_string(library_->HeadersRead()) +
                           "\nlibrary_index_ready_ms " + std::to_string(library_->IndexReadyMs()) +
                           "\nlibrary_pictures " + std::to_string(order_.size()) + "\n";
  HANDLE out = CreateFileW(file, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(out, text.data(), DWORD(text.size()), &written, nullptr);
  CloseHandle(out);
}

void SlideShow::KeepRound(bool atEnd) {
  keptAt_ = GetTickCount64();
  moved_ = false;
  FolderRound round;
  round.given = order_.GivenInRound();
  round.last = screens_.empty() ? std::string() : screens_[0].showing;
  // The next run starts with the new picture made ready, kept reduced.
  const bool ready = preparing_ && preparing_->done.load() && preparing_->ok && preparing_->step == Step::kNew;
  if (ready) round.next = preparing_->path;
  KeepFolderRound(kPictureRounds, roundKey_, round);
  if (!atEnd) return;
  library_->KeepIndex(true);
  ReportLibrary();
  // The process ends next: the library's threads first.
  library_->Stop(kLibraryStopMs);
  if (atEnd && ready && preparing_->record)
    if (std::optional<std::vector<std::uint8_t>> bitmap = forms::ReadWholeFile(preparing_->bitmap, 256u << 20))
      pictures::KeepBitmap(keptFolder_, *preparing_->record, *bitmap);
}

}  // namespace gelmo
