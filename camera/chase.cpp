#include "camera/chase.h"

#include <algorithm>
#include <cmath>

#include "physics/golf_ball.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDegree = kPi / 180;

// The eye's line from the ball when nothing is in the way: as far back and as
// high as c puts it, straight behind the way the ball goes.
const float kReach = std::hypot(kBehindBallBack, kBehindBallUp);
const float kLowestRise = std::atan2(kBehindBallUp, kBehindBallBack);
// Near a wall the line is first shortened down to kNearest, then raised by
// kRaiseStep at a time up to kSteepest.
constexpr float kNearest = 2.5f, kRaiseStep = 6 * kDegree, kSteepest = 80 * kDegree;
// How far the eye keeps from anything drawn when it picks where to go, and
// the least it keeps on the way there.
constexpr float kPickMargin = 0.5f, kKeepMargin = 0.3f;
// How finely the eye tries the way from its line to the picked one when its
// own runs into something.
constexpr int kClearingTries = 24;

// The heading turns towards the ball's way at the angle left over this time
// constant, no faster than kMaxTurn; its turning speed follows that in
// kTurnEase. Below kSureSpeed the ball's way is less sure and the heading
// leans on it less.
constexpr float kTurnTime = 0.35f, kTurnEase = 0.15f, kMaxTurn = 150 * kDegree;
constexpr float kSureSpeed = 1.5f;
// The eye's height lags the ball's by this time constant; the line from the
// ball eases to a new length or angle in kRigTime; the view's lift in kLookTime.
constexpr float kLiftTime = 0.25f, kRigTime = 0.4f, kRigTighten = 0.08f, kLookTime = 0.3f;
// The line from the ball turns up or down no faster than kMostRise and
// lengthens or shortens no faster than kMostReach.
constexpr float kMostRise = 90 * kDegree, kMostReach = 8.0f;
// The eye looks for room to see where the ball will be this many seconds on.
constexpr float kForesight[] = {0.05f, 0.15f, 0.3f};
// The view looks this far above the ball: the ball just below the middle.
constexpr float kLookUp = 4 * kDegree;
// The chase can start from an eye on a line from the ball this low and this
// long; from any other it blends in.
constexpr float kLowestStart = 5 * kDegree, kFarthestStart = 12.0f;
// The pose the chase started from blends into the chase's over this long.
constexpr float kBlendSeconds = 0.5f;
// A ball that moves further than its speed takes it, and this much more, has
// been put somewhere.
constexpr float kJump = 2.0f;

Tuple toTuple(const CVector3& v) {
  return Tuple(v.x, v.y, v.z);
}
CVector3 toVector(const Tuple& t) {
  return CVector3(t.x, t.y, t.z);
}

float ease(float dt, float timeConstant) {
  return 1 - std::exp(-dt / timeConstant);
}

Tuple lineFromBall(const Tuple& heading, float rise, float reach) {
  return reach * (std::cos(rise) * (-1.0f * heading) + std::sin(rise) * Tuple(0, 1, 0));
}

// In the open by `margin` and seeing each of `sights`.
bool openEye(const ViewSpace& space, const Tuple& eye, const std::vector<Tuple>& sights,
             float margin) {
  if (!ViewSpace::inOpenRoom(eye, margin) || space.clearance(eye) < margin) return false;
  for (const Tuple& s : sights) {
    if (space.firstHit(eye, s) < 1) return false;
  }
  return true;
}

// The line from the ball the eye would stand on: the lowest that leaves it
// at least most of its reach in the open and seeing `sights`, as c picks its
// eye. False when no line behind the ball has room.
bool pickLine(const ViewSpace& space, const Tuple& ball, const std::vector<Tuple>& sights,
              const Tuple& heading, float& rise, float& reach) {
  float bestReach = -1, bestRise = 0;
  for (float r = kLowestRise; r <= kSteepest; r += kRaiseStep) {
    const Tuple line = lineFromBall(heading, r, 1);
    const float room = kReach + kPickMargin;
    const float free = space.firstHit(ball, ball + room * line) * room;
    for (float d = std::min(kReach, free - kPickMargin); d >= kNearest; d -= 0.5f) {
      if (!openEye(space, ball + d * line, sights, kPickMargin)) continue;
      if (d > bestReach) {
        bestReach = d;
        bestRise = r;
      }
      break;
    }
    if (bestReach >= 0.8f * kReach) break;
  }
  if (bestReach < 0) return false;
  rise = bestRise;
  reach = bestReach;
  return true;
}

