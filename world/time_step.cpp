#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>

#include "platform/clock.h"
#include "world/golf_world.h"

namespace {

bool finite(const Tuple& t) {
  return std::isfinite(t.x) && std::isfinite(t.y) && std::isfinite(t.z);
}

}  // namespace

void GolfWorld::prepareCollisionIndex() {
  if (!(triangleIndexStale || indexedTriangles != triangles.size())) return;
  triangleIndexStale = false;
  indexedTriangles = triangles.size();
  triangleIndex.build(triangles);
  lowestCorner = std::numeric_limits<float>::infinity();
  for (const Triangle& t : triangles) {
    lowestCorner = std::min({lowestCorner, t.vertices[0].y, t.vertices[1].y, t.vertices[2].y});
  }
}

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

  prepareCollisionIndex();

  const size_t n = triangles.size();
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
    const Tuple start = ball.positionAt(0);
    const Tuple end = ball.positionAt(1);

    // Every triangle the index leaves out would give exactly 1, so only the
    // candidates are tested, and only those below 1 are kept: they are all
    // that the grouping below can count. A sweep the index cannot bound (not
    // finite, or out beyond its range) tests every triangle.
    contacts.clear();
    auto test = [&](uint32_t i) {
      const float f = collider.alphaCollide(triangles[i], start, end);
      if (f < 1.0f) contacts.push_back({i, f});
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
    ball.move(earliest);

    int contactCount = 0;
    Tuple normalSum(0, 0, 0);
    for (const Contact& c : contacts) {
      if (static_cast<double>(c.fraction) < static_cast<double>(earliest) + COLL_PREC) {
        ++contactCount;
        normalSum += triangles[c.triangle].contactNormal;
      }
      if (contactLog) {
        contactLog->push_back(
            {subStep, c.triangle, c.fraction, triangles[c.triangle].contactNormal});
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

  lastStepFinite = finite(ball.position) && finite(ball.velocity) && finite(ball.spin);

  // A ball that has left the course would fall for ever and keep the game in
  // the rolling state, where no key works: bring it back to the shot's origin.
  const float y = ball.position.y;
  if (!won && n > 0 && (y < lowestCorner - OUT_OF_BOUNDS_DEPTH || !std::isfinite(y))) {
    ball = GolfBall(shotOrigin);
    pause();
    wentOutOfBounds = true;
    console() << "Out of bounds" << std::endl;
  }

  if (paused && !won) afterStrokeRests();
  lastStepClock = platform::clockMillis();
}

bool GolfWorld::ballInHole() const {
  if (!hasHole) return false;
  const Tuple p = ball.positionAt(0);
  const Tuple& h = holeCenter;
  const float r = BALL_RADIUS;
  return h.y - 5 * r <= p.y && p.y <= h.y - 2 * r && h.x - r <= p.x && p.x <= h.x + r &&
         h.z - r <= p.z && p.z <= h.z + r;
}
