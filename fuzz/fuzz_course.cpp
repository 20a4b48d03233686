// Any bytes as a course file: reading must end, the course it builds must not
// crash the builders, and a few steps of a shot across it must not crash or
// hang the time step, whatever triangles the bytes made.
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "world/golf_world.h"

namespace {

// Discards what it is given.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
};

constexpr int kSteps = 50;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  if (size > 64 * 1024) return 0;  // each record grows the course; keep runs short
  static NullBuffer nullBuffer;
  static std::ostream nowhere(&nullBuffer);
  static GolfWorld* world = [] {
    std::cerr.rdbuf(&nullBuffer);  // the reader's diagnostics
    GolfWorld::hooks = WorldHooks{};
    GolfWorld::hooks.console = &nowhere;
    return new GolfWorld();
  }();
  world->triangles.clear();
  world->hasHole = true;

  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  world->readCourseRecords(in, "fuzz");
  // A par is a whole number from 1 to 20 or none; a start view leaves the
  // eye a right hand to step along.
  if (world->holePar < 0 || world->holePar > 20) std::abort();
  // No record with a coordinate beyond the bound is taken: the start lies
  // within it, and every triangle within what a cone can reach from there.
  const float far = COURSE_COORDINATE_LIMIT;
  for (const float c :
       {world->ballStartPosition.x, world->ballStartPosition.y, world->ballStartPosition.z}) {
    if (!(std::fabs(c) <= far)) std::abort();
  }
  for (const Triangle& t : world->triangles) {
    for (const Tuple& v : t.vertices) {
      if (!(std::fabs(v.x) <= 4 * far && std::fabs(v.y) <= 4 * far && std::fabs(v.z) <= 4 * far)) {
        std::abort();
      }
    }
  }
  world->reset();
  if (world->startView) {
    const CVector3 right = world->camera.strafe;
    if (!std::isfinite(right.x) || !std::isfinite(right.z) || (right.x == 0 && right.z == 0)) {
      std::abort();
    }
  }
  world->aimAngle = 30;
  world->aimPower = 20;
  world->keyboard(' ', 0, 0);
  for (int i = 0; i < kSteps && !world->paused; ++i) world->timeStep();
  // Without a hole the ball never drops.
  if (!world->hasHole && world->won) std::abort();
  return 0;
}
