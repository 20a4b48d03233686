#pragma once
// The pure parts of the aiming display, kept apart from the drawing so they
// can be checked without a display.
#include <cstdint>
#include <string>
#include <vector>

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

// The score text of a ball picked up at a round's stroke limit: "Picked up",
// "after 7 strokes".
inline constexpr const char* kPickedUpFirstLine = "Picked up";
inline std::string pickedUpLine(int32_t strokes) {
  return "after " + std::to_string(strokes) + " stroke" + (strokes == 1 ? "" : "s");
}

// A line of the round's overlay broken into lines that each fit the view:
// pieces of `text` between `gap`s are gathered onto a line while `fits` says
// the line would fit. A piece too wide on its own gets a line to itself.
template <typename Fits>
std::vector<std::string> wrapLine(const std::string& text, const std::string& gap, Fits fits) {
  std::vector<std::string> lines;
  std::string line;
  size_t from = 0;
  for (;;) {
    const size_t at = text.find(gap, from);
    const std::string piece = text.substr(from, at == std::string::npos ? at : at - from);
    if (line.empty() || fits(line + gap + piece)) {
      line += (line.empty() ? "" : gap) + piece;
    } else {
      lines.push_back(line);
      line = piece;
    }
    if (at == std::string::npos) break;
    from = at + gap.size();
  }
  lines.push_back(line);
  return lines;
}
