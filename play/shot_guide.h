#pragma once
// The guide a round draws while the player aims: a dotted line from the ball
// along the aim, as long as the shot would roll on level ground at the set
// power, stopped at the first wall or rail in the way with one bounce off it
// the way the ball would leave it; and the trail the last stroke left, with a
// mark where it was struck. Slopes are the player's to read: the length is
// the level roll's wherever the ball stands.
//
// Every length comes from the world's own step, never from a formula beside
// it: a headless world with one level floor plays the shot (playLevelShot),
// and for the bounce the same floor with the wall the ball meets stood across
// it, as the course's own sweep finds it.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "physics/geometry.h"
#include "physics/triangle.h"
#include "world/play_mode.h"

class GolfWorld;

// A wall across the level floor: the ball's centre touches it `at` along
// the shot, and it sends the ball off along `normal` (from the wall to the
// centre). Vectors of the level world, whose shot runs along +x.
struct LevelWall {
  float at;
  Tuple normal;
};

// Plays a shot of `power` from rest on a level floor at y 0, along +x from
// the origin, in a world of its own with the world's real step: silent and
// with nothing of the game's hooks (no textures, no scenery, no console
// lines). The ball starts `lift` above touching the floor: a ball on the tee
// touches it, one that has come to rest stands COLL_PREC clear, and the two
// roll differently far. Gives the ball's centre after each step, the last
// where it rests.
std::vector<Tuple> playLevelShot(float power, float lift,
                                 const std::optional<LevelWall>& wall = std::nullopt);

// Whether a course triangle stands in the ball's way on level ground: a
// face steeper than 45 degrees (a wall, a rail's kerb or its invisible wall
// above, a post's side). Floors, ramps and mounds are left out.
bool standsInTheWay(const Triangle& t);

// Where a ball's centre swept in a straight line first meets the course's
// triangles that stand in the way, with the world's own collision test:
// `fraction` of the way (1 when nothing is met) and the contact's normal.
struct WallContact {
  float fraction = 1;
  Tuple normal;
};
WallContact sweepToWall(const std::vector<Triangle>& course, const Tuple& from, const Tuple& to);

// The guide's line for a shot from `ball` along `aimAngle` at `power` that
// rolls `length` on level ground from `lift` above it: straight to where it
// rests, or to the ball's centre at the first wall it meets; then, bounced,
// the ball's centre after each step as the level floor with that wall across
// it plays on, up to where it rests or meets the next wall.
struct GuideLine {
  Tuple start, end;
  std::vector<Tuple> bounce;  // empty: no bounce
};
GuideLine guideLine(const std::vector<Triangle>& course, const Tuple& ball, float aimAngle,
                    float power, float lift, float length);

// The round's guide and trail: l's choice, the level lengths played so far,
// and the marks for the frame, made again only when what they show changes.
class ShotGuide {
 public:
  bool on = true;

  // What to draw on the ground: null while the ball rolls. The guide while
  // aiming (and on); the last stroke's trail while the ball rests.
  const GroundMarks* marks(const GolfWorld& world);

  // The guide's line for the world's ball, aim and power, from the height
  // the ball stands over the ground under it.
  GuideLine line(const GolfWorld& world);

  // How far a shot of `power` rolls on level ground from `lift` above it
  // (to the nearest thousandth of a unit, at most kMaxLift), played the
  // first time it is asked for.
  float levelLength(float power, float lift);
  static constexpr float kMaxLift = 0.02f;

 private:
  std::map<std::pair<float, int>, float> lengths_;
  GroundMarks marks_;
  // What the guide and the trail were last made from.
  struct GuideKey {
    const Triangle* course = nullptr;
    size_t triangles = 0;
    Tuple ball;
    float angle = -1, power = -1;
    bool shown = false;
    bool operator==(const GuideKey&) const = default;
  };
  struct TrailKey {
    int32_t strokes = -1;
    size_t steps = 0;
    Tuple struck;
    bool operator==(const TrailKey&) const = default;
  };
  GuideKey guideKey_;
  TrailKey trailKey_;
};
