#pragma once
// How a player's round stands against par, in the words the round's lines
// use once a hole is holed.
#include <string>

// "Total 16, 1 over par after 5 holes": the strokes so far against the par
// of the holes played so far ("level par", "2 under par"). `par` is 0 when
// a hole played has none: then only "Total 16 after 5 holes".
std::string totalAgainstPar(int strokes, int par, int holesPlayed);
