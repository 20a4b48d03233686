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
      {"starting inside the radius, over the face",
       {0.2f, 0.1f, 0.2f},
       {0.2f, -0.4f, 0.2f},
       0,
       {0, 1, 0},
       1e-6f},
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

// A ball that already overlaps a feature and is closing in on it touches it at
// once. Over a face that holds at any depth in front of its plane (a ball set
// down a radius above a steep floor starts well inside it); at an edge or a
// corner within a hair of the radius, as far as a bounce's push off a
// neighbouring face can carry it. Moving away, or from behind the plane, the
// ball passes. The triangle (0,0,0), (0,0,1), (1,0,0), facing up.
TEST(CollisionDetector, ABallOverlappingAFeatureAndClosingInTouchesAtOnce) {
  const SweepCase cases[] = {
      {"face, a hair inside", {0.2f, 0.245f, 0.2f}, {0.2f, 0.2f, 0.2f}, 0, {0, 1, 0}, 1e-6f},
      {"face, deeper", {0.2f, 0.18f, 0.2f}, {0.3f, 0.15f, 0.2f}, 0, {0, 1, 0}, 1e-6f},
      {"face, centre just above the plane",
       {0.2f, 1e-4f, 0.2f},
       {0.2f, -0.1f, 0.2f},
       0,
       {0, 1, 0},
       1e-6f},
      {"face, moving off", {0.2f, 0.18f, 0.2f}, {0.2f, 0.3f, 0.2f}, 1, {}, 0},
      {"face, moving along it", {0.2f, 0.18f, 0.2f}, {0.3f, 0.18f, 0.2f}, 1, {}, 0},
      {"face, centre just behind the plane", {0.2f, -1e-4f, 0.2f}, {0.2f, -0.1f, 0.2f}, 1, {}, 0},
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

// A ball set down as a course author does, its centre a radius straight above
// the floor, is inside the radius measured along the normal of a sloping
// floor: by 0.0005 on a 1 in 16, 0.026 on a 1 in 2, 0.073 at 45 degrees.
// Falling or rolling into the floor from there, it touches at once.
TEST(CollisionDetector, ABallSetDownARadiusAboveASlopeTouchesIt) {
  CollisionDetector c;
  for (const float rise : {1.0f / 16, 0.25f, 0.5f, 1.0f}) {
    SCOPED_TRACE(rise);
    // Rising along +x from x = 0 to x = 4.
    Triangle t(Tuple(0, 0, 0), Tuple(0, 0, 4), Tuple(4, 4 * rise, 0));
    const Tuple p0(2, 2 * rise + BALL_RADIUS, 1);
    for (const Tuple& v : {Tuple(0, -1, 0), Tuple(3, -1, 0), Tuple(-0.5f, -1, 2)}) {
      EXPECT_EQ(c.alphaCollide(t, p0, p0 + v * 0.01f), 0.0f);
      expectNear(t.contactNormal, t.normal(), 1e-6f);
    }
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
