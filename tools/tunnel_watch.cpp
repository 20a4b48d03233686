// The soak's watch for a ball that passes through a face within one step.
#include <algorithm>
#include <cmath>

#include "physics/golf_ball.h"
#include "tools/soak.h"

namespace soak {

const char* faultName(Fault f) {
  switch (f) {
    case Fault::None:
      return "none";
    case Fault::Timeout:
      return "the shot did not end";
    case Fault::NotFinite:
      return "not finite";
    case Fault::Tunnel:
      return "tunnelled through a face";
    case Fault::OutOfClosed:
      return "out of a closed course";
  }
  // Reached only by a value outside the enumerators, since each named fault returns above.
  return "?";
}

TunnelWatch::D3 TunnelWatch::sub(const D3& a, const D3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
TunnelWatch::D3 TunnelWatch::cross(const D3& a, const D3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double TunnelWatch::dot(const D3& a, const D3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Builds the grid crossed() searches: bounds over x and z first, then each usable face with its
// plane and edge tests, listed by position in faces_ in every cell its bounding box touches.
TunnelWatch::TunnelWatch(const std::vector<Triangle>& triangles) {
  lo_[0] = lo_[1] = 1e30;
  double hi[2] = {-1e30, -1e30};
  for (const Triangle& t : triangles) {
    for (const Tuple& v : t.vertices) {
      lo_[0] = std::min(lo_[0], double(v.x)), hi[0] = std::max(hi[0], double(v.x));
      lo_[1] = std::min(lo_[1], double(v.z)), hi[1] = std::max(hi[1], double(v.z));
    }
  }
  // With no triangles the bounds would stay inverted and give a negative cell count; zeros give
  // one empty cell.
  if (triangles.empty()) lo_[0] = lo_[1] = hi[0] = hi[1] = 0;
  for (int a = 0; a < 2; ++a) {
    // The + 1 gives the highest coordinate a cell: a span of 60 makes 31 cells, 0 to 30. Past 512
    // cells, cell() puts the remainder in the last one.
    cells_[a] = static_cast<int>(std::min(512.0, std::floor((hi[a] - lo_[a]) / kCell) + 1));
  }
  grid_.assign(static_cast<size_t>(cells_[0]) * cells_[1], {});
  for (size_t k = 0; k < triangles.size(); ++k) {
    const Triangle& t = triangles[k];
    // The collision test treats a triangle without a normal as absent.
    if (t.normal() == Tuple(0, 0, 0)) continue;
    Face f;
    f.index = k;
    D3 v[3];
    for (int i = 0; i < 3; ++i) v[i] = {t.vertices[i].x, t.vertices[i].y, t.vertices[i].z};
    f.n = cross(sub(v[1], v[0]), sub(v[2], v[0]));
    const double len = std::sqrt(dot(f.n, f.n));
    // Also true for NaN, so nothing is divided by a useless length.
    if (!(len > 0)) continue;
    f.n = {f.n.x / len, f.n.y / len, f.n.z / len};
    f.d = dot(f.n, v[0]);
    for (int i = 0; i < 3; ++i) {
      // Left unnormalised, as crossed() only compares this product with an offset of the same
      // scale.
      f.m[i] = cross(f.n, sub(v[(i + 1) % 3], v[i]));  // points into the face
      f.c[i] = dot(f.m[i], v[i]);
    }
    // Skipped triangles make this differ from k, hence the separate f.index.
    const size_t id = faces_.size();
    faces_.push_back(f);
    int c0[2], c1[2];
    for (int a = 0; a < 2; ++a) {
      double mn = 1e30, mx = -1e30;
      for (const Tuple& p : t.vertices) {
        const double x = a == 0 ? p.x : p.z;
        mn = std::min(mn, x), mx = std::max(mx, x);
      }
      c0[a] = cell(a, mn), c1[a] = cell(a, mx);
    }
    for (int i = c0[0]; i <= c1[0]; ++i) {
      for (int j = c0[1]; j <= c1[1]; ++j) grid_[i * cells_[1] + j].push_back(id);
    }
  }
  stamp_.assign(faces_.size(), 0);
}

// Writes pass_ and the stamps, so two threads must not call it on one watch at once.
long TunnelWatch::crossed(const Tuple& p0, const Tuple& p1) {
  ++pass_;
  const D3 a{p0.x, p0.y, p0.z}, b{p1.x, p1.y, p1.z};
  const int i0 = cell(0, std::min(a.x, b.x)), i1 = cell(0, std::max(a.x, b.x));
  const int j0 = cell(1, std::min(a.z, b.z)), j1 = cell(1, std::max(a.z, b.z));
  for (int i = i0; i <= i1; ++i) {
    for (int j = j0; j <= j1; ++j) {
      for (size_t id : grid_[i * cells_[1] + j]) {
        // A face listed in several cells is tested once per call; pass_ is at least 1 here, so
        // initial stamps of 0 never match.
        if (stamp_[id] == pass_) continue;
        stamp_[id] = pass_;
        const Face& f = faces_[id];
        // With a floor at y = 0 facing up, a step from y = 1 to y = -0.1 goes on to the outline
        // test if the radius is at most 1; ending exactly on the plane does not count.
        if (dot(f.n, a) - f.d < BALL_RADIUS || dot(f.n, b) - f.d >= 0) continue;
        bool inside = true;
        // The edge normals lie in the plane, so the end's depth behind the face does not affect
        // this.
        for (int e = 0; e < 3 && inside; ++e) inside = dot(f.m[e], b) >= f.c[e];
        // The first match in grid order, not necessarily the first face met along the step.
        if (inside) return static_cast<long>(f.index);
      }
    }
  }
  return -1;
}

int TunnelWatch::cell(int axis, double x) const {
  if (!(x >= lo_[axis])) return 0;  // NaN lands in the first cell
  // Clamped before the cast, so a huge or infinite x still gives the last cell. With a lower bound
  // of -3, x = 2.5 gives floor(2.75) = 2.
  return static_cast<int>(std::min<double>(cells_[axis] - 1, std::floor((x - lo_[axis]) / kCell)));
}

}  // namespace soak
