// The chase on a small hole built here: a green between two kerbs that a
// full shot runs the length of, off the far kerb and back. The eye rides
// behind the ball all the way, swings round with it at the bounce, keeps the
// ball in the middle when frames come only every few steps, and takes over
// smoothly from wherever the eye stands when the follow comes on mid-roll;
// the follow off and free look leave the eye where it is.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "play/round.h"
#include "tests/chase_checks.h"
#include "world/golf_world.h"

namespace {

// The green x 2..12, z 2..8 on the terrace; a kerb half a unit high at each
// end, with an invisible wall above it; the ball at x 5 aims along +x.
constexpr const char* kCourse =
    "par 3\n"
    "triangle 2 0 2  2 0 8  12 0 8  0.2 0.6 0.2\n"
    "triangle 2 0 2  12 0 8  12 0 2  0.2 0.6 0.2\n"
    "triangle 12 0 2  12 0.5 8  12 0.5 2  0.6 0.3 0.2 the far kerb\n"
    "triangle 12 0 2  12 0 8  12 0.5 8  0.6 0.3 0.2\n"
    "triangle 12 0.5 2  12 10 8  12 10 2  0 0 0\n"
    "triangle 12 0.5 2  12 0.5 8  12 10 8  0 0 0\n"
    "triangle 2 0 2  2 0.5 2  2 0.5 8  0.6 0.3 0.2 the near kerb\n"
    "triangle 2 0 2  2 0.5 8  2 0 8  0.6 0.3 0.2\n"
    "triangle 2 0.5 2  2 10 2  2 10 8  0 0 0\n"
    "triangle 2 0.5 2  2 10 8  2 0.5 8  0 0 0\n"
    "hole 3 0 7.5  0.1 0.1 0.1 in a corner, off the ball's way\n"
    "ballposition 5 0.25 5\n"
    "camera 0 2.75 5  5 0.25 5\n";

class Chase : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("wp_chase_" + std::to_string(::getpid()) + "_" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    file_ = (dir_ / "green.txt").string();
    std::ofstream(file_) << kCourse;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path dir_;
  std::string file_;
};

// The full shot's roll, the frame after every step and after every third.
TEST_F(Chase, RidesBehindTheBallAndSwingsRoundAtTheBounce) {
  for (int stepsPerFrame : {1, 3}) {
    SCOPED_TRACE(stepsPerFrame);
    const chase_checks::ChaseSeen seen =
        chase_checks::expectChaseRidesWithTheBall(file_, {{0, 30}}, 3000, stepsPerFrame);
    EXPECT_GT(seen.steps * stepsPerFrame, 100);
    // Back from the far kerb the ball runs along -x: the eye has come round
    // to its east, behind it again.
    EXPECT_GT(seen.lastEye.x, seen.lastBall.x + 2) << seen.lastEye << " " << seen.lastBall;
  }
}

struct Played {
  std::unique_ptr<GolfRound> round;
  std::unique_ptr<GolfWorld> world;
};

Played startOn(const std::string& file) {
  GolfWorld::hooks = WorldHooks{};
  static std::ostringstream console, errors;
  GolfWorld::hooks.console = &console;
  Played p{std::make_unique<GolfRound>(std::vector<std::string>{file}, errors),
           std::make_unique<GolfWorld>()};
  p.world->setMode(p.round.get());
  EXPECT_TRUE(p.round->start(*p.world, 0));
  return p;
}

bool samePlace(const CCamera& a, const CCamera& b) {
  return a.position.x == b.position.x && a.position.y == b.position.y &&
         a.position.z == b.position.z && a.view.x == b.view.x && a.view.y == b.view.y &&
         a.view.z == b.view.z;
}

// With the follow off, or in free look, nothing of the chase moves the eye.
TEST_F(Chase, TheFollowOffAndFreeLookLeaveTheEyeWhereItIs) {
  for (bool freeLook : {false, true}) {
    SCOPED_TRACE(freeLook ? "free look" : "follow off");
    Played p = startOn(file_);
    GolfWorld& w = *p.world;
    if (freeLook) {
      w.mouseLook = true;
    } else {
      p.round->command(w, Command::Follow);
      ASSERT_FALSE(w.follow.on);
    }
    w.aimAngle = 0;
    w.aimPower = 30;
    p.round->command(w, Command::Shoot);
    const CCamera before = w.camera;
    int steps = 0;
    for (; !w.paused && steps < 3000; ++steps) {
      w.timeStep();
      p.round->frameStarts(w, 0);
      if (!w.paused && !samePlace(w.camera, before)) {
        ADD_FAILURE() << "the eye moved at step " << steps + 1;
        break;
      }
    }
    EXPECT_GT(steps, 100);
  }
  GolfWorld::hooks = WorldHooks{};
}

// The follow comes on in mid-roll, the eye far off where the hole's first
// view left it: the chase takes the eye from there without a cut, and soon
// has the ball in the middle of the picture.
TEST_F(Chase, TakesOverFromWhereTheEyeIsWhenTheFollowComesOn) {
  Played p = startOn(file_);
  GolfWorld& w = *p.world;
  p.round->command(w, Command::Follow);
  w.camera.PlaceCamera(CVector3(12, 9, -4), CVector3(12, 0, 5));
  w.aimAngle = 0;
  w.aimPower = 30;
  p.round->command(w, Command::Shoot);
  for (int i = 0; i < 30; ++i) w.timeStep();
  p.round->command(w, Command::Follow);
  ASSERT_TRUE(w.follow.on);
  CCamera last = w.camera;
  float mostTurn = 0;
  for (int step = 0; step < 100 && !w.paused; ++step) {
    w.timeStep();
    p.round->frameStarts(w, 0);
    const Tuple a(last.view.x - last.position.x, last.view.y - last.position.y,
                  last.view.z - last.position.z);
    const Tuple b(w.camera.view.x - w.camera.position.x, w.camera.view.y - w.camera.position.y,
                  w.camera.view.z - w.camera.position.z);
    mostTurn = std::fmax(mostTurn, chase_checks::degreesBetween(a, b));
    const float moved = Tuple(w.camera.position.x - last.position.x,
                              w.camera.position.y - last.position.y,
                              w.camera.position.z - last.position.z)
                            .length();
    EXPECT_LT(moved, 1.0f) << "the eye jumped at step " << step + 1;
    last = w.camera;
  }
  EXPECT_LE(mostTurn, chase_checks::kMostTurnPerStep);
  float x, y, depth;
  ASSERT_TRUE(viewCoordinates(CameraPose{w.camera.position, w.camera.view}, w.ball.positionAt(0),
                              x, y, depth));
  EXPECT_LT(std::fabs(x), 1.0f / 3);
  EXPECT_LT(std::fabs(y), 1.0f / 3);
  GolfWorld::hooks = WorldHooks{};
}

}  // namespace
