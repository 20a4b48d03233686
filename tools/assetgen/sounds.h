#pragma once
// The three sound effects, as samples in [-1, 1] at kSampleRate. Each starts
// and ends at exactly zero with short fades, so playback does not click.
#include <vector>

namespace assetgen {

std::vector<double> makeWhip();   // whip.wav: the putter swishing through the air
std::vector<double> makeQuack();  // quack.wav: a hard bounce
std::vector<double> makeOoh();    // ooh.wav: the ball halting

}  // namespace assetgen
