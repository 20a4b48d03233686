#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>

#include "platform/clock.h"
#include "platform/sound.h"
#include "world/golf_world.h"

namespace {

bool finite(const Tuple& t) {
  return std::isfinite(t.x) && std::isfinite(t.y) && std::isfinite(t.z);
}

}  // namespace

CourseBox boxAround(const std::vector<Triangle>& triangles) {
  const float inf = std::numeric_limits<float>::infinity();
  CourseBox box{Tuple(inf, inf, inf), Tuple(-inf, -inf, -inf)};
  for (const Triangle& t : triangles) {
    for (const Tuple& v : t.vertices) {
      box.lo = Tuple(std::min(box.lo.x, v.x), std::min(box.lo.y, v.y), std::min(box.lo.z, v.z));
      box.hi = Tuple(std::max(box.hi.x, v.x), std::max(box.hi.y, v.y), std::max(box.hi.z, v.z));
    }
  }
  return box;
}

void GolfWorld::prepareCollisionIndex() {
  if (!(triangleIndexStale || indexedTriangles != triangles.size())) return;
  triangleIndexStale = false;
  indexedTriangles = triangles.size();
  triangleIndex.build(triangles);
  courseBox = boxAround(triangles);
}

void GolfWorld::timeStep() {
  if (paused) return;
  wentOutOfBounds = false;
  stoppedAtLimit = false;
  ++shotSteps;

  simTime = static_cast<float>(static_cast<double>(simTime) + DT);

  if (paddleSwinging) paddleSwing += PADDLE_SPEED;
  if (paddleSwing > 1.5f) {
    paddleSwing = 0;
    paddleSwinging = false;
    paddleVisible = false;
  }

  updateModels();

  prepareCollisionIndex();

  if (!waitingForWraith) {
    lastSubSteps = sweepBall(ball, true);
    strokePath.push_back(ball.position);

    if (ballInHole()) {
      outcomes.push_back(Outcome::Holed);
      win();
    } else if (ball.mayBeStopped()) {
      outcomes.push_back(Outcome::Rest);
      waitingForWraith = true;
    }

    lastStepFinite = finite(ball.position) && finite(ball.velocity) && finite(ball.spin);

    // A ball that has left the course would fall (or fly) for ever and keep
    // the game in the rolling state, where no key works: it is brought back
    // to the shot's origin. A shot that never settles on the course (a slow
    // roll down a long gentle slope) stops where it is instead, and the
    // player plays on from there.
    const bool tooLong = !waitingForWraith && shotSteps >= MAX_SHOT_STEPS;
    if (!won && tooLong && !triangles.empty() && !leftCourse(ball)) {
      ball.halt();
      outcomes.push_back(Outcome::Rest);
      waitingForWraith = true;
      stoppedAtLimit = true;
      console() << kStoppedAtLimitLine << std::endl;
    } else if (!won && (leftCourse(ball) || tooLong)) {
      ball = GolfBall(shotOrigin);
      if (waitingForWraith) outcomes.pop_back();
      outcomes.push_back(Outcome::Out);
      waitingForWraith = true;
      wentOutOfBounds = true;
      console() << "Out of bounds" << std::endl;
    }
  }
  if (wraith.rolling) stepWraith();
  settle();

  lastStepClock = platform::clockMillis();
}

// Written so that a position that is not a number is outside too.
bool GolfWorld::leftCourse(const GolfBall& ball) const {
  const Tuple& p = ball.position;
  const CourseBox& b = courseBox;
  const float m = OUT_OF_BOUNDS_MARGIN;
  const bool inside =
      triangles.empty() ||
      (p.y >= b.lo.y - OUT_OF_BOUNDS_DEPTH && p.y <= b.hi.y + m && p.x >= b.lo.x - m &&
       p.x <= b.hi.x + m && p.z >= b.lo.z - m && p.z <= b.hi.z + m);
  return !inside;
}

void GolfWorld::settle() {
  if (waitingForWraith && !wraith.rolling) {
    waitingForWraith = false;
    pause();
    // However the stroke ended short of the hole (at rest, halted, or back
    // from out of bounds), the mode may end the hole for the player.
    if (playMode().mustPickUp(*this)) pickUp();
    if (!won) playMode().strokeRested(*this);
  }
}

