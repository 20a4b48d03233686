/*
 * Passes full batches from the reading thread to one worker through a queue under mutex_. One
 * condition variable carries the signals both ways, so each wait tests its own condition. filling_
 * and alone_ stay with the reading thread and need no lock.
 */
#include "world/triangle_maker.h"

#include <algorithm>
#include <utility>

#include "platform/thread_start.h"

namespace {

Tuple tupleAt(const float* n) {
  return Tuple(n[0], n[1], n[2]);
}

}  // namespace

TriangleMaker::~TriangleMaker() {
  if (!worker_.joinable()) return;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Set under the lock, so the worker cannot miss it between testing its condition and going to
    // sleep.
    closing_ = true;
  }
  changed_.notify_all();
  worker_.join();
}

void TriangleMaker::add(const float* numbers) {
  std::array<float, 12> record;
  std::copy(numbers, numbers + 12, record.begin());
  filling_.push_back(record);
  if (filling_.size() < kBatch) return;
  if (!worker_.joinable() && !alone_) {
    alone_ = !platform::startThread(worker_, [this] { work(); });
  }
  if (alone_) {
    make(filling_);
    filling_.clear();
    return;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  // A few batches ahead at most, whatever the reading's pace.
  changed_.wait(lock, [this] { return queued_.size() < kQueued; });
  queued_.push_back(std::move(filling_));
  filling_ = Batch();
  filling_.reserve(kBatch);
  lock.unlock();
  changed_.notify_all();
}

void TriangleMaker::done() {
  if (!worker_.joinable()) {
    make(filling_);
    filling_.clear();
    return;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  // The part batch left over: of 10000 triangles, two batches of 4096 went through add() and 1808
  // go here.
  if (!filling_.empty()) queued_.push_back(std::move(filling_));
  filling_ = Batch();
  changed_.notify_all();
  // An empty queue is not enough, since the worker takes a batch out before making it; busy_
  // covers that one.
  changed_.wait(lock, [this] { return queued_.empty() && !busy_; });
  // Clearing failed_ lets the worker make batches again afterwards.
  if (failed_) std::rethrow_exception(std::exchange(failed_, nullptr));
}

void TriangleMaker::make(const Batch& batch) {
  for (const std::array<float, 12>& n : batch) {
    triangles_.emplace_back(tupleAt(&n[0]), tupleAt(&n[3]), tupleAt(&n[6]))
        .setVisual(tupleAt(&n[9]));
  }
}

void TriangleMaker::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return closing_ || !queued_.empty(); });
    // Tested before the queue, so waiting batches are dropped on closing.
    if (closing_) return;
    Batch batch = std::move(queued_.front());
    queued_.pop_front();
    busy_ = true;
    const bool failed = failed_ != nullptr;
    lock.unlock();
    changed_.notify_all();
    std::exception_ptr failure;
    try {
      // After a failure the reading is to end with it: the rest is dropped.
      if (!failed) make(batch);
    } catch (...) {
      failure = std::current_exception();
    }
    batch = Batch();  // freed here, not under the lock
    lock.lock();
    if (failure) failed_ = failure;
    busy_ = false;
    changed_.notify_all();
  }
}
