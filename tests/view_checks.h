#pragma once
// What the camera tests share: where the putter's shaft stands, whether it
// shows clear of the ball and of the aim line's first units, and the check of
// c's and v's views from a hole's resting places.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "camera/views.h"
#include "physics/golf_ball.h"
#include "world/golf_world.h"

namespace view_checks {

inline constexpr float kPi = 3.141592f;

// The putter's shaft as the game stands it: the model's shaft rises at model
// (0.22, y, 0.14) up to its grip at 2.85, the model is turned by its own yaw
// of -90 degrees plus the aim, and it stands one ball radius behind the ball.
inline Tuple shaftPoint(float aimAngle, float height) {
  const float a = aimAngle * kPi / 180;
  const float yaw = (aimAngle - 90) * kPi / 180;
  const float x = 0.22f, z = 0.14f;
  return Tuple(x * std::cos(yaw) + z * std::sin(yaw), height,
               -x * std::sin(yaw) + z * std::cos(yaw)) +
         BALL_RADIUS * Tuple(-std::cos(a), 0, std::sin(a));
}

// Seen from `pose`, the ball and the point `ahead` units along the aim line
// lie in front of the eye, and no point of the putter's shaft shows over the
// ball, nor across the aim line between the ball and that point. When not,
// `why` says what shows where: a ball behind the eye leaves nothing to judge
// the shaft against, and counts against the view.
inline bool shaftClear(const CameraPose& pose, const Tuple& ball, float aimAngle, float ahead,
                       std::string& why) {
  const float a = aimAngle * kPi / 180;
  const Tuple d(std::cos(a), 0, -std::sin(a));
  float x, y, depth, lx, ly, ldepth;
  std::ostringstream say;
  if (!viewCoordinates(pose, ball, x, y, depth)) {
    why = "the ball behind the eye";
    return false;
  }
  if (!viewCoordinates(pose, ball + ahead * d, lx, ly, ldepth)) {
    say << "the aim line's point " << ahead << " ahead behind the eye";
    why = say.str();
    return false;
  }
  const float ballRadius = BALL_RADIUS / depth / std::tan(22.5f * kPi / 180);
  for (float h = -0.1f; h <= 2.85f; h += 0.05f) {
    float sx, sy, sdepth;
    if (!viewCoordinates(pose, ball + shaftPoint(aimAngle, h), sx, sy, sdepth)) continue;
    if (std::fabs(sy - y) < ballRadius && std::fabs(sx - x) <= ballRadius) {
      say << "the putter's shaft over the ball, " << h << " up";
      why = say.str();
      return false;
    }
    // Between the ball and the line's point ahead, the line runs at most as
    // far across as that point.
    if (sy > y && sy < ly && std::fabs(sx - x) <= std::fabs(lx - x) + 0.03f) {
      say << "the putter's shaft across the aim line, " << h << " up";
      why = say.str();
      return false;
    }
  }
  return true;
}

// From each place (the ball at rest there, aimed at the hole as the follow
// aims it), c's eye is in the open (at least a ball's radius from anything
// drawn, under the sky, inside the courtyard's walls and out of its solids),
// sees the ball, in front of it and inside the picture, and has the putter's
// shaft aside; and from every `overviewEvery`-th place, v shows the course's
// box, the ball and the hole inside the picture, all nearer than where its
// fog takes half the colour.
inline void expectViewsShowTheBall(GolfWorld& w, const std::vector<Tuple>& places,
                                   size_t overviewEvery) {
  const ViewSpace space(w.triangles);
  // The course's box: the corners of the hole's own drawn triangles.
  Tuple lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
  for (size_t i = FIXED_POST_TRIANGLES; i < w.triangles.size(); ++i) {
    if (w.triangles[i].invisible()) continue;
    for (const Tuple& c : w.triangles[i].vertices) {
      for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], c[k]), hi[k] = std::max(hi[k], c[k]);
    }
  }

  int badC = 0, badV = 0;
  for (size_t n = 0; n < places.size(); ++n) {
    const Tuple& p = places[n];
    w.ball = GolfBall(p);
    const float aim = w.aimTowardHole();
    const CameraPose c = behindBallInOpenView(w.triangles, p, aim);
    const Tuple eye(c.eye.x, c.eye.y, c.eye.z);
    const bool open = space.clearance(eye) >= BALL_RADIUS && ViewSpace::inOpenRoom(eye, 0);
    const bool sees = space.firstHit(eye, p) == 1;
    float bx = 0, by = 0, bdepth = 0;
    const bool inFront = viewCoordinates(c, p, bx, by, bdepth);
    const bool inPicture = inFront && std::fabs(bx) < 1 && std::fabs(by) < 1;
    std::string shaft;
    const bool shaftAside = shaftClear(c, p, aim, 1.5f, shaft);
    if ((!open || !sees || !inPicture || !shaftAside) && badC++ < 5) {
      std::ostringstream outside;
      if (inFront && !inPicture) outside << ", the ball outside the picture at " << bx << " " << by;
      ADD_FAILURE() << "c from " << p << ": eye " << eye << (open ? "" : " not in the open")
                    << (sees ? "" : ", the ball hidden") << outside.str()
                    << (shaftAside ? "" : ", " + shaft);
    }

    if (n % overviewEvery != 0) continue;
    const Overview v = holeOverview(w.triangles, FIXED_POST_TRIANGLES, w.ballStartPosition, p,
                                    w.holeCenter, 0.035f);
    std::vector<Tuple> shown = {p, w.holeCenter};
    for (int k = 0; k < 8; ++k) {
      shown.emplace_back(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z);
    }
    const Tuple veye(v.pose.eye.x, v.pose.eye.y, v.pose.eye.z);
    bool inView = veye.y < 50 && ViewSpace::inOpenRoom(veye, 0);
    for (const Tuple& s : shown) {
      float x, y, depth;
      inView = inView && viewCoordinates(v.pose, s, x, y, depth) && std::fabs(x) < 1 &&
               std::fabs(y) < 1 && (s - veye).length() < fogHalfDistance(v.fogDensity);
    }
    if (!inView && badV++ < 5) {
      ADD_FAILURE() << "v from " << p << ": eye " << veye << " leaves part of the hole out";
    }
  }
  EXPECT_EQ(badC, 0) << "of " << places.size() << " places";
  EXPECT_EQ(badV, 0);
}

}  // namespace view_checks
