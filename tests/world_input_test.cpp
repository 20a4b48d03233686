// The player's keys and mouse button, through the world's handlers, with the
// hand-set clock and the recording sound backend.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>

#include "platform/clock_manual.h"
#include "platform/input_fake.h"
#include "platform/sound_record.h"
#include "world/golf_world.h"

namespace {

constexpr int kLeft = 100, kUp = 101, kRight = 102, kDown = 103;  // GLUT's codes
// GLUT's button and state numbers. The trailing underscore keeps the button state kDown_ (0) apart
// from the arrow key kDown (103); mixing them up still compiles.
constexpr int kLeftButton = 0, kRightButton = 2, kDown_ = 0, kUp_ = 1;

// gtest builds a new fixture, and so a new world, for each test. The hooks, the recorded sounds
// and the held keys live outside it, so they are reset by hand.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GolfWorld::hooks = WorldHooks{};
    GolfWorld::hooks.console = &console;
    world = std::make_unique<GolfWorld>();
    // As the course file leaves it: the ball at rest at its start.
    world->setBallStart(Tuple(1, 2, 3), Tuple(0, 0, 0));
    world->reset();
    platform::clearRecordedSounds();
    platform::fakeReleaseAllKeys();
  }
  void TearDown() override {
    // The hooks are static and would otherwise still point at console after the fixture is
    // destroyed.
    GolfWorld::hooks = WorldHooks{};
    platform::fakeReleaseAllKeys();
  }

  enum class State { Aiming, Rolling, Holed };
  // Resets first, so no case inherits the state of the one before. The reset keeps the aim but
  // clears strokes and ball position, so callers set those afterwards.
  void enter(State s) {
    world->reset();
    if (s == State::Rolling) world->unpause();
    if (s == State::Holed) world->win();
  }

  std::ostringstream console;
  std::unique_ptr<GolfWorld> world;
};

TEST_F(InputTest, SpaceShootsAlongTheAim) {
  // A distinctive time, so that lastStepClock matches only if the shot took it from the clock.
  platform::setClockMillis(4321);
  world->aimAngle = 0;
  world->aimPower = 15;
  world->keyboard(' ', 0, 0);
  EXPECT_EQ(world->ball.velocity, Tuple(15, 0, 0));
  EXPECT_EQ(world->strokes, 1);
  EXPECT_FALSE(world->paused);
  EXPECT_EQ(world->lastStepClock, 4321);  // the first step waits a full interval
  EXPECT_TRUE(world->paddleSwinging);
  EXPECT_EQ(platform::recordedSounds(), std::vector<std::string>{"whip.wav"});
}

// The velocity is (power * cos, 0, -power * sin) of the angle. At 270 degrees and power 0.5 the
// sine is -1, which gives z = +0.5; at 45 degrees and power 40 both parts are 28.28 long.
TEST_F(InputTest, ShotVectorFollowsAngleAndPower) {
  struct Case {
    float angle, power;
    Tuple velocity;
  } cases[] = {
      {90, 15, Tuple(0, 0, -15)},  // 90 degrees shoots along -z
      {180, 2, Tuple(-2, 0, 0)},
      {270, 0.5f, Tuple(0, 0, 0.5f)},
      {45, 40, Tuple(40 / std::sqrt(2.0f), 0, -40 / std::sqrt(2.0f))},
  };
  for (const Case& c : cases) {
    // The previous shot left the ball rolling, where space does nothing; without this the old
    // velocity would be checked again.
    enter(State::Aiming);
    world->aimAngle = c.angle;
    world->aimPower = c.power;
    world->keyboard(' ', 0, 0);
    const Tuple v = world->ball.velocity;
    EXPECT_NEAR(v.x, c.velocity.x, 1e-4f) << c.angle;
    EXPECT_EQ(v.y, 0) << c.angle;
    EXPECT_NEAR(v.z, c.velocity.z, 1e-4f) << c.angle;
    EXPECT_NEAR(v.length(), c.power, 1e-4f) << c.angle;
  }
}

