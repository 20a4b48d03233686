// The camera that plays along in a round: each hole starts aimed at the hole,
// and after each stroke rests the aim turns to the hole again and the eye
// glides to behind the ball. c and v there keep the eye in the open and show
// the whole hole. The single hole of config.txt keeps its own camera keys
// (input.cpp).
#include <algorithm>
#include <cmath>

#include "camera/views.h"
#include "physics/aim.h"
#include "platform/clock.h"
#include "world/gl_setup.h"
#include "world/golf_world.h"

float GolfWorld::aimTowardHole() const {
  const Tuple p = ball.positionAt(0);
  const float dx = holeCenter.x - p.x, dz = holeCenter.z - p.z;
  if (!hasHole || (dx == 0 && dz == 0)) return aimAngle;
  // Angle 0 shoots along +x and 90 along -z.
  const double degrees = std::atan2(-dz, dx) * 180 / kAimPi;
  float steps = std::round(static_cast<float>(degrees) / AIM_ANGLE_INC) * AIM_ANGLE_INC;
  if (steps < 0) steps += 360;
  if (steps >= 360) steps -= 360;
  return steps;
}

void GolfWorld::startHoleAim() {
  aimAngle = aimTowardHole();
  aimPower = AIM_POWER_START;
  glide.stop();
  overviewShown = false;
  if (!startView) placeBehindBallInOpen(false);
}

void GolfWorld::afterStrokeRests() {
  if (round == nullptr || !followBall) return;
  aimAngle = aimTowardHole();
  placeBehindBallInOpen(true);
}

void GolfWorld::placeBehindBallInOpen(bool glideThere) {
  const CameraPose pose = behindBallView(triangles, ball.positionAt(0), aimAngle);
  overviewShown = false;
  if (glideThere) {
    glide.start(camera, pose.eye, pose.view, platform::clockMillis());
  } else {
    glide.stop();
    camera.PlaceCamera(pose.eye, pose.view);
  }
}

void GolfWorld::placeOverview() {
  const size_t own = std::min(FIXED_POST_TRIANGLES, triangles.size());
  // Without a hole, the whole course around the ball.
  const Tuple hole = hasHole ? holeCenter : ball.positionAt(0);
  const Overview o =
      holeOverview(triangles, own, ballStartPosition, ball.positionAt(0), hole, kFogDensity);
  glide.stop();
  camera.PlaceCamera(o.pose.eye, o.pose.view);
  overviewShown = true;
  overviewFogDensity = o.fogDensity;
}
