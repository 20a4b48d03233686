#include "play/follow.h"

#include <algorithm>

#include "camera/views.h"
#include "platform/clock.h"
#include "world/golf_world.h"

void startHoleAim(GolfWorld& world) {
  world.aimAngle = world.aimTowardHole();
  world.aimPower = AIM_POWER_START;
  world.follow.glide.stop();
  world.overview.shown = false;
  if (!world.startView) viewBehindBallInOpen(world, false);
}

void followAfterRest(GolfWorld& world) {
  if (!world.follow.on) return;
  world.aimAngle = world.aimTowardHole();
  viewBehindBallInOpen(world, true);
}

void viewBehindBallInOpen(GolfWorld& world, bool glideThere) {
  const CameraPose pose =
      behindBallInOpenView(world.triangles, world.ball.positionAt(0), world.aimAngle);
  world.overview.shown = false;
  if (glideThere) {
    world.follow.glide.start(world.camera, pose.eye, pose.view, platform::clockMillis());
  } else {
    world.follow.glide.stop();
    world.camera.PlaceCamera(pose.eye, pose.view);
  }
}

void viewHoleOverview(GolfWorld& world) {
  const size_t own = std::min(FIXED_POST_TRIANGLES, world.triangles.size());
  // Without a hole, the whole course around the ball.
  const Tuple ball = world.ball.positionAt(0);
  const Tuple hole = world.hasHole ? world.holeCenter : ball;
  const Overview o =
      holeOverview(world.triangles, own, world.ballStartPosition, ball, hole, kFogDensity);
  world.follow.glide.stop();
  world.camera.PlaceCamera(o.pose.eye, o.pose.view);
  world.overview.shown = true;
  world.overview.fogDensity = o.fogDensity;
}
