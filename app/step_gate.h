#pragma once
// When the idle callback runs a simulation step: once more than DT (10 ms)
// has passed on the wall clock since the world's last step stamp. At most one
// step per idle call and no catching up, so a slow machine runs the game
// slower than real time.
#include <cstdint>

#include "world/golf_world.h"

inline constexpr int32_t kStepMillis = static_cast<int32_t>(DT * 1000);

inline bool stepIsDue(int32_t now, int32_t lastStepClock) {
  return now > lastStepClock + kStepMillis;
}

// The idle callback's work, apart from asking GLUT for a redraw.
inline void idleStep(GolfWorld& world, int32_t now) {
  if (stepIsDue(now, world.lastStepClock)) world.timeStep();
}
