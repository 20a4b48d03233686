#pragma once
// The pure parts of the aiming display, kept apart from the drawing so they
// can be checked without a display.
#include <cstdint>
#include <string>

#include "world/golf_world.h"

// Where the power bar turns from red to green, in overlay coordinates (the bar
// runs from -0.8 to 0.8): the red part grows from the left with the power and
// fills the bar at AIM_POWER_MAX.
inline float powerBarSplitX(float aimPower) {
  return -0.8f + 1.6f * aimPower / AIM_POWER_MAX;
}

// The second line of the score text: "in 1 stroke!", "in 4 strokes!".
inline std::string strokesLine(int32_t strokes) {
  return "in " + std::to_string(strokes) + " stroke" + (strokes == 1 ? "" : "s") + "!";
}

inline constexpr const char* kScoreFirstLine = "You scored";
