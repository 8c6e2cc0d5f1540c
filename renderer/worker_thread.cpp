/*
 * Runs posted tasks one at a time, in posting order, on a single thread: Post queues under the
 * mutex and wakes the loop, and the destructor sets ending_ so the loop exits once the queue is
 * drained.
 */
#include "renderer/worker_thread.h"

namespace gelmo {

WorkerThread::WorkerThread(std::function<void()> atStart)
    : thread_([this, atStart = std::move(atStart)] { Loop(atStart); }) {}

WorkerThread::~WorkerThread() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void WorkerThread::Post(std::function<void()> task) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void WorkerThread::Loop(const std::function<void()>& atStart) {
  if (atStart) atStart();
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return ending_ || !tasks_.empty(); });
      // Returns only with the queue empty, so every task posted before destruction still runs.
      if (tasks_.empty()) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    // Run outside the lock, so Post can queue more meanwhile.
    task();
  }
}

}  // namespace gelmo
