// One thread kept for the frame loop's file work during the show (the next
// picture and its mipmap chain, the clocks), started once: a thread made and
// ended at every change costs the frame that runs beside it far more than
// the work itself (under Wine, a long frame at every new thread).
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace gelmo {

class WorkerThread {
 public:
  // `atStart` runs first on the thread (its priority, for one).
  explicit WorkerThread(std::function<void()> atStart = {});
  // Finishes the tasks given, then ends the thread.
  ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // Runs `task` after those given before it; its result comes in the future.
  template <typename Task>
  auto Run(Task task) -> std::future<decltype(task())> {
    auto packaged = std::make_shared<std::packaged_task<decltype(task())()>>(std::move(task));
    auto result = packaged->get_future();
    Post([packaged] { (*packaged)(); });
    return result;
  }

 private:
  void Post(std::function<void()> task);
  void Loop(const std::function<void()>& atStart);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  bool ending_ = false;
  std::thread thread_;  // last: started once the rest is made
};

// A long task on the worker (a mipmap chain) called often: after each `work`
// of running it rests `rest`, so that it takes at most that share of a core
// from the frame loop and the GL's threads even where thread priorities are
// not kept (Wine runs every thread at the same).
class PacedWork {
 public:
  using Clock = std::chrono::steady_clock;
  PacedWork(Clock::duration work, Clock::duration rest) : work_(work), rest_(rest) {}
  void operator()() {
    const Clock::time_point now = Clock::now();
    if (now - since_ < work_) return;
    std::this_thread::sleep_for(rest_);
    since_ = Clock::now();
  }

 private:
  Clock::duration work_, rest_;
  Clock::time_point since_ = Clock::now();
};

}  // namespace gelmo
