/*
 * Evaluates and blends signed distance functions, and samples such a function on a grid to build
 * triangles along its zero surface. The meshing runs in stages: node values, then one vertex in
 * each cell whose corners differ in sign, then quads around the crossed grid edges, then normals.
 * The table from cell to vertex links the stages, so the vertices must all exist before the first
 * quad is made.
 */
#include "tools/assetgen/sdf.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace assetgen {

double sdSphere(V3 p, V3 c, double r) {
  return length(p - c) - r;
}

double sdEllipsoid(V3 p, V3 c, V3 radii) {
  V3 q = p - c;
  // Scaled distance divided by its rate of change. With radii (2, 1, 1) and q = (4, 0, 0), k0 = 2
  // and k1 = 1, giving 2, the true 4 - 2. The centre would be 0 / 0 and is answered separately.
  double k0 = length(div(q, radii));
  double k1 = length(div(q, mul(radii, radii)));
  if (k1 == 0) return -std::min(radii.x, std::min(radii.y, radii.z));
  return k0 * (k0 - 1.0) / k1;
}

double sdTaper(V3 p, V3 a, V3 b, double ra, double rb) {
  V3 ab = b - a;
  // The nearest point on the segment, held between its ends. a and b must differ, or this divides
  // 0 by 0.
  double t = clamp01(dot(p - a, ab) / dot(ab, ab));
  return length(p - (a + ab * t)) - mix(ra, rb, t);
}

double sdRoundBox(V3 p, V3 c, V3 half, double round) {
  V3 q = p - c;
  // Measures against a box shrunk by `round`, which the final subtraction grows back with rounded
  // edges. Outside the shrunk box only the length counts, inside it only the largest negative
  // component.
  V3 d{std::fabs(q.x) - half.x + round, std::fabs(q.y) - half.y + round,
       std::fabs(q.z) - half.z + round};
  V3 outside{std::max(d.x, 0.0), std::max(d.y, 0.0), std::max(d.z, 0.0)};
  return length(outside) + std::min(std::max(d.x, std::max(d.y, d.z)), 0.0) - round;
}

double smin(double a, double b, double k) {
  // Values at least k apart give the plain minimum. Equal ones get the full blend, k / 4 lower: a
  // = b = 0 with k = 0.4 gives -0.1. k must be above zero.
  double h = std::max(k - std::fabs(a - b), 0.0) / k;
  return std::min(a, b) - h * h * k * 0.25;
}

double ssub(double from, double cut, double k) {
  return -smin(-from, cut, k);
}

V3 sdfGradient(const Sdf& f, V3 p, double eps) {
  return V3{f(p + V3{eps, 0, 0}) - f(p - V3{eps, 0, 0}),
            f(p + V3{0, eps, 0}) - f(p - V3{0, eps, 0}),
            f(p + V3{0, 0, eps}) - f(p - V3{0, 0, eps})} *
         (0.5 / eps);
}

