#pragma once
// What a round keeps for the player who plays it: the name whose records it
// reads and writes, and, hole by hole, the strokes as they were played and
// the best that stood when the hole began.
#include <optional>
#include <string>
#include <vector>

#include "play/records.h"
#include "world/shot.h"

struct RoundPlayer {
  struct Hole {
    int strokes = -1;               // strokes of the holing, -1 until it is holed
    bool pickedUp = false;          // at the stroke limit: strokes is the limit + 1
    std::vector<Shot> shots;        // the holing's strokes
    std::vector<Outcome> outcomes;  // how each of them ended
    std::optional<HoleBest> best;   // the best once this hole was played (or before it)
    Standing standing = Standing::First;
  };
  std::string name;
  std::vector<Hole> holes;  // one per hole of the round
  std::optional<int> roundBest;
  Standing roundStanding = Standing::First;
};
