#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "platform/clock_manual.h"
#include "platform/sound_record.h"
#include "world/golf_world.h"

namespace {

// A world without textures or scenery, printing into a string.
class StepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GolfWorld::hooks = WorldHooks{};
    GolfWorld::hooks.console = &console;
    world = std::make_unique<GolfWorld>();
  }
  void TearDown() override { GolfWorld::hooks = WorldHooks{}; }

  void placeBall(Tuple position, Tuple velocity = Tuple(0, 0, 0)) {
    world->ball = GolfBall(position, velocity);
    world->shotOrigin = position;
    world->unpause();
  }
  void addFloor(float y, const Tuple& color = Tuple(0.2f, 0.6f, 0.2f)) {
    Triangle t(Tuple(-10, y, -10), Tuple(-10, y, 20), Tuple(20, y, -10));
    t.setVisual(color);
    world->addTriangle(t);
  }
  int runUntilPaused(int limit = 10000) {
    int steps = 0;
    while (!world->paused && steps < limit) world->timeStep(), ++steps;
    return steps;
  }

  std::ostringstream console;
  std::unique_ptr<GolfWorld> world;
};

TEST_F(StepTest, PausedWorldDoesNothing) {
  platform::setClockMillis(500);
  world->ball.velocity = Tuple(1, 0, 0);
  world->lastStepClock = 7;
  world->timeStep();
  EXPECT_EQ(world->lastStepClock, 7);
  EXPECT_EQ(world->simTime, 0);
  EXPECT_EQ(world->ball.position, Tuple(0, 0, BALL_RADIUS));
}

TEST_F(StepTest, WithoutTrianglesTheBallFallsOneWholeStepAndTheClockIsStamped) {
  placeBall(Tuple(0, 5, 0), Tuple(1, 0, 0));
  platform::setClockMillis(1234);
  world->timeStep();
  GolfBall expected(Tuple(0, 5, 0), Tuple(1, 0, 0));
  expected.feelGravity();
  expected.move(1);
  EXPECT_EQ(world->ball.position, expected.position);
  EXPECT_FALSE(world->paused);
  EXPECT_EQ(world->lastStepClock, 1234);
  EXPECT_FLOAT_EQ(world->simTime, 0.01f);
}

TEST_F(StepTest, ABallDroppedOnAFloorBouncesLowerEachTimeAndRests) {
  addFloor(0);
  placeBall(Tuple(0, 2, 0));
  float lastPeak = 2, y = 2;
  bool rising = false;
  int steps = 0;
  while (!world->paused && steps < 5000) {
    world->timeStep();
    ++steps;
    float now = world->ball.position.y;
    if (rising && now < y) {
      EXPECT_LT(y, lastPeak);
      lastPeak = y;
    }
    rising = now > y;
    y = now;
  }
  EXPECT_TRUE(world->paused);
  EXPECT_FALSE(world->won);
  EXPECT_NEAR(world->ball.position.y, BALL_RADIUS, 0.01f);
  EXPECT_EQ(platform::recordedSounds().back(), "ooh.wav");
}

// Two floors touched in one sub-step: the ball bounces off the mean of both
// normals when the second contact comes within the grouping window of the
// first, and off the first alone when it comes later.
TEST_F(StepTest, ContactsWithinTheWindowAreAveraged) {
  CollisionDetector probe;
  for (float offset : {0.0002f, 0.0008f}) {
    SCOPED_TRACE(offset);
    SetUp();
    addFloor(0);
    // A floor tilted about the z axis, a little higher under the ball.
    const float k = 0.1f;
    const float c = BALL_RADIUS * std::sqrt(1 + k * k) - BALL_RADIUS - offset;
    Triangle tilted(Tuple(-10, -10 * k - c, -10), Tuple(-10, -10 * k - c, 20),
                    Tuple(20, 20 * k - c, -10));
    tilted.setVisual(Tuple(1, 0, 0));
    world->addTriangle(tilted);
    placeBall(Tuple(0, 0.35f, 0), Tuple(0, -10, 0));

    GolfBall expected = world->ball;
    expected.feelGravity();
    Triangle floorCopy = world->triangles[0], tiltCopy = world->triangles[1];
    float fFloor = probe.alphaCollide(floorCopy, expected.positionAt(0), expected.positionAt(1));
    float fTilt = probe.alphaCollide(tiltCopy, expected.positionAt(0), expected.positionAt(1));
    ASSERT_LT(fTilt, fFloor);
    const bool grouped = static_cast<double>(fFloor) < fTilt + COLL_PREC;
    EXPECT_EQ(grouped, offset < 0.0005f);
    expected.move(fTilt);
    expected.bounce(grouped ? (floorCopy.contactNormal + tiltCopy.contactNormal) / 2.0f
                            : tiltCopy.contactNormal);

    world->timeStep();
    EXPECT_EQ(world->ball.velocity, expected.velocity);
  }
}

