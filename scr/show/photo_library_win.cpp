#include "scr/show/photo_library_win.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_set>

#include "scr/forms/program_win.h"
#include "scr/forms/text_win.h"
#include "scr/pictures/folder_listing_win.h"
#include "scr/pictures/pictures_win.h"

namespace gelmo {
namespace {

// The index is written at most this often while the show runs.
constexpr std::uint64_t kKeepIndexMs = 30000;
// Room for the index of the largest shows, several times over.
constexpr std::size_t kMostIndexBytes = 256u << 20;
// Headers read in one go between two looks at the listing; each is a few
// small reads (a quarter to three quarters of a millisecond), and the thread
// rests between goes so that a first run of a large library costs a little
// of one core, never the machine.
constexpr std::size_t kHeadersAGo = 8;
constexpr DWORD kRestMs = 4;

std::wstring IndexPath() {
  const std::wstring folder = forms::ProgramUserFolder(forms::UserFolder::kLocal);
  return folder.empty() ? std::wstring() : folder + L"\\picture-index.txt";
}

std::string Utf8Of(const std::string& cp932) { return forms::Utf8(forms::Wide(cp932)); }

char FoldedByte(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// True where `path` lies in `folder` (or is it), without regard to the case
// of ASCII letters.
bool Holds(const std::string& folder, const std::string& path) {
  std::size_t length = folder.size();
  while (length > 0 && folder[length - 1] == '\\') --length;
  if (length == 0 || path.size() < length) return false;
  for (std::size_t i = 0; i < length; ++i)
    if (FoldedByte(folder[i]) != FoldedByte(path[i])) return false;
  return path.size() == length || path[length] == '\\';
}

bool TooSmall(const IndexedPicture& picture) { return TooSmallToShow(picture.width, picture.height); }

}  // namespace

std::string FolderHolding(const std::vector<std::string>& folders, const std::string& path) {
  for (const std::string& folder : folders)
    if (Holds(folder, path)) return folder;
  return {};
}

CalendarDay Today() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay};
}

// Shared with the library's thread, which is left to end on its own when
// the owner goes first (a header read on a vanished network drive may keep
// it for long).
struct PhotoLibrary::Shared {
  Options options;
  std::vector<std::string> foldersUtf8;
  FolderExclusions exclusions;
  CalendarDay today;
  std::wstring indexPath;
  std::uint64_t startedAt = 0;
  std::unique_ptr<pictures::FolderListing> listing;

  mutable std::mutex lock;
  mutable std::condition_variable changed;
  LibraryIndex index;  // its paths UTF-8
  bool indexChanged = false;
  std::uint64_t indexKeptAt = 0;
  std::vector<std::string> found, tooSmall, gone, unreadable;
  std::vector<ThisDayPhoto> thisDay;
  std::vector<std::string> goneFolders;  // found gone this run, each once
  bool listed = false;    // every folder listed, all found handed over
  bool dayKnown = false;
  std::atomic<bool> stop{false};
  bool ended = false;  // Run has returned (under the lock)
  std::atomic<std::uint64_t> quietUntil{0};
  // The show has its first picture (it asked for quiet once): headers are
  // read from then on, not while the first picture is looked for.
  std::atomic<bool> showStarted{false};
  std::atomic<std::size_t> headersRead{0};
  std::atomic<std::uint64_t> readyMs{0};

  void Run();
  void LoadIndex();
  void LookAtUnreadable();
  void Keep(bool now);
  // The photo of this day, where it is one; under the lock.
  void NoteDay(const std::string& cp932, const IndexedPicture& picture, bool listed) {
    if (!options.thisDay || !picture.taken || TooSmall(picture)) return;
    if (const std::optional<int> years = YearsAgoToday(*picture.taken, today))
      thisDay.push_back({cp932, *years, listed});
  }
};

void PhotoLibrary::Shared::LoadIndex() {
  std::optional<LibraryIndex> kept;
  const std::optional<std::vector<std::uint8_t>> bytes =
      indexPath.empty() ? std::nullopt : forms::ReadWholeFile(indexPath, kMostIndexBytes);
  if (bytes) kept = LibraryIndex::Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  std::lock_guard<std::mutex> hold(lock);
  // A file that is no index of ours (damaged, cut short, another's) is
  // written anew once this run has read the headers again.
  indexChanged = bytes && !kept;
  if (!kept) return;
  index = std::move(*kept);
  bool holdsShow = false;
  index.ForEach([&](const std::string& path, const IndexedPicture& picture) {
    const std::string folder = FolderHolding(foldersUtf8, path);
    if (folder.empty()) return;
    holdsShow = true;
    // A photo in a folder left out since the index was written is not one of the show's.
    std::size_t start = folder.size();
    while (start > 0 && folder[start - 1] == '\\') --start;
    for (std::size_t from = start + 1, to; from < path.size(); from = to + 1) {
      to = path.find('\\', from);
      if (to == std::string::npos) break;
      if (exclusions.LeavesOut(std::string_view(path).substr(from, to - from))) return;
    }
    NoteDay(forms::Cp932FromUtf8(path), picture, false);
  });
  if (holdsShow) dayKnown = true;
}

