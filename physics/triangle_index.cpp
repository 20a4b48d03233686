#include "physics/triangle_index.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <numeric>

#include "physics/golf_ball.h"

namespace {

// The unit roundoff of float: every float operation is exact up to a factor
// (1 + e), |e| <= kU.
constexpr double kU = 0x1p-24;
constexpr double R = BALL_RADIUS;

// Rounding margins, in units of kU times the magnitudes involved. A point
// transform into an edge frame errs by a few kU times the magnitudes of the
// point, the matrix's translation and the frame coordinates; an edge or
// corner quadratic puts the ball's centre at most about 40 kU rho^2 / R
// beyond the radius, rho being the start's distance from the edge or corner
// (at most the sweep's length plus the radius when a contact is reported).
// Both factors are several times what the analysis gives.
constexpr double kLinear = 64;
constexpr double kQuadratic = 256;
// Frames are accepted as rotations when |Q^T Q - I| (Frobenius) is at most
// 1e-4; distances then stretch by at most 1/sqrt(1 - 1e-4) < 1.0001.
constexpr double kOrthonormalSquared = 1e-8;
constexpr double kStretch = 1.0001;
// The face test bounds below divide by the length of frame 0's edge less a
// rounding term; a sliver where that term reaches half the edge is left
// unbounded, as is one whose third corner lies so close to the edge line
// that the face test's slopes could overflow.
constexpr double kMaxSlope = 1e20;
// Below the smallest normal float, products lose their relative precision;
// this absolute term covers what they lose.
constexpr double kTiny = 1e-30;

constexpr size_t kLeafSize = 4;

float roundDown(double d) {
  float f = static_cast<float>(d);
  if (static_cast<double>(f) > d) f = std::nextafter(f, -std::numeric_limits<float>::infinity());
  return f;
}

float roundUp(double d) {
  float f = static_cast<float>(d);
  if (static_cast<double>(f) < d) f = std::nextafter(f, std::numeric_limits<float>::infinity());
  return f;
}

bool within(double v) {
  return std::fabs(v) < TriangleIndex::kCoordinateLimit;
}

bool overlaps(const float lo[3], const float hi[3], const IndexBox& q) {
  return !(hi[0] < q.lo[0] || lo[0] > q.hi[0] || hi[1] < q.lo[1] || lo[1] > q.hi[1] ||
           hi[2] < q.lo[2] || lo[2] > q.hi[2]);
}

// The points, in frame coordinates, at whose distance R the collision test
// of frame k can report a contact: the corner at the frame's origin, the edge
// along its x axis and, in frame 0, the corners of a box around the face
// region. False when the frame gives no bound.
bool framePoints(const Triangle& t, int k, double points[7][3], int& count) {
  count = 0;
  auto add = [&](double x, double y, double z) {
    points[count][0] = x;
    points[count][1] = y;
    points[count][2] = z;
    ++count;
  };
  const Tuple& corner = t.frameVertices[k][0];
  add(corner.x, corner.y, corner.z);
  const double edgeLength = t.frameVertices[k][2].x;
  if (!std::isfinite(edgeLength)) return false;
  add(0, 0, 0);
  if (edgeLength > 0) add(edgeLength, 0, 0);
  if (k != 0) return true;

  // The face test accepts q (in the plane y = 0) when q.z >= 0,
  // q.x >= a (q.z / c) and q.x <= L + (a - L) q.z / c, each side in float.
  // With k = q.z / c both can hold only where
  //   L (k - 1) <= (the rounding of both sides) <= E k,
  // so k <= L / (L - E); over that range of k each side lies within its
  // values at the ends plus its rounding.
  const double L = t.frameVertices[0][2].x;
  const double a = t.frameVertices[0][1].x;
  const double c = t.frameVertices[0][1].z;
  if (!std::isfinite(a) || !std::isfinite(c) || !(L > 0) || !(c > 0)) return false;
  const double E = 16 * kU * (std::fabs(a) + std::fabs(a - L) + L);
  if (!(E < L / 2)) return false;
  if (std::max({1.0, std::fabs(a), std::fabs(a - L)}) / c > kMaxSlope) return false;
  const double kMax = (1 + 8 * kU) * L / (L - E);
  const double slack = 8 * kU * (std::fabs(a) * kMax + L + std::fabs(a - L) * kMax) + kTiny;
  const double xLo = std::min(0.0, a * kMax) - slack;
  const double xHi = std::max(L, L + (a - L) * kMax) + slack;
  const double zMax = c * kMax * (1 + 4 * kU) + kTiny;
  add(xLo, 0, 0);
  add(xHi, 0, 0);
  add(xLo, 0, zMax);
  add(xHi, 0, zMax);
  return true;
}

}  // namespace

