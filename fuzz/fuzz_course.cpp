// Any bytes as a course file: the record reader must end, and applying its
// records to a world the way GolfWorld::readFile does must not crash.
#include <sstream>
#include <string>

#include "course/course_reader.h"
#include "course/shapes.h"
#include "world/golf_world.h"

namespace {

Tuple tupleAt(const float* n) { return Tuple(n[0], n[1], n[2]); }

// Discards what it is given.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  if (size > 64 * 1024) return 0;  // each record grows the course; keep runs short
  static NullBuffer nullBuffer;
  static std::ostream nowhere(&nullBuffer);
  static GolfWorld* world = [] {
    GolfWorld::hooks = WorldHooks{};
    GolfWorld::hooks.console = &nowhere;
    return new GolfWorld();
  }();
  world->triangles.clear();

  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  CourseReader reader(in, "fuzz", nowhere);
  CourseRecord r;
  Tuple start(0, 0, 0);
  while (reader.next(r)) {
    const float* n = r.numbers;
    switch (r.kind) {
      case CourseRecordKind::Triangle: {
        Triangle t(tupleAt(n), tupleAt(n + 3), tupleAt(n + 6));
        t.setVisual(tupleAt(n + 9));
        world->addTriangle(t);
        break;
      }
      case CourseRecordKind::InCone:
      case CourseRecordKind::OutCone: {
        Tuple axis;
        if (!coneAxis(tupleAt(n + 3), tupleAt(n + 6), axis)) break;
        if (r.kind == CourseRecordKind::InCone) {
          world->addInCone(tupleAt(n), tupleAt(n + 3), tupleAt(n + 6), tupleAt(n + 9));
        } else {
          world->addOutCone(tupleAt(n), tupleAt(n + 3), tupleAt(n + 6), tupleAt(n + 9));
        }
        break;
      }
      case CourseRecordKind::BallVelocity:
        break;
      case CourseRecordKind::BallPosition:
        start = tupleAt(n);
        break;
      case CourseRecordKind::Hole:
        world->addHole(tupleAt(n), tupleAt(n + 3));
        break;
    }
  }
  world->setBallStart(start, Tuple(0, 0, 0));
  return 0;
}
