#pragma once
// When the idle callback runs a simulation step: once more than DT (10 ms)
// has passed on the wall clock since the world's last step stamp. For the
// single hole of config.txt, at most one step per idle call and no catching
// up, so a slow machine (or a large window) runs the game slower than real
// time. In a mode that catches up (a round), an idle call that finds itself
// more than one step behind catches up, up to kMostStepsPerCall steps before
// the frame is drawn.
#include <algorithm>
#include <cstdint>

#include "platform/clock.h"
#include "world/golf_world.h"

inline constexpr int32_t kStepMillis = static_cast<int32_t>(DT * 1000);

inline bool stepIsDue(int32_t now, int32_t lastStepClock) {
  return now > lastStepClock + kStepMillis;
}

// A frame slower than this many steps slows the ball down instead of
// holding the picture still while the steps pile up.
inline constexpr int kMostStepsPerCall = 5;

// The idle callback's work, apart from asking GLUT for a redraw. Catching up,
// every step is the same DT step as ever (the ball's path does not change,
// fewer frames show it); each counts from the millisecond it fell due rather
// than from when it ran, so the steps keep one every 11 ms however the frames
// come. A backlog left after the most steps a call may take is dropped: the
// next step is due 11 ms after the last one ran.
inline void idleStep(GolfWorld& world, int32_t now, bool catchUp = false) {
  // The mode's own time: a replay aims and shoots its strokes while the world rests.
  world.playMode().tick(world, now);
  if (!stepIsDue(now, world.lastStepClock)) return;
  if (!catchUp) {
    world.timeStep();
    return;
  }
  int32_t due = world.lastStepClock;
  for (int i = 0; i < kMostStepsPerCall && !world.paused && stepIsDue(now, due); ++i) {
    world.timeStep();  // stamps the clock as it reads now
    due += kStepMillis + 1;
  }
  if (!world.paused && !stepIsDue(now, due)) world.lastStepClock = due;
}

// While the ball rolls, a frame drawn before the next step is due would show
// exactly what the last one showed: the ball, the scenery and the paddle move
// only with steps, and the camera only in free look. Drawing it would only
// delay the step (with frames of 8 ms a step waits for the second frame, 16 ms
// after the last). So, rolling and not in free look, the idle call waits
// until the step is due instead. Aiming, holed or in free look it never waits.
inline bool idleWaitsForStep(const GolfWorld& world, int32_t now) {
  return !world.paused && !world.mouseLook && !stepIsDue(now, world.lastStepClock);
}

// The clock time the wait ends: the first millisecond at which the step is
// due, and never more than one step's time from now, whatever the stamp says.
inline int32_t idleWaitEnd(int32_t now, int32_t lastStepClock) {
  return std::min(lastStepClock, now) + kStepMillis + 1;
}

// One idle call: the wait (if any), then the gate as above, on the clock as
// it reads after the wait; catching up where the mode does.
inline void idleCall(GolfWorld& world) {
  const int32_t now = platform::clockMillis();
  if (idleWaitsForStep(world, now))
    platform::sleepUntilMillis(idleWaitEnd(now, world.lastStepClock));
  idleStep(world, platform::clockMillis(), world.playMode().catchesUp());
}