TriangleIndex::Reach TriangleIndex::reach(const Triangle& t, IndexBox& box) {
  if (t.normal() == Tuple(0, 0, 0)) return Reach::Never;

  double lo[3], hi[3];
  for (int i = 0; i < 3; ++i) {
    lo[i] = std::numeric_limits<double>::infinity();
    hi[i] = -std::numeric_limits<double>::infinity();
  }
  double magnitude = 0;
  for (const Tuple& v : t.vertices) {
    for (int i = 0; i < 3; ++i) {
      if (!within(v[i])) return Reach::Unbounded;
    }
    magnitude = std::max(magnitude, double{std::fabs(v.x)} + std::fabs(v.y) + std::fabs(v.z));
  }

  for (int k = 0; k < 3; ++k) {
    const float* m = t.toEdgeFrame[k];
    double Q[3][3], tr[3];
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) Q[r][c] = m[r + 4 * c];
      tr[r] = m[r + 12];
      if (!within(tr[r])) return Reach::Unbounded;
      for (int c = 0; c < 3; ++c) {
        if (!std::isfinite(Q[r][c])) return Reach::Unbounded;
      }
    }
    double deviation = 0;
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        double g = Q[0][i] * Q[0][j] + Q[1][i] * Q[1][j] + Q[2][i] * Q[2][j] - (i == j ? 1 : 0);
        deviation += g * g;
      }
    }
    if (!(deviation <= kOrthonormalSquared)) return Reach::Unbounded;
    magnitude = std::max(magnitude, std::fabs(tr[0]) + std::fabs(tr[1]) + std::fabs(tr[2]));

    // The inverse of Q in double: the frame points come back to the world
    // with rounding far below the float margins.
    double inv[3][3];
    inv[0][0] = Q[1][1] * Q[2][2] - Q[1][2] * Q[2][1];
    inv[0][1] = Q[0][2] * Q[2][1] - Q[0][1] * Q[2][2];
    inv[0][2] = Q[0][1] * Q[1][2] - Q[0][2] * Q[1][1];
    inv[1][0] = Q[1][2] * Q[2][0] - Q[1][0] * Q[2][2];
    inv[1][1] = Q[0][0] * Q[2][2] - Q[0][2] * Q[2][0];
    inv[1][2] = Q[0][2] * Q[1][0] - Q[0][0] * Q[1][2];
    inv[2][0] = Q[1][0] * Q[2][1] - Q[1][1] * Q[2][0];
    inv[2][1] = Q[0][1] * Q[2][0] - Q[0][0] * Q[2][1];
    inv[2][2] = Q[0][0] * Q[1][1] - Q[0][1] * Q[1][0];
    const double det = Q[0][0] * inv[0][0] + Q[0][1] * inv[1][0] + Q[0][2] * inv[2][0];
    for (auto& row : inv) {
      for (double& v : row) v /= det;
    }

    double framed[7][3];
    int count = 0;
    if (!framePoints(t, k, framed, count)) return Reach::Unbounded;
    for (int p = 0; p < count; ++p) {
      const double* f = framed[p];
      if (!within(f[0]) || !within(f[1]) || !within(f[2])) return Reach::Unbounded;
      magnitude = std::max(magnitude, std::fabs(f[0]) + std::fabs(f[1]) + std::fabs(f[2]));
      const double d[3] = {f[0] - tr[0], f[1] - tr[1], f[2] - tr[2]};
      for (int i = 0; i < 3; ++i) {
        const double w = inv[i][0] * d[0] + inv[i][1] * d[1] + inv[i][2] * d[2];
        lo[i] = std::min(lo[i], w);
        hi[i] = std::max(hi[i], w);
      }
    }
  }

  const double pad = kStretch * (kLinear * kU * (magnitude + R) + kTiny);
  for (int i = 0; i < 3; ++i) {
    box.lo[i] = roundDown(lo[i] - pad);
    box.hi[i] = roundUp(hi[i] + pad);
    if (!within(box.lo[i]) || !within(box.hi[i])) return Reach::Unbounded;
  }
  return Reach::Bounded;
}

bool TriangleIndex::sweepBox(const Tuple& p0, const Tuple& p1, IndexBox& box) {
  double magnitude = 0, lengthSquared = 0;
  for (int i = 0; i < 3; ++i) {
    if (!within(p0[i]) || !within(p1[i])) return false;
    magnitude += std::fabs(p0[i]) + std::fabs(p1[i]);
    const double d = static_cast<double>(p1[i]) - p0[i];
    lengthSquared += d * d;
  }
  const double length = std::sqrt(lengthSquared);
  const double margin = kLinear * kU * (magnitude + length + R) +
                        kQuadratic * kU * (length + 2 * R) * (length + 2 * R) / R + kTiny;
  const double reach = kStretch * (R + margin);
  for (int i = 0; i < 3; ++i) {
    box.lo[i] = roundDown(std::min<double>(p0[i], p1[i]) - reach);
    box.hi[i] = roundUp(std::max<double>(p0[i], p1[i]) + reach);
  }
  return true;
}

