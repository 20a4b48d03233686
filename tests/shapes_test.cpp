/*
 * Checks the triangles GolfWorld builds for cones and holes by number, order, facing and colour,
 * then plays a ball into such a hole. Triangles are picked by their index in world.triangles, so
 * the tests depend on the order in which the builders append them: one per 10 degree sector for a
 * cone, three per sector for a hole. Peak and rim are offsets from the base, not points in the
 * world.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/tuple_expect.h"
#include "world/golf_world.h"

namespace {

constexpr float kDeg = 3.14159265f / 180;

class Shapes : public ::testing::Test {
 protected:
  // The hooks are shared by all worlds, so any left by an earlier test would still act on this
  // one.
  void SetUp() override { GolfWorld::hooks = WorldHooks{}; }
  GolfWorld world;
};

TEST_F(Shapes, ConesFaceTowardsOrAwayFromTheirAxis) {
  const Tuple base(0, 0, 0), peak(0, 2, 0), rim(1, 0, 0), color(1, 0, 0);
  world.addInCone(base, peak, rim, color);
  ASSERT_EQ(world.triangles.size(), 36u);
  const Triangle& in = world.triangles[0];
  expectNear(in.vertices[0], Tuple(0, 2, 0));
  expectNear(in.vertices[1], Tuple(1, 0, 0));
  expectNear(in.vertices[2], Tuple(std::cos(10 * kDeg), 0, std::sin(10 * kDeg)));
  expectNear(in.normal(), Tuple(-0.89f, -0.45f, -0.08f), 0.01f);
  EXPECT_EQ(in.color, color);

  world.addOutCone(base, peak, rim, color);
  ASSERT_EQ(world.triangles.size(), 72u);
  const Triangle& out = world.triangles[36];
  expectNear(out.vertices[2], Tuple(std::cos(10 * kDeg), 0, -std::sin(10 * kDeg)));
  expectNear(out.normal(), Tuple(0.89f, 0.45f, -0.08f), 0.01f);
  // The rim closes on itself up to rounding.
  expectNear(world.triangles[71].vertices[2], Tuple(1, 0, 0), 1e-4f);
}

TEST_F(Shapes, AnObliqueConeKeepsItsApexAndItsRimCircle) {
  const Tuple base(5, 1, 5), peak(1, 3, 0), rim(2, 0, 0);
  world.addOutCone(base, peak, rim, Tuple(1, 1, 1));
  ASSERT_EQ(world.triangles.size(), 36u);
  for (const Triangle& t : world.triangles) {
    expectNear(t.vertices[0], base + peak);
    EXPECT_NEAR((t.vertices[1] - base).length(), 2, 1e-4f);
    EXPECT_NEAR(t.vertices[1].y, 1, 1e-4f);  // the axis is the part of toPeak across toRim: +y
  }
}

TEST_F(Shapes, ConesWithoutAnAxisAreSkipped) {
  // The first cone has no rim offset and so no radius. In the second, the peak offset (2, 0, 0)
  // runs along the rim offset (1, 0, 0), which leaves no part across it to serve as axis.
  world.addInCone(Tuple(0, 0, 0), Tuple(0, 2, 0), Tuple(0, 0, 0), Tuple(1, 1, 1));
  world.addOutCone(Tuple(0, 0, 0), Tuple(2, 0, 0), Tuple(1, 0, 0), Tuple(1, 1, 1));
  EXPECT_TRUE(world.triangles.empty());
}

TEST_F(Shapes, HolePlateAndShaft) {
  world.addHole(Tuple(0, 0, 0), Tuple(0, 1, 0));
  // 36 sectors of three triangles: one of the plate, then two of the shaft wall.
  ASSERT_EQ(world.triangles.size(), 108u);
  EXPECT_EQ(world.holeCenter, Tuple(0, 0, 0));
  const Tuple rim1(0.5f * std::cos(10 * kDeg), 0, -0.5f * std::sin(10 * kDeg));
  const Triangle& plate = world.triangles[0];
  expectNear(plate.vertices[0], Tuple(0.5f, 0, -0.5f));
  expectNear(plate.vertices[1], rim1);
  expectNear(plate.vertices[2], Tuple(0.5f, 0, 0));
  expectNear(plate.normal(), Tuple(0, 1, 0));
  EXPECT_EQ(plate.color, Tuple(0, 1, 0));
  const Triangle& wall1 = world.triangles[1];
  const Triangle& wall2 = world.triangles[2];
  expectNear(wall1.vertices[2], rim1 - Tuple(0, 1.5f, 0));
  expectNear(wall2.vertices[1], Tuple(0.5f, -1.5f, 0));
  // The flat wall piece between 0 and 10 degrees faces the axis at its middle angle, 5 degrees.
  const Tuple inward(-std::cos(5 * kDeg), 0, std::sin(5 * kDeg));
  expectNear(wall1.normal(), inward);
  expectNear(wall2.normal(), inward);
  EXPECT_EQ(wall1.color, Tuple(0.1f, 0.1f, 0.1f));
  // Each quadrant's corner is a corner of the plate.
  expectNear(world.triangles[27].vertices[0], Tuple(-0.5f, 0, -0.5f));
  // A quadrant is 9 sectors, 9 * 3 = 27 triangles, so a new plate corner begins at 27, 54 and 81.
  expectNear(world.triangles[54].vertices[0], Tuple(-0.5f, 0, 0.5f));
  expectNear(world.triangles[81].vertices[0], Tuple(0.5f, 0, 0.5f));

  world.addHole(Tuple(3, 1, 3), Tuple(0, 1, 0));
  EXPECT_EQ(world.triangles.size(), 216u);
  EXPECT_EQ(world.holeCenter, Tuple(3, 1, 3));
}

TEST_F(Shapes, ABallDroppedIntoTheHoleIsHoled) {
  world.addHole(Tuple(0, 0, 0), Tuple(0, 1, 0));
  Triangle bottom(Tuple(-1, -1.1f, -1), Tuple(-1, -1.1f, 2), Tuple(2, -1.1f, -1));
  world.addTriangle(bottom);
  world.ball = GolfBall(Tuple(0.1f, 1, 0));
  world.unpause();
  // The world pauses itself once the ball is holed; the step limit ends the loop if that does not
  // happen.
  for (int i = 0; i < 2000 && !world.paused; ++i) world.timeStep();
  EXPECT_TRUE(world.won);
}

}  // namespace
