// What the camera shows on every hole in data/round/ (whatever holes it
// holds): no two drawn triangles overlap in one plane, where they would
// flicker; and from the start, from where the solver's route comes to rest
// and from where a coarse grid of shots rests, the eye that c and the follow
// put behind the ball is in the open and sees the ball, and v shows the whole
// hole, the ball and the hole in fog thin enough to read; the putter's shaft
// stands clear of the ball and the aim line. No window needed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "camera/views.h"
#include "tests/course_checks.h"
#include "tests/view_checks.h"
#include "tools/shot_grid.h"
#include "world/golf_world.h"

namespace {

using namespace course_checks;

std::vector<std::string> shippedHoles() {
  std::vector<std::string> files;
  for (const auto& e :
       std::filesystem::directory_iterator(std::string(WP_SOURCE_DIR) + "/data/round")) {
    if (e.path().extension() == ".txt") files.push_back(e.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string holeName(const testing::TestParamInfo<std::string>& info) {
  return std::filesystem::path(info.param).stem().string();
}

class ShippedHole : public testing::TestWithParam<std::string> {};

bool drawn(const Triangle& t) {
  return !(t.color.x == 0 && t.color.y == 0 && t.color.z == 0);
}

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
    if (!drawn(tris[i])) continue;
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
      if (!drawn(tris[j])) continue;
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

// The positions a stroke may be played from: the start, where the solver's
// route rests, and where a coarse grid of shots from the start rests.
std::vector<Tuple> restingPlaces(const std::string& path, const GolfWorld& w) {
  std::vector<Tuple> places = {w.ballStartPosition};
  const int par = courseFilePar(path);
  if (par > 0) {
    const SimRun solve =
        runSim(path, "--solve --strokes " + std::to_string(par) + " --max-steps 3000");
    for (const std::string& line : lines(solve.out)) {
      Tuple p;
      const size_t at = line.find("\"position\":[");
      if (at != std::string::npos && line.find("\"rest\"") != std::string::npos &&
          std::sscanf(line.c_str() + at, "\"position\":[%f,%f,%f]", &p.x, &p.y, &p.z) == 3) {
        places.push_back(p);
      }
    }
  }
  std::vector<shot_grid::ShotResult> results;
  EXPECT_TRUE(shot_grid::playAll(path, coarseGrid(), kMaxSteps, 4, results));
  for (const shot_grid::ShotResult& r : results) {
    if (r.outcome == shot_grid::Outcome::Rest) places.push_back(r.position);
  }
  return places;
}

TEST_P(ShippedHole, CAndVShowTheBallAndTheHoleFromEveryRestingPlace) {
  LoadedCourse loaded = loadCourse(GetParam());
  GolfWorld& w = *loaded.world;
  const ViewSpace space(w.triangles);

  // The course's box: the corners of the hole's own drawn triangles.
  Tuple lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
  for (size_t i = FIXED_POST_TRIANGLES; i < w.triangles.size(); ++i) {
    if (!drawn(w.triangles[i])) continue;
    for (const Tuple& c : w.triangles[i].vertices) {
      for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], c[k]), hi[k] = std::max(hi[k], c[k]);
    }
  }

  const std::vector<Tuple> places = restingPlaces(GetParam(), w);
  int badC = 0, badV = 0;
  for (size_t n = 0; n < places.size(); ++n) {
    const Tuple& p = places[n];
    w.ball = GolfBall(p);
    const float aim = w.aimTowardHole();
    const CameraPose c = behindBallView(space, p, aim);
    const Tuple eye(c.eye.x, c.eye.y, c.eye.z);
    const bool open = space.clearance(eye) >= BALL_RADIUS && ViewSpace::inOpenRoom(eye, 0);
    const bool sees = space.firstHit(eye, p) == 1;
    float where = 0;
    const bool shaftAside = view_checks::shaftClear(c, p, aim, 1.5f, where);
    if ((!open || !sees || !shaftAside) && badC++ < 5) {
      ADD_FAILURE() << "c from " << p << ": eye " << eye << (open ? "" : " not in the open")
                    << (sees ? "" : ", the ball hidden")
                    << (shaftAside ? "" : ", the putter's shaft over the ball or the aim line");
    }

    // v depends on the ball only through the ball's own mark: every tenth place will do.
    if (n % 10 != 0) continue;
    const Overview v = holeOverview(w.triangles, FIXED_POST_TRIANGLES, w.ballStartPosition, p,
                                    w.holeCenter, 0.035f);
    std::vector<Tuple> shown = {p, w.holeCenter};
    for (int k = 0; k < 8; ++k) {
      shown.emplace_back(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z);
    }
    const Tuple veye(v.pose.eye.x, v.pose.eye.y, v.pose.eye.z);
    bool inView = veye.y < 50 && ViewSpace::inOpenRoom(veye, 0);
    for (const Tuple& s : shown) {
      float x, y, depth;
      inView = inView && viewCoordinates(v.pose, s, x, y, depth) && std::fabs(x) < 1 &&
               std::fabs(y) < 1 && (s - veye).length() < fogHalfDistance(v.fogDensity);
    }
    if (!inView && badV++ < 5) {
      ADD_FAILURE() << "v from " << p << ": eye " << veye << " leaves part of the hole out";
    }
  }
  EXPECT_EQ(badC, 0) << "of " << places.size() << " places";
  EXPECT_EQ(badV, 0);
}

INSTANTIATE_TEST_SUITE_P(Round, ShippedHole, testing::ValuesIn(shippedHoles()), holeName);

}  // namespace
