#pragma once
// The physics soak: many random shots on the shipped course and on random
// courses, each step watched for what must never happen. Used by
// wraithputt-soak and by the tests that replay what it once found.
//
// Every shot is decided by the seed and its place in the run alone (a chain
// of shots on one course, each from where the last came to rest), never by
// the thread that plays it, so a run and each of its findings reproduce.
//
// The random courses are in tools/random_course.cpp, the railed greens in
// tools/railed_green.cpp, the watch for tunnelling in tools/tunnel_watch.cpp
// and the play loop in tools/soak_play.cpp.
#include <cstdint>
#include <vector>

#include "physics/triangle.h"
#include "tools/random_course.h"
#include "world/golf_world.h"

namespace soak {

// Railed course `index` of the run with `seed`: a green like the round's
// holes, 3 to 24 units long and 2 to 16 wide, anywhere within 60 units of the
// origin; level or tilted (1 in 16, 1 in 8, 1 in 32, 3 in 16, or any slope
// up to 1 in 5, along a rail or across at any heading); half the greens have a
// ramp (up or down by 0.25 to 2 units, as wide as the green or narrower) to an
// upper level, and most have up to four blocks. Shots start alternately set
// down on the floor (touching it, or up to half a unit above; half of them
// within 1.5 of a rail) and from where the last came to rest. Closed by a lid.
RandomCourse railedCourse(uint64_t seed, uint64_t index);

// ---------------------------------------------------------------- watching the steps

enum class Fault { None, Timeout, NotFinite, Tunnel, OutOfClosed };

const char* faultName(Fault f);

// The course's faces in double, with a grid over x and z, to tell whether a
// step's end lies behind a face it started at least a radius in front of,
// within the face's outline.
class TunnelWatch {
 public:
  explicit TunnelWatch(const std::vector<Triangle>& triangles);

  // The course triangle the step from p0 to p1 went through, or -1.
  long crossed(const Tuple& p0, const Tuple& p1);

 private:
  struct D3 {
    double x, y, z;
  };
  struct Face {
    size_t index;
    D3 n;         // unit normal
    double d;     // the plane: dot(n, p) = d
    D3 m[3];      // per edge, a normal in the plane pointing into the face
    double c[3];  // and its offset: inside where dot(m, p) >= c
  };
  static D3 sub(const D3& a, const D3& b);
  static D3 cross(const D3& a, const D3& b);
  static double dot(const D3& a, const D3& b);
  static constexpr double kCell = 2;
  int cell(int axis, double x) const;

  double lo_[2];
  int cells_[2];
  std::vector<Face> faces_;
  std::vector<std::vector<size_t>> grid_;
  std::vector<uint64_t> stamp_;
  uint64_t pass_ = 0;
};

// ---------------------------------------------------------------- playing

// Stopped: still rolling on the course at the game's limit (MAX_SHOT_STEPS),
// where the ball stops as it lies.
enum class Outcome { Rest, Holed, Out, Stopped, Fault };

struct Shot {
  Tuple from;  // where the ball rests when it is struck
  float angle = 0, power = 0;
};

struct ShotResult {
  Outcome outcome = Outcome::Rest;
  Fault fault = Fault::None;
  long steps = 0;
  long triangle = -1;  // the face tunnelled through
  Tuple end;           // where the ball ended
};

// Plays `shot` from a ball resting at shot.from and watches every step, at
// most `maxSteps` of them.
ShotResult play(GolfWorld& world, TunnelWatch& watch, const Shot& shot, bool closed, long maxSteps);

// The `n`-th shot of a chain: a random aim and power (0.5 to 40).
Shot randomShot(uint64_t seed, uint64_t chain, int n, const Tuple& from);

}  // namespace soak
