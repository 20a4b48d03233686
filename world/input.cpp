#include <cmath>
#include <ostream>

#include "platform/clock.h"
#include "platform/sound.h"
#include "world/golf_world.h"

namespace {

// GLUT's codes, repeated here so that the world's logic needs no GLUT header.
constexpr int kKeyLeft = 100, kKeyUp = 101, kKeyRight = 102, kKeyDown = 103;
constexpr int kLeftButton = 0, kButtonDown = 0;

constexpr double kPi = 3.141592;

}  // namespace

void GolfWorld::keyboard(unsigned char key, int, int) {
  if (!paused) return;
  switch (key) {
    case ' ':
      if (!won) shoot();
      break;
    case 'R':
      reset();
      break;
    case 'z': {
      CVector3 eye = camera.Position();
      console() << " at " << eye.x << ", " << eye.y << ", " << eye.z << std::endl;
      break;
    }
    default:
      break;
  }
}

void GolfWorld::keyboard2(int key, int, int) {
  if (!paused) return;
  switch (key) {
    case kKeyLeft:
      aimAngle += AIM_ANGLE_INC;
      if (aimAngle >= 360) aimAngle -= 360;
      break;
    case kKeyRight:
      aimAngle -= AIM_ANGLE_INC;
      if (aimAngle < 0) aimAngle += 360;
      break;
    case kKeyUp:
      if (aimPower < AIM_POWER_MAX) aimPower += AIM_POWER_INC;
      break;
    case kKeyDown:
      if (aimPower > AIM_POWER_INC) aimPower -= AIM_POWER_INC;
      break;
    default:
      break;
  }
}

void GolfWorld::mouse(int button, int state, int, int) {
  if (button == kLeftButton && state == kButtonDown) mouseLook = !mouseLook;
}

void GolfWorld::CheckForMovement() {
  if (mouseLook) camera.CheckForMovement();
}

// Angle 0 shoots along +x, 90 along -z; the vector's length is the power.
void GolfWorld::shoot() {
  const float a = static_cast<float>(aimAngle * kPi / 180);
  const Tuple dir(std::cos(a) * aimPower, 0, -std::sin(a) * aimPower);
  shotOrigin = ball.position;
  ball.hit(dir);
  ++strokes;
  lastStepClock = platform::clockMillis();
  paddleSwinging = true;
  unpause();
  platform::playSound("whip.wav");
}
