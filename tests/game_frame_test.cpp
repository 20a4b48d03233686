// The aiming display's arithmetic and text.
#include <gtest/gtest.h>

#include "draw/power_bar.h"

TEST(PowerBar, SplitsWhereThePowerSays) {
  struct Case {
    float power, splitX;
  } cases[] = {
      {15, -0.2f},     // red from -0.8 to -0.2, green from -0.2 to 0.8
      {40, 0.8f},      // all red: the green quad has no width
      {0.5f, -0.78f},  // the least power still shows a sliver of red
      {20, 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(powerBarSplitX(c.power), c.splitX, 1e-6f) << "power " << c.power;
  }
  // The red part never reaches past the bar's right end.
  EXPECT_LE(powerBarSplitX(AIM_POWER_MAX), 0.8f);
}

TEST(ScoreText, SaysStrokeOnlyForOne) {
  EXPECT_STREQ(kScoreFirstLine, "You scored");
  const std::pair<int, const char*> cases[] = {
      {1, "in 1 stroke!"},    {2, "in 2 strokes!"}, {4, "in 4 strokes!"},
      {12, "in 12 strokes!"}, {0, "in 0 strokes!"}, {100, "in 100 strokes!"},
  };
  for (const auto& [strokes, text] : cases) EXPECT_EQ(strokesLine(strokes), text);
}

TEST(RoundText, LongLinesBreakAtTheirGaps) {
  // A line fits in 12 characters here.
  const auto fits = [](const std::string& line) { return line.size() <= 12; };
  using Lines = std::vector<std::string>;
  const struct {
    std::string text, gap;
    Lines lines;
  } cases[] = {
      {"Ann  Hole 1", "  ", {"Ann  Hole 1"}},
      {"Ann  Hole 1  Par 3  Stroke 2", "  ", {"Ann  Hole 1", "Par 3", "Stroke 2"}},
      {"Total 3 (par 2). Return: Bob to play", " ", {"Total 3 (par", "2). Return:", "Bob to play"}},
      {"Abcdefghijklmnop  x",
       "  ",
       {"Abcdefghijklmnop", "x"}},  // too wide alone: a line of its own
      {"", " ", {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(wrapLine(c.text, c.gap, fits), c.lines) << c.text;
}
