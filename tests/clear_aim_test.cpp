// The aim a round starts each stroke with (world/clear_aim.h): at the hole
// where the ball's straight path there is clear, else turned to a clear
// direction near it; on every shipped hole, from the start and from where
// the coarse grid's shots rest, never into a wall within two units.
#include "world/clear_aim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "physics/aim.h"
#include "physics/collision_detector.h"
#include "physics/golf_ball.h"
#include "play/round.h"
#include "tests/course_checks.h"
#include "world/golf_world.h"

namespace {

using namespace course_checks;

const Tuple kBall(0, BALL_RADIUS, 0);

// A level floor 40 units square round the origin, facing up.
std::vector<Triangle> floorCourse() {
  return {Triangle(Tuple(-20, 0, -20), Tuple(-20, 0, 20), Tuple(20, 0, 20)),
          Triangle(Tuple(-20, 0, -20), Tuple(20, 0, 20), Tuple(20, 0, -20))};
}

// A wall up to the sky in the plane x = `x`, from z0 to z1, facing -x.
void addWall(std::vector<Triangle>& course, float x, float z0, float z1) {
  course.emplace_back(Tuple(x, 0, z0), Tuple(x, 0, z1), Tuple(x, 50, z1));
  course.emplace_back(Tuple(x, 0, z0), Tuple(x, 50, z1), Tuple(x, 50, z0));
}

// How far the ball swept level along `angle` goes before it touches a face
// steeper than 45 degrees, up to `length`: the test's own look at the walls.
// The shaft under the hole at `hole`, which a ball meets only dropping in,
// is none.
float runBeforeAWall(const std::vector<Triangle>& course, const Tuple& ball, float angle,
                     float length, const Tuple& hole = Tuple(1e9f, 0, 0)) {
  const CollisionDetector detector;
  const Tuple end = ball + aimDirection(angle) * length;
  float first = 1;
  for (Triangle t : course) {
    const Tuple n = t.normal();
    if (n.length() == 0 || std::fabs(n.y) >= 0.7f * n.length()) continue;
    bool shaft = true;
    for (const Tuple& c : t.vertices) {
      shaft = shaft && std::fabs(c.x - hole.x) <= 0.51f && std::fabs(c.z - hole.z) <= 0.51f &&
              c.y <= hole.y + 0.01f && c.y >= hole.y - 1.51f;
    }
    if (!shaft) first = std::min(first, detector.alphaCollide(t, ball, end));
  }
  return first * length;
}

TEST(ClearAim, AtTheHoleWhenThePathIsClearElseTurnedClearOfTheWall) {
  std::vector<Triangle> walled = floorCourse();
  addWall(walled, 6, -1, 1);
  std::vector<Triangle> ramp = floorCourse();
  // A rise across the line, as steep as a ramp: a floor, not a wall.
  ramp.emplace_back(Tuple(4, 0, -3), Tuple(4, 0, 3), Tuple(6, 0.8f, 3));
  const struct {
    const char* what;
    std::vector<Triangle> course;
    Tuple hole;
    bool towardHole;
    float lo, hi;  // where the angle lies
  } cases[] = {
      {"open floor, hole along +x", floorCourse(), Tuple(12, 0, 0), true, 0, 0},
      // 36.87 degrees: to the fine step, not the arrows' 3 degrees.
      {"open floor, hole off the keys' steps", floorCourse(), Tuple(8, 0, -6), true, 37, 37},
      {"open floor, hole behind", floorCourse(), Tuple(-10, 0, 0.1f), true, 180.5f, 180.5f},
      {"a ramp on the way", ramp, Tuple(12, 0, 0), true, 0, 0},
      // Past the wall's end (z = 1, and the ball's radius) by the nearest
      // fine step, to the left: about 12 degrees.
      {"a wall across the line", walled, Tuple(12, 0, 0), false, 11, 13.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const AimChoice aim = clearAimTowardHole(c.course, kBall, c.hole);
    EXPECT_EQ(aim.towardHole, c.towardHole);
    EXPECT_GE(aim.angle, c.lo);
    EXPECT_LE(aim.angle, c.hi);
    EXPECT_EQ(aim.angle, std::round(aim.angle * 2) / 2);
    if (!aim.towardHole) {
      EXPECT_GE(runBeforeAWall(c.course, kBall, aim.angle, kLongAimRun), kLongAimRun);
      EXPECT_LT(runBeforeAWall(c.course, kBall, aim.angle - AIM_ANGLE_FINE, kLongAimRun),
                kLongAimRun);
    }
  }
}

// Hemmed in on three sides, the ball is aimed out of the open one, whatever
// the hole's direction.
TEST(ClearAim, ABallInACornerIsAimedOutOfIt) {
  std::vector<Triangle> course = floorCourse();
  addWall(course, 1, -1, 1);  // ahead, facing the ball
  // The sides: walls along x at z = -1 and z = 1, facing in.
  course.emplace_back(Tuple(-5, 0, -1), Tuple(1, 0, -1), Tuple(1, 50, -1));
  course.emplace_back(Tuple(-5, 0, -1), Tuple(1, 50, -1), Tuple(-5, 50, -1));
  course.emplace_back(Tuple(-5, 0, 1), Tuple(1, 50, 1), Tuple(1, 0, 1));
  course.emplace_back(Tuple(-5, 0, 1), Tuple(-5, 50, 1), Tuple(1, 50, 1));
  const AimChoice aim = clearAimTowardHole(course, kBall, Tuple(8, 0, 0));
  EXPECT_FALSE(aim.towardHole);
  EXPECT_GE(runBeforeAWall(course, kBall, aim.angle, kClearAimRun), kClearAimRun) << aim.angle;
  EXPECT_NEAR(aim.angle, 180, 30);
}

class ShippedHoleAim : public testing::TestWithParam<std::string> {};

// From the start and from where the coarse grid's shots rest, the aim the
// round sets does not run into a wall within two units (nor, aimed at the
// hole, before it).
TEST_P(ShippedHoleAim, NeverStartsPointedIntoAWallWithinTwoUnits) {
  LoadedCourse loaded = loadCourse(GetParam());
  GolfWorld& w = *loaded.world;
  const std::vector<Tuple> places = coarseGridRests(GetParam());
  // The world looks for walls through its collision index once it is built,
  // as it is after a step: the same aim as through every triangle.
  w.prepareCollisionIndex();
  int bad = 0, towardHole = 0;
  for (const Tuple& p : places) {
    w.ball = GolfBall(p);
    const float angle = w.aimTowardHole();
    const AimChoice choice = clearAimTowardHole(w.triangles, p, w.holeCenter);
    EXPECT_EQ(angle, choice.angle);
    towardHole += choice.towardHole;
    const float toHole = std::hypot(w.holeCenter.x - p.x, w.holeCenter.z - p.z);
    const float length = choice.towardHole ? std::min(2.0f, toHole) : 2.0f;
    const float run = runBeforeAWall(w.triangles, p, angle, length, w.holeCenter);
    if (run < length && bad++ < 10) {
      ADD_FAILURE() << "from (" << p.x << ", " << p.y << ", " << p.z << ") aimed at " << angle
                    << " degrees, a wall " << run << " units ahead";
    }
  }
  EXPECT_EQ(bad, 0) << "of " << places.size() << " places";
  RecordProperty("places", static_cast<int>(places.size()));
  RecordProperty("aimed_at_the_hole", towardHole);
}

INSTANTIATE_TEST_SUITE_P(Round, ShippedHoleAim, testing::ValuesIn(shippedHoles()), holeFileStem);

// wraithputt-sim --aim says the aim a round sets: on the tee, and where a
// stroke comes to rest and the follow turns the aim.
TEST(SimAim, SaysTheAimTheRoundTurnsTo) {
  const std::string hole1 = std::string(WP_SOURCE_DIR) + "/data/round/hole1.txt";
  std::ostringstream console, errors;
  GolfWorld::hooks = WorldHooks{};
  GolfWorld::hooks.console = &console;
  GolfRound round({hole1}, errors);
  GolfWorld world;
  world.setMode(&round);
  ASSERT_TRUE(round.start(world, 0));
  const float onTheTee = world.aimAngle;
  ASSERT_EQ(shot_grid::playFromHere(world, {33, 13}, kMaxSteps).outcome, shot_grid::Outcome::Rest);
  const float afterTheRest = world.aimAngle;
  GolfWorld::hooks = WorldHooks{};

  for (const auto& [args, angle] :
       {std::pair<std::string, float>{"--aim", onTheTee}, {"--shot 33,13 --aim", afterTheRest}}) {
    SCOPED_TRACE(args);
    const SimRun run = runSim(hole1, args);
    EXPECT_EQ(run.status, 0);
    const std::vector<std::string> out = lines(run.out);
    ASSERT_FALSE(out.empty());
    float printed = -1;
    ASSERT_EQ(std::sscanf(out.back().c_str(), "{\"aim\":%f,", &printed), 1) << out.back();
    EXPECT_EQ(printed, angle);
    EXPECT_NE(out.back().find("\"toward_hole\":false"), std::string::npos) << out.back();
  }
}

}  // namespace
