#include "tools/assetgen/mesh.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <queue>
#include <utility>
#include <vector>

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

namespace assetgen {

namespace {

// A symmetric 4x4 quadric, upper triangle: a point's error is p^T Q p with
// p = (x, y, z, 1).
struct Quadric {
  double q[10] = {};
  void addPlane(V3 n, double d, double w) {
    const double v[4] = {n.x, n.y, n.z, d};
    int k = 0;
    for (int i = 0; i < 4; ++i)
      for (int j = i; j < 4; ++j) q[k++] += w * v[i] * v[j];
  }
  void add(const Quadric& o) {
    for (int k = 0; k < 10; ++k) q[k] += o.q[k];
  }
  double error(V3 p) const {
    const double v[4] = {p.x, p.y, p.z, 1};
    double e = 0;
    int k = 0;
    for (int i = 0; i < 4; ++i)
      for (int j = i; j < 4; ++j) e += (i == j ? 1 : 2) * q[k++] * v[i] * v[j];
    return e;
  }
};

struct Candidate {
  double cost;
  int a, b;  // collapse b into a
  V3 at, normal;
  int stampA, stampB;
  bool operator>(const Candidate& o) const {
    if (cost != o.cost) return cost > o.cost;
    if (a != o.a) return a > o.a;
    return b > o.b;
  }
};

}  // namespace

Mesh decimate(const Mesh& mesh, int targetTriangles) {
  const int nv = static_cast<int>(mesh.positions.size());
  std::vector<V3> pos = mesh.positions;
  std::vector<std::array<double, 2>> uv = mesh.uvs;
  std::vector<std::array<int, 3>> tris = mesh.triangles;
  // Each vertex keeps the smooth normal of the fine mesh; a collapse to the
  // midpoint averages the two.
  std::vector<V3> nrm = mesh.normals;
  if (nrm.size() != mesh.positions.size()) {
    Mesh copy = mesh;
    copy.computeNormals();
    nrm = copy.normals;
  }
  std::vector<bool> faceAlive(tris.size(), true);
  std::vector<std::vector<int>> facesOf(nv);
  std::vector<Quadric> quadric(nv);
  std::vector<int> stamp(nv, 0);
  std::vector<bool> vertexAlive(nv, true);
  for (size_t f = 0; f < tris.size(); ++f) {
    const auto& t = tris[f];
    V3 n = cross(pos[t[1]] - pos[t[0]], pos[t[2]] - pos[t[0]]);
    const double area2 = length(n);
    if (area2 > 0) {
      n = n * (1.0 / area2);
      for (int v : t) quadric[v].addPlane(n, -dot(n, pos[t[0]]), area2);
    }
    for (int v : t) facesOf[v].push_back(static_cast<int>(f));
  }

  // Vertices on an edge without exactly two faces (the rim of a part split
  // off, or where surface nets left a pinch) stay where they are, so a part
  // still meets the rest of the model along its rim.
  std::vector<bool> locked(nv, false);
  {
    std::map<std::pair<int, int>, int> edgeFaces;
    for (const auto& t : tris)
      for (int i = 0; i < 3; ++i) {
        int u = t[i], w = t[(i + 1) % 3];
        ++edgeFaces[{std::min(u, w), std::max(u, w)}];
      }
    for (const auto& [e, n] : edgeFaces)
      if (n != 2) locked[e.first] = locked[e.second] = true;
  }

  auto neighbours = [&](int v) {
    std::vector<int> out;
    for (int f : facesOf[v])
      for (int u : tris[f])
        if (u != v) out.push_back(u);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
  };

  std::priority_queue<Candidate, std::vector<Candidate>, std::greater<Candidate>> queue;
  auto consider = [&](int a, int b) {
    if (locked[a] || locked[b]) return;
    if (a > b) std::swap(a, b);
    Quadric q = quadric[a];
    q.add(quadric[b]);
    Candidate best{0, a, b, pos[a], nrm[a], stamp[a], stamp[b]};
    best.cost = q.error(pos[a]);
    const V3 options[2] = {pos[b], (pos[a] + pos[b]) * 0.5};
    const V3 normals[2] = {nrm[b], normalize(nrm[a] + nrm[b])};
    for (int i = 0; i < 2; ++i) {
      const double e = q.error(options[i]);
      if (e < best.cost) best.cost = e, best.at = options[i], best.normal = normals[i];
    }
    queue.push(best);
  };
  for (int v = 0; v < nv; ++v)
    for (int u : neighbours(v))
      if (v < u) consider(v, u);

  // Would moving v to p with normal pn (the faces shared with `other` gone)
  // turn a face over, leave it without area, or make it face away from the
  // normal at one of its corners?
  auto foldsOver = [&](int v, int other, V3 p, V3 pn) {
    for (int f : facesOf[v]) {
      const auto& t = tris[f];
      if (t[0] == other || t[1] == other || t[2] == other) continue;
      V3 c[3] = {pos[t[0]], pos[t[1]], pos[t[2]]};
      const V3 before = cross(c[1] - c[0], c[2] - c[0]);
      const int at = t[0] == v ? 0 : t[1] == v ? 1 : 2;
      c[at] = p;
      const V3 after = cross(c[1] - c[0], c[2] - c[0]);
      const double la = length(after), lb = length(before);
      if (la <= 1e-12 * (lb + 1e-30) || dot(before, after) <= 0.7 * la * lb) return true;
      // A face that already faced away from a corner's normal (surface nets
      // leave a few at pinches) may change; the others must keep agreeing.
      bool agreed = true;
      for (int i = 0; i < 3; ++i) agreed = agreed && dot(before, nrm[t[i]]) > 0;
      if (agreed)
        for (int i = 0; i < 3; ++i)
          if (dot(after, i == at ? pn : nrm[t[i]]) <= 0.05 * la) return true;
    }
    return false;
  };

  int alive = static_cast<int>(tris.size());
  while (alive > targetTriangles && !queue.empty()) {
    const Candidate c = queue.top();
    queue.pop();
    const int a = c.a, b = c.b;
    if (!vertexAlive[a] || !vertexAlive[b] || stamp[a] != c.stampA || stamp[b] != c.stampB)
      continue;
    // The edge must have exactly two faces, and the ends no other common
    // neighbour than those faces' third corners.
    std::vector<int> shared;
    for (int f : facesOf[a]) {
      const auto& t = tris[f];
      if (t[0] == b || t[1] == b || t[2] == b) shared.push_back(f);
    }
    if (shared.size() != 2) continue;
    const std::vector<int> na = neighbours(a), nb = neighbours(b);
    std::vector<int> common;
    std::set_intersection(na.begin(), na.end(), nb.begin(), nb.end(), std::back_inserter(common));
    if (common.size() != 2) continue;
    if (foldsOver(a, b, c.at, c.normal) || foldsOver(b, a, c.at, c.normal)) continue;

    for (int f : shared) {
      faceAlive[f] = false;
      for (int v : tris[f]) {
        auto& list = facesOf[v];
        list.erase(std::remove(list.begin(), list.end(), f), list.end());
      }
      --alive;
    }
    for (int f : facesOf[b]) {
      for (int& v : tris[f])
        if (v == b) v = a;
      facesOf[a].push_back(f);
    }
    facesOf[b].clear();
    vertexAlive[b] = false;
    pos[a] = c.at;
    nrm[a] = c.normal;
    uv[a] = {(uv[a][0] + uv[b][0]) * 0.5, (uv[a][1] + uv[b][1]) * 0.5};
    quadric[a].add(quadric[b]);
    // Only the edges at a have changed; the queued ones that name it are stale.
    ++stamp[a];
    for (int u : neighbours(a)) consider(a, u);
  }

  Mesh out;
  std::vector<int> remap(nv, -1);
  for (size_t f = 0; f < tris.size(); ++f) {
    if (!faceAlive[f]) continue;
    std::array<int, 3> t;
    for (int i = 0; i < 3; ++i) {
      int& r = remap[tris[f][i]];
      if (r < 0) {
        r = out.addVertex(pos[tris[f][i]], uv[tris[f][i]][0], uv[tris[f][i]][1]);
        out.normals.push_back(nrm[tris[f][i]]);
      }
      t[i] = r;
    }
    out.triangles.push_back(t);
  }
  // The few crumpled slivers that surface nets leave at pinches (far below a
  // pixel in size) face away from their corners' normals; each gets corners
  // of its own with its face's normal.
  for (auto& t : out.triangles) {
    const V3 n = cross(out.positions[t[1]] - out.positions[t[0]],
                       out.positions[t[2]] - out.positions[t[0]]);
    bool away = false;
    for (int v : t) away = away || dot(n, out.normals[v]) <= 0;
    if (!away) continue;
    for (int& v : t) {
      const int copy = out.addVertex(out.positions[v], out.uvs[v][0], out.uvs[v][1]);
      out.normals.push_back(normalize(n));
      v = copy;
    }
  }
  return out;
}

}  // namespace assetgen
