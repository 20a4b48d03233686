/*
 * Checks how a GolfBall bounces, falls, moves, stops and is copied. Each test sets velocity and
 * spin directly, calls one step of the physics and compares the fields that result. The bounce
 * table also reads the platform's sound record, which is shared state and has to be cleared before
 * each row.
 */
#include "physics/golf_ball.h"

#include <gtest/gtest.h>

#include <cmath>

#include "physics/rotation.h"
#include "platform/sound_record.h"
#include "tests/tuple_expect.h"

namespace {

struct BounceCase {
  const char* name;
  Tuple velocity, spin, normal;
  Tuple wantVelocity, wantSpin;
  float lift;  // how far the ball is pushed up
  std::vector<std::string> sounds;
};

TEST(GolfBall, BounceTable) {
  // In the hard landing the speed 4 into the floor comes back as 2.8, a factor of 0.7, and the
  // sliding speed 3 loses 0.15 * 3 = 0.45 to become 2.55. The spin gained is that 0.45 times 0.95,
  // the factor that also takes -12 to -11.4 in the rolling row.
  const BounceCase cases[] = {
      {"hard landing",
       {3, -4, 0},
       {0, 0, 0},
       {0, 1, 0},
       {2.55f, 2.8f, 0},
       {0, 0, -0.95f * 0.15f * 3},
       0.005f,
       {"quack.wav"}},
      {"rolling without slip",
       {3, 0, 0},
       {0, 0, -12},
       {0, 1, 0},
       {3, 0, 0},
       {0, 0, -11.4f},
       0.005f,
       {}},
      {"slow bounce halts",
       {0.1f, -0.3f, 0},
       {0, 0, 0},
       {0, 1, 0},
       {0, 0, 0},
       {0, 0, 0},
       0.005f,
       {"ooh.wav"}},
      {"long normal is normalised",
       {3, -4, 0},
       {0, 0, 0},
       {0, 5, 0},
       {2.55f, 2.8f, 0},
       {0, 0, -0.95f * 0.15f * 3},
       0.005f,
       {"quack.wav"}},
      {"zero normal changes nothing",
       {3, -4, 0},
       {1, 2, 3},
       {0, 0, 0},
       {3, -4, 0},
       {1, 2, 3},
       0,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::clearRecordedSounds();
    GolfBall ball(Tuple(0, 1, 0), c.velocity);
    ball.spin = c.spin;
    ball.bounce(c.normal);
    expectNear(ball.velocity, c.wantVelocity);
    expectNear(ball.spin, c.wantSpin);
    EXPECT_NEAR(ball.position.y - 1, c.lift, 1e-6f);
    EXPECT_EQ(platform::recordedSounds(), c.sounds);
  }
}

TEST(GolfBall, StopsOnlyWhenExactlyStill) {
  GolfBall ball(Tuple(0, 0, 0), Tuple(0, 1e-30f, 0));
  // Squared as a float, 1e-30f underflows to 0, so a test on the squared speed would wrongly find
  // this ball still.
  EXPECT_FALSE(ball.mayBeStopped());
  ball.halt();
  EXPECT_TRUE(ball.mayBeStopped());
}

TEST(GolfBall, GravityAndPositionAtUseFloatStepProducts) {
  GolfBall ball;
  EXPECT_EQ(ball.position, Tuple(0, 0, BALL_RADIUS));
  ball.feelGravity();
  EXPECT_EQ(ball.velocity, Tuple(0, -(10.0f * 0.01f), 0));
  // The float product rounds to just below 0.1f, so a gravity step written as 0.1f would fail
  // here.
  EXPECT_LT(-ball.velocity.y, 0.1f);
  ball.velocity = Tuple(1, 2, 3);
  EXPECT_EQ(ball.positionAt(0), ball.position);
  EXPECT_EQ(ball.positionAt(1), ball.position + Tuple(1, 2, 3) * 0.01f);
}

TEST(GolfBall, MoveTurnsByAWholeStepOfSpinWhateverTheFraction) {
  GolfBall ball(Tuple(0, 0, 0), Tuple(1, 0, 0));
  ball.spin = Tuple(0, 0, 10);  // 0.1 rad per step about +z
  ball.move(0);
  EXPECT_EQ(ball.position, Tuple(0, 0, 0));
  Tuple turned = Tuple(1, 0, 0).matrixMultiply(ball.orientation);
  EXPECT_NEAR(std::atan2(turned.y, turned.x), 0.1, 1e-5);
  // Half a step moves the ball 1 * 0.5 * 0.01 = 0.005, yet the angle grows by a full 0.1 to 0.2.
  ball.move(0.5f);
  EXPECT_FLOAT_EQ(ball.position.x, 0.005f);
  turned = Tuple(1, 0, 0).matrixMultiply(ball.orientation);
  EXPECT_NEAR(std::atan2(turned.y, turned.x), 0.2, 1e-5);
}

TEST(GolfBall, AssignmentCopiesEverything) {
  GolfBall a(Tuple(1, 2, 3), Tuple(4, 5, 6));
  a.spin = Tuple(0, 9, 0);
  // Moving with spin turns the orientation, so the loop below compares a matrix that has really
  // changed.
  a.move(1);
  GolfBall b;
  b = a;
  EXPECT_EQ(b.position, a.position);
  EXPECT_EQ(b.velocity, a.velocity);
  EXPECT_EQ(b.spin, a.spin);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(b.orientation[i], a.orientation[i]);
}

}  // namespace