void PhotoLibrary::Shared::LookAtUnreadable() {
  std::vector<std::string> paths;
  {
    std::lock_guard<std::mutex> hold(lock);
    paths.swap(unreadable);
  }
  for (const std::string& path : paths) {
    const std::string folder = FolderHolding(options.folders, path);
    if (folder.empty() || std::find(goneFolders.begin(), goneFolders.end(), folder) != goneFolders.end()) continue;
    const DWORD attributes = GetFileAttributesW(forms::Wide(folder).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
    goneFolders.push_back(folder);
    std::lock_guard<std::mutex> hold(lock);
    gone.push_back(folder);
  }
}

void PhotoLibrary::Shared::Keep(bool now) {
  std::string text;
  {
    std::lock_guard<std::mutex> hold(lock);
    const std::uint64_t tick = GetTickCount64();
    if (!indexChanged || indexPath.empty() || (!now && tick < indexKeptAt + kKeepIndexMs)) return;
    text = index.Format();
    indexChanged = false;
    indexKeptAt = tick;
  }
  forms::ReplaceWholeFile(indexPath, text.data(), text.size());
}

void PhotoLibrary::Shared::Run() {
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST);
  while (!stop.load() && GetTickCount64() < quietUntil.load()) Sleep(20);
  LoadIndex();
  std::vector<pictures::ListedFile> unread;  // listed, their headers not yet read
  std::unordered_set<std::size_t> seen;      // the hashes of the paths listed (UTF-8)
  bool whole = false;                        // the index holds every file listed
  while (!stop.load()) {
    const bool listingDone = listing->done();
    std::vector<pictures::ListedFile> files = listing->TakeFiles();
    if (!files.empty() || (listingDone && !listed)) {
      // The paths as the index holds them, made before the lock is taken:
      // the show's questions wait for no more than the lookups.
      std::vector<std::string> utf8;
      utf8.reserve(files.size());
      for (const pictures::ListedFile& file : files) {
        utf8.push_back(Utf8Of(file.path));
        seen.insert(std::hash<std::string>()(utf8.back()));
      }
      std::lock_guard<std::mutex> hold(lock);
      for (std::size_t i = 0; i < files.size(); ++i) {
        const IndexedPicture* known = index.Find(utf8[i], files[i].size, files[i].writeTime);
        if (known && TooSmall(*known)) continue;
        found.push_back(files[i].path);
        if (!known) unread.push_back(std::move(files[i]));
      }
      listed = listingDone;
    }
    changed.notify_all();
    LookAtUnreadable();
    Keep(false);
    if (GetTickCount64() < quietUntil.load() || (!showStarted.load() && !options.thisDay)) {
      Sleep(20);
      continue;
    }
    if (unread.empty()) {
      if (listingDone && !whole) {
        // Files of a folder listed whole that were not met are gone; a
        // folder that did not answer keeps what the index had of it.
        std::vector<std::string> reached;
        for (std::size_t i = 0; i < options.folders.size(); ++i) {
          const DWORD attributes = GetFileAttributesW(forms::Wide(options.folders[i]).c_str());
          if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            reached.push_back(foldersUtf8[i]);
        }
        std::lock_guard<std::mutex> hold(lock);
        const std::size_t before = index.size();
        index.EraseIf([&](const std::string& path, const IndexedPicture&) {
          return !FolderHolding(reached, path).empty() && !seen.count(std::hash<std::string>()(path));
        });
        indexChanged = indexChanged || index.size() != before;
        dayKnown = true;
        whole = true;
        readyMs = std::max<std::uint64_t>(1, GetTickCount64() - startedAt);
      }
      if (listingDone) {
        Sleep(200);  // nothing left but the unreadable to look at and the index to keep
      } else {
        listing->Wait(100);
      }
      continue;
    }
    for (std::size_t n = 0; n < kHeadersAGo && !unread.empty() && !stop.load(); ++n) {
      pictures::ListedFile file = std::move(unread.back());
      unread.pop_back();
      const std::optional<pictures::PictureFacts> facts = pictures::PictureFileFacts(file.path);
      ++headersRead;
      if (!facts) continue;  // unreadable now: the show passes it over, and the next run asks again
      const IndexedPicture picture{file.size, file.writeTime, facts->width, facts->height, facts->taken};
      std::lock_guard<std::mutex> hold(lock);
      index.Put(Utf8Of(file.path), picture);
      indexChanged = true;
      if (TooSmall(picture)) tooSmall.push_back(file.path);
      NoteDay(file.path, picture, true);
    }
    changed.notify_all();
    Sleep(kRestMs);
  }
}

