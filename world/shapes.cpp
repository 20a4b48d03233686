#include "world/shapes.h"

#include "physics/rotation.h"
#include "world/golf_world.h"

namespace {

constexpr int kConeSegments = 36;
constexpr float kConeStepDegrees = 10;
constexpr int kHoleQuadrants = 4;
constexpr int kHoleSegmentsPerQuadrant = 9;
const Tuple kHoleWallColor(0.1f, 0.1f, 0.1f);

Triangle coloured(const Tuple& a, const Tuple& b, const Tuple& c, const Tuple& color) {
  Triangle t(a, b, c);
  t.setVisual(color);
  return t;
}

}  // namespace

bool coneAxis(const Tuple& toPeak, const Tuple& toRim, Tuple& axis) {
  float rimSquared = toRim.dot(toRim);
  if (rimSquared == 0) return false;
  axis = toPeak - (toRim * toPeak.dot(toRim)) / rimSquared;
  return axis.length() != 0;
}

void GolfWorld::courseChanged() {
  triangleIndexStale = true;
  courseMesh.builtFrom = CourseMesh::kNotBuilt;
}

void GolfWorld::clearCourse() {
  std::vector<Triangle>().swap(triangles);
  courseMesh = CourseMesh{};
  courseChanged();
}

void GolfWorld::addTriangle(Triangle t) {
  triangles.push_back(t);
  courseChanged();
}

// The rim vector is turned step by step, each rim point the previous one
// turned once more, so the last rim point meets the first only up to rounding.
// A step of -10 degrees makes faces that look towards the axis (in-cone), +10
// faces that look away from it (out-cone).
static void addCone(GolfWorld& world, const Tuple& base, const Tuple& toPeak, const Tuple& toRim,
                    const Tuple& color, float stepDegrees) {
  Tuple axis;
  if (!coneAxis(toPeak, toRim, axis)) return;
  float m[16];
  rotation::rotate(stepDegrees, axis.x, axis.y, axis.z, m);
  const Tuple peak = base + toPeak;
  Tuple a = base + toRim;
  Tuple r = toRim.matrixMultiply(m);
  Tuple b = base + r;
  for (int i = 0; i < kConeSegments; ++i) {
    world.addTriangle(coloured(peak, a, b, color));
    a = b;
    r = r.matrixMultiply(m);
    b = base + r;
  }
}

void GolfWorld::addInCone(const Tuple& base, const Tuple& toPeak, const Tuple& toRim,
                          const Tuple& color) {
  addCone(*this, base, toPeak, toRim, color, -kConeStepDegrees);
}

void GolfWorld::addOutCone(const Tuple& base, const Tuple& toPeak, const Tuple& toRim,
                           const Tuple& color) {
  addCone(*this, base, toPeak, toRim, color, kConeStepDegrees);
}

// A square plate of side 4r with a circular opening of radius 2r, and the
// shaft's wall 6r deep below the opening, open at the bottom. Plate normals
// point up; wall normals point at the shaft's axis, so the wall holds a ball
// that is inside.
void GolfWorld::addHole(const Tuple& center, const Tuple& color) {
  holeCenter = center;
  hasHole = true;
  const Tuple lowerCenter = center - Tuple(0, 6 * BALL_RADIUS, 0);
  float m[16];
  rotation::rotate(kConeStepDegrees, 0, 1, 0, m);
  const Tuple R(2 * BALL_RADIUS, 0, 0);
  const Tuple E(0, 0, 2 * BALL_RADIUS);
  const Tuple corners[kHoleQuadrants] = {center + R - E, center - R - E, center - R + E,
                                         center + R + E};
  Tuple top = center + R, low = lowerCenter + R;
  Tuple r = R.matrixMultiply(m);
  Tuple nextTop = center + r, nextLow = lowerCenter + r;
  for (int q = 0; q < kHoleQuadrants; ++q) {
    for (int s = 0; s < kHoleSegmentsPerQuadrant; ++s) {
      addTriangle(coloured(corners[q], nextTop, top, color));
      addTriangle(coloured(top, nextTop, nextLow, kHoleWallColor));
      addTriangle(coloured(nextLow, low, top, kHoleWallColor));
      top = nextTop;
      low = nextLow;
      r = r.matrixMultiply(m);
      nextTop = center + r;
      nextLow = lowerCenter + r;
    }
  }
}
