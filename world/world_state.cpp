/*
 * Keeps one shared golf world and moves it through a round: reset() starts it paused, and win() or
 * pickUp() ends it by notifying the current play mode.
 */
#include <iostream>

#include "platform/clock.h"
#include "world/golf_world.h"
#include "world/single_hole.h"

WorldHooks GolfWorld::hooks;

namespace {
GolfWorld* theWorld = nullptr;
}

GolfWorld* GolfWorld::instance() {
  if (theWorld == nullptr) theWorld = new GolfWorld();
  return theWorld;
}

GolfWorld::GolfWorld()
    : ballStartPosition(0, 0, BALL_RADIUS),
      ballStartVelocity(10, 0, 0),
      holeCenter(0, 0, 0),
      courseBox(boxAround({})) {
  // Hooks are read during construction, so loadScenery must be set before the first instance()
  // call.
  if (hooks.loadScenery) loadModels();
  paddleSwing = 0;
  paddleSwinging = false;
  paddleVisible = true;
  reset();
}

GolfWorld::~GolfWorld() = default;

// Falls back to one shared SingleHole when mode_ is empty, so callers can use the reference
// unchecked.
PlayMode& GolfWorld::playMode() const {
  static SingleHole singleHole;
  return mode_ ? *mode_ : singleHole;
}

void GolfWorld::reset() {
  ball = GolfBall(ballStartPosition, ballStartVelocity);
  paused = true;
  shotSteps = 0;
  lastStepClock = platform::clockMillis();
  simTime = 0;
  strokes = 0;
  won = false;
  pickedUp = false;
  shotOrigin = ballStartPosition;
  shots.clear();
  outcomes.clear();
  strokePath.clear();
  waitingForWraith = false;
  wraith.ball = GolfBall(ballStartPosition, ballStartVelocity);
  wraith.shotOrigin = ballStartPosition;
  wraith.played = 0;
  wraith.rolling = false;
  wraith.holed = false;
  if (startView) camera.PlaceCamera(startView->eye, startView->view);
}

// Leaves the current ball alone; the new values reach it and the wraith at the next reset().
void GolfWorld::setBallStart(const Tuple& position, const Tuple& velocity) {
  ballStartPosition = position;
  ballStartVelocity = velocity;
}

void GolfWorld::pause() {
  paused = true;
  shotSteps = 0;
  paddleVisible = true;
}

void GolfWorld::win() {
  // Both flags are set before holed(), so the play mode sees them.
  won = true;
  waitingForWraith = true;
  playMode().holed(*this);
  settle();
}

void GolfWorld::pickUp() {
  pause();
  won = true;
  // won is true here too, so pickedUp is what tells this ending from win().
  pickedUp = true;
  playMode().holed(*this);
}

std::ostream& GolfWorld::console() const {
  return hooks.console ? *hooks.console : std::cout;
}