TEST_F(StepTest, HoleBox) {
  struct Case {
    Tuple p;
    bool in;
  } cases[] = {
      {{0.25f, -0.5f, -0.25f}, true}, {{-0.25f, -1.25f, 0.25f}, true}, {{0.26f, -0.5f, 0}, false},
      {{0, -0.49f, 0}, false},        {{0, -1.26f, 0}, false},         {{0, -0.75f, -0.26f}, false},
  };
  for (const auto& c : cases) {
    world->ball = GolfBall(c.p);
    EXPECT_EQ(world->ballInHole(), c.in) << c.p;
  }
}

TEST_F(StepTest, ABallThatStopsInTheHoleBoxIsHoled) {
  addFloor(-1.0f);  // the ball rests at -0.75, inside the box under the centre (0, 0, 0)
  placeBall(Tuple(0, -0.6f, 0));
  runUntilPaused();
  EXPECT_TRUE(world->paused);
  EXPECT_TRUE(world->won);
}

TEST_F(StepTest, AnOutOfBoundsBallReturnsToTheShotOrigin) {
  addFloor(0);
  world->strokes = 3;
  placeBall(Tuple(19, 0.26f, 0), Tuple(20, 0, 0));
  runUntilPaused();
  EXPECT_TRUE(world->paused);
  EXPECT_FALSE(world->won);
  EXPECT_TRUE(world->wentOutOfBounds);
  EXPECT_EQ(world->ball.position, Tuple(19, 0.26f, 0));
  EXPECT_TRUE(world->ball.mayBeStopped());
  EXPECT_EQ(world->strokes, 3);
  EXPECT_EQ(console.str(), "Out of bounds\n");
  // It fell at least 20 units below the floor first.
  world->unpause();
  world->timeStep();
  EXPECT_FALSE(world->wentOutOfBounds);
}

