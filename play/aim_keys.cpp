#include "play/aim_keys.h"

#include <algorithm>
#include <cmath>

#include "world/golf_world.h"

namespace {

// The pace of a held turn, in degrees a second: about a press's 3 degrees
// at each of a keyboard's usual 25 to 33 repeats a second while the hold is
// young, then faster and faster. Between repeats the clock counts for at
// most kRepeatStepMillis, the usual gap: the first repeat, after the
// keyboard's repeat delay, turns like the others.
constexpr float kStartPace = 75, kPaceAt1500 = 320, kTopPace = 360;
constexpr int32_t kSteadyMillis = 600, kRepeatStepMillis = 40;

float pace(int32_t heldMillis) {
  if (heldMillis <= kSteadyMillis) return kStartPace;
  const float rising = (kPaceAt1500 - kStartPace) / (1500 - kSteadyMillis);
  return std::min(kTopPace, kStartPace + rising * static_cast<float>(heldMillis - kSteadyMillis));
}

// To the nearest half degree and the nearest tenth, each the nearest float
// to its decimal, as the keys' own steps land there.
float toHalfDegrees(float degrees) {
  return std::round(degrees * 2) / 2;
}
float toTenths(float power) {
  return std::round(power * 10) / 10;
}

}  // namespace

float AimKeys::repeatTurn(int32_t heldMillis, int32_t sinceLastMillis) {
  const int32_t gap = std::clamp(sinceLastMillis, 0, kRepeatStepMillis);
  const float degrees = pace(heldMillis) * static_cast<float>(gap) / 1000;
  return toHalfDegrees(std::max(AIM_ANGLE_INC, degrees));
}

bool AimKeys::command(GolfWorld& world, Command command, int32_t now) {
  int direction = 0;
  switch (command) {
    case Command::TurnKeyUp:
      held_ = 0;
      return true;
    case Command::AimLeft:
      direction = 1;
      break;
    case Command::AimRight:
      direction = -1;
      break;
    case Command::AimLeftFine:
    case Command::AimRightFine:
    case Command::PowerUpFine:
    case Command::PowerDownFine:
    case Command::PowerUp:
    case Command::PowerDown:
      held_ = 0;
      break;
    default:
      return false;
  }
  if (!world.paused) return true;
  switch (command) {
    case Command::AimLeftFine:
      turn(world, AIM_ANGLE_FINE);
      return true;
    case Command::AimRightFine:
      turn(world, -AIM_ANGLE_FINE);
      return true;
    case Command::PowerUp:
      changePower(world, AIM_POWER_INC);
      return true;
    case Command::PowerDown:
      changePower(world, -AIM_POWER_INC);
      return true;
    case Command::PowerUpFine:
      changePower(world, AIM_POWER_FINE);
      return true;
    case Command::PowerDownFine:
      changePower(world, -AIM_POWER_FINE);
      return true;
    default:
      break;
  }
  // Left or Right: a repeat of the key held, or a press of its own.
  const bool repeat = held_ == direction && now - lastPress_ <= kRepeatGapMillis;
  if (!repeat) {
    held_ = direction;
    heldSince_ = now;
  }
  const float degrees = repeat ? repeatTurn(now - heldSince_, now - lastPress_) : AIM_ANGLE_INC;
  lastPress_ = now;
  turn(world, static_cast<float>(direction) * degrees);
  return true;
}

void AimKeys::turn(GolfWorld& world, float degrees) const {
  float a = toHalfDegrees(world.aimAngle + degrees);
  while (a >= 360) a -= 360;
  while (a < 0) a += 360;
  world.aimAngle = a + 0.0f;
}

void AimKeys::changePower(GolfWorld& world, float by) const {
  const float p = std::clamp(world.aimPower + by, AIM_POWER_INC, AIM_POWER_MAX);
  world.aimPower = toTenths(p);
}
