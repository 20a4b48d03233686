#pragma once
// What the camera tests share: where the putter's shaft stands, and whether
// it shows clear of the ball and of the aim line's first units.
#include <cmath>

#include "camera/views.h"
#include "physics/golf_ball.h"

namespace view_checks {

inline constexpr float kPi = 3.141592f;

// The putter's shaft as the game stands it: the model's shaft rises at model
// (0.22, y, 0.14) up to its grip at 2.85, the model is turned by its own yaw
// of -90 degrees plus the aim, and it stands one ball radius behind the ball.
inline Tuple shaftPoint(float aimAngle, float height) {
  const float a = aimAngle * kPi / 180;
  const float yaw = (aimAngle - 90) * kPi / 180;
  const float x = 0.22f, z = 0.14f;
  return Tuple(x * std::cos(yaw) + z * std::sin(yaw), height,
               -x * std::sin(yaw) + z * std::cos(yaw)) +
         BALL_RADIUS * Tuple(-std::cos(a), 0, std::sin(a));
}

// Seen from `pose`, no point of the shaft shows over the ball, nor across the
// aim line between the ball and the point `ahead` units along it. Says where
// it does in `where`.
inline bool shaftClear(const CameraPose& pose, const Tuple& ball, float aimAngle, float ahead,
                       float& where) {
  const float a = aimAngle * kPi / 180;
  const Tuple d(std::cos(a), 0, -std::sin(a));
  float x, y, depth, lx, ly, ldepth;
  if (!viewCoordinates(pose, ball, x, y, depth) ||
      !viewCoordinates(pose, ball + ahead * d, lx, ly, ldepth)) {
    return true;  // the ball behind the eye: nothing of this applies
  }
  const float ballRadius = BALL_RADIUS / depth / std::tan(22.5f * kPi / 180);
  for (float h = -0.1f; h <= 2.85f; h += 0.05f) {
    float sx, sy, sdepth;
    where = h;
    if (!viewCoordinates(pose, ball + shaftPoint(aimAngle, h), sx, sy, sdepth)) continue;
    if (std::fabs(sy - y) < ballRadius && std::fabs(sx - x) <= ballRadius) return false;
    // Between the ball and the line's point ahead, the line runs at most as
    // far across as that point.
    if (sy > y && sy < ly && std::fabs(sx - x) <= std::fabs(lx - x) + 0.03f) return false;
  }
  return true;
}

}  // namespace view_checks
