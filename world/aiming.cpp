// What the hole's own keys do: the shot, the arrows' aim and power, the eye's
// position on the console, and c's and v's views of the single hole. The
// play modes decide which of them a key does, and when (world/play_mode.h).
#include <cmath>
#include <ostream>
#include <vector>

#include "camera/views.h"
#include "physics/aim.h"
#include "platform/clock.h"
#include "platform/sound.h"
#include "world/clear_aim.h"
#include "world/golf_world.h"

// Angle 0 shoots along +x, 90 along -z; the vector's length is the power.
Tuple GolfWorld::shotVelocity(const Shot& shot) {
  const Tuple d = aimDirection(shot.angle);
  return Tuple(d.x * shot.power, 0, d.z * shot.power);
}

void GolfWorld::shoot() {
  const Shot shot{aimAngle, aimPower};
  shotOrigin = ball.position;
  strokePath.assign(1, ball.position);
  ball.hit(shotVelocity(shot));
  ++strokes;
  shots.push_back(shot);
  if (wraithOn() && wraith.played + 1 == static_cast<size_t>(strokes)) shootWraith();
  lastStepClock = platform::clockMillis();
  paddleSwinging = true;
  unpause();
  platform::playSound("whip.wav");
}

void GolfWorld::turnAimLeft() {
  aimAngle += AIM_ANGLE_INC;
  if (aimAngle >= 360) aimAngle -= 360;
}

void GolfWorld::turnAimRight() {
  aimAngle -= AIM_ANGLE_INC;
  if (aimAngle < 0) aimAngle += 360;
}

void GolfWorld::raisePower() {
  if (aimPower < AIM_POWER_MAX) aimPower += AIM_POWER_INC;
}

void GolfWorld::lowerPower() {
  if (aimPower > AIM_POWER_INC) aimPower -= AIM_POWER_INC;
}

void GolfWorld::printEye() {
  CVector3 eye = camera.Position();
  console() << " at " << eye.x << ", " << eye.y << ", " << eye.z << std::endl;
}

float GolfWorld::aimTowardHole() const {
  const Tuple p = ball.positionAt(0);
  const float dx = holeCenter.x - p.x, dz = holeCenter.z - p.z;
  if (!hasHole || (dx == 0 && dz == 0)) return aimAngle;
  // The collision index, when it is up to date (after the hole's first
  // frame or step), finds the few triangles near the ball and the hole:
  // looking through a course of a million takes a tenth of a second.
  std::vector<uint32_t> nearby;
  const AimReach reach = clearAimReach(p, holeCenter);
  if (!triangleIndexStale && indexedTriangles == triangles.size() &&
      triangleIndex.query(reach.lo, reach.hi, nearby)) {
    return clearAimTowardHole(triangles, p, holeCenter, &nearby).angle;
  }
  return clearAimTowardHole(triangles, p, holeCenter).angle;
}

void GolfWorld::viewBehindBall() {
  const CameraPose pose = behindBallView(ball.positionAt(0), aimAngle);
  camera.PlaceCamera(pose.eye, pose.view);
}

void GolfWorld::viewBallAndHole() {
  const Tuple p = ball.positionAt(0);
  // Without a hole, straight above the ball, leaning along the aim.
  const CameraPose pose = ballAndHoleView(p, hasHole ? holeCenter : p, aimAngle);
  camera.PlaceCamera(pose.eye, pose.view);
}
