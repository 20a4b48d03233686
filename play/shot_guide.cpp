#include "play/shot_guide.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "physics/aim.h"
#include "physics/collision_detector.h"
#include "physics/golf_ball.h"
#include "platform/sound.h"
#include "world/golf_world.h"

namespace {

// The level floor: one triangle, so that the ball never meets an edge
// between two, wide enough around the +x axis for the longest roll.
const Triangle kLevelFloor(Tuple(-100, 0, -1000), Tuple(-100, 0, 1000), Tuple(1000, 0, 0));
// The wall stood across it reaches this far each way along the wall, and
// this far up and down.
constexpr float kWallReach = 200, kWallHeight = 5;

// The world's hooks set aside while a world of the guide's own lives: the
// game's would load the scenery's models into it and print its lines.
class BareHooks {
 public:
  BareHooks() : saved_(GolfWorld::hooks) {
    GolfWorld::hooks = WorldHooks{};
    GolfWorld::hooks.console = &quiet_;
  }
  ~BareHooks() { GolfWorld::hooks = saved_; }
  BareHooks(const BareHooks&) = delete;
  BareHooks& operator=(const BareHooks&) = delete;

 private:
  WorldHooks saved_;
  std::ostringstream quiet_;
};

// Two contacts this close along the sweep are met together, and their
// normals averaged, as the step groups the contacts of a sub-step: its
// window, COLL_PREC of a step's travel, is about this long at full speed.
constexpr float kTogether = 0.002f;

// The level world's shot runs along +x; the course's along the aim's
// direction d. Turning +x to d (and +z to the direction left of it) and
// back, y staying.
Tuple toCourse(const Tuple& v, const Tuple& d) {
  return Tuple(v.x * d.x - v.z * d.z, v.y, v.x * d.z + v.z * d.x);
}
Tuple toLevel(const Tuple& v, const Tuple& d) {
  return Tuple(v.x * d.x + v.z * d.z, v.y, v.z * d.x - v.x * d.z);
}

// The guide's dots lie this far apart, the first this far from the ball's
// centre: just clear of the ball.
constexpr float kDotSpacing = 0.5f;
constexpr float kFirstDot = 0.5f;
// A trail point is kept once it lies this far from the last one kept.
constexpr float kTrailSpacing = 0.15f;
// The ground under a dot is looked for from this far above the ball's centre
// to this far below it.
constexpr float kGroundAbove = 0.75f, kGroundBelow = 3.0f;

// The box around some points, grown by `margin`.
struct Box {
  Tuple lo, hi;
  Box(const std::vector<Tuple>& points, float margin) {
    lo = hi = points.front();
    for (const Tuple& p : points) {
      for (int i = 0; i < 3; ++i) {
        lo[i] = std::min(lo[i], p[i]);
        hi[i] = std::max(hi[i], p[i]);
      }
    }
    for (int i = 0; i < 3; ++i) {
      lo[i] -= margin;
      hi[i] += margin;
    }
  }
  bool meets(const Triangle& t) const {
    const Tuple* v = t.vertices;
    for (int i = 0; i < 3; ++i) {
      if (std::max({v[0][i], v[1][i], v[2][i]}) < lo[i] ||
          std::min({v[0][i], v[1][i], v[2][i]}) > hi[i]) {
        return false;
      }
    }
    return true;
  }
};

// The course's triangles that stand in the way within a box, copied: the
// collision test writes its contact's normal into the triangle it is given.
class Walls {
 public:
  Walls(const std::vector<Triangle>& course, const Box& box) {
    for (const Triangle& t : course) {
      if (box.meets(t) && standsInTheWay(t)) walls_.push_back(t);
    }
  }

  WallContact sweep(const Tuple& from, const Tuple& to) {
    const CollisionDetector collider;
    float earliest = 1;
    met_.clear();
    for (Triangle& t : walls_) {
      const float f = collider.alphaCollide(t, from, to);
      if (f >= 1) continue;
      met_.push_back({f, t.contactNormal});
      earliest = std::min(earliest, f);
    }
    WallContact contact;
    if (met_.empty()) return contact;
    const float length = (to - from).length();
    const float window = length > 0 ? kTogether / length : 0;
    Tuple sum(0, 0, 0);
    int count = 0;
    for (const Met& m : met_) {
      if (m.fraction <= earliest + window) {
        sum += m.normal;
        ++count;
      }
    }
    contact.fraction = earliest;
    contact.normal = sum / static_cast<float>(count);
    return contact;
  }

