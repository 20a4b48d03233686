#include "tools/assetgen/mesh.h"

#include <cmath>
#include <map>
#include <utility>

namespace assetgen {

int Mesh::addVertex(V3 p, double s, double t) {
  positions.push_back(p);
  uvs.push_back({s, t});
  return static_cast<int>(positions.size()) - 1;
}

void Mesh::computeNormals(const std::function<V3(V3)>& fallback) {
  normals.assign(positions.size(), V3{});
  for (const auto& tri : triangles) {
    V3 a = positions[tri[0]], b = positions[tri[1]], c = positions[tri[2]];
    V3 n = cross(b - a, c - a);  // length is twice the area: the weight
    for (int i : tri) normals[i] = normals[i] + n;
  }
  for (size_t i = 0; i < normals.size(); ++i) {
    V3 n = normalize(normals[i]);
    if (length(n) == 0 && fallback) n = normalize(fallback(positions[i]));
    if (length(n) == 0) n = V3{0, 1, 0};
    normals[i] = n;
  }
}

void Mesh::transform(const std::function<V3(V3)>& f) {
  for (V3& p : positions) p = f(p);
}

void Mesh::append(const Mesh& other) {
  int base = static_cast<int>(positions.size());
  positions.insert(positions.end(), other.positions.begin(), other.positions.end());
  uvs.insert(uvs.end(), other.uvs.begin(), other.uvs.end());
  normals.insert(normals.end(), other.normals.begin(), other.normals.end());
  for (auto t : other.triangles) triangles.push_back({t[0] + base, t[1] + base, t[2] + base});
}

Mesh lathe(V3 centre, const std::vector<std::array<double, 2>>& profile, int segments) {
  Mesh m;
  const int rings = static_cast<int>(profile.size());
  int bottom = m.addVertex(centre + V3{0, profile.front()[1], 0}, 0.5, 0);
  std::vector<int> ringStart(rings, -1);
  for (int r = 1; r + 1 < rings; ++r) {
    ringStart[r] = static_cast<int>(m.positions.size());
    for (int s = 0; s < segments; ++s) {
      double a = 2 * kPi * s / segments;
      double rad = profile[r][0];
      // Angle measured so that the surface winds counter-clockwise seen from outside.
      m.addVertex(centre + V3{rad * std::cos(a), profile[r][1], -rad * std::sin(a)},
                  static_cast<double>(s) / segments, static_cast<double>(r) / (rings - 1));
    }
  }
  int top = m.addVertex(centre + V3{0, profile.back()[1], 0}, 0.5, 1);
  for (int s = 0; s < segments; ++s) {
    int s1 = (s + 1) % segments;
    m.addTriangle(bottom, ringStart[1] + s1, ringStart[1] + s);
    for (int r = 1; r + 2 < rings; ++r) {
      int a = ringStart[r] + s, b = ringStart[r] + s1;
      int c = ringStart[r + 1] + s, d = ringStart[r + 1] + s1;
      m.addTriangle(a, b, d);
      m.addTriangle(a, d, c);
    }
    int last = ringStart[rings - 2];
    m.addTriangle(top, last + s, last + s1);
  }
  return m;
}

Mesh sphereMapped(int rings, int segments, const std::function<V3(V3)>& shape) {
  std::vector<std::array<double, 2>> profile;
  for (int r = 0; r <= rings; ++r) {
    double phi = kPi * r / rings;
    profile.push_back({std::sin(phi), -std::cos(phi)});
  }
  profile.front()[0] = 0;
  profile.back()[0] = 0;
  Mesh m = lathe(V3{}, profile, segments);
  m.transform(shape);
  return m;
}

Mesh icosphereMapped(int level, const std::function<V3(V3)>& shape) {
  const double t = (1.0 + std::sqrt(5.0)) / 2.0;
  std::vector<V3> p = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                       {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
  for (V3& v : p) v = normalize(v);
  std::vector<std::array<int, 3>> f = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                       {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                       {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                       {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
  for (int l = 0; l < level; ++l) {
    std::map<std::pair<int, int>, int> mid;
    auto midpoint = [&](int a, int b) {
      auto key = std::minmax(a, b);
      auto it = mid.find(key);
      if (it != mid.end()) return it->second;
      p.push_back(normalize(p[a] + p[b]));
      int idx = static_cast<int>(p.size()) - 1;
      mid[key] = idx;
      return idx;
    };
    std::vector<std::array<int, 3>> next;
    for (auto tri : f) {
      int a = midpoint(tri[0], tri[1]), b = midpoint(tri[1], tri[2]), c = midpoint(tri[2], tri[0]);
      next.push_back({tri[0], a, c});
      next.push_back({tri[1], b, a});
      next.push_back({tri[2], c, b});
      next.push_back({a, b, c});
    }
    f = std::move(next);
  }
  Mesh m;
  for (V3 d : p) {
    // Spherical mapping; the seam shows little on an untextured model.
    double s = 0.5 + std::atan2(d.z, d.x) / (2 * kPi);
    double tt = 0.5 + std::asin(d.y < -1 ? -1 : (d.y > 1 ? 1 : d.y)) / kPi;
    m.addVertex(shape(d), s, tt);
  }
  m.triangles = f;
  return m;
}

}  // namespace assetgen
