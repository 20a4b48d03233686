#pragma once
// TriangleMaker: the triangles of a course's triangle records, made in the
// records' order and appended to the course. Working out a triangle's frames
// takes about as long as reading its numbers, so on a large course they are
// made on a second thread, a batch at a time, while the reading goes on; a
// course of fewer than a batch's triangles is made on the reader's thread,
// when done() is called, and so is every batch when no thread can be
// started. Nothing but this touches the list between add() and done().
#include <array>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "physics/triangle.h"

class TriangleMaker {
 public:
  static constexpr size_t kBatch = 4096, kQueued = 4;

  explicit TriangleMaker(std::vector<Triangle>& triangles) : triangles_(triangles) {}
  // Drops what is not made yet.
  ~TriangleMaker();
  TriangleMaker(const TriangleMaker&) = delete;
  TriangleMaker& operator=(const TriangleMaker&) = delete;

  // A triangle record's twelve numbers: three corners, then the colour.
  void add(const float* numbers);

  // Every triangle added so far is in the list, which is the caller's again;
  // throws what making one threw (an allocation failure as the list grows),
  // after which the triangles made before it stand and the rest is dropped.
  void done();

 private:
  using Batch = std::vector<std::array<float, 12>>;

  void make(const Batch& batch);
  void work();

  std::vector<Triangle>& triangles_;
  Batch filling_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Batch> queued_;
  bool busy_ = false, closing_ = false;
  bool alone_ = false;  // no thread could be started: every batch is made here
  std::exception_ptr failed_;
  std::thread worker_;
};