 private:
  struct Met {
    float fraction;
    Tuple normal;
  };
  std::vector<Triangle> walls_;
  std::vector<Met> met_;
};

// The course's upward faces near the guide, to lay its dots on: a dot stands
// on the highest one under it within reach.
class Ground {
 public:
  Ground(const std::vector<Triangle>& course, const Box& box) {
    Box reach = box;
    reach.lo.y -= kGroundBelow;
    reach.hi.y += kGroundAbove;
    for (const Triangle& t : course) {
      if (t.normal().y > 0 && !standsInTheWay(t) && reach.meets(t)) floors_.push_back(&t);
    }
  }

  // The ground's height under a ball's centre at `p`, or a ball's radius
  // below it where there is none, as on level ground.
  float under(const Tuple& p) const {
    float best = -1e30f;
    for (const Triangle* t : floors_) {
      float y;
      if (heightAt(*t, p.x, p.z, y) && y <= p.y + kGroundAbove && y >= p.y - kGroundBelow) {
        best = std::max(best, y);
      }
    }
    return best > -1e29f ? best : p.y - BALL_RADIUS;
  }

 private:
  // The face's height over (x, z), when (x, z) lies under it.
  static bool heightAt(const Triangle& t, float x, float z, float& y) {
    const Tuple &a = t.vertices[0], &b = t.vertices[1], &c = t.vertices[2];
    const float det = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
    if (std::fabs(det) < 1e-9f) return false;
    const float u = ((x - a.x) * (c.z - a.z) - (c.x - a.x) * (z - a.z)) / det;
    const float w = ((b.x - a.x) * (z - a.z) - (x - a.x) * (b.z - a.z)) / det;
    if (u < 0 || w < 0 || u + w > 1) return false;
    y = a.y + u * (b.y - a.y) + w * (c.y - a.y);
    return true;
  }

  std::vector<const Triangle*> floors_;
};

// Two triangles of the plane through `point` facing along the unit `normal`,
// reaching kWallReach along it and kWallHeight across; none for a plane
// that lies flat.
std::vector<Triangle> wallPlane(const Tuple& point, const Tuple& normal) {
  Tuple along = normal.cross(Tuple(0, 1, 0));
  if (along.length() < 1e-3f) return {};
  along.normalize();
  Tuple across = along.cross(normal);
  across.normalize();
  along *= kWallReach;
  across *= kWallHeight;
  const Tuple a = point - along - across, b = point + along - across;
  const Tuple c = point + along + across, e = point - along + across;
  Triangle first(a, b, c), second(a, c, e);
  if (first.normal().dot(normal) < 0) {
    first = Triangle(a, c, b);
    second = Triangle(a, e, c);
  }
  return {first, second};
}

// Dots every kDotSpacing along a polyline, the first kFirstDot from its
// start and the last where it ends (unless one lies close before it).
// `next` carries the distance to the next dot from one line to the next.
void dotsAlong(const std::vector<Tuple>& line, float& next, std::vector<Tuple>& dots) {
  for (size_t i = 1; i < line.size(); ++i) {
    const Tuple step = line[i] - line[i - 1];
    const float length = step.length();
    for (; next <= length; next += kDotSpacing)
      dots.push_back(line[i - 1] + (next / length) * step);
    next -= length;
  }
}

}  // namespace

std::vector<Tuple> playLevelShot(float power, float lift, const std::optional<LevelWall>& wall) {
  const BareHooks bare;
  const platform::SoundsMuted silence;
  GolfWorld world;
  world.addTriangle(kLevelFloor);
  const Tuple start(0, BALL_RADIUS + lift, 0);
  if (wall) {
    Tuple n = wall->normal;
    n.normalize();
    const Tuple touching = Tuple(wall->at, start.y, 0) - BALL_RADIUS * n;
    for (const Triangle& t : wallPlane(touching, n)) world.addTriangle(t);
  }
  world.setBallStart(start, Tuple(0, 0, 0));
  world.reset();
  world.aimAngle = 0;
  world.aimPower = power;
  world.shoot();
  std::vector<Tuple> path;
  // The step brings back a shot that runs too long, so this ends.
  while (!world.paused) {
    world.timeStep();
    path.push_back(world.ball.position - start);
  }
  return path;
}

bool standsInTheWay(const Triangle& t) {
  Tuple n = t.normal();
  if (n.length() == 0) return false;
  n.normalize();
  return std::fabs(n.y) < 0.7071f;
}

WallContact sweepToWall(const std::vector<Triangle>& course, const Tuple& from, const Tuple& to) {
  Walls walls(course, Box({from, to}, BALL_RADIUS + 0.1f));
  return walls.sweep(from, to);
}

