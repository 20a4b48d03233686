#include "platform/writer_thread.h"

#include <exception>
#include <iostream>

#include "platform/thread_start.h"

namespace platform {

WriterThread::~WriterThread() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void WriterThread::post(std::function<void()> job) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!started_) {
    // The new thread waits for the lock before it looks at the queue.
    started_ = startThread(thread_, [this] { work(); });
    if (!started_) {
      lock.unlock();
      run(job);
      return;
    }
  }
  jobs_.push_back(std::move(job));
  lock.unlock();
  changed_.notify_all();
}

void WriterThread::wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void WriterThread::run(const std::function<void()>& job) {
  try {
    job();
  } catch (const std::exception& e) {
    std::cerr << "wraithputt: a write was given up: " << e.what() << std::endl;
  }
}

void WriterThread::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return closing_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // closing, with nothing left to do
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    lock.unlock();
    run(job);
    job = nullptr;  // what it holds goes before wait() returns
    lock.lock();
    busy_ = false;
    changed_.notify_all();
  }
}

}  // namespace platform
