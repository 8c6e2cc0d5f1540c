#include "scr/pictures/folder_listing_win.h"

#include <windows.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "scr/pictures/pictures_win.h"

namespace gelmo::pictures {

// Shared with the thread, which is left to end on its own when the owner
// goes first.
struct FolderListing::Shared {
  std::mutex lock;
  std::vector<std::string> found;  // not yet taken
  std::atomic<bool> done{false}, stop{false};
  std::atomic<std::uint64_t> quietUntil{0};  // GetTickCount64 until which the listing pauses
};

FolderListing::FolderListing(const std::string& folder, std::vector<std::string> extensions, std::size_t limit)
    : shared_(std::make_shared<Shared>()) {
  std::thread([shared = shared_, folder, extensions = std::move(extensions), limit] {
    ListFiles(folder, extensions, limit, [&](const std::string& path) {
      {
        std::lock_guard<std::mutex> hold(shared->lock);
        shared->found.push_back(path);
      }
      while (!shared->stop.load() && GetTickCount64() < shared->quietUntil.load()) Sleep(20);
      return !shared->stop.load();
    });
    shared->done = true;
  }).detach();
}

FolderListing::~FolderListing() { shared_->stop = true; }

std::vector<std::string> FolderListing::Take() {
  std::vector<std::string> found;
  std::lock_guard<std::mutex> hold(shared_->lock);
  found.swap(shared_->found);
  return found;
}

bool FolderListing::done() const { return shared_->done.load(); }

void FolderListing::QuietUntil(std::uint64_t tick) { shared_->quietUntil = tick; }

}  // namespace gelmo::pictures
