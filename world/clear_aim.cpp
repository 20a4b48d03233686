#include "world/clear_aim.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>

#include "physics/aim.h"
#include "physics/collision_detector.h"
#include "physics/golf_ball.h"
#include "world/golf_world.h"

namespace {

// A face whose unit normal has less than this upward (or downward) part
// stands steeper than 45 degrees or so: a wall, a post, a kerb.
constexpr float kWallNormalY = 0.7f;

bool isWall(const Triangle& t) {
  const Tuple n = t.normal();
  const float length = n.length();
  return length > 0 && std::fabs(n.y) < kWallNormalY * length;
}

struct Box {
  Tuple lo, hi;
  bool overlaps(const Box& o) const {
    return lo.x <= o.hi.x && o.lo.x <= hi.x && lo.y <= o.hi.y && o.lo.y <= hi.y && lo.z <= o.hi.z &&
           o.lo.z <= hi.z;
  }
  bool holds(const Box& o) const {
    return lo.x <= o.lo.x && o.hi.x <= hi.x && lo.y <= o.lo.y && o.hi.y <= hi.y && lo.z <= o.lo.z &&
           o.hi.z <= hi.z;
  }
};

// The box that holds every point, grown by `grow` on every side.
Box boxAround(std::initializer_list<Tuple> points, float grow) {
  Box b{*points.begin(), *points.begin()};
  for (const Tuple& p : points) {
    for (int k = 0; k < 3; ++k) {
      b.lo[k] = std::min(b.lo[k], p[k]);
      b.hi[k] = std::max(b.hi[k], p[k]);
    }
  }
  const Tuple g(grow, grow, grow);
  return {b.lo - g, b.hi + g};
}

// The walls that come near a region, copied: the collision test writes its
// contact's normal into the triangle it touches, and the course's own are
// the step's. A course of a million triangles is looked through once.
// The hole's own shaft is left out too: the ball meets its rim only as it
// drops, and a path that ends on the hole passes the rim at the ball's
// radius exactly.
class Walls {
 public:
  Walls(const std::vector<Triangle>& course, const std::vector<uint32_t>* nearby, const Box& region,
        const Box& hole) {
    if (nearby) {
      for (const uint32_t i : *nearby) take(course[i], region, hole);
    } else {
      for (const Triangle& t : course) take(t, region, hole);
    }
  }

  // The fraction along the sweep of the ball's centre from a to b at which
  // it first touches a wall; 1 when it touches none.
  float firstTouch(const Tuple& a, const Tuple& b) {
    // A little more than the radius: what the test may count as touching.
    const Box sweep = boxAround({a, b}, 1.01f * BALL_RADIUS + 1e-3f);
    float first = 1;
    for (size_t i = 0; i < walls_.size(); ++i) {
      if (boxes_[i].overlaps(sweep))
        first = std::min(first, detector_.alphaCollide(walls_[i], a, b));
    }
    return first;
  }

 private:
  void take(const Triangle& t, const Box& region, const Box& hole) {
    const Box corners = boxAround({t.vertices[0], t.vertices[1], t.vertices[2]}, 0);
    if (!corners.overlaps(region) || !isWall(t) || hole.holds(corners)) return;
    walls_.push_back(t);
    boxes_.push_back(corners);
  }

  std::vector<Triangle> walls_;
  std::vector<Box> boxes_;
  CollisionDetector detector_;
};

float wrapDegrees(float a) {
  while (a >= 360) a -= 360;
  while (a < 0) a += 360;
  return a + 0.0f;  // never -0, which a replay would write as "-0"
}

// What the hole record builds (world/shapes.cpp): the plate two radii
// either way of the centre and the shaft six radii down, with a margin.
Box holeBox(const Tuple& hole) {
  const float side = 2 * BALL_RADIUS + 1e-3f;
  return {hole - Tuple(side, 6 * BALL_RADIUS + 1e-3f, side), hole + Tuple(side, 1e-3f, side)};
}

float runAlong(Walls& walls, const Tuple& ball, float angle, float length) {
  const Tuple end = ball + aimDirection(angle) * length;
  return walls.firstTouch(ball, end) * length;
}

}  // namespace

float clearRun(const std::vector<Triangle>& course, const Tuple& ball, float angle, float length) {
  const Tuple reach(length, 0, length);
  // No hole's shaft to leave out.
  const Box none{Tuple(0, 1, 0), Tuple(0, -1, 0)};
  Walls walls(course, nullptr, boxAround({ball - reach, ball + reach}, 2 * BALL_RADIUS), none);
  return runAlong(walls, ball, angle, length);
}

AimReach clearAimReach(const Tuple& ball, const Tuple& hole) {
  const Tuple reach(kLongAimRun, 0, kLongAimRun);
  const Box box =
      boxAround({ball - reach, ball + reach, hole + Tuple(0, BALL_RADIUS, 0)}, 2 * BALL_RADIUS);
  return {box.lo, box.hi};
}

AimChoice clearAimTowardHole(const std::vector<Triangle>& course, const Tuple& ball,
                             const Tuple& hole, const std::vector<uint32_t>* nearby) {
  // The ball's centre as it sits on the hole's plate.
  const Tuple target = hole + Tuple(0, BALL_RADIUS, 0);
  const float dx = target.x - ball.x, dz = target.z - ball.z;
  const double degrees = std::atan2(-dz, dx) * 180 / kAimPi;
  const float step = AIM_ANGLE_FINE;
  const float toward = wrapDegrees(std::round(static_cast<float>(degrees) / step) * step);

  const AimReach reach = clearAimReach(ball, hole);
  Walls walls(course, nearby, {reach.lo, reach.hi}, holeBox(hole));
  if (walls.firstTouch(ball, target) >= 1) return {toward, true};

  // Turning away from the hole's direction a fine step at a time, either
  // side in turn: the first direction that runs as far as the hole lies (or
  // kLongAimRun), so that a wall far down the line turns the aim along the
  // lane rather than a step aside; failing that, the first that runs
  // kClearAimRun; failing that, the one that runs farthest.
  const float flat = std::sqrt(dx * dx + dz * dz);
  const float longRun = std::max(kClearAimRun, std::min(flat, kLongAimRun));
  std::optional<float> nearClear;
  float farthest = toward, farthestRun = -1;
  const int turns = static_cast<int>(180 / step);
  for (int k = 0; k <= turns; ++k) {
    for (const int side : {1, -1}) {
      if (side < 0 && (k == 0 || k == turns)) continue;
      const float angle = wrapDegrees(toward + static_cast<float>(side * k) * step);
      const float run = runAlong(walls, ball, angle, longRun);
      if (run >= longRun) return {angle, false};
      if (run >= kClearAimRun && !nearClear) nearClear = angle;
      if (run > farthestRun) {
        farthestRun = run;
        farthest = angle;
      }
    }
  }
  return {nearClear.value_or(farthest), false};
}
