#pragma once
// When the idle callback runs a simulation step: once more than DT (10 ms)
// has passed on the wall clock since the world's last step stamp. At most one
// step per idle call and no catching up, so a slow machine runs the game
// slower than real time.
#include <algorithm>
#include <cstdint>

#include "platform/clock.h"
#include "world/golf_world.h"

inline constexpr int32_t kStepMillis = static_cast<int32_t>(DT * 1000);

inline bool stepIsDue(int32_t now, int32_t lastStepClock) {
  return now > lastStepClock + kStepMillis;
}

// The idle callback's work, apart from asking GLUT for a redraw.
inline void idleStep(GolfWorld& world, int32_t now) {
  if (stepIsDue(now, world.lastStepClock)) world.timeStep();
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
// it reads after the wait.
inline void idleCall(GolfWorld& world) {
  const int32_t now = platform::clockMillis();
  if (idleWaitsForStep(world, now))
    platform::sleepUntilMillis(idleWaitEnd(now, world.lastStepClock));
  idleStep(world, platform::clockMillis());
}
