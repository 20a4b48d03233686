#pragma once
// One stroke as the player set it up: the aim angle in degrees and the power.
// Played again through GolfWorld::shoot these two floats give the same path
// to the last bit, so a stroke is stored as nothing more.
struct Shot {
  float angle = 0;
  float power = 0;
  bool operator==(const Shot&) const = default;
};

// How a stroke ended: at rest, out of bounds (the ball back where it was
// shot from), or in the hole.
enum class Outcome { Rest, Out, Holed };
