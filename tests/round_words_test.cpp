// The round's words for the player: how the round stands against par.
#include <gtest/gtest.h>

#include <string>

#include "play/par_standing.h"

namespace {

TEST(RoundWords, TheTotalStandsAgainstTheParOfTheHolesPlayed) {
  const struct {
    int strokes, par, holes;
    const char* words;
  } cases[] = {
      {16, 15, 5, "Total 16, 1 over par after 5 holes"},
      {16, 16, 5, "Total 16, level par after 5 holes"},
      {14, 16, 5, "Total 14, 2 under par after 5 holes"},
      {3, 2, 1, "Total 3, 1 over par after 1 hole"},
      {1, 3, 1, "Total 1, 2 under par after 1 hole"},
      {40, 26, 9, "Total 40, 14 over par after 9 holes"},
      // A hole played without a par: no par to stand against.
      {14, 0, 3, "Total 14 after 3 holes"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(totalAgainstPar(c.strokes, c.par, c.holes), c.words);
  }
}

}  // namespace
