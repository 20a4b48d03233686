// Any bytes as the block a large course file repeats: the input (up to 4 KiB)
// is read over and over until the course text passes 256 KiB, so that the
// triangle records go through the reader's worker thread (a batch is 4,096
// triangles) and cones and holes meet it mid-batch; the triangle limit is
// lowered to 20,000 so that courses past it are refused along the way. The
// course built must be what the records say, in their order, or nothing.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "course/course_reader.h"
#include "world/golf_world.h"
#include "world/shapes.h"

namespace {

class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
};

constexpr size_t kMaxInput = 4096, kCourseBytes = 256 * 1024, kTriangleLimit = 20000;

bool withinBound(const float* n, int count) {
  return std::all_of(n, n + count, [](float v) { return std::fabs(v) <= COURSE_COORDINATE_LIMIT; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  if (size == 0 || size > kMaxInput) return 0;
  static NullBuffer nullBuffer;
  static std::ostream nowhere(&nullBuffer);
  static GolfWorld* world = [] {
    std::cerr.rdbuf(&nullBuffer);  // the reader's diagnostics
    GolfWorld::hooks = WorldHooks{};
    GolfWorld::hooks.console = &nowhere;
    return new GolfWorld();
  }();
  const std::string block(reinterpret_cast<const char*>(data), size);
  std::string text;
  while (text.size() < kCourseBytes) text += block;

  // What the records say the course holds, read apart with the reader alone.
  // A triangle record is kept as its numbers, a cone or hole as its count.
  struct Made {
    size_t count;     // 1 for a triangle record
    float numbers[9];  // its corners
  };
  std::vector<Made> expected;
  size_t total = 0;
  {
    std::istringstream in(text);
    CourseReader reader(in, "fuzz", nowhere);
    CourseRecord r;
    Tuple axis;
    while (reader.next(r)) {
      const float* n = r.numbers;
      switch (r.kind) {
        case CourseRecordKind::Triangle:
          if (!withinBound(n, 9)) break;
          expected.push_back({1, {n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], n[8]}});
          ++total;
          break;
        case CourseRecordKind::InCone:
        case CourseRecordKind::OutCone:
          if (!withinBound(n, 9) || !coneAxis(Tuple(n[3], n[4], n[5]), Tuple(n[6], n[7], n[8]), axis)) {
            break;
          }
          expected.push_back({36, {}});
          total += 36;
          break;
        case CourseRecordKind::Hole:
          if (!withinBound(n, 3)) break;
          expected.push_back({108, {}});
          total += 108;
          break;
        default:
          break;
      }
    }
  }

  world->triangles.clear();
  world->maxTriangles = kTriangleLimit;
  std::istringstream in(text);
  const bool read = world->readCourseRecords(in, "fuzz");
  if (read != (total <= kTriangleLimit)) std::abort();
  if (!read) {
    if (!world->triangles.empty()) std::abort();
    return 0;
  }
  if (world->triangles.size() != total) std::abort();
  size_t at = 0;
  for (const Made& m : expected) {
    if (m.count == 1) {
      const Triangle& t = world->triangles[at];
      for (int v = 0; v < 3; ++v) {
        const Tuple want(m.numbers[3 * v], m.numbers[3 * v + 1], m.numbers[3 * v + 2]);
        if (!(t.vertices[v] == want)) std::abort();
      }
    }
    at += m.count;
  }
  world->reset();
  world->aimAngle = 30;
  world->aimPower = 20;
  world->keyboard(' ', 0, 0);
  for (int i = 0; i < 20 && !world->paused; ++i) world->timeStep();
  return 0;
}
