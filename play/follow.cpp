#include "play/follow.h"

#include <algorithm>
#include <cmath>

#include "camera/views.h"
#include "platform/clock.h"
#include "world/golf_world.h"

namespace {

// The radius of the cup's opening, as the hole is built (world/shapes.cpp).
constexpr float kHoleOpening = 2 * BALL_RADIUS;

}  // namespace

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

void chaseTheBall(GolfWorld& world) {
  GolfWorld::Follow& f = world.follow;
  // Once holed the ball is out of sight in the cup: the eye stays.
  if (world.paused || world.won || !f.on || world.mouseLook) {
    f.chase.stop();
    return;
  }
  const Tuple ball = world.ball.positionAt(0);
  // A ball dropping into the cup is ridden on as though it stayed at the
  // rim's height, so the eye does not dive after it.
  Tuple anchor = ball;
  const Tuple& h = world.holeCenter;
  const float rimY = h.y + BALL_RADIUS;
  if (world.hasHole && std::hypot(ball.x - h.x, ball.z - h.z) < kHoleOpening && ball.y < rimY) {
    anchor.y = rimY;
  }
  // A stroke's steps count from 0 again: a new stroke, whatever frames the
  // last one's rest had.
  if (!f.chase.active() || world.shotSteps < f.chasedSteps) {
    // The glide behind the ball may still be under way: the chase takes the
    // eye from where the glide has it.
    f.glide.stop();
    f.chase.start(CameraPose{world.camera.position, world.camera.view}, anchor);
    f.chasedSteps = std::max(0, world.shotSteps - 1);
  }
  const int steps = world.shotSteps - f.chasedSteps;
  f.chasedSteps = world.shotSteps;
  const CameraPose pose = f.chase.advance(world.triangles, ball, anchor, world.ball.velocity, steps);
  world.camera.PlaceCamera(pose.eye, pose.view);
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