// Every shot ends. A ball far above the course, beside it or not a number is
// out of bounds at once (set at y = 1e6 it used to fall for 44,718 steps, and
// at 1e30 for ever, with no key working meanwhile), and back where the shot
// was taken.
TEST_F(StepTest, ABallFarOutsideTheCourseIsOutAtOnce) {
  const float nan = std::nanf("");
  const struct {
    const char* name;
    Tuple position;
  } cases[] = {
      {"far above", {5, 1e6f, 5}},
      {"very far above", {5, 1e30f, 5}},
      {"beside", {1e6f, 0.25f, 5}},
      {"behind", {5, 0.25f, -1e6f}},
      {"not a number", {5, nan, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    addFloor(0);
    world->shotOrigin = Tuple(1, 0.25f, 1);
    world->ball = GolfBall(c.position);
    world->unpause();
    world->timeStep();
    EXPECT_TRUE(world->wentOutOfBounds);
    EXPECT_TRUE(world->paused);
    EXPECT_EQ(world->ball.position, Tuple(1, 0.25f, 1));
  }
}

// The margins do not bite a real shot: a ball sent straight up as fast as
// the power bar allows, from a floor that is the whole course, comes down and
// rests on it.
TEST_F(StepTest, AFullPowerBallStraightUpComesBackDown) {
  Triangle t(Tuple(-100, 0, -100), Tuple(-100, 0, 100), Tuple(100, 0, -100));
  world->addTriangle(t);
  placeBall(Tuple(-5, BALL_RADIUS, -5), Tuple(0, AIM_POWER_MAX, 0));
  runUntilPaused(MAX_SHOT_STEPS);
  EXPECT_TRUE(world->paused);
  EXPECT_FALSE(world->wentOutOfBounds);
  EXPECT_NEAR(world->ball.position.y, BALL_RADIUS, 0.01f);
}

// The course reader's coordinate bound is where the physics still holds: a
// floor reaching it holds a ball set down on it and rolled, near the origin
// and far out. (With its corners at 5e9 the ball sinks through.)
TEST_F(StepTest, AFloorAsLargeAsTheBoundHoldsTheBall) {
  const float b = COURSE_COORDINATE_LIMIT;
  for (const float at : {0.5f, -0.9f * b, 0.9f * b}) {
    SCOPED_TRACE(at);
    SetUp();
    world->addTriangle(Triangle(Tuple(-b, 0, -b), Tuple(-b, 0, b), Tuple(b, 0, -b)));
    world->addTriangle(Triangle(Tuple(b, 0, b), Tuple(b, 0, -b), Tuple(-b, 0, b)));
    for (const Tuple& v : {Tuple(0, 0, 0), Tuple(7, 0, -3), Tuple(-2, -1, 5)}) {
      placeBall(Tuple(at, BALL_RADIUS + 0.1f, at), v);
      runUntilPaused(MAX_SHOT_STEPS);
      EXPECT_FALSE(world->wentOutOfBounds);
      EXPECT_NEAR(world->ball.position.y, BALL_RADIUS, 0.01f);
    }
  }
}

// A shot that never settles ends after MAX_SHOT_STEPS steps, and the keys
// work again. A ball beside the hole of a course without triangles falls for
// ever, with no box to leave and no course to stop on: it is out of bounds.
TEST_F(StepTest, AShotEndsAfterTheLongestPlay) {
  placeBall(Tuple(5, 5, 5));
  EXPECT_EQ(runUntilPaused(2 * MAX_SHOT_STEPS), MAX_SHOT_STEPS);
  EXPECT_TRUE(world->wentOutOfBounds);
  EXPECT_EQ(world->ball.position, Tuple(5, 5, 5));
  world->keyboard(' ', 0, 0);
  EXPECT_FALSE(world->paused);
  // The count starts again with each shot.
  EXPECT_EQ(runUntilPaused(2 * MAX_SHOT_STEPS), MAX_SHOT_STEPS);
}

// On a large closed terrain sloping about 1 in 14 a ball creeps down at a
// steady 0.45 units a second from its 4,000th step. At the limit it stops
// where it is, on the course: the stroke counts once, as any rest, the
// console says why, and the next stroke is played from there. The wraith
// playing the same stroke stops beside it. (It used to be called out of
// bounds and brought back up the slope.)
TEST_F(StepTest, AShotStillRollingOnTheCourseAtTheLimitStopsWhereItIs) {
  ASSERT_TRUE(world->readFile(WP_SOURCE_DIR "/tests/data/long_gentle_slope.txt"));
  world->reset();
  const Tuple start = world->ballStartPosition;
  const Shot creep{203.594696f, 16.4549732f};
  world->wraith.shots = {creep};
  world->aimAngle = creep.angle;
  world->aimPower = creep.power;
  console.str("");
  world->shoot();
  EXPECT_EQ(runUntilPaused(2 * MAX_SHOT_STEPS), MAX_SHOT_STEPS);
  EXPECT_TRUE(world->stoppedAtLimit);
  EXPECT_FALSE(world->wentOutOfBounds);
  EXPECT_FALSE(world->won);
  EXPECT_TRUE(world->ball.mayBeStopped());
  const Tuple stopped = world->ball.position;
  EXPECT_GT((stopped - start).length(), 30);
  EXPECT_EQ(world->strokes, 1);
  EXPECT_EQ(world->outcomes, std::vector<Outcome>{Outcome::Rest});
  EXPECT_EQ(console.str(), std::string(kStoppedAtLimitLine) + "\n");
  EXPECT_EQ(world->wraith.ball.position, stopped);
  EXPECT_FALSE(world->wraith.rolling);

  world->aimPower = AIM_POWER_INC;
  world->shoot();
  world->timeStep();
  EXPECT_FALSE(world->stoppedAtLimit);
  runUntilPaused();
  EXPECT_EQ(world->strokes, 2);
  EXPECT_LT((world->ball.position - stopped).length(), 2);
}

// Contacts that kept coming at fraction 0 would never use up a step. Past the
// cap the ball halts where it is and the game returns to aiming. With the cap
// at one sub-step, any bounce within a step reaches it.
TEST_F(StepTest, SubStepCapHaltsTheBall) {
  addFloor(0);
  placeBall(Tuple(0, 0.3f, 0), Tuple(3, -10, 0));
  world->maxSubSteps = 1;
  world->timeStep();
  EXPECT_EQ(world->lastSubSteps, 1);
  EXPECT_TRUE(world->paused);
  EXPECT_TRUE(world->ball.mayBeStopped());

  // With the ordinary cap the same bounce takes two sub-steps and rolls on.
  SetUp();
  addFloor(0);
  placeBall(Tuple(0, 0.3f, 0), Tuple(3, -10, 0));
  world->timeStep();
  EXPECT_EQ(world->lastSubSteps, 2);
  EXPECT_FALSE(world->paused);
}

}  // namespace