// `dir` turned towards the ball, as little as will show the ball within the
// middle of the picture.
Tuple keepBallInMiddle(const Tuple& eye, const Tuple& dir, const Tuple& ball) {
  Tuple toBall = ball - eye;
  toBall.normalize();
  auto fits = [&](const Tuple& d) {
    float x, y, depth;
    const CameraPose pose{toVector(eye), toVector(eye + d)};
    return viewCoordinates(pose, ball, x, y, depth) && std::fabs(x) <= kChaseBallShare &&
           std::fabs(y) <= kChaseBallShare;
  };
  if (fits(dir)) return dir;
  float lo = 0, hi = 1;  // lo does not fit, hi (straight at the ball) does
  for (int i = 0; i < 12; ++i) {
    const float mid = (lo + hi) / 2;
    Tuple d = (1 - mid) * dir + mid * toBall;
    d.normalize();
    (fits(d) ? hi : lo) = mid;
  }
  Tuple d = (1 - hi) * dir + hi * toBall;
  d.normalize();
  return d;
}

}  // namespace

void BallChase::start(const CameraPose& from, const Tuple& ball) {
  active_ = true;
  from_ = from;
  fromShare_ = 1;
  last_ = from;
  turnRate_ = 0;
  eyeLift_ = 0;
  lastBallY_ = ball.y;
  lastBall_ = ball;
  const Tuple eye = toTuple(from.eye);
  const Tuple offset = eye - ball;
  fromOffset_ = offset;
  const float flat = std::hypot(offset.x, offset.z);
  // The chase sets off looking the way the eye already looks at the ball,
  // from as near its line as the chase's own lines go.
  Tuple look = toTuple(from.view) - eye;
  if (flat > 0.1f) {
    heading_ = Tuple(-offset.x / flat, 0, -offset.z / flat);
  } else {
    const float lookFlat = std::hypot(look.x, look.z);
    heading_ = lookFlat > 1e-4f ? Tuple(look.x / lookFlat, 0, look.z / lookFlat) : Tuple(1, 0, 0);
  }
  rise_ = std::clamp(std::atan2(offset.y, flat), kLowestStart, kSteepest);
  reach_ = std::clamp(offset.length(), kNearest, kFarthestStart);
  // How far above the ball the view looks now.
  look.normalize();
  Tuple toBall = ball - eye;
  toBall.normalize();
  lookUp_ = std::clamp(std::asin(std::clamp(look.y, -1.0f, 1.0f)) -
                           std::asin(std::clamp(toBall.y, -1.0f, 1.0f)),
                       0.0f, 12 * kDegree);
  // An eye on a line from the ball that the chase can start from (c's, or
  // the hole's first view) needs no blend: the chase eases its line from
  // there. Only the way it looks blends in.
  const Tuple own = ball + lineFromBall(heading_, rise_, reach_);
  blendsEye_ = (own - eye).length() > 0.01f;
}