// Which keys act in which state; every other key does nothing.
TEST_F(InputTest, KeysActOnlyInTheirStates) {
  // A case with neither flag set must leave everything as it was. The keys are case-sensitive: 'r'
  // and 'Z' are listed as doing nothing.
  struct Case {
    State state;
    unsigned char key;
    bool shoots, resets;
  } cases[] = {
      {State::Aiming, ' ', true, false},  {State::Rolling, ' ', false, false},
      {State::Holed, ' ', false, false},  {State::Aiming, 'R', false, true},
      {State::Holed, 'R', false, true},   {State::Rolling, 'R', false, false},
      {State::Aiming, 'r', false, false}, {State::Aiming, 'Z', false, false},
      {State::Aiming, 'x', false, false}, {State::Aiming, 13, false, false},
  };
  for (const Case& c : cases) {
    enter(c.state);
    // Marker values that tell the outcomes apart: a shot makes the strokes 4, a reset gives 0 and
    // puts the ball back at (1, 2, 3), and an ignored key leaves both alone.
    world->strokes = 3;
    world->ball.position = Tuple(7, 7, 7);
    const bool wasPaused = world->paused, wasWon = world->won;
    // Cleared after entering the state, so only a sound made by the key itself counts.
    platform::clearRecordedSounds();
    world->keyboard(c.key, 0, 0);
    SCOPED_TRACE(testing::Message() << "key " << int(c.key) << " in state " << int(c.state));
    if (c.shoots) {
      EXPECT_EQ(world->strokes, 4);
      EXPECT_FALSE(world->paused);
    } else if (c.resets) {
      EXPECT_EQ(world->strokes, 0);
      EXPECT_EQ(world->ball.position, Tuple(1, 2, 3));
      EXPECT_TRUE(world->paused);
      EXPECT_FALSE(world->won);
    } else {
      EXPECT_EQ(world->strokes, 3);
      EXPECT_EQ(world->ball.position, Tuple(7, 7, 7));
      EXPECT_EQ(world->paused, wasPaused);
      EXPECT_EQ(world->won, wasWon);
      EXPECT_TRUE(platform::recordedSounds().empty());
    }
  }
  EXPECT_TRUE(console.str().empty());
}

TEST_F(InputTest, HoledThenRThenSpaceCountsOneStroke) {
  world->win();
  world->strokes = 5;
  // Space is ignored while holed, so R has to come first. It drops the 5 strokes to 0, and the
  // shot then makes 1 rather than 6.
  world->keyboard('R', 0, 0);
  world->keyboard(' ', 0, 0);
  EXPECT_EQ(world->strokes, 1);
  EXPECT_FALSE(world->paused);
}

TEST_F(InputTest, ZPrintsTheEyeInShortestForm) {
  world->keyboard('z', 0, 0);
  EXPECT_EQ(console.str(), " at -1, 10, 0\n");
  // The stream accumulates, so it is emptied before each further comparison.
  console.str("");
  // The default stream format keeps six significant digits and drops trailing zeros: 1/3 becomes
  // 0.333333, and -1234567 goes to exponent form.
  world->camera.position = CVector3(2.5f, 1.0f / 3, -1234567);
  world->keyboard('z', 0, 0);
  EXPECT_EQ(console.str(), " at 2.5, 0.333333, -1.23457e+06\n");
  console.str("");
  world->unpause();
  world->keyboard('z', 0, 0);
  EXPECT_EQ(console.str(), "");  // not while the ball rolls
}

TEST_F(InputTest, AimAngleWrapsWithinAFullTurn) {
  // Left adds 3 degrees and right takes 3 away. From 0, right gives -3, which wraps to 357; from
  // 358.5, left gives 361.5, which wraps to 1.5.
  struct Case {
    float from;
    int key;
    float to;
  } cases[] = {
      {0, kRight, 357}, {357, kLeft, 0}, {3, kRight, 0}, {90, kLeft, 93}, {358.5f, kLeft, 1.5f},
  };
  for (const Case& c : cases) {
    world->aimAngle = c.from;
    world->keyboard2(c.key, 0, 0);
    EXPECT_FLOAT_EQ(world->aimAngle, c.to) << c.from;
  }
  // A whole turn of presses comes back to the start and never leaves [0, 360).
  world->aimAngle = 0;
  // 120 presses of 3 degrees make exactly 360.
  for (int i = 0; i < 120; ++i) {
    world->keyboard2(kLeft, 0, 0);
    EXPECT_GE(world->aimAngle, 0);
    EXPECT_LT(world->aimAngle, 360);
  }
  EXPECT_FLOAT_EQ(world->aimAngle, 0);
}

