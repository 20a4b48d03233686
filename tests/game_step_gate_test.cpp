// The idle callback's step gate, on the hand-set clock.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "app/step_gate.h"
#include "platform/clock_manual.h"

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

}  // namespace
