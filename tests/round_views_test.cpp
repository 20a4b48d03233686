// What the camera shows on every hole in data/round/ (whatever holes it
// holds): no two drawn triangles overlap in one plane, where they would
// flicker; and from the start and from where a coarse grid of shots rests,
// the eye that c and the follow put behind the ball is in the open and sees
// the ball past the putter's shaft, and v shows the whole hole, the ball and
// the hole in fog thin enough to read. No window needed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "camera/views.h"
#include "tests/course_checks.h"
#include "tests/view_checks.h"
#include "tools/shot_grid.h"
#include "world/golf_world.h"

namespace {

using namespace course_checks;

class ShippedHole : public testing::TestWithParam<std::string> {};

// Two triangles in one plane, both already projected on to it: they overlap
// when no edge of either separates them by more than `slack` (so triangles
// that only share an edge or a corner do not count).
bool overlapInPlane(const float a[3][2], const float b[3][2], float slack) {
  const float(*tris[2])[2] = {a, b};
  for (int which = 0; which < 2; ++which) {
    const float(*t)[2] = tris[which];
    for (int i = 0; i < 3; ++i) {
      const float ex = t[(i + 1) % 3][0] - t[i][0], ez = t[(i + 1) % 3][1] - t[i][1];
      const float nx = -ez, nz = ex;  // a normal of the edge
      const float len = std::hypot(nx, nz);
      if (len == 0) return false;
      auto along = [&](const float p[2]) { return (nx * p[0] + nz * p[1]) / len; };
      float loA = 1e30f, hiA = -1e30f, loB = 1e30f, hiB = -1e30f;
      for (int k = 0; k < 3; ++k) {
        loA = std::min(loA, along(a[k])), hiA = std::max(hiA, along(a[k]));
        loB = std::min(loB, along(b[k])), hiB = std::max(hiB, along(b[k]));
      }
      if (hiA <= loB + slack || hiB <= loA + slack) return false;
    }
  }
  return true;
}

// The depth test cannot tell apart two drawn faces in one plane: where they
// overlap the picture flickers between them as the eye moves.
TEST_P(ShippedHole, NoTwoDrawnTrianglesOverlapInOnePlane) {
  LoadedCourse loaded = loadCourse(GetParam());
  const std::vector<Triangle>& tris = loaded.world->triangles;
  int found = 0;
  for (size_t i = 0; i < tris.size(); ++i) {
    if (tris[i].invisible()) continue;
    Tuple n = tris[i].normal();
    n.normalize();
    // Project on to the plane of the two axes the normal leans on least.
    int drop = 0;
    for (int k = 1; k < 3; ++k) {
      if (std::fabs(n[k]) > std::fabs(n[drop])) drop = k;
    }
    const int u = (drop + 1) % 3, v = (drop + 2) % 3;
    const float offset = n.dot(tris[i].vertices[0]);
    for (size_t j = i + 1; j < tris.size(); ++j) {
      if (tris[j].invisible()) continue;
      Tuple m = tris[j].normal();
      m.normalize();
      if (std::fabs(std::fabs(n.dot(m)) - 1) > 1e-4f) continue;
      bool inPlane = true;
      for (const Tuple& c : tris[j].vertices)
        inPlane = inPlane && std::fabs(n.dot(c) - offset) < 1e-3f;
      if (!inPlane) continue;
      float a[3][2], b[3][2];
      for (int k = 0; k < 3; ++k) {
        a[k][0] = tris[i].vertices[k][u], a[k][1] = tris[i].vertices[k][v];
        b[k][0] = tris[j].vertices[k][u], b[k][1] = tris[j].vertices[k][v];
      }
      if (overlapInPlane(a, b, 1e-3f) && found++ < 5) {
        ADD_FAILURE() << "triangles " << i << " and " << j << " overlap in one plane:\n"
                      << tris[i] << tris[j];
      }
    }
  }
  EXPECT_EQ(found, 0);
}

// From the start and from where a coarse grid of shots from it rests (one
// place to each half-unit cell); the solver's route is checked where the
// route is played (round_holes_test.cpp).
TEST_P(ShippedHole, CAndVShowTheBallAndTheHoleFromTheStartAndWhereShotsRest) {
  LoadedCourse loaded = loadCourse(GetParam());
  GolfWorld& w = *loaded.world;
  std::vector<Tuple> places = {w.ballStartPosition};
  std::vector<shot_grid::ShotResult> results;
  ASSERT_TRUE(shot_grid::playAll(GetParam(), shot_grid::coarseGrid(), kMaxSteps, 4, results));
  std::set<std::pair<int, int>> cells;
  for (const shot_grid::ShotResult& r : results) {
    const std::pair<int, int> cell(static_cast<int>(std::floor(r.position.x * 2)),
                                   static_cast<int>(std::floor(r.position.z * 2)));
    if (r.outcome == shot_grid::Outcome::Rest && cells.insert(cell).second) {
      places.push_back(r.position);
    }
  }
  view_checks::expectViewsShowTheBall(w, places, 10);
}

INSTANTIATE_TEST_SUITE_P(Round, ShippedHole, testing::ValuesIn(shippedHoles()), holeFileStem);

}  // namespace