// The wraith's step: as the ball's, in silence, and nothing of it reaches
// the player's ball. Once holed it stays where the hole caught it.
void GolfWorld::stepWraith() {
  const platform::SoundsMuted silence;
  prepareCollisionIndex();
  GolfBall& b = wraith.ball;
  sweepBall(b, false);
  ++wraith.shotSteps;
  if (inHole(b)) {
    wraith.holed = true;
    wraith.rolling = false;
  } else if (b.mayBeStopped()) {
    wraith.rolling = false;
  }
  // Off the course, or never settling, as for the ball: the game must get its
  // keys back. A slow wraith stops where it is, as your ball would have.
  if (!wraith.holed && leftCourse(b)) {
    b = GolfBall(wraith.shotOrigin);
    wraith.rolling = false;
  } else if (wraith.rolling && wraith.shotSteps >= MAX_SHOT_STEPS) {
    if (triangles.empty()) b = GolfBall(wraith.shotOrigin);
    b.halt();
    wraith.rolling = false;
  }
}

void GolfWorld::shootWraith() {
  if (wraith.holed || wraith.played >= wraith.shots.size()) return;
  wraith.shotOrigin = wraith.ball.position;
  wraith.ball.hit(shotVelocity(wraith.shots[wraith.played++]));
  wraith.rolling = true;
  wraith.shotSteps = 0;
}

void GolfWorld::catchUpWraith() {
  // A stroke the wraith plays up to date in one go stops after this many
  // steps (over 16 minutes of play), wherever it is then.
  constexpr long kCatchUpSteps = 100000;
  while (wraith.played < static_cast<size_t>(strokes) && wraith.played < wraith.shots.size() &&
         !wraith.holed) {
    shootWraith();
    for (long step = 0; wraith.rolling && step < kCatchUpSteps; ++step) stepWraith();
    wraith.rolling = false;
  }
}

int GolfWorld::sweepBall(GolfBall& b, bool log) {
  const size_t n = triangles.size();
  float remaining = 1.0f;
  b.feelGravity();

  int subStep = 0;
  for (; remaining > 0; ++subStep) {
    // Contacts that keep coming at fraction 0 (a ball wedged between faces
    // that push it back and forth) would never use up the step. Past the cap
    // the ball is halted where it is: better a ball that stops a little early
    // than a game that locks up. The step then ends as for any halted ball.
    if (subStep == maxSubSteps) {
      b.halt();
      break;
    }
    float earliest = remaining;
    const Tuple start = b.positionAt(0);
    const Tuple end = b.positionAt(1);

    // Every triangle the index leaves out would give exactly 1, so only the
    // candidates are tested, and only those below 1 are kept: they are all
    // that the grouping below can count. A sweep the index cannot bound (not
    // finite, or out beyond its range) tests every triangle.
    contacts.clear();
    auto test = [&](uint32_t i) {
      const float f = collider.alphaCollide(triangles[i], start, end);
      if (f < 1.0f) contacts.push_back({i, f, triangles[i].contactNormal});
      if (f < earliest) earliest = f;
    };
    candidates.clear();
    if (!testEveryTriangle && triangleIndex.query(start, end, candidates)) {
      for (uint32_t i : candidates) test(i);
      // The normals are summed in course order, as walking the whole list
      // would sum them: float addition depends on the order.
      std::sort(contacts.begin(), contacts.end(),
                [](const Contact& a, const Contact& b) { return a.triangle < b.triangle; });
    } else {
      for (size_t i = 0; i < n; ++i) test(static_cast<uint32_t>(i));
    }

    remaining -= earliest;
    b.move(earliest);

    int contactCount = 0;
    Tuple normalSum(0, 0, 0);
    for (const Contact& c : contacts) {
      if (static_cast<double>(c.fraction) < static_cast<double>(earliest) + COLL_PREC) {
        ++contactCount;
        normalSum += c.normal;
      }
      if (contactLog && log) contactLog->push_back({subStep, c.triangle, c.fraction, c.normal});
    }
    if (contactCount > 0) b.bounce(normalSum / static_cast<float>(contactCount));
  }
  return subStep;
}

bool GolfWorld::inHole(const GolfBall& b) const {
  if (!hasHole) return false;
  const Tuple p = b.positionAt(0);
  const Tuple& h = holeCenter;
  const float r = BALL_RADIUS;
  return h.y - 5 * r <= p.y && p.y <= h.y - 2 * r && h.x - r <= p.x && p.x <= h.x + r &&
         h.z - r <= p.z && p.z <= h.z + r;
}
