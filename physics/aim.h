#pragma once
// The aim: an angle in degrees about the vertical, 0 along +x and 90 along
// -z. The game turns it through its own pi, 3.141592, in double and then
// float, the same way wherever it is used (the shot, the paddle, the camera
// behind the ball), so that they all agree and every record and replay
// plays as it was shot.
#include <cmath>

#include "physics/geometry.h"

inline constexpr double kAimPi = 3.141592;

// The unit direction along the ground that an aim of `degrees` shoots in.
inline Tuple aimDirection(float degrees) {
  const float a = static_cast<float>(degrees * kAimPi / 180);
  return Tuple(std::cos(a), 0, -std::sin(a));
}
