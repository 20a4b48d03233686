// The soak's own parts: its watch for tunnelling, its random courses, and
// the shots it once found going wrong, replayed.
#include "tools/soak.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <sstream>

namespace {

class Soak : public ::testing::Test {
 protected:
  void SetUp() override {
    GolfWorld::hooks = WorldHooks{};
    GolfWorld::hooks.console = &console;
  }
  void TearDown() override { GolfWorld::hooks = WorldHooks{}; }
  std::ostringstream console;
};

TEST_F(Soak, TheWatchSeesABallPassThroughAFace) {
  const std::vector<Triangle> course = {
      Triangle(Tuple(0, 0, 0), Tuple(0, 0, 10), Tuple(10, 0, 0)),    // floor, facing up
      Triangle(Tuple(20, 5, 0), Tuple(30, 5, 0), Tuple(20, 5, 10)),  // roof, facing down
      Triangle(Tuple(40, 0, 0), Tuple(41, 0, 0), Tuple(42, 0, 0)),   // no face at all
  };
  soak::TunnelWatch watch(course);
  const struct {
    const char* name;
    Tuple p0, p1;
    long crossed;
  } steps[] = {
      {"through the floor", {2, 0.3f, 2}, {2, -0.01f, 2}, 0},
      {"a radius above, to just behind", {2, 0.25f, 2}, {2.3f, -1e-6f, 2}, 0},
      {"down onto the floor", {2, 0.3f, 2}, {2, 0.2f, 2}, -1},
      {"starting inside the radius", {2, 0.2f, 2}, {2, -0.1f, 2}, -1},
      {"beside the floor's outline", {9, 0.3f, 9}, {9, -0.1f, 9}, -1},
      {"up through the floor from behind", {2, -0.3f, 2}, {2, 0.1f, 2}, -1},
      {"up through the roof", {22, 4.5f, 2}, {22, 5.1f, 2}, 1},
      {"down through the roof's back", {22, 5.5f, 2}, {22, 4.9f, 2}, -1},
      {"through the line", {41, 0.3f, 0}, {41, -0.3f, 0}, -1},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(watch.crossed(s.p0, s.p1), s.crossed);
  }
}

// The step brings a ball that is not finite back to the shot's origin as out
// of bounds; the watch must still see it as a fault, on an open course too.
TEST_F(Soak, ABallNoLongerFiniteIsAFaultThoughTheStepBroughtItBack) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    const char* name;
    float size;  // the floor's half side
    Tuple from;
  } cases[] = {
      {"from a height that is not a number", 10, {0, nan, 0}},
      {"from an infinite height", 10, {0, inf, 0}},
      {"on a floor 1e19 across", 1e19f, {0, BALL_RADIUS, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GolfWorld world;
    const float s = c.size;
    world.addTriangle(Triangle(Tuple(-s, 0, -s), Tuple(-s, 0, s), Tuple(s, 0, -s)));
    world.addTriangle(Triangle(Tuple(s, 0, -s), Tuple(-s, 0, s), Tuple(s, 0, s)));
    soak::TunnelWatch watch(world.triangles);
    soak::Shot shot;
    shot.from = c.from;
    shot.power = 10;
    const soak::ShotResult r = soak::play(world, watch, shot, false, 1000);
    EXPECT_EQ(r.fault, soak::Fault::NotFinite) << soak::faultName(r.fault);
    EXPECT_EQ(r.outcome, soak::Outcome::Fault);
  }
}

// Reads a generated course into `world`; the reader must have nothing to say
// about it.
void expectReadsCleanly(GolfWorld& world, const soak::RandomCourse& rc) {
  std::istringstream in(rc.text);
  ::testing::internal::CaptureStderr();
  world.readCourseRecords(in, rc.name);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(Soak, RandomCoursesAreTheSameForTheSameSeedAndRead) {
  EXPECT_EQ(soak::randomCourse(3, 17).text, soak::randomCourse(3, 17).text);
  EXPECT_NE(soak::randomCourse(3, 17).text, soak::randomCourse(4, 17).text);
  for (uint64_t index = 0; index < 6; ++index) {
    const soak::RandomCourse rc = soak::randomCourse(1, index);
    SCOPED_TRACE(rc.name);
    GolfWorld world;
    expectReadsCleanly(world, rc);
    EXPECT_GT(world.triangles.size(), 120u);
    EXPECT_EQ(rc.closed, index % 6 != 5);
  }
}

// Railed greens read cleanly, are closed, and offer tees on their floor: a
// ball set on one and left alone comes to rest on the green, above its lowest
// floor.
TEST_F(Soak, RailedGreensReadCleanlyAndHoldABallSetOnATee) {
  EXPECT_EQ(soak::railedCourse(3, 17).text, soak::railedCourse(3, 17).text);
  EXPECT_NE(soak::railedCourse(3, 17).text, soak::railedCourse(4, 17).text);
  for (uint64_t index = 0; index < 8; ++index) {
    const soak::RandomCourse rc = soak::railedCourse(1, index);
    SCOPED_TRACE(rc.name);
    GolfWorld world;
    expectReadsCleanly(world, rc);
    EXPECT_TRUE(rc.closed);
    ASSERT_FALSE(rc.tees.empty());
    float lowest = rc.top;
    for (const Triangle& t : world.triangles) {
      for (const Tuple& v : t.vertices) lowest = std::min(lowest, v.y);
    }
    for (const Tuple& tee : rc.tees) {
      world.ball = GolfBall(tee);
      world.unpause();
      int steps = 0;
      while (!world.paused && steps < 3000) world.timeStep(), ++steps;
      EXPECT_TRUE(world.paused);
      EXPECT_FALSE(world.wentOutOfBounds);
      const Tuple& p = world.ball.position;
      EXPECT_GT(p.y, lowest + BALL_RADIUS - 0.02f);
      EXPECT_LT(p.y, tee.y + 0.01f);
      EXPECT_TRUE(rc.x0 < p.x && p.x < rc.x1 && rc.z0 < p.z && p.z < rc.z1);
    }
  }
}

// Shots the soak found going out of closed courses, each from where the ball
// lay. On the terrains they sank into a steep floor after a bounce off a wall
// or a ridge had pushed the ball a hair inside the floor's radius, where the
// face, edge or corner used to be ignored. On the railed greens, the same
// from where a ball had come to rest on a tilted green, and from a ball set
// down a radius above a 1 in 16 green (a hair inside it along the normal);
// and balls set down a radius above steep ramps, well inside their faces. Found with seed 1; the
// text hash pins the course, so a change to a generator shows here rather
// than silently replaying another course.
TEST_F(Soak, ShotsOnceFoundSinkingThroughStayOnTheCourse) {
  const struct {
    bool railed;
    uint64_t course;
    uint64_t hash;
    float from[3], angle, power;
  } found[] = {
      // steep bare: a wedge between the floor and a wall
      {false,
       121,
       0xa8b9f1c24fbea7fcull,
       {-0x1.3a574p+5f, 0x1.1380ccp-2f, 0x1.6b81d4p+5f},
       0x1.604c92p+7f,
       0x1.60d79ep+3f},
      // steep bare: pushed into a neighbouring cell's edge
      {false,
       163,
       0xfdd0fef14645731dull,
       {-0x1.15a06p+5f, -0x1.d7c998p+1f, 0x1.7a3098p+5f},
       0x1.dce1acp+7f,
       0x1.e635aep+3f},
      // steep soup: the same at a corner
      {false,
       14,
       0x551289a386d8c027ull,
       {0x1.a4735ap+2f, 0x1.dc1efcp+3f, -0x1.49eb98p+5f},
       0x1.7d2284p+7f,
       0x1.a393fp+3f},
      // gentle, large cells with thin and tiny triangles
      {false,
       87,
       0xbf88a59fe04a659bull,
       {0x1.16439ep+5f, -0x1.1e66ap+2f, 0x1.62882ap+6f},
       0x1.10f918p+8f,
       0x1.51ca4p+4f},
      // a green tilted 1 in 8, from where the ball had come to rest
      {true,
       1391,
       0x2e65aa9ea16db36full,
       {0x1.b7a492p+5f, -0x1.04dc38p+2f, -0x1.32031p+5f},
       0x1.bcd834p+7f,
       0x1.71b9ep+3f},
      // a green tilted 1 in 16, the ball set down a radius above it
      {true,
       4501,
       0x1381370a82a82095ull,
       {0x1.ec3392p+5f, 0x1.892c12p+0f, -0x1.5c652cp+4f},
       0x1.075248p+8f,
       0x1.24c26ep+4f},
      // set down a radius above a ramp falling 1.9 over one unit
      {true,
       3801,
       0xd1b04947a4f60e2eull,
       {0x1.b652bp+5f, -0x1.e7af7cp+1f, 0x1.793bf6p+5f},
       0x1.3caad6p+7f,
       0x1.760368p+4f},
      // set down a radius above a steep ramp on a green tilted 3 in 16
      {true,
       1916,
       0x9558089e00caeab0ull,
       {-0x1.517fe8p+4f, 0x1.e8c6b6p+1f, -0x1.ba4bc6p+5f},
       0x1.927aa4p+7f,
       0x1.67644cp-1f},
  };
  for (const auto& f : found) {
    const soak::RandomCourse rc =
        f.railed ? soak::railedCourse(1, f.course) : soak::randomCourse(1, f.course);
    SCOPED_TRACE(rc.name);
    uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char ch : rc.text) hash = (hash ^ ch) * 0x100000001b3ull;
    EXPECT_EQ(hash, f.hash) << std::hex << hash;
    GolfWorld world;
    std::istringstream in(rc.text);
    world.readCourseRecords(in, rc.name);
    soak::TunnelWatch watch(world.triangles);
    soak::Shot shot;
    shot.from = Tuple(f.from[0], f.from[1], f.from[2]);
    shot.angle = f.angle;
    shot.power = f.power;
    const soak::ShotResult r = soak::play(world, watch, shot, rc.closed, 20000);
    EXPECT_EQ(r.fault, soak::Fault::None) << soak::faultName(r.fault) << " at step " << r.steps;
  }
}

// Both ten-minute soaks of seeds 21 and 22 once ended here: a ball creeping
// down a large bare closed terrain of about 1 in 14 was still rolling at the
// game's limit and was called out of bounds, out of a closed course. It now
// stops where it lies and is counted apart.
TEST_F(Soak, ASlowBallAtTheLimitStopsOnTheClosedCourse) {
  const soak::RandomCourse rc = soak::randomCourse(21, 87162);
  ASSERT_TRUE(rc.closed);
  GolfWorld world;
  expectReadsCleanly(world, rc);
  soak::TunnelWatch watch(world.triangles);
  soak::Shot shot;
  shot.from = Tuple(0x1.539e58p+3f, 0x1.a1a08ap+1f, 0x1.579ae2p+6f);
  shot.angle = 0x1.97307cp+7f;
  shot.power = 0x1.074792p+4f;
  const soak::ShotResult r = soak::play(world, watch, shot, rc.closed, 20000);
  EXPECT_EQ(r.fault, soak::Fault::None) << soak::faultName(r.fault) << " at step " << r.steps;
  EXPECT_EQ(r.outcome, soak::Outcome::Stopped);
  EXPECT_EQ(r.steps, MAX_SHOT_STEPS);
  EXPECT_TRUE(rc.x0 < r.end.x && r.end.x < rc.x1 && rc.z0 < r.end.z && r.end.z < rc.z1);
}

}  // namespace
