#include <algorithm>
#include <cmath>
#include <ostream>

#include "platform/clock.h"
#include "world/golf_world.h"

namespace {
// The sweep of one step is at most |velocity| x DT long; a triangle whose box,
// grown by the ball's radius and this margin, misses the sweep's box cannot be
// touched, so skipping it gives the same fraction (1) the full test would.
constexpr float kCullMargin = 0.01f;
}  // namespace

void GolfWorld::timeStep() {
  if (paused) return;
  wentOutOfBounds = false;

  simTime = static_cast<float>(static_cast<double>(simTime) + DT);

  if (paddleSwinging) paddleSwing += PADDLE_SPEED;
  if (paddleSwing > 1.5f) {
    paddleSwing = 0;
    paddleSwinging = false;
    paddleVisible = false;
  }

  updateModels();

  if (boxesStale || triangleBoxes.size() != triangles.size()) {
    boxesStale = false;
    triangleBoxes.clear();
    lowestCorner = std::numeric_limits<float>::infinity();
    for (const Triangle& t : triangles) {
      Box b;
      for (int axis = 0; axis < 3; ++axis) {
        b.lo[axis] = std::min({t.vertices[0][axis], t.vertices[1][axis], t.vertices[2][axis]});
        b.hi[axis] = std::max({t.vertices[0][axis], t.vertices[1][axis], t.vertices[2][axis]});
      }
      lowestCorner = std::min(lowestCorner, b.lo[1]);
      triangleBoxes.push_back(b);
    }
  }

  const size_t n = triangles.size();
  contactFractions.assign(n, 1.0f);
  float remaining = 1.0f;
  ball.feelGravity();

  int subStep = 0;
  for (; remaining > 0; ++subStep) {
    // Contacts that keep coming at fraction 0 (a ball wedged between faces
    // that push it back and forth) would never use up the step. Past the cap
    // the ball is halted where it is: better a ball that stops a little early
    // than a game that locks up. The step then ends as for any halted ball.
    if (subStep == maxSubSteps) {
      ball.halt();
      break;
    }
    float earliest = remaining;
    int contactCount = 0;
    Tuple normalSum(0, 0, 0);

    const Tuple start = ball.positionAt(0);
    const Tuple end = ball.positionAt(1);
    float sweepLo[3], sweepHi[3];
    for (int axis = 0; axis < 3; ++axis) {
      float reach = BALL_RADIUS + kCullMargin;
      sweepLo[axis] = std::min(start[axis], end[axis]) - reach;
      sweepHi[axis] = std::max(start[axis], end[axis]) + reach;
    }

    for (size_t i = 0; i < n; ++i) {
      const Box& b = triangleBoxes[i];
      bool apart = false;
      for (int axis = 0; axis < 3; ++axis) {
        if (b.hi[axis] < sweepLo[axis] || b.lo[axis] > sweepHi[axis]) apart = true;
      }
      contactFractions[i] = apart ? 1.0f : collider.alphaCollide(triangles[i], start, end);
      if (contactFractions[i] < earliest) earliest = contactFractions[i];
    }

    remaining -= earliest;
    ball.move(earliest);

    for (size_t j = 0; j < n; ++j) {
      float f = contactFractions[j];
      if (f < 1.0f && static_cast<double>(f) < static_cast<double>(earliest) + COLL_PREC) {
        ++contactCount;
        normalSum += triangles[j].contactNormal;
      }
    }
    if (contactCount > 0) ball.bounce(normalSum / static_cast<float>(contactCount));
  }
  lastSubSteps = subStep;

  if (ballInHole()) {
    win();
  } else if (ball.mayBeStopped()) {
    pause();
  }

  // A ball that has left the course would fall for ever and keep the game in
  // the rolling state, where no key works: bring it back to the shot's origin.
  const float y = ball.position.y;
  if (!won && n > 0 && (y < lowestCorner - OUT_OF_BOUNDS_DEPTH || !std::isfinite(y))) {
    ball = GolfBall(shotOrigin);
    pause();
    wentOutOfBounds = true;
    console() << "Out of bounds" << std::endl;
  }

  lastStepClock = platform::clockMillis();
}

bool GolfWorld::ballInHole() const {
  const Tuple p = ball.positionAt(0);
  const Tuple& h = holeCenter;
  const float r = BALL_RADIUS;
  return h.y - 5 * r <= p.y && p.y <= h.y - 2 * r && h.x - r <= p.x && p.x <= h.x + r &&
         h.z - r <= p.z && p.z <= h.z + r;
}
