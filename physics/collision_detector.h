#pragma once
// CollisionDetector: where along a straight sweep of the ball's centre a ball
// of radius BALL_RADIUS first touches a course triangle, and with which normal.
//
// The answer is a contact fraction s: the contact happens with the centre at
// p0 + s (p1 - p0). Every contact has 0 <= s < 1; exactly 1 means none. When
// alphaCollide reports a contact it has written the contact's normal into the
// triangle's contactNormal, pointing from the touched feature to the centre:
//   face   the unit face normal
//   edge   the perpendicular from the edge line to the centre, length BALL_RADIUS
//   corner the vector from the corner to the centre, length BALL_RADIUS
// Faces are one-sided; edges and corners are touched from every side. Only the
// entry into an edge's cylinder or a corner's sphere counts, so a ball that
// starts inside one can always move out.
#include "physics/geometry.h"
#include "physics/triangle.h"

class CollisionDetector {
 public:
  float alphaCollide(Triangle& t, const Tuple& p0, const Tuple& p1) const;

  // The partial tests, in edge-frame coordinates; each returns 1 for no
  // contact, otherwise a fraction in [0, 1), and changes nothing.
  float faceCollide(const Triangle& t, const Tuple& p0, const Tuple& p1) const;
  float edgeCollide(const Tuple& X, const Tuple& p0, const Tuple& p1) const;
  float vertexCollide(const Tuple& X, const Tuple& p0, const Tuple& p1) const;
};