Mesh surfaceNets(const Sdf& f, V3 lo, V3 hi, double h) {
  // Nodes, one more than cells. A width of 1 with h = 0.3 takes 4 cells and 5 nodes, so the grid
  // may reach past hi.
  const int nx = static_cast<int>(std::ceil((hi.x - lo.x) / h)) + 1;
  const int ny = static_cast<int>(std::ceil((hi.y - lo.y) / h)) + 1;
  const int nz = static_cast<int>(std::ceil((hi.z - lo.z) / h)) + 1;
  auto node = [&](int i, int j, int k) { return lo + V3{i * h, j * h, k * h}; };
  auto at = [&](int i, int j, int k) { return (static_cast<size_t>(k) * ny + j) * nx + i; };
  std::vector<double> value(static_cast<size_t>(nx) * ny * nz);
  for (int k = 0; k < nz; ++k)
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) value[at(i, j, k)] = f(node(i, j, k));

  // Cells are indexed by their lowest corner; -1 marks a cell without vertex.
  std::vector<int> cellVertex(value.size(), -1);
  Mesh m;
  const V3 size = hi - lo;
  static const int corner[8][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0},
                                   {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
  // Bits 0, 1 and 2 of a corner's index are its x, y and z, so these rows hold four edges along
  // each axis in turn.
  static const int edge[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                  {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  for (int k = 0; k + 1 < nz; ++k) {
    for (int j = 0; j + 1 < ny; ++j) {
      for (int i = 0; i + 1 < nx; ++i) {
        double v[8];
        bool anyIn = false, anyOut = false;
        for (int c = 0; c < 8; ++c) {
          v[c] = value[at(i + corner[c][0], j + corner[c][1], k + corner[c][2])];
          (v[c] < 0 ? anyIn : anyOut) = true;
        }
        if (!anyIn || !anyOut) continue;
        V3 sum{};
        int count = 0;
        for (const auto& e : edge) {
          double a = v[e[0]], b = v[e[1]];
          if ((a < 0) == (b < 0)) continue;
          // The signs differ, so a - b is not zero; a = -1 and b = 3 cross at t = 0.25.
          double t = a / (a - b);
          V3 pa{double(corner[e[0]][0]), double(corner[e[0]][1]), double(corner[e[0]][2])};
          V3 pb{double(corner[e[1]][0]), double(corner[e[1]][1]), double(corner[e[1]][2])};
          sum = sum + pa + (pb - pa) * t;
          ++count;
        }
        V3 cellLo = node(i, j, k);
        V3 p = cellLo + sum * (h / count);
        // Two Newton steps onto the surface, kept inside the cell so thin
        // parts do not fold over.
        for (int it = 0; it < 2; ++it) {
          V3 g = sdfGradient(f, p, h * 0.25);
          double gg = dot(g, g);
          // Where the gradient almost vanishes, the division below would throw the point far off.
          if (gg < 1e-12) break;
          p = p - g * (f(p) / gg);
          p.x = std::clamp(p.x, cellLo.x, cellLo.x + h);
          p.y = std::clamp(p.y, cellLo.y, cellLo.y + h);
          p.z = std::clamp(p.z, cellLo.z, cellLo.z + h);
        }
        cellVertex[at(i, j, k)] = m.addVertex(p, (p.x - lo.x) / size.x, (p.y - lo.y) / size.y);
      }
    }
  }

  // One quad for each crossed grid edge, joining the four cells around it,
  // wound so that its normal points from inside to outside.
  auto quad = [&](int a, int b, int c, int d, bool flip) {
    if (a < 0 || b < 0 || c < 0 || d < 0) return;
    // Swapping two opposite corners reverses the winding and leaves both diagonals as they were.
    if (flip) std::swap(b, d);
    // Split along the shorter diagonal: better shaped triangles.
    if (length(m.positions[a] - m.positions[c]) <= length(m.positions[b] - m.positions[d])) {
      m.addTriangle(a, b, c);
      m.addTriangle(a, c, d);
    } else {
      m.addTriangle(a, b, d);
      m.addTriangle(b, c, d);
    }
  };
  auto cv = [&](int i, int j, int k) { return cellVertex[at(i, j, k)]; };
  // Starting at 1 keeps the i - 1 cells in range but skips edges leaving node 0, so on the low
  // sides the shape must stay clear of node 1 as well or the mesh has a hole.
  for (int k = 1; k + 1 < nz; ++k) {
    for (int j = 1; j + 1 < ny; ++j) {
      for (int i = 1; i + 1 < nx; ++i) {
        bool in = value[at(i, j, k)] < 0;
        if (in != (value[at(i + 1, j, k)] < 0))  // edge along x
          quad(cv(i, j - 1, k - 1), cv(i, j, k - 1), cv(i, j, k), cv(i, j - 1, k), !in);
        if (in != (value[at(i, j + 1, k)] < 0))  // edge along y
          quad(cv(i - 1, j, k - 1), cv(i - 1, j, k), cv(i, j, k), cv(i, j, k - 1), !in);
        if (in != (value[at(i, j, k + 1)] < 0))  // edge along z
          quad(cv(i - 1, j - 1, k), cv(i, j - 1, k), cv(i, j, k), cv(i - 1, j, k), !in);
      }
    }
  }
  m.computeNormals([&](V3 p) { return sdfGradient(f, p, h * 0.25); });
  return m;
}

}  // namespace assetgen
