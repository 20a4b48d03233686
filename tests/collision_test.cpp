#include <gtest/gtest.h>

#include "physics/collision_detector.h"
#include "physics/golf_ball.h"
#include "tests/tuple_expect.h"

namespace {

struct SweepCase {
  const char* name;
  Tuple p0, p1;
  float fraction;  // 1: no contact
  Tuple normal;    // when there is one
  float tol;
};

// The triangle (0,0,0), (0,0,1), (1,0,0), facing up.
TEST(CollisionDetector, FaceEdgeAndCornerSweeps) {
  const SweepCase cases[] = {
      {"face from above", {0.2f, 0.5f, 0.2f}, {0.2f, 0, 0.2f}, 0.5f, {0, 1, 0}, 1e-6f},
      {"stops short of the plane", {0.2f, 1, 0.2f}, {0.2f, 0.5f, 0.2f}, 1, {}, 0},
      {"edge from behind", {0.2f, -0.5f, 0.15f}, {0.2f, 0, 0.15f}, 0.6f, {0, -0.2f, 0.15f}, 1e-5f},
      {"edge from outside, low",
       {0.5f, 0.15f, -0.5f},
       {0.5f, 0.15f, 0},
       0.6f,
       {0, 0.15f, -0.2f},
       1e-5f},
      {"corner", {-0.5f, 0.1f, -0.5f}, {0, 0.1f, 0}, 0.67596f, {-0.16202f, 0.1f, -0.16202f}, 1e-4f},
      {"through from behind, clear of the edges",
       {0.3f, -0.5f, 0.3f},
       {0.3f, 0.5f, 0.3f},
       1,
       {},
       0},
      {"starting inside passes through", {0.2f, 0.1f, 0.2f}, {0.2f, -0.4f, 0.2f}, 1, {}, 0},
      {"no motion", {0.2f, 0.25f, 0.2f}, {0.2f, 0.25f, 0.2f}, 1, {}, 0},
      {"face beside the triangle", {2, 0.5f, 2}, {2, 0, 2}, 1, {}, 0},
  };
  CollisionDetector c;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Triangle t;
    t.contactNormal = Tuple(7, 7, 7);
    float s = c.alphaCollide(t, k.p0, k.p1);
    EXPECT_NEAR(s, k.fraction, 1e-4f);
    if (k.fraction < 1) {
      expectNear(t.contactNormal, k.normal, k.tol);
    } else {
      EXPECT_EQ(s, 1.0f);
      EXPECT_EQ(t.contactNormal, Tuple(7, 7, 7));
    }
  }
}

// A bounce pushes the ball off along its normal, which in a wedge can carry
// it a hair inside the radius of the neighbouring face, edge or corner. From
// there, closing in, it touches at once; deeper inside, or moving away, it
// does not. The triangle (0,0,0), (0,0,1), (1,0,0), facing up.
TEST(CollisionDetector, AHairInsideTheRadiusClosingInTouchesAtOnce) {
  const SweepCase cases[] = {
      {"face", {0.2f, 0.245f, 0.2f}, {0.2f, 0.2f, 0.2f}, 0, {0, 1, 0}, 1e-6f},
      {"face, moving off", {0.2f, 0.245f, 0.2f}, {0.2f, 0.3f, 0.2f}, 1, {}, 0},
      {"face, deeper than a hair", {0.2f, 0.235f, 0.2f}, {0.2f, 0.2f, 0.2f}, 1, {}, 0},
      {"edge", {0.5f, 0, -0.245f}, {0.5f, 0, -0.2f}, 0, {0, 0, -0.245f}, 1e-6f},
      {"edge, moving along it", {0.5f, 0, -0.245f}, {0.6f, 0, -0.245f}, 1, {}, 0},
      {"edge, deeper than a hair", {0.5f, 0, -0.235f}, {0.5f, 0, -0.2f}, 1, {}, 0},
      {"corner", {-0.2f, 0, -0.145f}, {-0.1f, 0, -0.07f}, 0, {-0.2f, 0, -0.145f}, 1e-6f},
      {"corner, moving off", {-0.2f, 0, -0.145f}, {-0.3f, 0, -0.2f}, 1, {}, 0},
  };
  CollisionDetector c;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Triangle t;
    t.contactNormal = Tuple(7, 7, 7);
    const float s = c.alphaCollide(t, k.p0, k.p1);
    EXPECT_EQ(s, k.fraction);
    if (k.fraction < 1) expectNear(t.contactNormal, k.normal, k.tol);
  }
}

TEST(CollisionDetector, FaceIsOneSided) {
  CollisionDetector c;
  Triangle down(Tuple(0, 0, 0), Tuple(10, 0, 0), Tuple(0, 0, 10));
  EXPECT_EQ(c.alphaCollide(down, Tuple(2, 0.5f, 2), Tuple(2, 0, 2)), 1.0f);
  Triangle up(Tuple(0, 0, 0), Tuple(0, 0, 10), Tuple(10, 0, 0));
  EXPECT_FLOAT_EQ(c.alphaCollide(up, Tuple(2, 0.5f, 2), Tuple(2, 0, 2)), 0.5f);
}

TEST(CollisionDetector, GrazingAnEdgeCountsAsTouching) {
  CollisionDetector c;
  // Passing the cylinder of an x-axis edge at exactly the radius: D is 0.
  EXPECT_FLOAT_EQ(c.edgeCollide(Tuple(2, 0, 0), Tuple(1, 0.25f, -1), Tuple(1, 0.25f, 1)), 0.5f);
  // Beyond the edge's ends the line's cylinder does not count.
  EXPECT_EQ(c.edgeCollide(Tuple(2, 0, 0), Tuple(3, 0.1f, -1), Tuple(3, 0.1f, 1)), 1.0f);
}

TEST(CollisionDetector, DegenerateTriangleNeverCollides) {
  CollisionDetector c;
  Triangle line(Tuple(0, 0, 0), Tuple(1, 0, 0), Tuple(2, 0, 0));
  Tuple before = line.contactNormal;
  EXPECT_EQ(c.alphaCollide(line, Tuple(1, 1, 0), Tuple(1, -1, 0)), 1.0f);
  EXPECT_EQ(line.contactNormal, before);
}

}  // namespace
