#pragma once
// WriterThread: one thread that does the game's file work (the records, the
// replays) in the order it is given, so that no frame waits for a disk, a
// flush or another game's lock. Its thread starts with the first job; when
// none can be started (a thread limit), each job runs at once on the thread
// that posts it, as it would have on the writer.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

class WriterThread {
 public:
  WriterThread() = default;
  // Does every job posted, then ends the thread.
  ~WriterThread();
  WriterThread(const WriterThread&) = delete;
  WriterThread& operator=(const WriterThread&) = delete;

  // Runs `job` after every job posted before it. A job must not throw: what
  // it throws ends with a message on standard error, and the thread goes on.
  void post(std::function<void()> job);
  // Returns once every job posted before the call has run.
  void wait();

 private:
  void work();
  static void run(const std::function<void()>& job);

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> jobs_;
  bool busy_ = false, closing_ = false, started_ = false;
  std::thread thread_;
};

}  // namespace platform
