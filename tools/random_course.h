#pragma once
// Random courses as course-file text: a terrain of square cells, with or
// without a hole, clutter on it, and walls and a lid round it. The soak plays
// them by the thousand; the collision-index test and the benchmarks build
// theirs from the same recipe. Everything is decided by the random stream
// the caller hands in, never by the standard library, so a course is the same
// on every machine.
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "physics/geometry.h"

namespace soak {

// splitmix64: turns (seed, index) pairs into independent streams.
inline uint64_t mix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

// xorshift-multiply generator with its own uniform floats, so the courses
// and shots are the same with any standard library.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(mix(seed) | 1) {}
  uint64_t next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545f4914f6cdd1dull;
  }
  double unit() { return static_cast<double>(next() >> 11) * 0x1p-53; }  // [0, 1)
  float in(double lo, double hi) { return static_cast<float>(lo + (hi - lo) * unit()); }
  float logIn(double lo, double hi) { return static_cast<float>(lo * std::pow(hi / lo, unit())); }
  int below(int n) { return static_cast<int>(unit() * n); }
  bool chance(double p) { return unit() < p; }

 private:
  uint64_t state_;
};

// A unit vector in a uniformly random direction.
Tuple randomDirection(Random& r);

struct RandomCourse {
  std::string name;                      // what it holds, for reports
  std::string text;                      // a course file
  bool closed = false;                   // walls and a lid all round: no shot may go out
  float x0 = 0, x1 = 0, z0 = 0, z1 = 0;  // the floor's extent
  float top = 0;                         // a height above every floor point
  // Where a ball may be set down on the floor (touching it, or a little above
  // it) to start a shot; empty when shots start dropped from `top`.
  std::vector<Tuple> tees;
};

// What lies on a terrain besides its floor.
enum class Clutter {
  None,
  Soup,         // triangles of 0.5 to 4 units floating up to 6 above the floor, facing anywhere
  ThinAndTiny,  // a quarter long slivers a hair wide, the rest tiny triangles near the floor
  Cones,        // two thirds outward cones, the rest inward ones
};

// A terrain course, before its random heights and clutter are drawn.
struct CourseRecipe {
  std::string name;
  int cells = 12;        // a side
  float cell = 2;        // the side of a cell
  float x0 = 0, z0 = 0;  // the corner of cell (0, 0)
  float y0 = 0;          // the height there, before the tilt and the ripple
  float sx = 0, sz = 0;  // the tilt: rise per unit along x and along z
  float ripple = 0;      // every corner up or down at random by up to this
  // A smooth height added at every corner, by its place; null: none.
  float (*relief)(float x, float z) = nullptr;
  bool randomDiagonals = true;  // each cell split along a random diagonal, or all alike
  bool hole = true;             // in one flattened cell
  Clutter clutter = Clutter::None;
  int clutterCount = 0;
  bool closed = false;  // four walls facing in and a lid facing down
};

// The course `recipe` describes, its heights, hole cell, diagonals and
// clutter drawn from `r` in that order. The ball starts at the middle, `top`
// (8 above the highest floor corner) high.
RandomCourse buildCourse(const CourseRecipe& recipe, Random& r);

// Course `index` of the soak's run with `seed`: a terrain of 12 by 12 cells,
// 2 units a side (or, when gentle, sometimes 2 by 2 cells of 25 units),
// gentle (rising from 1e-5 over 50 units to 1 in 20, with ripples of up to a
// few hundredths) or steep (corners up to 2.5 units up or down), with a hole
// in one flattened cell; on it, by kind, nothing more, a soup of floating
// triangles, thin and tiny triangles, or cones. Most courses are closed by
// four walls and a lid; every sixth is open.
RandomCourse randomCourse(uint64_t seed, uint64_t index);

// ---------------------------------------------------------------- course text

// " x y z" with every float given exactly.
void putTuple(std::ostringstream& out, const Tuple& p);

// A triangle record whose front faces `facing` (the corners are swapped when
// they run the other way).
void putTriangle(std::ostringstream& out, Tuple a, Tuple b, Tuple c, const Tuple& facing,
                 const Tuple& color = Tuple(0.3f, 0.5f, 0.3f));

}  // namespace soak
