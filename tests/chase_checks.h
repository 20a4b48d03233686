#pragma once
// The chase played as a round plays it: a hole started by a GolfRound, its
// strokes shot with the space bar, the world stepped and the round's frame
// hook run after every step, as the game's frame runs once per step while
// the ball rolls. At every step of every stroke the eye is in the open (a
// ball's radius from anything drawn, inside the courtyard and out of its
// solids), nothing drawn stands between it and the ball, the ball shows in
// the middle third of the picture, and the view turns by no more than a
// little from one step to the next.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "camera/views.h"
#include "physics/golf_ball.h"
#include "play/round.h"
#include "world/golf_world.h"
#include "world/shot.h"

namespace chase_checks {

// The most the view may turn in one step (10 ms): 700 degrees a second, swift
// (the eye swings round a rail it must clear) but no cut, which jumps tens of
// degrees at once.
inline constexpr float kMostTurnPerStep = 7.0f;

struct ChaseSeen {
  int steps = 0;
  float mostTurn = 0;  // degrees, the largest turn of the view in one step
  Tuple lastBall, lastEye;  // at the last step checked
};

inline float degreesBetween(Tuple a, Tuple b) {
  a.normalize();
  b.normalize();
  return std::acos(std::fmax(-1.0f, std::fmin(1.0f, a.dot(b)))) * 180 / 3.14159265f;
}

// Plays `shots` on the hole in `file` as the round does, the follow on, and
// checks the eye at every frame while the ball rolls, a frame coming after
// every `stepsPerFrame` steps (a game that falls behind catches up on its
// steps between two frames); the camera stands at each stroke where the
// follow's glide would have brought it.
inline ChaseSeen expectChaseRidesWithTheBall(const std::string& file,
                                             const std::vector<Shot>& shots,
                                             long maxSteps = 3000, int stepsPerFrame = 1) {
  std::ostringstream console, errors;
  GolfWorld::hooks = WorldHooks{};
  GolfWorld::hooks.console = &console;
  GolfRound round({file}, errors);
  GolfWorld world;
  world.setMode(&round);
  ChaseSeen seen;
  if (!round.start(world, 0)) {
    ADD_FAILURE() << file << ": " << errors.str();
    GolfWorld::hooks = WorldHooks{};
    return seen;
  }
  const ViewSpace space(world.triangles);
  int bad = 0;
  for (size_t n = 0; n < shots.size() && !world.won; ++n) {
    if (world.follow.glide.active()) {
      world.follow.glide.stop();
      world.camera.PlaceCamera(world.follow.glide.targetEye(), world.follow.glide.targetView());
    }
    world.aimAngle = shots[n].angle;
    world.aimPower = shots[n].power;
    round.command(world, Command::Shoot);
    Tuple lastDir;
    bool haveLast = false;
    for (long step = 0; !world.paused && step < maxSteps; ++step) {
      world.timeStep();
      const bool frame = (step + 1) % stepsPerFrame == 0 || world.paused;
      if (frame) round.frameStarts(world, 0);
      if (world.paused || world.won) break;
      if (!frame) continue;
      ++seen.steps;
      const Tuple ball = world.ball.positionAt(0);
      const CameraPose pose{world.camera.position, world.camera.view};
      const Tuple eye(pose.eye.x, pose.eye.y, pose.eye.z);
      const Tuple dir = Tuple(pose.view.x, pose.view.y, pose.view.z) - eye;
      std::ostringstream why;
      if (space.clearance(eye) < BALL_RADIUS || !ViewSpace::inOpenRoom(eye, 0)) {
        why << " not in the open";
      }
      // A ball dropping into the cup may hide behind its rim.
      const Tuple& h = world.holeCenter;
      const bool inCup =
          std::hypot(ball.x - h.x, ball.z - h.z) < 2 * BALL_RADIUS && ball.y < h.y + BALL_RADIUS;
      if (!inCup && space.firstHit(eye, ball) < 1) why << ", the ball hidden";
      float x = 0, y = 0, depth = 0;
      if (!viewCoordinates(pose, ball, x, y, depth)) {
        why << ", the ball behind the eye";
      } else if (std::fabs(x) > 1.0f / 3 || std::fabs(y) > 1.0f / 3) {
        why << ", the ball outside the middle third at " << x << " " << y;
      }
      if (haveLast) {
        const float turn = degreesBetween(lastDir, dir) / stepsPerFrame;
        seen.mostTurn = std::fmax(seen.mostTurn, turn);
        if (turn > kMostTurnPerStep) why << ", the view turned " << turn << " degrees in a step";
      }
      seen.lastBall = ball;
      seen.lastEye = eye;
      lastDir = dir;
      haveLast = true;
      if (!why.str().empty() && bad++ < 5) {
        ADD_FAILURE() << file << " stroke " << n + 1 << " (" << shots[n].angle << ","
                      << shots[n].power << ") step " << step + 1 << ": ball " << ball << ", eye "
                      << eye << why.str();
      }
    }
  }
  EXPECT_EQ(bad, 0) << file << ": of " << seen.steps << " steps";
  EXPECT_GT(seen.steps, 0) << file;
  GolfWorld::hooks = WorldHooks{};
  return seen;
}

}  // namespace chase_checks
