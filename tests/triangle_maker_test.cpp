// The course's triangles made on a second thread (world/triangle_maker.h):
// what goes wrong there comes out where the course is read.
#include "world/triangle_maker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>
#include <vector>

namespace {

// While set, every allocation off the test's own thread fails: on the
// worker, that is its list growing past the room reserved for it, as it does
// when the reserve itself could not be had.
std::atomic<bool> failElsewhere{false};
const std::thread::id testThread = std::this_thread::get_id();

}  // namespace

// This program's allocations, so that they can be made to fail.
void* operator new(size_t size) {
  if (failElsewhere && std::this_thread::get_id() != testThread) throw std::bad_alloc();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size) {
  return operator new(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
  std::free(p);
}

namespace {

constexpr size_t kBatch = TriangleMaker::kBatch;

// Triangle i: its first corner at x = i.
void addTriangles(TriangleMaker& maker, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i) {
    const float x = static_cast<float>(i);
    const float n[12] = {x, 0, 0, x, 0, 1, x + 1, 0, 0, 0.2f, 0.6f, 0.2f};
    maker.add(n);
  }
}

// The failure comes out of done() on the reader's thread, after the reader
// waited on a full queue meanwhile; the triangles made before it stand, in
// order, and the rest is dropped.
TEST(TriangleMaker, AFailureOnTheWorkerEndsTheMakingWithItAndKeepsWhatWasMade) {
  const struct {
    const char* what;
    size_t room, made;
  } cases[] = {
      {"the list grows in the first batch", 0, 0},
      {"in the second, the first having room", kBatch, kBatch},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Triangle> list;
    list.reserve(c.room);
    {
      TriangleMaker maker(list);
      failElsewhere = true;
      addTriangles(maker, 0, 10 * kBatch);
      EXPECT_THROW(maker.done(), std::bad_alloc);
      failElsewhere = false;
    }
    ASSERT_EQ(list.size(), c.made);
    for (size_t i = 0; i < list.size(); ++i) ASSERT_EQ(list[i].vertices[0].x, float(i)) << i;
  }
}

// A reading that ends before done() (a fault on the reader's own thread)
// ends the worker too, with whole batches made.
TEST(TriangleMaker, AReadingThatEndsEarlyEndsTheWorker) {
  std::vector<Triangle> list;
  {
    TriangleMaker maker(list);
    addTriangles(maker, 0, 3 * kBatch + 10);
  }
  EXPECT_EQ(list.size() % kBatch, 0u);
  EXPECT_LE(list.size(), 3 * kBatch);
  for (size_t i = 0; i < list.size(); ++i) ASSERT_EQ(list[i].vertices[0].x, float(i)) << i;
}

}  // namespace