PhotoLibrary::PhotoLibrary(Options options) : shared_(std::make_shared<Shared>()) {
  Shared& shared = *shared_;
  shared.options = std::move(options);
  for (const std::string& folder : shared.options.folders) shared.foldersUtf8.push_back(Utf8Of(folder));
  shared.exclusions = FolderExclusions(Utf8Of(shared.options.exclusions));
  shared.today = Today();
  shared.indexPath = IndexPath();
  shared.startedAt = GetTickCount64();
  shared.quietUntil = shared.options.quietUntil;
  shared.showStarted = shared.options.quietUntil > 0;
  shared.listing = std::make_unique<pictures::FolderListing>(
      shared.options.folders, shared.options.extensions, shared.options.limit,
      [exclusions = shared.exclusions](const std::wstring& name) { return exclusions.LeavesOut(forms::Utf8(name)); });
  std::thread([shared = shared_] {
    shared->Run();
    {
      std::lock_guard<std::mutex> hold(shared->lock);
      shared->ended = true;
    }
    shared->changed.notify_all();
  }).detach();
}

PhotoLibrary::~PhotoLibrary() { shared_->stop = true; }

namespace {

// What a queue of the library's holds, taken whole under its lock.
template <class T>
std::vector<T> TakeWhole(std::mutex& lock, std::vector<T>& queue) {
  std::vector<T> taken;
  std::lock_guard<std::mutex> hold(lock);
  taken.swap(queue);
  return taken;
}

}  // namespace

std::vector<std::string> PhotoLibrary::Take() { return TakeWhole(shared_->lock, shared_->found); }

std::vector<std::string> PhotoLibrary::TakeTooSmall() { return TakeWhole(shared_->lock, shared_->tooSmall); }

std::vector<std::string> PhotoLibrary::TakeGone() { return TakeWhole(shared_->lock, shared_->gone); }

std::vector<PhotoLibrary::ThisDayPhoto> PhotoLibrary::TakeThisDay() { return TakeWhole(shared_->lock, shared_->thisDay); }

bool PhotoLibrary::done() const {
  std::lock_guard<std::mutex> hold(shared_->lock);
  return shared_->listed && shared_->found.empty();
}

bool PhotoLibrary::dayKnown() const {
  std::lock_guard<std::mutex> hold(shared_->lock);
  return shared_->dayKnown;
}

void PhotoLibrary::Wait(std::uint32_t ms) const {
  std::unique_lock<std::mutex> hold(shared_->lock);
  shared_->changed.wait_for(hold, std::chrono::milliseconds(ms),
                            [&] { return !shared_->found.empty() || shared_->listed; });
}

void PhotoLibrary::QuietUntil(std::uint64_t tick) {
  if (tick > 0) shared_->showStarted = true;
  shared_->quietUntil = tick;
  shared_->listing->QuietUntil(tick);
}

void PhotoLibrary::Unreadable(const std::string& path) {
  std::lock_guard<std::mutex> hold(shared_->lock);
  shared_->unreadable.push_back(path);
}

std::optional<IndexedPicture> PhotoLibrary::Known(const std::string& path) const {
  const std::string utf8 = Utf8Of(path);
  std::lock_guard<std::mutex> hold(shared_->lock);
  const IndexedPicture* known = shared_->index.Find(utf8);
  return known ? std::optional<IndexedPicture>(*known) : std::nullopt;
}

void PhotoLibrary::KeepIndex(bool now) { shared_->Keep(now); }

void PhotoLibrary::Stop(std::uint32_t ms) {
  const std::uint64_t until = GetTickCount64() + ms;
  shared_->stop = true;
  {
    std::unique_lock<std::mutex> hold(shared_->lock);
    shared_->changed.wait_for(hold, std::chrono::milliseconds(ms), [&] { return shared_->ended; });
    if (!shared_->ended) return;  // the listing is still the thread's
  }
  const std::uint64_t now = GetTickCount64();
  shared_->listing->Stop(std::uint32_t(until > now ? until - now : 0));
}

std::size_t PhotoLibrary::HeadersRead() const { return shared_->headersRead.load(); }

std::uint64_t PhotoLibrary::IndexReadyMs() const { return shared_->readyMs.load(); }

}  // namespace gelmo