void TriangleIndex::clear() {
  nodes.clear();
  boxes.clear();
  ids.clear();
  always.clear();
}

void TriangleIndex::build(const std::vector<Triangle>& triangles) {
  clear();
  std::vector<IndexBox> reachBoxes;
  std::vector<uint32_t> found;
  for (size_t i = 0; i < triangles.size(); ++i) {
    IndexBox b;
    switch (reach(triangles[i], b)) {
      case Reach::Never:
        break;
      case Reach::Bounded:
        reachBoxes.push_back(b);
        found.push_back(static_cast<uint32_t>(i));
        break;
      case Reach::Unbounded:
        always.push_back(static_cast<uint32_t>(i));
        break;
    }
  }
  if (reachBoxes.empty()) return;

  std::vector<float> centres(3 * reachBoxes.size());
  for (size_t i = 0; i < reachBoxes.size(); ++i) {
    for (int a = 0; a < 3; ++a)
      centres[3 * i + a] = 0.5f * reachBoxes[i].lo[a] + 0.5f * reachBoxes[i].hi[a];
  }
  std::vector<uint32_t> order(reachBoxes.size());
  std::iota(order.begin(), order.end(), 0u);
  nodes.reserve(2 * reachBoxes.size() / kLeafSize + 1);
  buildNode(0, static_cast<uint32_t>(order.size()), order, reachBoxes, centres);

  boxes.resize(order.size());
  ids.resize(order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    boxes[i] = reachBoxes[order[i]];
    ids[i] = found[order[i]];
  }
}

// Splits at the median of the box centres along the widest spread of
// centres: a balanced tree, whose depth stays within the query's stack.
uint32_t TriangleIndex::buildNode(uint32_t begin, uint32_t end, std::vector<uint32_t>& order,
                                  const std::vector<IndexBox>& reachBoxes,
                                  const std::vector<float>& centres) {
  const uint32_t self = static_cast<uint32_t>(nodes.size());
  nodes.push_back(Node{});
  Node n{};
  float cLo[3], cHi[3];
  for (int a = 0; a < 3; ++a) {
    n.lo[a] = cLo[a] = std::numeric_limits<float>::infinity();
    n.hi[a] = cHi[a] = -std::numeric_limits<float>::infinity();
  }
  for (uint32_t i = begin; i < end; ++i) {
    const IndexBox& b = reachBoxes[order[i]];
    for (int a = 0; a < 3; ++a) {
      n.lo[a] = std::min(n.lo[a], b.lo[a]);
      n.hi[a] = std::max(n.hi[a], b.hi[a]);
      cLo[a] = std::min(cLo[a], centres[3 * order[i] + a]);
      cHi[a] = std::max(cHi[a], centres[3 * order[i] + a]);
    }
  }
  if (end - begin <= kLeafSize) {
    n.first = begin;
    n.count = end - begin;
    nodes[self] = n;
    return self;
  }
  int axis = 0;
  for (int a = 1; a < 3; ++a) {
    if (cHi[a] - cLo[a] > cHi[axis] - cLo[axis]) axis = a;
  }
  const uint32_t mid = begin + (end - begin) / 2;
  std::nth_element(
      order.begin() + begin, order.begin() + mid, order.begin() + end,
      [&](uint32_t x, uint32_t y) { return centres[3 * x + axis] < centres[3 * y + axis]; });
  buildNode(begin, mid, order, reachBoxes, centres);  // lands at self + 1
  n.right = buildNode(mid, end, order, reachBoxes, centres);
  nodes[self] = n;
  return self;
}

bool TriangleIndex::query(const Tuple& p0, const Tuple& p1, std::vector<uint32_t>& out) const {
  IndexBox q;
  if (!sweepBox(p0, p1, q)) return false;
  out.insert(out.end(), always.begin(), always.end());
  if (nodes.empty()) return true;
  uint32_t stack[64];
  int depth = 0;
  uint32_t at = 0;
  for (;;) {
    const Node& n = nodes[at];
    if (overlaps(n.lo, n.hi, q)) {
      if (n.count == 0) {
        assert(depth < 64);
        stack[depth++] = n.right;
        ++at;
        continue;
      }
      for (uint32_t i = n.first; i < n.first + n.count; ++i) {
        if (overlaps(boxes[i].lo, boxes[i].hi, q)) out.push_back(ids[i]);
      }
    }
    if (depth == 0) break;
    at = stack[--depth];
  }
  return true;
}