GuideLine guideLine(const std::vector<Triangle>& course, const Tuple& ball, float aimAngle,
                    float power, float lift, float length) {
  const Tuple d = aimDirection(aimAngle);
  GuideLine line;
  line.start = ball;
  line.end = ball + length * d;
  if (length <= 0) return line;
  const WallContact wall = sweepToWall(course, ball, line.end);
  if (wall.fraction >= 1) return line;
  const float atWall = wall.fraction * length;
  line.end = ball + atWall * d;

  // The level roll again with the wall stood across it where the sweep
  // meets it: what the ball does from there on is the step's.
  const std::vector<Tuple> played =
      playLevelShot(power, lift, LevelWall{atWall, toLevel(wall.normal, d)});
  // The bounce begins with the first step that turns the ball from the aim:
  // up to the wall the ball keeps to the x axis exactly.
  size_t first = 0;
  for (; first + 1 < played.size(); ++first) {
    const Tuple move = played[first + 1] - played[first];
    if (move.x < 0.999f * std::hypot(move.x, move.z)) break;
  }
  std::vector<Tuple> bounce;
  for (size_t i = first; i < played.size(); ++i) bounce.push_back(ball + toCourse(played[i], d));
  if (bounce.size() < 2) return line;

  // Up to the next wall the course has in the bounce's way.
  Walls walls(course, Box(bounce, BALL_RADIUS + 0.1f));
  line.bounce.push_back(line.end);
  for (size_t i = 1; i < bounce.size(); ++i) {
    const WallContact next = walls.sweep(bounce[i - 1], bounce[i]);
    if (next.fraction < 1) {
      line.bounce.push_back(bounce[i - 1] + next.fraction * (bounce[i] - bounce[i - 1]));
      break;
    }
    line.bounce.push_back(bounce[i]);
  }
  return line;
}

float ShotGuide::levelLength(float power, float lift) {
  const int thousandths = static_cast<int>(std::lround(std::clamp(lift, 0.0f, kMaxLift) * 1000.0f));
  const std::pair<float, int> key(power, thousandths);
  auto it = lengths_.find(key);
  if (it == lengths_.end()) {
    const std::vector<Tuple> path = playLevelShot(power, static_cast<float>(thousandths) / 1000.0f);
    it =
        lengths_.emplace(key, path.empty() ? 0.0f : std::hypot(path.back().x, path.back().z)).first;
  }
  return it->second;
}

GuideLine ShotGuide::line(const GolfWorld& world) {
  const Tuple ball = world.ball.positionAt(0);
  // How high the ball stands over the ground under it: a ball on the tee
  // touches it, one that has rested stands a push clear of it.
  const float ground = Ground(world.triangles, Box({ball}, 0)).under(ball);
  const float lift =
      std::round(std::clamp(ball.y - BALL_RADIUS - ground, 0.0f, kMaxLift) * 1000.0f) / 1000.0f;
  return guideLine(world.triangles, ball, world.aimAngle, world.aimPower, lift,
                   levelLength(world.aimPower, lift));
}

const GroundMarks* ShotGuide::marks(const GolfWorld& world) {
  if (!world.paused) return nullptr;
  const Tuple ball = world.ball.positionAt(0);
  const bool shown = on && !world.won;

  const GuideKey guideKey{world.triangles.data(), world.triangles.size(), ball,
                          world.aimAngle,         world.aimPower,         shown};
  if (!(guideKey == guideKey_)) {
    guideKey_ = guideKey;
    marks_.guide.clear();
    marks_.bounceDots = 0;
    if (shown) {
      const GuideLine line = this->line(world);
      std::vector<Tuple> all = {line.start, line.end};
      all.insert(all.end(), line.bounce.begin(), line.bounce.end());
      const Ground floors(world.triangles, Box(all, 0));
      std::vector<Tuple> dots;
      float next = kFirstDot;
      dotsAlong({line.start, line.end}, next, dots);
      const size_t straight = dots.size();
      dotsAlong(line.bounce, next, dots);
      // The last dot where the line ends.
      const Tuple& last = line.bounce.empty() ? line.end : line.bounce.back();
      if ((last - line.start).length() >= kFirstDot && kDotSpacing - next > 0.25f * kDotSpacing) {
        dots.push_back(last);
      }
      marks_.bounceDots = line.bounce.empty() ? 0 : dots.size() - straight;
      for (const Tuple& p : dots) marks_.guide.emplace_back(p.x, floors.under(p), p.z);
    }
  }

  const TrailKey trailKey{world.strokes, world.strokePath.size(),
                          world.strokePath.empty() ? Tuple() : world.strokePath.front()};
  if (!(trailKey == trailKey_)) {
    trailKey_ = trailKey;
    marks_.trail.clear();
    const Tuple down(0, BALL_RADIUS, 0);
    for (const Tuple& p : world.strokePath) {
      if (marks_.trail.empty() || (p - down - marks_.trail.back()).length() >= kTrailSpacing) {
        marks_.trail.push_back(p - down);
      }
    }
    if (world.strokePath.size() > 1) marks_.trail.push_back(world.strokePath.back() - down);
    marks_.struck = !marks_.trail.empty();
  }
  marks_.thick = world.overview.shown;
  return &marks_;
}
