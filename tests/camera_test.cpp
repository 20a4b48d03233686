// The first-person camera: mouse look with the cursor held at the window's
// (300, 300), the pitch clamp, and the movement keys, on the scripted
// keyboard and cursor.
#include "camera/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/input.h"
#include "platform/input_fake.h"

namespace {

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CCamera::currentRotX = 0;
    platform::fakeReleaseAllKeys();
    platform::fakeSetCursor(kCursorHoldX, kCursorHoldY);
  }
  void TearDown() override { platform::fakeReleaseAllKeys(); }

  static CVector3 direction(const CCamera& c) { return c.view - c.position; }
  static float yawOf(CVector3 d) { return std::atan2(d.z, d.x); }
  static float pitchOf(CVector3 d) { return std::atan2(d.y, std::hypot(d.x, d.z)); }

  CCamera camera;
};

void expectSame(CVector3 a, CVector3 b) {
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
  EXPECT_EQ(a.z, b.z);
}

TEST_F(CameraTest, StartsAtItsPlace) {
  expectSame(camera.Position(), CVector3(-1, 10, 0));
  expectSame(camera.view, CVector3(20, 0.25f, 25));
  expectSame(camera.upVector, CVector3(0, 1, 0));
  // Ready for the movement keys before the first Update.
  EXPECT_NEAR(Magnitude(camera.strafe), 1, 1e-6f);
}

TEST_F(CameraTest, CursorAtTheHoldPointChangesNothing) {
  const CVector3 view = camera.view;
  camera.SetViewByMouse();
  expectSame(camera.view, view);
  EXPECT_EQ(platform::fakeCursorMoves(), 0);
}

// Cursor offsets from (300, 300), in window pixels: the yaw (turning left
// positive, about +y) and the pitch (tilting up positive) they give, 1/1000
// radian per pixel.
TEST_F(CameraTest, MouseTurnsTheViewAndTheCursorGoesBack) {
  struct Case {
    int dx, dy;
    float yaw, pitch;
  } cases[] = {
      {10, 0, -0.01f, 0},   // right: turns right
      {-25, 0, 0.025f, 0},  // left: turns left
      {0, -100, 0, 0.1f},   // up: tilts up
      {0, 40, 0, -0.04f},   // down: tilts down
      {30, -20, -0.03f, 0.02f},
  };
  for (const Case& c : cases) {
    CCamera cam;
    CCamera::currentRotX = 0;
    const CVector3 before = direction(cam);
    platform::fakeSetCursor(kCursorHoldX + c.dx, kCursorHoldY + c.dy);
    cam.SetViewByMouse();
    const CVector3 after = direction(cam);
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
    // atan2(z, x) grows as the view turns from +x towards +z, which is to
    // the right (clockwise from above): a left turn lowers it.
    EXPECT_NEAR(yawOf(after) - yawOf(before), -c.yaw, 2e-4f);
    EXPECT_NEAR(pitchOf(after) - pitchOf(before), c.pitch, 2e-4f);
    EXPECT_NEAR(Magnitude(after), Magnitude(before), 1e-3f);  // turned, not stretched
    EXPECT_NEAR(CCamera::currentRotX, -c.pitch, 1e-6f);
    expectSame(cam.position, CVector3(-1, 10, 0));
    int x = 0, y = 0;
    platform::cursorPosition(x, y);
    EXPECT_EQ(x, kCursorHoldX);
    EXPECT_EQ(y, kCursorHoldY);
    EXPECT_EQ(platform::fakeCursorMoves(), 1);
  }
}

