#include "physics/triangle.h"

#include <cmath>
#include <cstring>
#include <ostream>

#include "physics/rotation.h"

namespace {

// Vectors in double: the frames are worked out from the corners' exact
// differences (a difference of two floats is exact in double) and rounded to
// float once, so that no corner strays off its frame's plane by more than that
// one rounding.
struct D3 {
  double x, y, z;
};

D3 sub(const Tuple& a, const Tuple& b) {
  return {static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y,
          static_cast<double>(a.z) - b.z};
}
D3 cross(const D3& a, const D3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double dot(const D3& a, const D3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
double length(const D3& a) {
  return std::sqrt(dot(a, a));
}
D3 scaled(const D3& a, double k) {
  return {a.x * k, a.y * k, a.z * k};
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

// Each frame is built straight from the geometry: x is the unit edge, y the
// unit face normal, z = x cross y, which for this winding points from the edge
// towards the third corner. Angles are never formed: an arc cosine near 0 or
// 180 degrees rounds so coarsely in float that the frame's plane would tilt
// off the face by millimetres on a gentle slope, enough to lose the ball.
void Triangle::stTransform() {
  const D3 e1 = sub(vertices[1], vertices[0]);
  const D3 e2 = sub(vertices[2], vertices[0]);
  D3 n = cross(e1, e2);
  double nLength = length(n);
  // The collision test treats a triangle as absent when its float normal is
  // zero. Should the float corners still give a normal while the exact
  // differences are collinear, use the float one so the frames stay finite.
  if (nLength == 0 || !std::isfinite(nLength)) {
    const Tuple fn = (vertices[1] - vertices[0]).cross(vertices[2] - vertices[0]);
    n = {fn.x, fn.y, fn.z};
    nLength = length(n);
  }
  const bool usable = nLength > 0 && std::isfinite(nLength);
  const D3 y = usable ? scaled(n, 1 / nLength) : D3{0, 1, 0};

  for (int i = 0; i < 3; ++i) {
    const Tuple& origin = vertices[i];
    const D3 edge = sub(vertices[(i + 2) % 3], origin);
    const D3 third = sub(vertices[(i + 1) % 3], origin);
    const double edgeLength = length(edge);
    D3 x{1, 0, 0}, z{0, 0, 1};
    if (usable && edgeLength > 0 && std::isfinite(edgeLength)) {
      x = scaled(edge, 1 / edgeLength);
      z = cross(x, y);
    }

    // Rows of the rotation are the frame's axes in world coordinates; each
    // entry is rounded to float once.
    float* to = toEdgeFrame[i];
    rotation::identity(to);
    const D3 axes[3] = {x, y, z};
    for (int row = 0; row < 3; ++row) {
      const double a[3] = {axes[row].x, axes[row].y, axes[row].z};
      for (int col = 0; col < 3; ++col) {
        to[row + 4 * col] = static_cast<float>(a[col]);
      }
    }
    // The translation takes the corner, through the stored (rounded)
    // rotation, to the origin: R * corner + t = 0.
    for (int row = 0; row < 3; ++row) {
      double sum = 0;
      for (int col = 0; col < 3; ++col) {
        sum += static_cast<double>(to[row + 4 * col]) * origin[col];
      }
      to[row + 12] = static_cast<float>(-sum);
    }

    Tuple* fv = frameVertices[i];
    fv[0] = Tuple(0, 0, 0);
    fv[2] = Tuple(static_cast<float>(edgeLength), 0, 0);
    fv[1] = Tuple(static_cast<float>(dot(third, x)), 0, static_cast<float>(dot(third, z)));
  }
}

std::ostream& operator<<(std::ostream& out, const Triangle& t) {
  out << "V: [" << t.vertices[0] << "], [" << t.vertices[1] << "], [" << t.vertices[2] << "];"
      << std::endl;
  return out;
}