TEST_F(InputTest, PowerStaysBetweenHalfAndForty) {
  EXPECT_EQ(world->aimPower, 15);
  // Each press is worth 0.5, so 100 of them would take 15 to 65 without the upper limit, and 40 to
  // -10 without the lower one. Halves are exact in binary, hence the exact comparisons.
  for (int i = 0; i < 100; ++i) world->keyboard2(kUp, 0, 0);
  EXPECT_EQ(world->aimPower, 40);
  for (int i = 0; i < 100; ++i) world->keyboard2(kDown, 0, 0);
  EXPECT_EQ(world->aimPower, 0.5f);
  // One press up leaves the lower limit at once: presses beyond a limit are not stored up.
  world->keyboard2(kUp, 0, 0);
  EXPECT_EQ(world->aimPower, 1.0f);
}

TEST_F(InputTest, ArrowsActWhilePausedOnly) {
  world->win();  // holed: they still change the aim, unseen until the reset
  world->keyboard2(kUp, 0, 0);
  world->keyboard2(kLeft, 0, 0);
  EXPECT_EQ(world->aimPower, 15.5f);
  EXPECT_EQ(world->aimAngle, 3);
  world->reset();
  EXPECT_EQ(world->aimPower, 15.5f);  // reset keeps the aim
  world->unpause();
  // 1 and 104 are GLUT's F1 and Page Up, which must not touch the aim either.
  for (int key : {kUp, kDown, kLeft, kRight, 1, 104}) world->keyboard2(key, 0, 0);
  EXPECT_EQ(world->aimPower, 15.5f);
  EXPECT_EQ(world->aimAngle, 3);
}

TEST_F(InputTest, LeftButtonPressTogglesMouseLookInAnyState) {
  EXPECT_FALSE(world->mouseLook);
  world->mouse(kLeftButton, kDown_, 10, 10);
  EXPECT_TRUE(world->mouseLook);
  // A click sends a press and a release, so toggling on both would cancel itself out.
  world->mouse(kLeftButton, kUp_, 10, 10);  // releases change nothing
  world->mouse(kRightButton, kDown_, 10, 10);
  EXPECT_TRUE(world->mouseLook);
  world->unpause();
  world->mouse(kLeftButton, kDown_, 10, 10);
  EXPECT_FALSE(world->mouseLook);
}

TEST_F(InputTest, CameraKeysMoveOnlyWithMouseLook) {
  // This is the key being held down, polled by CheckForMovement, not the 'R' press that keyboard()
  // takes as a reset. With mouse look on, one call raises the eye by 0.1.
  platform::fakeSetKeyDown('R', true);
  world->CheckForMovement();
  EXPECT_EQ(world->camera.position.y, 10);
  world->mouseLook = true;
  world->CheckForMovement();
  EXPECT_FLOAT_EQ(world->camera.position.y, 10.1f);
}

