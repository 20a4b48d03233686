#include "physics/collision_detector.h"

#include <algorithm>
#include <cmath>

#include "physics/golf_ball.h"

namespace {

constexpr float R = BALL_RADIUS;

// A centre that starts closer than R to an edge's line or a corner, but by no
// more than this, is already touching it: the push a bounce gives along its
// normal (COLL_PREC) can carry the ball that far into a neighbouring edge or
// corner (in a wedge, the push off one face goes into the other). If it is
// closing in, it touches at once; were the feature ignored there, as one the
// ball starts well inside is, the ball would sink through it. (A face is
// touched from anywhere in front of it within R; see faceCollide.)
constexpr float kSkin = static_cast<float>(2 * COLL_PREC);
constexpr float kSkinInner2 = (R - kSkin) * (R - kSkin);

float sqrtRounded(float v) {
  return static_cast<float>(std::sqrt(static_cast<double>(v)));
}

// Picks the earliest of three fractions; ties go to the higher index, and
// none (-1) when all three are 1.
int chooseFeature(const float f[3]) {
  if (f[0] < f[1] && f[0] < f[2]) return 0;
  if (f[1] < f[2]) return 1;
  if (f[2] < 1) return 2;
  return -1;
}

}  // namespace

float CollisionDetector::alphaCollide(Triangle& t, const Tuple& p0, const Tuple& p1) const {
  // Collinear or coincident corners: no usable frames, so the triangle is absent.
  if (t.normal() == Tuple(0, 0, 0)) return 1;

  Tuple P0[3], P1[3];
  for (int i = 0; i < 3; ++i) {
    P0[i] = p0.matrixMultiply(t.toEdgeFrame[i]);
    P1[i] = p1.matrixMultiply(t.toEdgeFrame[i]);
  }

  // The face first: every edge lies in the face's plane, so no edge or corner
  // can be reached before a contact inside the face.
  float s = faceCollide(t, P0[0], P1[0]);
  if (s < 1) {
    t.contactNormal = t.normal();
    return s;
  }

  // Edges before corners as a priority, not by time.
  float e[3];
  for (int i = 0; i < 3; ++i) e[i] = edgeCollide(t.frameVertices[i][2], P0[i], P1[i]);
  int k = chooseFeature(e);
  if (k >= 0) {
    Tuple q = P0[k] + e[k] * (P1[k] - P0[k]);
    q.x = 0;
    t.contactNormal = t.fromEdgeFrame(k, q);
    return e[k];
  }

  float w[3];
  for (int i = 0; i < 3; ++i) w[i] = vertexCollide(t.frameVertices[i][0], P0[i], P1[i]);
  k = chooseFeature(w);
  if (k >= 0) {
    Tuple q = P0[k] + w[k] * (P1[k] - P0[k]);
    t.contactNormal = t.fromEdgeFrame(k, q);
    return w[k];
  }
  return 1;
}

// In edge frame 0 the face is the plane y = 0, front at y > 0, with corner 0 at
// the origin, corner 2 at (L, 0, 0) and corner 1 at (a, 0, c), c > 0. The
// centre touches the plane when it is R above it: p0.y + s (p1.y - p0.y) = R.
// A centre already in front of the plane but closer than R, over the face, is
// a ball that overlaps the face: approaching, it touches at once, however deep
// it is. A ball set down a radius above a steep floor, or pushed into a floor
// by a bounce off a rail, is such a ball; ignoring the face there would let it
// sink through. Moving away, or from behind the plane, it passes freely.
float CollisionDetector::faceCollide(const Triangle& t, const Tuple& p0, const Tuple& p1) const {
  if (!(p0.y > 0)) return 1;   // behind the face, or on its plane
  if (p0.y <= p1.y) return 1;  // not approaching the plane
  float s = p0.y < R ? 0 : (R - p0.y) / (p1.y - p0.y);
  if (s < 0 || s > 1) return 1;
  Tuple q = p0 + s * (p1 - p0);
  q.y = 0;
  const float L = t.frameVertices[0][2].x;
  const float a = t.frameVertices[0][1].x;
  const float c = t.frameVertices[0][1].z;
  if (q.z < 0) return 1;                                  // beyond corner 0 - corner 2
  if (q.x < a * (q.z / c)) return 1;                      // beyond corner 0 - corner 1
  if (q.x > L + (a - L) * (q.z - 0) / (c - 0)) return 1;  // beyond corner 2 - corner 1
  return s;
}

// The edge runs along the x axis from the origin to X = (L, 0, 0). The centre
// touches its line when y^2 + z^2 = R^2; with y, z linear in s this is
//   A s^2 + B s + C = 0,  A = dy^2 + dz^2,  B = 2 (y0 dy + z0 dz),
//   C = y0^2 + z0^2 - R^2,
// and the smaller root is the entry into the cylinder.
float CollisionDetector::edgeCollide(const Tuple& X, const Tuple& p0, const Tuple& p1) const {
  if (p0.y == p1.y && p0.z == p1.z) return 1;
  float dy = p1.y - p0.y, dz = p1.z - p0.z;
  float A = dy * dy + dz * dz;
  float B = 2 * (p0.y * dy + p0.z * dz);
  float C = p0.y * p0.y + p0.z * p0.z - R * R;
  // Within the skin of the cylinder and closing in on the line: touching now.
  if (C < 0 && B < 0 && p0.y * p0.y + p0.z * p0.z >= kSkinInner2 && p0.x >= 0 && p0.x <= X.x) {
    return 0;
  }
  float D = B * B - 4 * A * C;
  if (D < 0) return 1;
  float root = sqrtRounded(D);
  float s = std::min((-B + root) / (2 * A), (-B - root) / (2 * A));
  float x = p0.x + s * (p1.x - p0.x);
  if (s >= 0 && s < 1 && x >= 0 && x <= X.x) return s;
  return 1;
}

// The centre touches the corner X when |p0 + s d - X| = R:
//   A s^2 + B s + C = 0,  A = d.d,  B = 2 q.d,  C = q.q - R^2,  q = p0 - X.
float CollisionDetector::vertexCollide(const Tuple& X, const Tuple& p0, const Tuple& p1) const {
  Tuple d = p1 - p0;
  Tuple q = p0 - X;
  float A = d.dot(d);
  float B = 2 * q.dot(d);
  float C = q.dot(q) - R * R;
  if (A == 0) return 1;
  // Within the skin of the corner's sphere and closing in: touching now.
  if (C < 0 && B < 0 && q.dot(q) >= kSkinInner2) return 0;
  float D = B * B - 4 * A * C;
  if (D < 0) return 1;
  float s;
  if (D == 0) {
    s = -B / (2 * A);
  } else {
    float root = sqrtRounded(D);
    s = std::min((-B - root) / (2 * A), (-B + root) / (2 * A));
  }
  if (s >= 0 && s < 1) return s;
  return 1;
}
