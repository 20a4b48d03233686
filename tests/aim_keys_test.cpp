// The arrow keys' angles and powers, press by press and held, in a round
// (play/aim_keys.h) and in the single hole of config.txt, which keeps its
// 3 degrees and 0.5 whatever is held.
#include "play/aim_keys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/clock_manual.h"
#include "play/round.h"
#include "world/golf_world.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLeft = 100, kUp = 101, kRight = 102, kDown = 103;  // GLUT's codes

struct Key {
  int32_t at;  // the clock, in milliseconds
  int key;
  bool shift = false;
  bool up = false;  // let go, rather than pressed
};
using Keys = std::vector<Key>;

Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Taps from `at`, `gap` apart, each let go at once: as xdotool types them.
Keys taps(int key, int count, int32_t at = 0, int32_t gap = 25, bool shift = false) {
  Keys keys;
  for (int i = 0; i < count; ++i) {
    keys.push_back({at + i * gap, key, shift});
    keys.push_back({at + i * gap + 1, key, shift, true});
  }
  return keys;
}

// A key held from `at` for `millis`: the press, the keyboard's repeats
// after `delay`, `interval` apart, and no release until it is let go (the
// release comes only if `letGo`).
Keys held(int key, int32_t at, int32_t millis, int32_t delay = 660, int32_t interval = 40,
          bool letGo = true) {
  Keys keys = {{at, key}};
  for (int32_t t = delay; t < millis; t += interval) keys.push_back({at + t, key});
  if (letGo) keys.push_back({at + millis, key, false, true});
  return keys;
}

class AimKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GolfWorld::hooks = WorldHooks{};
    GolfWorld::hooks.console = &console;
    dir = fs::temp_directory_path() / ("aim_keys_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    hole = (dir / "hole.txt").string();
    std::ofstream(hole) << "par 3\nballp 1 0.25 1\nhole 5 0 1 1 0 0\n";
  }
  void TearDown() override {
    fs::remove_all(dir);
    GolfWorld::hooks = WorldHooks{};
  }

  struct Aim {
    float angle, power;
  };
  // Plays the keys from an aim of 0 degrees at power `power`, in a round or
  // in the single hole.
  Aim play(bool round, const Keys& keys, float power = 15) {
    GolfWorld world;
    std::ostringstream errors;
    GolfRound golfRound({hole}, errors);
    if (round) {
      world.setMode(&golfRound);
      EXPECT_TRUE(golfRound.start(world, 0));
    }
    world.aimAngle = 0;
    world.aimPower = power;
    for (const Key& k : keys) {
      platform::setClockMillis(100000 + k.at);
      if (k.up) {
        world.keyboard2Up(k.key, 0, 0);
      } else {
        world.keyboard2(k.key, 0, 0, k.shift);
      }
    }
    return {world.aimAngle, world.aimPower};
  }

  std::ostringstream console;
  fs::path dir;
  std::string hole;
};

TEST_F(AimKeysTest, TheTurningKeysAngles) {
  const struct {
    const char* what;
    bool round;
    Keys keys;
    float lo, hi;  // where the angle ends, turned from 0
  } cases[] = {
      {"a press of Left", true, taps(kLeft, 1), 3, 3},
      {"a press of Right", true, taps(kRight, 1), 357, 357},
      {"ten presses, each let go", true, taps(kLeft, 10), 30, 30},
      {"sixty quick presses: three degrees each", true, taps(kLeft, 60), 180, 180},
      {"Shift with Left", true, taps(kLeft, 1, 0, 25, true), 0.5f, 0.5f},
      {"Shift with Right, three times", true, taps(kRight, 3, 0, 25, true), 358.5f, 358.5f},
      {"held until just before the first repeat", true, held(kLeft, 0, 650), 3, 3},
      {"held for a second", true, held(kLeft, 0, 1000), 40, 70},
      {"held for a second and a half: a half-turn", true, held(kLeft, 0, 1500), 160, 200},
      {"the same at 30 repeats a second after half a second", true, held(kLeft, 0, 1500, 500, 33),
       160, 200},
      {"held the other way", true, held(kRight, 0, 1500), 160, 200},
      {"held longer: on to a whole turn and past it", true, held(kLeft, 0, 2100), 5, 60},
      // The single hole: every press and every repeat 3 degrees, Shift or not.
      {"single hole: Shift with Left", false, taps(kLeft, 1, 0, 25, true), 3, 3},
      {"single hole: held for a second and a half", false, held(kLeft, 0, 1500), 66, 66},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Aim aim = play(c.round, c.keys);
    EXPECT_GE(aim.angle, c.lo);
    EXPECT_LE(aim.angle, c.hi);
    EXPECT_EQ(aim.angle, std::round(aim.angle * 2) / 2) << "off the half degrees";
    EXPECT_EQ(aim.power, 15);
  }

  // Let go and pressed again, or pressed again long after a release the game
  // never saw (the window was away): a press of its own, 3 degrees.
  const float afterHold = play(true, held(kLeft, 0, 1500)).angle;
  EXPECT_EQ(play(true, held(kLeft, 0, 1500) + taps(kLeft, 1, 1600)).angle, afterHold + 3);
  EXPECT_EQ(play(true, held(kLeft, 0, 1500, 660, 40, false) + Keys{{2600, kLeft}}).angle,
            afterHold + 3);
  // Shift pressed while Left is held: its repeats turn half a degree, and
  // once Shift is let go the hold starts again at 3 degrees.
  EXPECT_EQ(
      play(true, held(kLeft, 0, 1500, 660, 40, false) + Keys{{1500, kLeft, true}, {1540, kLeft}})
          .angle,
      afterHold + 3.5f);
}

TEST_F(AimKeysTest, ThePowerKeys) {
  const struct {
    const char* what;
    bool round;
    Keys keys;
    float from, power;
  } cases[] = {
      {"Up", true, taps(kUp, 1), 15, 15.5f},
      {"Down", true, taps(kDown, 1), 15, 14.5f},
      {"Shift with Up", true, taps(kUp, 1, 0, 25, true), 15, 15.1f},
      {"Shift with Down, three times", true, taps(kDown, 3, 0, 25, true), 15, 14.7f},
      {"Shift with Up, ten times: whole again", true, taps(kUp, 10, 0, 25, true), 15, 16},
      {"Up near the top stops at 40", true, taps(kUp, 1), 39.8f, 40},
      {"Down near the bottom stops at 0.5", true, taps(kDown, 1), 0.7f, 0.5f},
      {"Shift with Down at the bottom", true, taps(kDown, 1, 0, 25, true), 0.5f, 0.5f},
      {"single hole: Shift with Up", false, taps(kUp, 1, 0, 25, true), 15, 15.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Aim aim = play(c.round, c.keys, c.from);
    EXPECT_EQ(aim.power, c.power);
    EXPECT_EQ(aim.angle, 0);
  }
}

// While the ball rolls no key turns or sets anything.
TEST_F(AimKeysTest, NothingWhileTheBallRolls) {
  GolfWorld world;
  std::ostringstream errors;
  GolfRound round({hole}, errors);
  world.setMode(&round);
  ASSERT_TRUE(round.start(world, 0));
  world.aimAngle = 0;
  world.unpause();
  for (const int key : {kLeft, kRight, kUp, kDown}) {
    world.keyboard2(key, 0, 0, false);
    world.keyboard2(key, 0, 0, true);
  }
  EXPECT_EQ(world.aimAngle, 0);
  EXPECT_EQ(world.aimPower, AIM_POWER_START);
}

}  // namespace