CameraPose BallChase::advance(const std::vector<Triangle>& course, const Tuple& ball,
                              const Tuple& anchor, const Tuple& velocity, int steps) {
  if (!active_) return last_;
  const float dt = static_cast<float>(std::max(steps, 0) * DT);
  // A ball put back where its stroke was taken has not rolled there: the
  // chase sets off again from where the eye is.
  const float moved = (anchor - lastBall_).length();
  if (moved > kJump + velocity.length() * dt) start(last_, anchor);
  lastBall_ = anchor;
  const ViewSpace space(course, anchor, kReach + kPickMargin + 3.0f);

  // Turn towards the way the ball goes, the turning itself eased.
  const float speed = std::hypot(velocity.x, velocity.z);
  float wanted = 0;
  if (speed > 0.05f) {
    const Tuple way(velocity.x / speed, 0, velocity.z / speed);
    const float across = heading_.z * way.x - heading_.x * way.z;
    const float angle = std::atan2(across, heading_.dot(way));
    wanted = std::clamp(angle / kTurnTime, -kMaxTurn, kMaxTurn) * std::min(1.0f, speed / kSureSpeed);
  }
  turnRate_ += (wanted - turnRate_) * ease(dt, kTurnEase);
  const float turn = turnRate_ * dt;
  const float c = std::cos(turn), s = std::sin(turn);
  heading_ = Tuple(heading_.x * c + heading_.z * s, 0, -heading_.x * s + heading_.z * c);
  heading_.normalize();

  // The eye's height catches up with the ball's.
  eyeLift_ -= anchor.y - lastBallY_;
  lastBallY_ = anchor.y;
  eyeLift_ -= eyeLift_ * ease(dt, kLiftTime);

  // The line the eye would stand on: one that sees the ball whole, and
  // where it will be in a moment if it rolls straight on, so that the eye
  // rises before a kerb would hide the ball rather than after.
  std::vector<Tuple> sights = {anchor, anchor - Tuple(0, 0.8f * BALL_RADIUS, 0)};
  // (Along the ground: a ball dropping into the cup need not be looked into.)
  const Tuple along(velocity.x, 0, velocity.z);
  for (float ahead : kForesight) {
    if (anchor.y != ball.y) break;
    const Tuple there = anchor + ahead * along;
    if (space.firstHit(anchor, there) == 1) sights.push_back(there);
  }
  float rise = rise_, reach = reach_;
  const bool picked = pickLine(space, anchor, sights, heading_, rise, reach);
  // The eye closes in or climbs at once when it must, and eases back out.
  const bool tighter = reach < reach_ || rise > rise_;
  const float k = ease(dt, tighter ? kRigTighten : kRigTime);
  rise_ += std::clamp((rise - rise_) * k, -kMostRise * dt, kMostRise * dt);
  reach_ += std::clamp((reach - reach_) * k, -kMostReach * dt, kMostReach * dt);
  // The eye keeps to the ball itself.
  const std::vector<Tuple> keep = {anchor};
  Tuple eye = anchor + lineFromBall(heading_, rise_, reach_) + Tuple(0, eyeLift_, 0);
  if (!openEye(space, eye, keep, kKeepMargin)) {
    eyeLift_ = 0;
    eye = anchor + lineFromBall(heading_, rise_, reach_);
  }
  if (!openEye(space, eye, keep, kKeepMargin)) {
    // The eased line runs into something: as little of the way to the picked
    // one as clears it, so the eye moves as little as it must.
    const float fromRise = rise_, fromReach = reach_;
    for (int i = 1; i <= kClearingTries; ++i) {
      const float f = static_cast<float>(i) / kClearingTries;
      rise_ = fromRise + (rise - fromRise) * f;
      reach_ = fromReach + (reach - fromReach) * f;
      eye = anchor + lineFromBall(heading_, rise_, reach_);
      if (openEye(space, eye, keep, kKeepMargin)) break;
    }
    if (!picked) {
      // No room behind the ball: above it, as c goes.
      eye = anchor + Tuple(0, kReach, 0) - 0.01f * heading_;
    }
  }

  // Ahead of the ball, a little above it.
  lookUp_ += (kLookUp - lookUp_) * ease(dt, kLookTime);
  Tuple dir = ball - eye;
  dir.normalize();
  Tuple lift = Tuple(0, 1, 0) - dir.y * dir;
  if (lift.length() > 1e-4f) lift.normalize();
  dir = std::cos(lookUp_) * dir + std::sin(lookUp_) * lift;

  // The pose the chase started from, blended out; where the blend would put
  // the eye in something, as much of it as keeps the eye clear.
  if (fromShare_ > 0) {
    fromShare_ = std::max(0.0f, fromShare_ - dt / kBlendSeconds);
    Tuple fromDir = toTuple(from_.view) - toTuple(from_.eye);
    fromDir.normalize();
    for (float share = fromShare_; blendsEye_ && share > 0; share -= 0.125f) {
      const float t = share * share * (3 - 2 * share);
      // The pose started from rides with the ball, so a fast ball does not
      // leave it behind.
      const Tuple blended = t * (anchor + fromOffset_) + (1 - t) * eye;
      if (openEye(space, blended, keep, kKeepMargin)) {
        eye = blended;
        fromShare_ = share;
        break;
      }
      fromShare_ = 0;
    }
    const float t = fromShare_ * fromShare_ * (3 - 2 * fromShare_);
    const Tuple blendedDir = t * fromDir + (1 - t) * dir;
    if (blendedDir.length() > 1e-4f) {
      dir = blendedDir;
      dir.normalize();
    }
  }
  dir = keepBallInMiddle(eye, dir, ball);
  last_ = CameraPose{toVector(eye), toVector(eye + 10.0f * dir)};
  return last_;
}
