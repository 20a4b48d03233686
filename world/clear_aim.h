#pragma once
// The aim a round turns to at a hole's start and after every rest. A putt
// aimed straight at the hole through a wall sends the player turning it back
// press by press, so the aim points at the hole only where the ball's
// straight path there is clear, and otherwise at the clear direction nearest
// to the hole's: one that runs as far as the hole lies, or kLongAimRun,
// before any wall, else one that runs at least kClearAimRun.
//
// "Clear" is the ball's own swept-sphere test (physics/collision_detector.h)
// against the course's walls: the triangles steeper than about 45 degrees,
// the invisible ones too. The floors, ramps, mounds and funnels the ball
// rolls over are left out, and so are faces that look down.
#include <cstdint>
#include <vector>

#include "physics/geometry.h"
#include "physics/triangle.h"

// How far a direction must run before any wall when the hole's is not
// clear: as far as the hole, up to the first; at the least the second.
inline constexpr float kLongAimRun = 10.0f;
inline constexpr float kClearAimRun = 4.0f;

struct AimChoice {
  float angle;      // degrees in [0, 360), a whole number of the keys' fine steps
  bool towardHole;  // the straight path to the hole is clear
};

// Where the aim looks for walls: every triangle that matters lies in the box
// from `lo` to `hi` (a collision index's query from one to the other finds
// them all).
struct AimReach {
  Tuple lo, hi;
};
AimReach clearAimReach(const Tuple& ball, const Tuple& hole);

// The aim for a ball resting with its centre at `ball` on `course`, whose
// hole is centred at `hole`. Angle 0 shoots along +x, 90 along -z. Where no
// direction runs kClearAimRun, the one that runs farthest, up to kLongAimRun.
// `nearby`, when given, lists the only triangles of `course` (by position)
// that may lie in the reach: on a large course the list is looked through,
// not the whole course.
AimChoice clearAimTowardHole(const std::vector<Triangle>& course, const Tuple& ball,
                             const Tuple& hole, const std::vector<uint32_t>* nearby = nullptr);

// How far the ball, swept level from `ball` along `angle`, goes before it
// first touches a wall of `course`; `length` when it touches none on the way.
float clearRun(const std::vector<Triangle>& course, const Tuple& ball, float angle, float length);