TEST_F(CameraTest, PitchLimitDropsTheWholeMotion) {
  struct Case {
    float rotX;
    int dx, dy;
    float clampedTo;
  } cases[] = {
      {-0.95f, -50, -100, -1.0f},  // up past the limit: the yaw is dropped too
      {0.95f, 20, 100, 1.0f},      // down past the limit
  };
  for (const Case& c : cases) {
    CCamera::currentRotX = c.rotX;
    const CVector3 view = camera.view;
    platform::fakeSetCursor(kCursorHoldX + c.dx, kCursorHoldY + c.dy);
    camera.SetViewByMouse();
    EXPECT_EQ(CCamera::currentRotX, c.clampedTo);
    expectSame(camera.view, view);
    EXPECT_EQ(platform::fakeCursorMoves(), 1);  // the cursor still goes back
  }
}

TEST_F(CameraTest, WalkingKeepsTheViewDirection) {
  const CVector3 d = direction(camera);
  const CVector3 n = Normalize(d);
  platform::fakeSetKeyDown('W', true);
  camera.CheckForMovement();
  EXPECT_NEAR(camera.position.x, -1 + 0.1f * n.x, 1e-6f);
  EXPECT_EQ(camera.position.y, 10);
  EXPECT_NEAR(camera.position.z, 0.1f * n.z, 1e-6f);
  EXPECT_NEAR(direction(camera).x, d.x, 1e-5f);
  EXPECT_NEAR(direction(camera).z, d.z, 1e-5f);

  // W and S together cancel, up to rounding.
  platform::fakeSetKeyDown('S', true);
  const CVector3 p = camera.position;
  camera.CheckForMovement();
  EXPECT_NEAR(camera.position.x, p.x, 1e-5f);
  EXPECT_NEAR(camera.position.z, p.z, 1e-5f);
}

TEST_F(CameraTest, StrafingGoesSideways) {
  platform::fakeSetKeyDown('D', true);
  const CVector3 d = direction(camera);
  camera.CheckForMovement();
  // Right of the view direction, level: along strafe, at right angles to d.
  const CVector3 moved = camera.position - CVector3(-1, 10, 0);
  EXPECT_NEAR(Magnitude(moved), 0.1f, 1e-6f);
  EXPECT_NEAR(moved.x * d.x + moved.z * d.z, 0, 1e-5f);
  EXPECT_LT(Cross(d, moved).y, 0);  // forward x right points down
  platform::fakeSetKeyDown('D', false);
  platform::fakeSetKeyDown('A', true);
  camera.CheckForMovement();
  EXPECT_NEAR(camera.position.x, -1, 1e-6f);
  EXPECT_NEAR(camera.position.z, 0, 1e-6f);
}

TEST_F(CameraTest, RAndFMoveOnlyTheEye) {
  const CVector3 view = camera.view;
  platform::fakeSetKeyDown('R', true);
  camera.CheckForMovement();
  EXPECT_FLOAT_EQ(camera.position.y, 10.1f);
  expectSame(camera.view, view);  // the point looked at stays: the view tilts down
  EXPECT_EQ(CCamera::currentRotX, 0);
  platform::fakeSetKeyDown('R', false);
  platform::fakeSetKeyDown('F', true);
  camera.CheckForMovement();
  camera.CheckForMovement();
  EXPECT_FLOAT_EQ(camera.position.y, 9.9f);
  EXPECT_EQ(camera.position.x, -1);
  EXPECT_EQ(camera.position.z, 0);
}

// Update turns by the mouse, then applies the keys with the strafe vector from
// before the turn.
TEST_F(CameraTest, UpdateTurnsThenMoves) {
  platform::fakeSetCursor(kCursorHoldX + 100, kCursorHoldY);
  platform::fakeSetKeyDown('D', true);
  const CVector3 strafeBefore = Normalize(Cross(direction(camera), camera.upVector));
  camera.Update();
  EXPECT_NEAR(camera.position.x, -1 + 0.1f * strafeBefore.x, 1e-6f);
  EXPECT_NEAR(camera.position.z, 0.1f * strafeBefore.z, 1e-6f);
  EXPECT_EQ(platform::fakeCursorMoves(), 1);
}

}  // namespace
