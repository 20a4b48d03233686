#pragma once
// Strokes that play the first two holes of the shipped round (data/round/,
// written by data/make_round.py), the way the course solver found them: the
// tests that play a real hole to the end play these, so that a change to
// either hole shows in one place. Each comes with how its strokes end.
#include <string>
#include <vector>

#include "world/shot.h"

namespace shipped_shots {

struct Route {
  std::string file;
  std::vector<Shot> shots;
  std::vector<Outcome> outcomes;  // how each of the shots ends, in order
};

// Hole 1, par 2, the bank shot: the first stroke rests on the orange mat in
// the gap beside the wall, the second runs back through the gap, off the
// north rail and in.
inline const Route kHole1 = {WP_SOURCE_DIR "/data/round/hole1.txt",
                             {{33, 13}, {129, 31.5f}},
                             {Outcome::Rest, Outcome::Holed}};

// Hole 2, par 3, the mound: a hole in one played away from the hole, back
// off the rail behind the tee and over the mound into the cup.
inline const Route kHole2 = {
    WP_SOURCE_DIR "/data/round/hole2.txt", {{273, 37.5f}}, {Outcome::Holed}};

}  // namespace shipped_shots
