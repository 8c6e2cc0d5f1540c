#include "scr/saver/slide_show_win.h"

#include <windows.h>
#include <objbase.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include "renderer/screen_layout.h"
#include "scr/pictures/picture_files.h"
#include "scr/forms/program_names.h"
#include "scr/forms/text_win.h"

namespace gelmo {
namespace {

// The next picture is written under this name, then renamed over the
// monitor's hand-off bitmap.
constexpr char kNextBitmapName[] = "Gelmo01.tmp";
// The renderer reads a new picture at its start and after each hand-over
// (then fades it in).  For that long the listing pauses and the next picture
// waits, so that they take no processor time from the first frame or those of
// the fade.
constexpr std::uint64_t kRendererChangeMs = 2500;

// On a thread beside the window thread: the picture file read, upright and
// reduced as `how` says; null when it cannot be read.
std::shared_ptr<forms::Picture> ReadPicture(const std::string& file, const pictures::PictureLoad& how) {
  const pictures::PictureThread decoding;  // this thread's own imaging factory, released here
  return pictures::LoadPicture(file, how);
}

}  // namespace

std::string MonitorBitmapName(std::size_t screen) { return MonitorBitmapPath(kSheetBitmapName, screen); }

std::vector<std::string> SlideShow::Names() const {
  std::vector<std::string> names{kNextBitmapName};
  for (std::size_t screen = 0; screen < screens_.size(); ++screen) names.push_back(MonitorBitmapName(screen));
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
  std::wstring bitmap;  // where it is written
  std::atomic<bool> done{false};
  bool ok = false;  // written once done is set
};

SlideShow::SlideShow(const std::string& folder, std::int32_t seconds, COLORREF background,
                     std::vector<int> longestSides, const HandOff& handOff)
    : handOff_(handOff),
      // The decoders' extensions are asked for here, on the window thread.
      listing_(std::make_unique<pictures::FolderListing>(folder, PictureExtensionsOf(pictures::PictureFileExtensions()),
                                                         kMostSlidePictures)),
      order_(ShuffleSeed()), seconds_(seconds), background_(background) {
  for (int side : longestSides) screens_.push_back({side, {}, 0});
}

SlideShow::~SlideShow() = default;

void SlideShow::TakeListed() {
  for (std::string& path : listing_->Take()) order_.Add(std::move(path));
}

std::vector<std::string> SlideShow::Showing() const {
  std::vector<std::string> showing;
  for (const Screen& screen : screens_) showing.push_back(screen.showing);
  return showing;
}

// Gives every monitor without a picture one to show (Screen::showing): the
// first drawn from those found within a short while of the first one, the
// others, where they can be, pictures no monitor shows, waited for a while
// longer.  On a folder of a single picture, that one serves every monitor.
// False when no picture is left.
bool SlideShow::ChooseFirstPictures() {
  constexpr std::uint64_t kGatherMs = 50, kOthersMs = 1000;
  std::uint64_t firstFoundAt = 0, othersFrom = 0;
  for (std::size_t screen = 0; screen < screens_.size();) {
    if (!screens_[screen].showing.empty()) {
      ++screen;
      continue;
    }
    TakeListed();
    const bool listed = listing_->done();
    if (listed) TakeListed();
    const std::uint64_t now = GetTickCount64();
    if (order_.size() > 0 && firstFoundAt == 0) firstFoundAt = now;
    if (!listed && (firstFoundAt == 0 || now - firstFoundAt < kGatherMs)) {
      Sleep(5);
      continue;
    }
    std::optional<std::string> path = order_.Next(Showing());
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
        return true;
      }
      path = order_.Next();  // fewer pictures than monitors: some show one twice
    }
    screens_[screen].showing = *path;
  }
  return true;
}

