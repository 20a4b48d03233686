#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>

#include "world/golf_world.h"

namespace {

uint64_t fnv1a(uint64_t hash, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < 4; ++i) {
    hash ^= (bits >> (8 * i)) & 0xff;
    hash *= 0x100000001b3ull;
  }
  return hash;
}

// One real putt over a floor, a ramp, a post and a dip. The hash covers the
// ball's position, velocity and spin after every step, so any change to the
// physics, however small, changes it. When a change is meant, update the
// figures below and say why in the commit.
TEST(Golden, APuttOverTheRampIsBitForBitTheSame) {
  GolfWorld::hooks = WorldHooks{};
  std::ostringstream console;
  GolfWorld::hooks.console = &console;
  GolfWorld world;
  ASSERT_TRUE(world.readFile(WP_SOURCE_DIR "/tests/data/golden_course.txt"));
  world.reset();
  world.aimAngle = 2;
  world.aimPower = 30;
  world.keyboard(' ', 0, 0);

  uint64_t hash = 0xcbf29ce484222325ull;
  int steps = 0;
  while (!world.paused && steps < 5000) {
    world.timeStep();
    ++steps;
    for (const Tuple* t : {&world.ball.position, &world.ball.velocity, &world.ball.spin}) {
      hash = fnv1a(fnv1a(fnv1a(hash, t->x), t->y), t->z);
    }
  }
  EXPECT_TRUE(world.paused);
  RecordProperty("steps", steps);
  EXPECT_EQ(steps, 905) << "final position " << world.ball.position;
  EXPECT_EQ(hash, 0x3194819dfe49f4b6ull) << std::hex << hash;
}

}  // namespace