// The eye behind the ball, 5 back along the aim and 2.5 up, looking at the
// point 3 ahead of it; or high above the middle of ball and hole, looking
// down on both. Neither key touches the aim, the power, the strokes or the
// state, and both act only while the ball rests.
TEST_F(InputTest, CameraKeysCAndVPlaceTheEye) {
  struct Pose {
    float aim;
    CVector3 eye, view;
  };
  // The ball rests at (1, 2, 3).
  for (const Pose& p : {Pose{0, {-4, 4.5f, 3}, {4, 2, 3}}, Pose{90, {1, 4.5f, 8}, {1, 2, 0}},
                        Pose{225, {1 + 5 / std::sqrt(2.0f), 4.5f, 3 - 5 / std::sqrt(2.0f)},
                             {1 - 3 / std::sqrt(2.0f), 2, 3 + 3 / std::sqrt(2.0f)}}}) {
    for (State s : {State::Aiming, State::Holed}) {
      SCOPED_TRACE(p.aim);
      enter(s);
      world->aimAngle = p.aim;
      world->aimPower = 7.5f;
      world->strokes = 2;
      world->keyboard('c', 0, 0);
      // A reference to the live camera, so the pose must be checked before 'v' moves it.
      const CCamera& cam = world->camera;
      EXPECT_NEAR(cam.position.x, p.eye.x, 1e-4);
      EXPECT_NEAR(cam.position.y, p.eye.y, 1e-4);
      EXPECT_NEAR(cam.position.z, p.eye.z, 1e-4);
      EXPECT_NEAR(cam.view.x, p.view.x, 1e-4);
      EXPECT_NEAR(cam.view.y, p.view.y, 1e-4);
      EXPECT_NEAR(cam.view.z, p.view.z, 1e-4);
      world->keyboard('v', 0, 0);
      EXPECT_EQ(world->aimAngle, p.aim);
      EXPECT_EQ(world->aimPower, 7.5f);
      EXPECT_EQ(world->strokes, 2);
      EXPECT_TRUE(world->paused);
      EXPECT_EQ(world->won, s == State::Holed);
    }
  }
  enter(State::Rolling);
  // A copy; a reference would follow the camera and the checks below could not fail.
  const CVector3 before = world->camera.position;
  world->keyboard('c', 0, 0);
  world->keyboard('v', 0, 0);
  EXPECT_EQ(world->camera.position.x, before.x);
  EXPECT_EQ(world->camera.position.y, before.y);
}

TEST_F(InputTest, TheOverviewShowsBallAndHoleBallLeftHoleRight) {
  auto sub = [](CVector3 a, CVector3 b) { return a - b; };
  auto dot = [](CVector3 a, CVector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
  // A hole far off along x, one far off along z and lower down, one 0.1 from the ball, and one
  // exactly on it, where the line from ball to hole has no direction.
  for (const Tuple hole : {Tuple(21, 0, 3), Tuple(1, -5, -30), Tuple(1.1f, 2, 3), Tuple(1, 2, 3)}) {
    SCOPED_TRACE(::testing::PrintToString(std::vector<float>{hole.x, hole.y, hole.z}));
    world->holeCenter = hole;
    world->keyboard('v', 0, 0);
    const CCamera& cam = world->camera;
    const CVector3 ball(1, 2, 3), h(hole.x, hole.y, hole.z);
    const CVector3 f = Normalize(sub(cam.view, cam.position));
    // Within about 8 degrees of straight down.
    EXPECT_LT(f.y, -0.99f);  // looking down
    EXPECT_NEAR(cam.view.x, (1 + hole.x) / 2, 1e-4);
    EXPECT_NEAR(cam.view.z, (3 + hole.z) / 2, 1e-4);
    // Both lie inside the square 45 degree view (tan 22.5 = 0.414), on the
    // middle row, clear of the status line and the power bar.
    const CVector3 right = Normalize(Cross(f, cam.upVector));
    const CVector3 up = Cross(right, f);
    for (CVector3 q : {ball, h}) {
      const CVector3 d = sub(q, cam.position);
      // Sideways offset over depth is the tangent of the angle off the view axis. The limits are
      // 0.381 across, which leaves 8% of the half-width free, and 0.083 up or down.
      EXPECT_LT(std::fabs(dot(d, right)) / dot(d, f), 0.414f * 0.92f);
      EXPECT_LT(std::fabs(dot(d, up)) / dot(d, f), 0.414f * 0.2f);
    }
    // With ball and hole at the same point, normalising their difference could give NaN or a zero
    // vector; the strafe must still be a usable unit direction.
    EXPECT_TRUE(std::isfinite(cam.strafe.x) && Magnitude(cam.strafe) > 0.99f);
    // Only the first hole qualifies, at 21 - 1 = 20; the others lie too little to the right along
    // x for this check.
    if (hole.x - 1 > 1) {
      EXPECT_GT(dot(sub(h, ball), right), 0);  // the hole right of the ball
    }
  }
}

}  // namespace
