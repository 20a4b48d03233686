// The idle callback's step gate, on the hand-set clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>

#include "app/step_gate.h"
#include "platform/clock_manual.h"
#include "play/round.h"

namespace {

class StepGateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GolfWorld::hooks = WorldHooks{};
    GolfWorld::hooks.console = &console;
    platform::setClockMillis(1000);
    world = std::make_unique<GolfWorld>();  // reset stamps the clock: 1000
    world->setBallStart(Tuple(0, 50, 0), Tuple(0, 0, 0));
    world->reset();
    world->unpause();  // falling freely: every step shows in simTime
  }
  void TearDown() override { GolfWorld::hooks = WorldHooks{}; }

  std::ostringstream console;
  std::unique_ptr<GolfWorld> world;
};

TEST_F(StepGateTest, StepsOnlyWhenMoreThanTenMillisecondsHavePassed) {
  const struct {
    int32_t after;
    bool steps;
  } cases[] = {{0, false}, {10, false}, {11, true}, {50, true}};
  for (const auto& c : cases) {
    world->reset();
    world->unpause();
    idleStep(*world, 1000 + c.after);
    EXPECT_EQ(world->simTime > 0, c.steps) << c.after << " ms after the stamp";
  }
}

TEST_F(StepGateTest, OneStepPerCallAndNoCatchingUp) {
  platform::setClockMillis(1050);
  idleStep(*world, 1050);  // 50 ms late: one step, not five
  EXPECT_FLOAT_EQ(world->simTime, 0.01f);
  EXPECT_EQ(world->lastStepClock, 1050);  // the step stamps the clock
  idleStep(*world, 1055);
  EXPECT_FLOAT_EQ(world->simTime, 0.01f);
  idleStep(*world, 1061);
  EXPECT_FLOAT_EQ(world->simTime, 0.02f);
}

TEST_F(StepGateTest, PausedWorldNeverSteps) {
  world->pause();
  idleStep(*world, 1000000);
  EXPECT_EQ(world->simTime, 0);
}

// A whole idle call: only a rolling ball outside free look waits, and then
// just until the step is due; otherwise the call returns at once, as before.
TEST_F(StepGateTest, IdleCallWaitsForTheStepOnlyWhileRollingOutsideFreeLook) {
  enum State { kRolling, kFreeLook, kAiming, kHoled };
  const struct {
    State state;
    int32_t after;      // ms since the stamp at the call
    int32_t clockThen;  // the clock when the call returns
    bool steps;
  } cases[] = {
      {kRolling, 0, 1011, true},   {kRolling, 4, 1011, true},  {kRolling, 10, 1011, true},
      {kRolling, 11, 1011, true},  {kRolling, 30, 1030, true}, {kFreeLook, 4, 1004, false},
      {kFreeLook, 11, 1011, true}, {kAiming, 4, 1004, false},  {kAiming, 11, 1011, false},
      {kHoled, 4, 1004, false},
  };
  for (const auto& c : cases) {
    platform::setClockMillis(1000);
    world->reset();
    world->mouseLook = c.state == kFreeLook;
    if (c.state != kAiming) world->unpause();
    if (c.state == kHoled) world->win();
    platform::setClockMillis(1000 + c.after);
    idleCall(*world);
    EXPECT_EQ(platform::clockMillis(), c.clockThen) << "state " << c.state << ", " << c.after;
    EXPECT_EQ(world->simTime > 0, c.steps) << "state " << c.state << ", " << c.after;
  }
}

// Rolling, each idle call is followed by a frame that takes `drawMillis`:
// frames quicker than a step make one step every 11 ms, in real time, and
// slower ones one step per frame, never catching up.
TEST_F(StepGateTest, RollingStepsComeEveryElevenMillisecondsUnlessFramesAreSlower) {
  for (const int32_t drawMillis : {0, 3, 8, 10, 11, 15, 40}) {
    platform::setClockMillis(1000);
    world->reset();
    world->unpause();
    for (int call = 0; call < 20; ++call) {
      idleCall(*world);
      platform::setClockMillis(platform::clockMillis() + drawMillis);
    }
    EXPECT_NEAR(world->simTime, 20 * DT, 1e-4) << drawMillis << " ms frames";
    // The first call waits for the first step; each later one comes a frame
    // after a step.
    EXPECT_EQ(world->lastStepClock, 1011 + 19 * std::max(11, drawMillis))
        << drawMillis << " ms frames";
  }
}

// In a round, the same rolling calls with frames slower than a step: the
// steps catch up to one every 11 ms of the clock, at most five before a
// frame, and frames slower than five steps slow the ball to five steps a
// frame. The single hole keeps one step per frame (the test above).
TEST_F(StepGateTest, InARoundSlowFramesCatchUpAtMostFiveStepsBeforeAFrame) {
  GolfRound round({}, console);
  const struct {
    int32_t drawMillis;
    int steps;  // after 20 calls, the last at 1011 + 19 x drawMillis
    int mostInACall;
  } cases[] = {
      {8, 20, 1},    // quicker than a step: the wait gives a step every 11 ms
      {15, 26, 2},   // 1296: every step due by then, 1000 + 26 x 11
      {40, 70, 4},   // 1771: 1000 + 70 x 11
      {100, 96, 5},  // the first, then five a frame
  };
  for (const auto& c : cases) {
    platform::setClockMillis(1000);
    world->reset();
    world->unpause();
    world->setMode(&round);
    int steps = 0, mostInACall = 0;
    for (int call = 0; call < 20; ++call) {
      const float before = world->simTime;
      idleCall(*world);
      const int inCall = static_cast<int>(std::lround((world->simTime - before) / DT));
      steps += inCall;
      mostInACall = std::max(mostInACall, inCall);
      platform::setClockMillis(platform::clockMillis() + c.drawMillis);
    }
    world->setMode(nullptr);
    EXPECT_EQ(steps, c.steps) << c.drawMillis << " ms frames";
    EXPECT_EQ(mostInACall, c.mostInACall) << c.drawMillis << " ms frames";
  }
}

// A stamp ahead of the clock (it cannot happen with a steady clock, but the
// wait must not trust it) holds the call for one step's time at most.
TEST(StepGateWait, NeverLongerThanOneStep) {
  EXPECT_EQ(idleWaitEnd(5000, 4995), 5006);
  EXPECT_EQ(idleWaitEnd(5000, 5000), 5011);
  EXPECT_EQ(idleWaitEnd(5000, 900000), 5011);
}

}  // namespace
