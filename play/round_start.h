#pragma once
// The round the command line asks for, started on the world, with what it
// keeps for its players: their records (bests, the wraith) and the replays of
// finished rounds, in the data folder of the XDG convention.
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "play/round.h"

// Plays `files` in order, or with none the round the launcher would (the
// round/holeN.txt files of the working directory), for `players` (at least
// one name) with `strokeLimit` (GolfRound's). Null, with the reason on
// `errors`, when there are no files or none of them can be read.
std::unique_ptr<GolfRound> startRound(GolfWorld& world, const std::vector<std::string>& files,
                                      const std::vector<std::string>& players, int strokeLimit,
                                      std::ostream& errors);