std::vector<std::shared_ptr<forms::Picture>> SlideShow::First() {
  std::shared_ptr<forms::Picture> first;
  int firstSide = 0;  // the longest side it was read for
  std::vector<std::shared_ptr<forms::Picture>> pictures(screens_.size());  // the other monitors'
  for (;;) {
    if (!ChooseFirstPictures()) return {};
    pictures.resize(screens_.size());
    if (first && firstSide == screens_[0].longestSide &&
        std::all_of(pictures.begin() + 1, pictures.end(), [](const auto& picture) { return picture != nullptr; }))
      break;
    // The first pictures and the renderer's start have the machine to themselves.
    listing_->QuietUntil(GetTickCount64() + kRendererChangeMs);
    std::vector<std::pair<std::size_t, std::future<std::shared_ptr<forms::Picture>>>> others;
    for (std::size_t screen = 1; screen < screens_.size(); ++screen)
      if (!pictures[screen])
        others.emplace_back(screen, std::async(std::launch::async, ReadPicture, screens_[screen].showing,
                                               pictures::PictureLoad{background_, screens_[screen].longestSide}));
    if (!first || firstSide != screens_[0].longestSide) {
      firstSide = screens_[0].longestSide;
      first = pictures::LoadPicture(screens_[0].showing, {background_, firstSide});
      if (!first) {  // unreadable: another is tried
        order_.Drop(screens_[0].showing);
        screens_[0].showing.clear();
      }
    }
    for (auto& [screen, done] : others) {
      pictures[screen] = done.get();
      if (!pictures[screen]) {
        order_.Drop(screens_[screen].showing);
        screens_[screen].showing.clear();
      }
    }
    listing_->QuietUntil(0);  // the listing goes on while others are tried
  }
  const std::uint64_t shownAt = GetTickCount64();
  for (std::size_t i = 0; i < screens_.size(); ++i)
    screens_[i].dueAt = shownAt + std::uint64_t(seconds_) * 1000 * (screens_.size() + i) / screens_.size();
  prepareFrom_ = shownAt + kRendererChangeMs;
  listing_->QuietUntil(prepareFrom_);
  pictures[0] = std::move(first);
  return pictures;
}

void SlideShow::PrepareNext() {
  preparing_.reset();
  // The monitor whose picture is due first, and a picture no monitor shows.
  std::size_t screen = 0;
  for (std::size_t i = 1; i < screens_.size(); ++i)
    if (screens_[i].dueAt < screens_[screen].dueAt) screen = i;
  const std::optional<std::string> path = order_.Next(Showing());
  if (!path) return;  // each picture shows on a monitor: they stay as they are
  preparing_ = std::make_shared<Preparing>();
  preparing_->screen = screen;
  preparing_->path = *path;
  preparing_->bitmap = handOff_.PathOf(kNextBitmapName);
  std::thread([preparing = preparing_, how = pictures::PictureLoad{background_, screens_[screen].longestSide}] {
    // Below the window thread and the renderer: the picture is wanted in seconds, the frames at once.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
    const std::shared_ptr<forms::Picture> picture = ReadPicture(preparing->path, how);
    preparing->ok = picture && pictures::SavePictureAsBitmap(*picture, preparing->bitmap);
    preparing->done = true;
  }).detach();
}

void SlideShow::Tick() {
  TakeListed();
  if (!preparing_) {
    if (GetTickCount64() >= prepareFrom_) PrepareNext();  // once a picture no monitor shows is known
    return;
  }
  if (!preparing_->done.load()) return;
  if (!preparing_->ok) {  // unreadable: the next one at once
    order_.DropLast();
    PrepareNext();
    return;
  }
  Screen& screen = screens_[preparing_->screen];
  if (GetTickCount64() < screen.dueAt) return;
  HWND renderer = FindWindowW(nullptr, forms::Wide(kRendererCaption).c_str());
  // The renderer may still be reading the bitmap before; the next tick tries again.
  if (!renderer || !MoveFileExW(preparing_->bitmap.c_str(), handOff_.PathOf(MonitorBitmapName(preparing_->screen)).c_str(),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return;
  PostMessageW(renderer, RegisterWindowMessageW(forms::Wide(kNextPictureMessage).c_str()), preparing_->screen, 0);
  const std::uint64_t now = GetTickCount64();
  screen.showing = preparing_->path;
  screen.dueAt = now + std::uint64_t(seconds_) * 1000;
  prepareFrom_ = now + kRendererChangeMs;
  listing_->QuietUntil(prepareFrom_);
  preparing_.reset();
}

}  // namespace gelmo
