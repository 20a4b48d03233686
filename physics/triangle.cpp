#include "physics/triangle.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>

#include "physics/rotation.h"

namespace {

constexpr float kRadiansToDegrees = 57.295826f;

// acos in double, rounded to float, in degrees. The argument is clamped to
// [-1, 1]: a ratio that rounding pushed a hair past 1 would otherwise give NaN.
float acosDegrees(float cosine) {
  double clamped = std::clamp(static_cast<double>(cosine), -1.0, 1.0);
  return static_cast<float>(std::acos(clamped)) * kRadiansToDegrees;
}

}  // namespace

Triangle::Triangle() : Triangle(Tuple(0, 0, 0), Tuple(0, 0, 1), Tuple(1, 0, 0)) {}

Triangle::Triangle(const Tuple& v0, const Tuple& v1, const Tuple& v3) {
  vertices[0] = v0;
  vertices[1] = v1;
  vertices[2] = v3;
  stTransform();
  contactNormal = normal();
  color = Tuple(0, 0, 0);
}

Triangle::Triangle(const Triangle& old) {
  for (int i = 0; i < 3; ++i) {
    vertices[i] = old.vertices[i];
    for (int j = 0; j < 3; ++j) frameVertices[i][j] = old.frameVertices[i][j];
    std::memcpy(toEdgeFrame[i], old.toEdgeFrame[i], sizeof toEdgeFrame[i]);
    std::memcpy(fromEdgeFrame[i], old.fromEdgeFrame[i], sizeof fromEdgeFrame[i]);
  }
  contactNormal = normal();
  color = old.color;
}

Triangle& Triangle::operator=(const Triangle& other) {
  if (this == &other) return *this;
  for (int i = 0; i < 3; ++i) {
    vertices[i] = other.vertices[i];
    for (int j = 0; j < 3; ++j) frameVertices[i][j] = other.frameVertices[i][j];
    std::memcpy(toEdgeFrame[i], other.toEdgeFrame[i], sizeof toEdgeFrame[i]);
    std::memcpy(fromEdgeFrame[i], other.fromEdgeFrame[i], sizeof fromEdgeFrame[i]);
  }
  color = other.color;
  contactNormal = other.contactNormal;
  return *this;
}

const Tuple Triangle::normal() const {
  Tuple n = (vertices[1] - vertices[0]).cross(vertices[2] - vertices[0]);
  n.normalize();
  return n;
}

// Each frame is two rotations: R1 turns the edge direction onto +x, R2 then
// turns about +x (or -x) until the third corner lies in the half-plane y = 0,
// z > 0. toEdgeFrame = R2 * R1 * T(-corner), fromEdgeFrame = R1^-1 * R2^-1.
void Triangle::stTransform() {
  for (int i = 0; i < 3; ++i) {
    Tuple r(1, 0, 0);
    Tuple* fv = frameVertices[i];
    fv[1] = vertices[(i + 1) % 3] - vertices[i];
    fv[2] = vertices[(i + 2) % 3] - vertices[i];
    fv[0] = Tuple(0, 0, 0);

    Tuple d = fv[2];
    d.normalize();
    Tuple a(0, 1, 0);
    float theta1 = 0;
    if (d != r && d != -r) {
      a = d.cross(r);
      a.normalize();
      theta1 = acosDegrees(d.dot(r));
    } else if (d == -r) {
      theta1 = 180;
    }

    float r1[16];
    rotation::rotate(theta1, a.x, a.y, a.z, r1);
    fv[1] = fv[1].matrixMultiply(r1);
    fv[2] = fv[2].matrixMultiply(r1);
    fv[2].y = 0;
    fv[2].z = 0;

    Tuple w = fv[1];
    w.x = 0;
    float theta2 = acosDegrees(w.z / w.length());
    if (w.y < 0) r = Tuple(-1, 0, 0);
    float r2[16];
    rotation::rotate(theta2, r.x, r.y, r.z, r2);
    fv[1] = fv[1].matrixMultiply(r2);
    fv[1].y = 0;

    float t[16];
    rotation::translate(-vertices[i].x, -vertices[i].y, -vertices[i].z, t);
    float m[16];
    rotation::multiply(r2, r1, m);
    rotation::multiply(m, t, toEdgeFrame[i]);

    float inv1[16], inv2[16];
    rotation::rotate(-theta1, a.x, a.y, a.z, inv1);
    rotation::rotate(-theta2, r.x, r.y, r.z, inv2);
    rotation::multiply(inv1, inv2, fromEdgeFrame[i]);
  }
}

std::ostream& operator<<(std::ostream& out, const Triangle& t) {
  out << "V: [" << t.vertices[0] << "], [" << t.vertices[1] << "], [" << t.vertices[2] << "];"
      << std::endl;
  return out;
}
