/*
 * Starts one detached thread a folder, each running ListFiles and pushing every file it accepts
 * into the Shared state under its mutex, then waking any waiter. The owner drains that state with
 * TakeFiles or Take, and watches it with done() or Wait(). Shared is held through a shared_ptr
 * copied into every thread, so it outlives the owner while a thread still runs; the destructor
 * only sets stop, and the threads see it at their next file.
 */
#include "scr/pictures/folder_listing_win.h"

#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace gelmo::pictures {

// Shared with the threads, which are left to end on their own when the owner
// goes first.
struct FolderListing::Shared {
  mutable std::mutex lock;
  mutable std::condition_variable changed;
  std::vector<ListedFile> found;  // not yet taken
  std::size_t listing = 0;        // folders not yet listed whole
  std::atomic<std::size_t> left{0};  // files that may still be found
  std::atomic<bool> stop{false};
  std::atomic<std::uint64_t> quietUntil{0};  // GetTickCount64 until which the listing pauses
};

FolderListing::FolderListing(const std::vector<std::string>& folders, std::vector<std::string> extensions,
                             std::size_t limit, FolderFilter leaveOut)
    : shared_(std::make_shared<Shared>()) {
  // Set before any thread starts, so done() cannot see zero while a folder is still to be listed.
  shared_->listing = folders.size();
  shared_->left = limit;
  for (const std::string& folder : folders)
    std::thread([shared = shared_, folder, extensions, leaveOut] {
      // No limit of its own: the shared count below bounds all folders at once.
      ListFiles(folder, extensions, SIZE_MAX, leaveOut, [&](const ListedFile& file) {
        // The limit holds for every folder together.
        std::size_t left = shared->left.load();
        // Takes one from left only while it is above zero, so racing threads together push at most
        // `limit` files: with a limit of 2 and three threads, the third sees 0 and ends its
        // folder's listing.
        do {
          if (left == 0) return false;
        } while (!shared->left.compare_exchange_weak(left, left - 1));
        {
          std::lock_guard<std::mutex> hold(shared->lock);
          shared->found.push_back(file);
        }
        shared->changed.notify_all();
        while (!shared->stop.load() && GetTickCount64() < shared->quietUntil.load()) Sleep(20);
        return !shared->stop.load();
      });
      {
        std::lock_guard<std::mutex> hold(shared->lock);
        // Under the lock, so a waiter's predicate sees the count and the found files together.
        --shared->listing;
      }
      shared->changed.notify_all();
    }).detach();
}

FolderListing::~FolderListing() { shared_->stop = true; }

std::vector<ListedFile> FolderListing::TakeFiles() {
  std::vector<ListedFile> found;
  std::lock_guard<std::mutex> hold(shared_->lock);
  found.swap(shared_->found);
  return found;
}

std::vector<std::string> FolderListing::Take() {
  std::vector<std::string> paths;
  for (ListedFile& file : TakeFiles()) paths.push_back(std::move(file.path));
  return paths;
}

bool FolderListing::done() const {
  std::lock_guard<std::mutex> hold(shared_->lock);
  return shared_->listing == 0;
}

void FolderListing::Wait(std::uint32_t ms) const {
  std::unique_lock<std::mutex> hold(shared_->lock);
  // The predicate covers wake-ups with nothing new; on the timeout it returns all the same.
  shared_->changed.wait_for(hold, std::chrono::milliseconds(ms),
                            [&] { return !shared_->found.empty() || shared_->listing == 0; });
}

void FolderListing::Stop(std::uint32_t ms) {
  // Set first, so threads end at their next file; one held inside a slow call does not, which is
  // why the wait is bounded.
  shared_->stop = true;
  std::unique_lock<std::mutex> hold(shared_->lock);
  shared_->changed.wait_for(hold, std::chrono::milliseconds(ms), [&] { return shared_->listing == 0; });
}

void FolderListing::QuietUntil(std::uint64_t tick) { shared_->quietUntil = tick; }

}  // namespace gelmo::pictures
