#include "course/course_mesh.h"

#include <algorithm>
#include <cmath>

#include "physics/triangle.h"

CourseMesh buildCourseMesh(const std::vector<Triangle>& triangles) {
  CourseMesh mesh;
  mesh.builtFrom = triangles.size();
  size_t visible = 0;
  for (const Triangle& t : triangles) visible += t.invisible() ? 0 : 1;
  mesh.corners.resize(visible * 3 * CourseMesh::kFloatsPerCorner);
  float* out = mesh.corners.data();

  CourseChunk chunk;
  uint32_t corners = 0;
  for (const Triangle& t : triangles) {
    if (t.invisible()) continue;
    float low[3], high[3];
    for (int axis = 0; axis < 3; ++axis) {
      low[axis] = std::min({t.vertices[0][axis], t.vertices[1][axis], t.vertices[2][axis]});
      high[axis] = std::max({t.vertices[0][axis], t.vertices[1][axis], t.vertices[2][axis]});
    }
    bool fits = chunk.count < 3 * kChunkTriangles;
    for (int axis = 0; axis < 3 && fits && chunk.count > 0; ++axis) {
      fits = std::max(high[axis], chunk.high[axis]) - std::min(low[axis], chunk.low[axis]) <=
             kChunkExtent;
    }
    if (!fits) {
      mesh.chunks.push_back(chunk);
      chunk = CourseChunk{};
      chunk.first = corners;
    }
    for (int axis = 0; axis < 3; ++axis) {
      chunk.low[axis] = chunk.count > 0 ? std::min(chunk.low[axis], low[axis]) : low[axis];
      chunk.high[axis] = chunk.count > 0 ? std::max(chunk.high[axis], high[axis]) : high[axis];
    }
    const Tuple n = t.normal();
    for (const Tuple& v : t.vertices) {
      const float corner[CourseMesh::kFloatsPerCorner] = {t.color.x, t.color.y, t.color.z, n.x, n.y,
                                                          n.z,       v.x,       v.y,       v.z};
      out = std::copy(std::begin(corner), std::end(corner), out);
    }
    chunk.count += 3;
    corners += 3;
    mesh.anyVisible = true;
    mesh.lastColor = t.color;
    mesh.lastNormal = n;
  }
  if (chunk.count > 0) mesh.chunks.push_back(chunk);
  return mesh;
}

// GL keeps a corner whose clip coordinates (x, y, z, w) satisfy -w <= x <= w
// and the same for y and z; a triangle whose corners all break the same one
// of those six bounds is clipped away whole. Each bound is a plane
// p . (corner, 1) >= 0 with p the sum or difference of the w row and one
// other row of `clip`; over the box's corners its largest value is at the
// centre plus |p| times the half extents. That is worked out here in double;
// GL's own float products can differ by a few units in the last place of
// the largest terms, far below the margin.
bool boxOutsideView(const float clip[16], const float low[3], const float high[3]) {
  constexpr double kMargin = 1e-5;  // some 80 float roundings of the largest term
  double centre[3], half[3];
  for (int axis = 0; axis < 3; ++axis) {
    centre[axis] = (static_cast<double>(low[axis]) + high[axis]) / 2;
    half[axis] = (static_cast<double>(high[axis]) - low[axis]) / 2;
  }
  for (int row = 0; row < 3; ++row) {
    for (const double sign : {1.0, -1.0}) {
      double most = 0, size = 0;
      for (int col = 0; col < 4; ++col) {
        const double w = clip[3 + 4 * col], r = clip[row + 4 * col];
        const double p = w + sign * r;
        const double c = col < 3 ? centre[col] : 1.0;
        most += p * c + (col < 3 ? std::fabs(p) * half[col] : 0.0);
        size += (std::fabs(w) + std::fabs(r)) * (std::fabs(c) + (col < 3 ? half[col] : 0.0));
      }
      if (!std::isfinite(most) || !std::isfinite(size)) return false;
      if (most < -kMargin * size - 1e-30) return true;
    }
  }
  return false;
}
