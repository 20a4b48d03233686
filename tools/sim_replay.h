#pragma once
// wraithputt-sim --replay FILE: plays a round's replay without a window.
//
// One JSON line per stroke and one per hole:
//   {"hole":1,"stroke":1,"angle":33,"power":13,"outcome":"rest","steps":474,"position":[x,y,z]}
//   {"hole":1,"file":"/.../hole1.txt","strokes":2,"outcome":"holed","matches":true}
// Returns 0 when every hole plays to the strokes and outcomes the replay
// recorded; 1 when a hole's course file is missing, its hash differs or its
// play differs (each said on standard error, naming the hole); 2 when the
// replay cannot be read (the line and the reason on standard error).
#include <string>

int playReplay(const std::string& file, long maxSteps);
