#include "camera/views.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "course/room_solids.h"
#include "physics/aim.h"
#include "physics/golf_ball.h"

namespace {

constexpr float kDegree = static_cast<float>(kAimPi / 180);

Tuple toTuple(CVector3 v) {
  return Tuple(v.x, v.y, v.z);
}
CVector3 toVector(const Tuple& t) {
  return CVector3(t.x, t.y, t.z);
}

// Moller and Trumbore: the segment a + t (b - a), t in [0, 1], against the
// triangle from either side. Solving a + t e = v0 + u e1 + w e2 by Cramer's
// rule with p = e x e2, det = e1 . p; |det| near 0 is a segment in the
// triangle's plane, taken as missing it (the clearance test sees it instead).
float segmentTriangle(const Tuple& a, const Tuple& e, const Triangle& tri) {
  const Tuple e1 = tri.vertices[1] - tri.vertices[0];
  const Tuple e2 = tri.vertices[2] - tri.vertices[0];
  const Tuple p = e.cross(e2);
  const float det = e1.dot(p);
  if (std::fabs(det) < 1e-12f) return 1;
  const float inv = 1 / det;
  const Tuple s = a - tri.vertices[0];
  const float u = s.dot(p) * inv;
  if (u < 0 || u > 1) return 1;
  const Tuple q = s.cross(e1);
  const float w = e.dot(q) * inv;
  if (w < 0 || u + w > 1) return 1;
  const float t = e2.dot(q) * inv;
  return t >= 0 && t <= 1 ? t : 1;
}

// The slab test: where the segment a + t e enters the box, or 1 when it
// misses it; a segment that starts inside meets it at 0.
float segmentBox(const Tuple& a, const Tuple& e, const room::Box& box) {
  float enter = 0, leave = 1;
  for (int i = 0; i < 3; ++i) {
    if (e[i] == 0) {
      if (a[i] < box.lo[i] || a[i] > box.hi[i]) return 1;
      continue;
    }
    float t0 = (box.lo[i] - a[i]) / e[i], t1 = (box.hi[i] - a[i]) / e[i];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return 1;
  }
  return enter;
}

// Where the segment leaves the yard: 1 when it stays inside, 0 when it
// starts outside.
float segmentLeavesYard(const Tuple& a, const Tuple& e) {
  const room::Box& y = room::kYard;
  float leave = 1;
  for (int i = 0; i < 3; ++i) {
    if (a[i] < y.lo[i] || a[i] > y.hi[i]) return 0;
    if (e[i] > 0) leave = std::min(leave, (y.hi[i] - a[i]) / e[i]);
    if (e[i] < 0) leave = std::min(leave, (y.lo[i] - a[i]) / e[i]);
  }
  return leave;
}

// Ericson's closest point on a triangle, by the Voronoi region of p.
Tuple closestOnTriangle(const Tuple& p, const Triangle& t) {
  const Tuple &a = t.vertices[0], &b = t.vertices[1], &c = t.vertices[2];
  const Tuple ab = b - a, ac = c - a, ap = p - a;
  const float d1 = ab.dot(ap), d2 = ac.dot(ap);
  if (d1 <= 0 && d2 <= 0) return a;
  const Tuple bp = p - b;
  const float d3 = ab.dot(bp), d4 = ac.dot(bp);
  if (d3 >= 0 && d4 <= d3) return b;
  const float vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + (d1 / (d1 - d3)) * ab;
  const Tuple cp = p - c;
  const float d5 = ab.dot(cp), d6 = ac.dot(cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + (d2 / (d2 - d6)) * ac;
  const float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
    return b + ((d4 - d3) / ((d4 - d3) + (d5 - d6))) * (c - b);
  }
  const float denom = 1 / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

}  // namespace

ViewSpace::ViewSpace(const std::vector<Triangle>& course) {
  for (const Triangle& t : course) {
    if (!t.invisible()) drawn_.push_back(&t);
  }
}

ViewSpace::ViewSpace(const std::vector<Triangle>& course, const Tuple& centre, float radius) {
  for (const Triangle& t : course) {
    if (t.invisible()) continue;
    // The distance from the centre to the triangle's box.
    float gap = 0;
    for (int i = 0; i < 3; ++i) {
      const float lo = std::min({t.vertices[0][i], t.vertices[1][i], t.vertices[2][i]});
      const float hi = std::max({t.vertices[0][i], t.vertices[1][i], t.vertices[2][i]});
      const float out = std::max({lo - centre[i], centre[i] - hi, 0.0f});
      gap += out * out;
    }
    if (gap <= radius * radius) drawn_.push_back(&t);
  }
}

float ViewSpace::firstHit(const Tuple& a, const Tuple& b) const {
  const Tuple e = b - a;
  float first = segmentLeavesYard(a, e);
  for (const room::Box& box : room::kRoomSolids) first = std::min(first, segmentBox(a, e, box));
  for (const Triangle* t : drawn_) first = std::min(first, segmentTriangle(a, e, *t));
  return first;
}

float ViewSpace::clearance(const Tuple& p) const {
  float nearest = std::numeric_limits<float>::infinity();
  for (const Triangle* t : drawn_)
    nearest = std::min(nearest, (p - closestOnTriangle(p, *t)).length());
  return nearest;
}

bool ViewSpace::inOpenRoom(const Tuple& p, float margin) {
  const room::Box& y = room::kYard;
  for (int i = 0; i < 3; ++i) {
    if (p[i] < y.lo[i] + margin || p[i] > y.hi[i] - margin) return false;
  }
  for (const room::Box& b : room::kRoomSolids) {
    bool inside = true;
    for (int i = 0; i < 3; ++i)
      inside = inside && p[i] > b.lo[i] - margin && p[i] < b.hi[i] + margin;
    if (inside) return false;
  }
  return true;
}

bool viewCoordinates(const CameraPose& pose, const Tuple& q, float& x, float& y, float& depth) {
  const Tuple eye = toTuple(pose.eye);
  Tuple f = toTuple(pose.view) - eye;
  f.normalize();
  Tuple s = f.cross(Tuple(0, 1, 0));
  s.normalize();
  const Tuple u = s.cross(f);
  const Tuple v = q - eye;
  depth = v.dot(f);
  if (depth <= 0) return false;
  x = v.dot(s) / depth / kHalfViewTan;
  y = v.dot(u) / depth / kHalfViewTan;
  return true;
}

float fogHalfDistance(float density) {
  // GL_EXP2 keeps exp(-(density z)^2) of a colour: half at density z = sqrt(ln 2).
  return std::sqrt(std::log(2.0f)) / density;
}

namespace {

// The eye behind the ball in the open stands kBehindBallBack back along the
// aim, kBehindBallUp up and this far to the left; the putter's shaft rises at
// the ball's right, just behind it, and from straight behind it stands on the
// line to the hole.
constexpr float kBehindBack = kBehindBallBack, kBehindUp = kBehindBallUp, kBehindLeft = 1.0f;
// How far the eye keeps from anything drawn, and how near it may come to the
// ball (the view's near plane is 1 away) before it rises instead.
constexpr float kEyeMargin = 0.5f, kNearestEye = 2.5f;
// The ball shows this far below the middle of the picture, above the power bar.
constexpr float kBallBelowMiddle = 9.5f * kDegree;
// Each try raises the line from the ball by this much, up to kSteepest.
constexpr float kRaiseStep = 6 * kDegree, kSteepest = 80 * kDegree;

}  // namespace

CameraPose behindBallView(const Tuple& p, float aimAngle) {
  const Tuple d = aimDirection(aimAngle);
  const float dx = d.x, dz = d.z;
  return CameraPose{
      CVector3(p.x - kBehindBallBack * dx, p.y + kBehindBallUp, p.z - kBehindBallBack * dz),
      CVector3(p.x + kBehindBallAhead * dx, p.y, p.z + kBehindBallAhead * dz)};
}

namespace {

// The view over the ball and the hole keeps both inside this share of the
// view's half-width, with this much ground around each, and is never lower
// than kAboveLowest. It climbs no higher than it must: the fog thickens fast.
constexpr float kAboveShare = 0.9f, kAboveMargin = 1.5f, kAboveLowest = 6.0f;
// Straight down leaves the view no "up"; the eye leans sideways from the
// middle by this share of its height, so the ball shows on the left and the
// hole on the right, clear of the status line above and the power bar below.
constexpr float kAboveLean = 0.05f;

}  // namespace

CameraPose ballAndHoleView(const Tuple& p, const Tuple& h, float aimAngle) {
  float ux = h.x - p.x, uz = h.z - p.z;
  const float apart = std::sqrt(ux * ux + uz * uz);
  if (apart > 0) {
    ux /= apart;
    uz /= apart;
  } else {
    // Ball on the hole: lean along the aim instead.
    const Tuple d = aimDirection(aimAngle);
    ux = d.x;
    uz = d.z;
  }
  const float reach = apart / 2 + kAboveMargin;
  const float height = std::fmax(reach / (kHalfViewTan * kAboveShare), kAboveLowest);
  const CVector3 middle((p.x + h.x) / 2, (p.y + h.y) / 2, (p.z + h.z) / 2);
  const float top = std::fmax(p.y, h.y) + height;
  // Looking along (uz, 0, -ux) tilted down puts the picture's right hand
  // along the ball-to-hole direction (ux, 0, uz).
  const float lean = kAboveLean * height;
  return CameraPose{CVector3(middle.x - lean * uz, top, middle.z + lean * ux), middle};
}

CameraPose behindBallInOpenView(const std::vector<Triangle>& course, const Tuple& ball,
                                float aimAngle) {
  const Tuple d = aimDirection(aimAngle);
  const Tuple up(0, 1, 0);
  const Tuple right = d.cross(up);
  const float across = std::hypot(kBehindBack, kBehindLeft);
  const float reach = std::hypot(across, kBehindUp);
  // Every eye tried and every line of sight stays this near the ball.
  const ViewSpace space(course, ball, reach + kEyeMargin + 3.0f);
  // The eye's bearing from the ball, seen from above: back, and a little left.
  Tuple bearing = -kBehindBack * d - kBehindLeft * right;
  bearing.normalize();

  // What must be seen: the ball (its middle, and low on it, which a kerb
  // hides first) and the aim line's first units, up to where it meets
  // something itself.
  std::vector<Tuple> sights = {ball, ball - Tuple(0, 0.8f * BALL_RADIUS, 0)};
  const float aimFree = space.firstHit(ball, ball + 3.0f * d) * 3.0f;
  for (float k = 1; k <= 2 && k < aimFree - 0.5f; ++k) sights.push_back(ball + k * d);

  auto sees = [&](const Tuple& eye) {
    for (const Tuple& s : sights) {
      if (space.firstHit(eye, s) < 1) return false;
    }
    return true;
  };

  Tuple best;
  float bestReach = -1;
  for (float rise = std::atan2(kBehindUp, across); rise <= kSteepest; rise += kRaiseStep) {
    const Tuple line = std::cos(rise) * bearing + std::sin(rise) * up;
    const float free =
        space.firstHit(ball, ball + (reach + kEyeMargin) * line) * (reach + kEyeMargin);
    for (float r = std::min(reach, free - kEyeMargin); r >= kNearestEye; r -= 0.5f) {
      const Tuple eye = ball + r * line;
      if (!ViewSpace::inOpenRoom(eye, kEyeMargin) || space.clearance(eye) < kEyeMargin ||
          !sees(eye)) {
        continue;
      }
      if (r > bestReach) {
        best = eye;
        bestReach = r;
      }
      break;
    }
    if (bestReach >= 0.8f * reach) break;
  }
  if (bestReach < 0) {
    // Nowhere in the open behind the ball: straight above it instead.
    best = ball + Tuple(0, reach, 0) - 0.01f * bearing;
  }
  // Look along the eye's bearing past the ball, down so far that the ball
  // shows just below the middle.
  const Tuple toBall = ball - best;
  const float flat = std::hypot(toBall.x, toBall.z);
  const float drop = best.y - ball.y;
  const float pitch = std::max(std::atan2(drop, flat) - kBallBelowMiddle, 5 * kDegree);
  Tuple ahead = flat > 1e-4f ? Tuple(toBall.x / flat, 0, toBall.z / flat) : d;
  const float beyond = drop / std::tan(pitch) - flat;
  return CameraPose{toVector(best), toVector(ball + beyond * ahead)};
}

Overview holeOverview(const std::vector<Triangle>& course, size_t firstOwn, const Tuple& tee,
                      const Tuple& ball, const Tuple& hole, float gameFogDensity) {
  // The box around what the overview must show.
  Tuple lo = ball, hi = ball;
  auto take = [&](const Tuple& p) {
    for (int i = 0; i < 3; ++i) {
      lo[i] = std::min(lo[i], p[i]);
      hi[i] = std::max(hi[i], p[i]);
    }
  };
  take(hole);
  take(tee);
  for (size_t i = firstOwn; i < course.size(); ++i) {
    if (course[i].invisible()) continue;
    for (const Tuple& v : course[i].vertices) take(v);
  }
  std::vector<Tuple> corners;
  for (int k = 0; k < 8; ++k) {
    corners.emplace_back(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z);
  }
  corners.push_back(ball);
  corners.push_back(hole);
  const Tuple middle = 0.5f * (lo + hi);

  // The hole's own way, tee to hole, turned to the nearer axis: the box fits
  // the picture best square on, and the view is the same on every stroke.
  const float dx = hole.x - tee.x, dz = hole.z - tee.z;
  Tuple forward = std::fabs(dx) >= std::fabs(dz) ? Tuple(dx < 0 ? -1.0f : 1.0f, 0, 0)
                                                 : Tuple(0, 0, dz < 0 ? -1.0f : 1.0f);
  if (dx == 0 && dz == 0) forward = Tuple(0, 0, -1);

  auto fits = [&](const CameraPose& pose) {
    for (const Tuple& c : corners) {
      float x, y, depth;
      if (!viewCoordinates(pose, c, x, y, depth) || depth < 1.5f || depth > 95) return false;
      if (x < kOverviewLeft || x > kOverviewRight || y < kOverviewBottom || y > kOverviewTop) {
        return false;
      }
    }
    return true;
  };

  // As steep as the room lets it be: from nearly straight down over the
  // hole's middle, or, for a hole too long for that under the sky, leaning
  // back over the tee, looking down the hole's way. The first pose that
  // fits, steepest first and then nearest, is the one: the same on every
  // press for the same course.
  const Tuple up(0, 1, 0);
  CameraPose pose{toVector(middle + Tuple(0, 40, 0) - 2.0f * forward), toVector(middle)};
  bool found = false;
  for (float pitch = 84 * kDegree; pitch >= 30 * kDegree && !found; pitch -= 2 * kDegree) {
    const Tuple look = std::cos(pitch) * forward - std::sin(pitch) * up;
    for (float rise = 4; rise <= 55 && !found; rise += 1) {
      for (float back = 0; back <= 70; back += 1) {
        const Tuple eye = middle + rise * up - back * forward;
        if (!ViewSpace::inOpenRoom(eye, 1.0f)) break;  // only further out from here on
        const CameraPose p{toVector(eye), toVector(eye + 10.0f * look)};
        if (fits(p)) {
          pose = p;
          found = true;
          break;
        }
      }
    }
  }
  float farthest = 0;
  for (const Tuple& c : corners) farthest = std::max(farthest, (c - toTuple(pose.eye)).length());
  // At the farthest corner the fog keeps exp(-0.25), about 78%, of a colour.
  const float density = std::min(gameFogDensity, 0.5f / std::max(farthest, 1.0f));
  return Overview{pose, density};
}
