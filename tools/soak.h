#pragma once
// The physics soak: many random shots on the shipped course and on random
// courses, each step watched for what must never happen. Used by
// wraithputt-soak and by the tests that replay what it once found.
//
// Every shot is decided by the seed and its place in the run alone (a chain
// of shots on one course, each from where the last came to rest), never by
// the thread that plays it, so a run and each of its findings reproduce.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "physics/golf_ball.h"
#include "platform/sound_record.h"
#include "world/golf_world.h"

namespace soak {

// ---------------------------------------------------------------- randomness

// splitmix64: turns (seed, index) pairs into independent streams.
inline uint64_t mix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

// xorshift-multiply generator with its own uniform floats, so the courses
// and shots are the same with any standard library.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(mix(seed) | 1) {}
  uint64_t next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545f4914f6cdd1dull;
  }
  double unit() { return static_cast<double>(next() >> 11) * 0x1p-53; }  // [0, 1)
  float in(double lo, double hi) { return static_cast<float>(lo + (hi - lo) * unit()); }
  float logIn(double lo, double hi) { return static_cast<float>(lo * std::pow(hi / lo, unit())); }
  int below(int n) { return static_cast<int>(unit() * n); }
  bool chance(double p) { return unit() < p; }

 private:
  uint64_t state_;
};

// ---------------------------------------------------------------- random courses

enum class Terrain { Gentle, Steep };

struct RandomCourse {
  std::string name;                      // what it holds, for reports
  std::string text;                      // a course file
  bool closed = false;                   // walls and a lid all round: no shot may go out
  float x0 = 0, x1 = 0, z0 = 0, z1 = 0;  // the floor's extent
  float top = 0;                         // a height above every floor point
  // Where a ball may be set down on the floor (touching it, or a little above
  // it) to start a shot; empty when shots start dropped from `top`.
  std::vector<Tuple> tees;
};

namespace detail {

inline void put(std::ostringstream& out, const Tuple& p) {
  char buf[96];
  std::snprintf(buf, sizeof buf, " %.9g %.9g %.9g", p.x, p.y, p.z);
  out << buf;
}

// A triangle record whose front faces `facing` (the corners are swapped when
// they run the other way).
inline void tri(std::ostringstream& out, Tuple a, Tuple b, Tuple c, const Tuple& facing,
                const Tuple& color = Tuple(0.3f, 0.5f, 0.3f)) {
  if ((b - a).cross(c - a).dot(facing) < 0) std::swap(b, c);
  out << "t";
  put(out, a);
  put(out, b);
  put(out, c);
  put(out, color);
  out << "\n";
}

inline Tuple randomDirection(Random& r) {
  for (;;) {
    Tuple d(r.in(-1, 1), r.in(-1, 1), r.in(-1, 1));
    const float l = d.length();
    if (l > 0.1f && l <= 1) return d * (1 / l);
  }
}

}  // namespace detail

// Course `index` of the run with `seed`: a terrain of 12 by 12 cells, 2 units
// a side (or, when gentle, sometimes 2 by 2 cells of 25 units), gentle
// (rising from 1e-5 over 50 units to 1 in 20, with ripples of up to a few
// hundredths) or steep (corners up to 2.5 units up or down), with a hole in
// one flattened cell; on it, by kind, nothing more, a soup of floating
// triangles, thin and tiny triangles, or cones. Most courses are closed by
// four walls and a lid; every sixth is open.
inline RandomCourse randomCourse(uint64_t seed, uint64_t index) {
  using detail::tri;
  Random r(mix(seed) ^ mix(index + 0x5eed));
  RandomCourse c;
  const int kind = static_cast<int>(index % 6);
  const Terrain terrain = kind == 1 || (kind == 5 && r.chance(0.5)) || (kind >= 2 && r.chance(0.3))
                              ? Terrain::Steep
                              : Terrain::Gentle;
  c.closed = kind != 5;
  static const char* const kKinds[] = {"bare", "bare", "soup", "thin and tiny", "cones", "open"};

  // Gentle terrains come in small cells or in four large ones, 25 units a
  // side, whose faces are long enough for a slight tilt to matter.
  const bool large = terrain == Terrain::Gentle && r.chance(0.5);
  const int kCells = large ? 2 : 12;
  const float kCell = large ? 25 : 2;
  c.name = std::string(terrain == Terrain::Steep ? "steep "
                       : large                   ? "gentle large "
                                                 : "gentle ") +
           kKinds[kind] + (c.closed ? " closed" : "") + " course " + std::to_string(index);
  const float ox = r.in(-60, 60), oz = r.in(-60, 60), oy = r.in(-5, 5);
  c.x0 = ox;
  c.x1 = ox + kCells * kCell;
  c.z0 = oz;
  c.z1 = oz + kCells * kCell;

  float h[13][13];
  // Per unit: from a rise of 1e-5 over 50 units to one in twenty.
  const float slope = r.logIn(2e-7, 0.05);
  const float heading = r.in(0, 6.2831853);
  const float sx = slope * std::cos(heading), sz = slope * std::sin(heading);
  const float ripple = terrain == Terrain::Steep ? r.in(0.3, 2.5)
                       : large                   ? r.in(0, 0.002)
                                                 : r.in(0, 0.03);
  for (int i = 0; i <= kCells; ++i) {
    for (int j = 0; j <= kCells; ++j) {
      h[i][j] = oy + sx * i * kCell + sz * j * kCell + r.in(-ripple, ripple);
    }
  }
  // The hole's cell is flat, so its 1 by 1 plate lies in the floor.
  const int hi = large ? r.below(2) : 1 + r.below(kCells - 2);
  const int hj = large ? r.below(2) : 1 + r.below(kCells - 2);
  const float hy = (h[hi][hj] + h[hi + 1][hj] + h[hi][hj + 1] + h[hi + 1][hj + 1]) / 4;
  h[hi][hj] = h[hi + 1][hj] = h[hi][hj + 1] = h[hi + 1][hj + 1] = hy;

  float lo = h[0][0], hiY = h[0][0];
  for (int i = 0; i <= kCells; ++i) {
    for (int j = 0; j <= kCells; ++j) lo = std::min(lo, h[i][j]), hiY = std::max(hiY, h[i][j]);
  }

  std::ostringstream out;
  const Tuple up(0, 1, 0);
  auto at = [&](int i, int j) { return Tuple(ox + i * kCell, h[i][j], oz + j * kCell); };
  for (int i = 0; i < kCells; ++i) {
    for (int j = 0; j < kCells; ++j) {
      const Tuple a = at(i, j), b = at(i, j + 1), cc = at(i + 1, j), d = at(i + 1, j + 1);
      if (i == hi && j == hj) {
        // A ring around the 1 by 1 opening the hole's plate fills.
        const float cx = ox + (i + 0.5f) * kCell, cz = oz + (j + 0.5f) * kCell;
        const Tuple in[4] = {Tuple(cx - 0.5f, hy, cz - 0.5f), Tuple(cx - 0.5f, hy, cz + 0.5f),
                             Tuple(cx + 0.5f, hy, cz + 0.5f), Tuple(cx + 0.5f, hy, cz - 0.5f)};
        const Tuple outer[4] = {a, b, d, cc};
        for (int k = 0; k < 4; ++k) {
          tri(out, outer[k], outer[(k + 1) % 4], in[(k + 1) % 4], up);
          tri(out, outer[k], in[(k + 1) % 4], in[k], up);
        }
        out << "hole";
        detail::put(out, Tuple(cx, hy, cz));
        out << " 0.1 0.1 0.1\n";
        continue;
      }
      if (r.chance(0.5)) {
        tri(out, a, b, cc, up);
        tri(out, b, d, cc, up);
      } else {
        tri(out, a, b, d, up);
        tri(out, a, d, cc, up);
      }
    }
  }

  const float floorTop = hiY;
  auto floorPoint = [&](float margin) {
    return Tuple(r.in(c.x0 + margin, c.x1 - margin), 0, r.in(c.z0 + margin, c.z1 - margin));
  };
  if (kind == 2) {
    for (int n = 0; n < 30; ++n) {
      Tuple centre = floorPoint(1);
      centre.y = r.in(lo, floorTop + 6);
      const float size = r.in(0.5, 4);
      tri(out, centre + detail::randomDirection(r) * size,
          centre + detail::randomDirection(r) * size, centre + detail::randomDirection(r) * size,
          detail::randomDirection(r));
    }
  } else if (kind == 3) {
    for (int n = 0; n < 20; ++n) {  // slivers: long and a hair wide
      Tuple a = floorPoint(1);
      a.y = r.in(lo, floorTop + 1.5);
      const Tuple along = detail::randomDirection(r) * r.in(1, 6);
      const Tuple across = detail::randomDirection(r) * r.logIn(1e-3, 0.05);
      tri(out, a, a + along, a + along * 0.5f + across, detail::randomDirection(r));
    }
    for (int n = 0; n < 60; ++n) {  // tiny ones, near the floor
      Tuple a = floorPoint(1);
      a.y = r.in(lo, floorTop + 0.5);
      const float size = r.logIn(0.01, 0.1);
      tri(out, a, a + detail::randomDirection(r) * size, a + detail::randomDirection(r) * size,
          detail::randomDirection(r));
    }
  } else if (kind == 4) {
    for (int n = 0; n < 6; ++n) {
      Tuple base = floorPoint(3);
      base.y = r.in(lo - 1, floorTop);
      Tuple toPeak = Tuple(r.in(-0.5, 0.5), r.in(-1, 1), r.in(-0.5, 0.5));
      toPeak = toPeak * (r.in(0.5, 5) / std::max(toPeak.length(), 1e-3f));
      const Tuple toRim = Tuple(r.in(-1, 1), 0, r.in(-1, 1)) * r.in(0.5, 2.5);
      out << (n < 4 ? "outcone" : "incone");
      detail::put(out, base);
      detail::put(out, toPeak);
      detail::put(out, toRim);
      out << " 0.4 0.4 0.4\n";
    }
  }

  c.top = floorTop + 8;
  if (c.closed) {
    // Walls from below the floor to well above anything a shot can reach
    // without the lid, facing in, and the lid facing down.
    const float wlo = lo - 3, whi = floorTop + 40;
    const Tuple mid((c.x0 + c.x1) / 2, 0, (c.z0 + c.z1) / 2);
    const Tuple corner[4] = {Tuple(c.x0, 0, c.z0), Tuple(c.x0, 0, c.z1), Tuple(c.x1, 0, c.z1),
                             Tuple(c.x1, 0, c.z0)};
    for (int k = 0; k < 4; ++k) {
      const Tuple p = corner[k], q = corner[(k + 1) % 4];
      const Tuple pl(p.x, wlo, p.z), ph(p.x, whi, p.z), ql(q.x, wlo, q.z), qh(q.x, whi, q.z);
      Tuple inward = mid - (p + q) * 0.5f;
      inward.y = 0;
      tri(out, pl, ql, qh, inward);
      tri(out, pl, qh, ph, inward);
    }
    const Tuple down(0, -1, 0);
    tri(out, Tuple(c.x0, whi, c.z0), Tuple(c.x0, whi, c.z1), Tuple(c.x1, whi, c.z1), down);
    tri(out, Tuple(c.x0, whi, c.z0), Tuple(c.x1, whi, c.z1), Tuple(c.x1, whi, c.z0), down);
  }
  out << "ballposition";
  detail::put(out, Tuple((c.x0 + c.x1) / 2, c.top, (c.z0 + c.z1) / 2));
  out << "\n";
  c.text = out.str();
  return c;
}

// ---------------------------------------------------------------- railed greens

namespace detail {

// A green of half-unit cells as a course author lays one out: pieces of floor
// (a lower and an upper level, each on one plane, and a ramp between them),
// blocks taken out of the green, and round every edge a rail: a kerb half a
// unit high and an invisible wall above it up to the lid. Where a piece meets
// a higher one without a ramp, the lower side gets a riser up to the higher
// piece's kerb. Heights are computed in double from one formula per piece, so
// pieces that meet smoothly share their corners exactly.
class Green {
 public:
  static constexpr double kCell = 0.5, kKerb = 0.5;
  enum Piece { None = -1, Lower = 0, Ramp = 1, Upper = 2 };

  int nx = 0, nz = 0;
  double ox = 0, oz = 0, oy = 0;  // the corner of cell (0, 0) and the lower level
  double gx = 0, gz = 0;          // the tilt of the whole green, per unit
  double rampX0 = 0, rampX1 = 0, rise = 0;
  std::vector<int> cells;      // piece of each cell, or None
  std::vector<int> blockHost;  // for a block's cell, the piece it was taken from
  std::vector<bool> noFloor;   // cells cut out for the hole

  int& at(int i, int k) { return cells[static_cast<size_t>(i) * nz + k]; }
  int pieceAt(int i, int k) const {
    if (i < 0 || k < 0 || i >= nx || k >= nz) return None;
    return cells[static_cast<size_t>(i) * nz + k];
  }
  double height(int piece, double x, double z) const {
    double base = oy;
    if (piece == Ramp) {
      base = oy + rise * ((x - rampX0) / (rampX1 - rampX0));
    } else if (piece == Upper) {
      base = oy + rise;
    }
    return base + gx * (x - ox) + gz * (z - oz);
  }
  double X(int i) const { return ox + i * kCell; }
  double Z(int k) const { return oz + k * kCell; }
};

inline Tuple point(double x, double y, double z) {
  return Tuple(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

}  // namespace detail

// Railed course `index` of the run with `seed`: a green like the round's
// holes, 3 to 24 units long and 2 to 16 wide, anywhere within 60 units of the
// origin; level or tilted (1 in 16, 1 in 8, 1 in 32, 3 in 16, or any slope
// up to 1 in 5, along a rail or across at any heading); half the greens have a
// ramp (up or down by 0.25 to 2 units, as wide as the green or narrower) to an
// upper level, and most have up to four blocks. Shots start alternately set
// down on the floor (touching it, or up to half a unit above; half of them
// within 1.5 of a rail) and from where the last came to rest. Closed by a lid.
inline RandomCourse railedCourse(uint64_t seed, uint64_t index) {
  using detail::Green;
  Random r(mix(seed ^ 0x7a11ed) ^ mix(index + 0x5eed));
  RandomCourse c;
  c.closed = true;
  Green g;
  g.nx = 6 + r.below(43);
  g.nz = 4 + r.below(29);
  const double width = g.nx * Green::kCell, depth = g.nz * Green::kCell;
  // Off the origin, where the course would have its default hole.
  g.ox = r.chance(0.5) ? r.in(1, 60) : -r.in(1, 60) - width;
  g.oz = r.in(-60, 60);
  g.oy = r.in(-5, 5);
  if (r.chance(0.3)) {  // on the half-unit grid, heights a float holds exactly
    g.ox = std::round(g.ox * 2) / 2;
    g.oz = std::round(g.oz * 2) / 2;
    g.oy = std::round(g.oy * 4) / 4;
  }
  std::string tiltName = "level";
  if (!r.chance(0.3)) {
    static const double kSlopes[] = {1.0 / 16, 1.0 / 8, 1.0 / 32, 3.0 / 16};
    const double slope = r.chance(0.6) ? kSlopes[r.below(4)] : r.logIn(1e-4, 0.2);
    const double heading =
        r.chance(0.6) ? r.below(4) * 1.5707963267948966 : r.in(0, 6.283185307179586);
    g.gx = slope * std::cos(heading);
    g.gz = slope * std::sin(heading);
    if (std::fabs(g.gx) < 1e-12) g.gx = 0;
    if (std::fabs(g.gz) < 1e-12) g.gz = 0;
    char buf[48];
    std::snprintf(buf, sizeof buf, "tilted %.3g", slope);
    tiltName = buf;
  }
  g.cells.assign(static_cast<size_t>(g.nx) * g.nz, Green::Lower);
  g.blockHost.assign(g.cells.size(), Green::None);
  g.noFloor.assign(g.cells.size(), false);

  const bool ramp = g.nx >= 12 && r.chance(0.5);
  if (ramp) {
    const int i1 = 2 + r.below(g.nx / 2 - 2), len = 2 + r.below(std::min(12, g.nx - i1 - 3));
    const int i2 = i1 + len;
    g.rampX0 = g.X(i1);
    g.rampX1 = g.X(i2);
    g.rise = (r.chance(0.5) ? 1 : -1) * r.in(0.25, 2);
    const bool full = r.chance(0.5);
    const int k1 = full ? 0 : r.below(g.nz / 2), k2 = full ? g.nz : k1 + 2 + r.below(g.nz - k1 - 1);
    for (int i = i2; i < g.nx; ++i) {
      for (int k = 0; k < g.nz; ++k) g.at(i, k) = Green::Upper;
    }
    for (int i = i1; i < i2; ++i) {
      for (int k = k1; k < std::min(k2, g.nz); ++k) g.at(i, k) = Green::Ramp;
    }
  }
  const int blocks = r.chance(0.25) ? 0 : r.below(5);
  for (int b = 0; b < blocks; ++b) {
    const int w = 1 + r.below(4), d = 1 + r.below(4);
    if (w >= g.nx - 2 || d >= g.nz - 2) continue;
    const int i0 = r.below(g.nx - w + 1), k0 = r.below(g.nz - d + 1);
    bool ok = true;
    for (int i = i0; i < i0 + w; ++i) {
      for (int k = k0; k < k0 + d; ++k) ok = ok && g.pieceAt(i, k) != Green::Ramp;
    }
    if (!ok) continue;
    for (int i = i0; i < i0 + w; ++i) {
      for (int k = k0; k < k0 + d; ++k) {
        const size_t cell = static_cast<size_t>(i) * g.nz + k;
        if (g.cells[cell] == Green::None) continue;
        g.blockHost[cell] = g.cells[cell];
        g.cells[cell] = Green::None;
      }
    }
  }
  // A hole, on a level green, at a cell corner with its four cells free.
  bool holed = false;
  Tuple holeAt;
  if (g.gx == 0 && g.gz == 0) {
    for (int tries = 0; tries < 20 && !holed; ++tries) {
      const int i = 1 + r.below(g.nx - 1), k = 1 + r.below(g.nz - 1);
      const int p = g.pieceAt(i, k);
      if (p == Green::None || p == Green::Ramp || g.pieceAt(i - 1, k) != p ||
          g.pieceAt(i, k - 1) != p || g.pieceAt(i - 1, k - 1) != p) {
        continue;
      }
      for (int di = -1; di <= 0; ++di) {
        for (int dk = -1; dk <= 0; ++dk)
          g.noFloor[static_cast<size_t>(i + di) * g.nz + k + dk] = true;
      }
      holeAt = detail::point(g.X(i), g.height(p, g.X(i), g.Z(k)), g.Z(k));
      holed = true;
    }
  }

  std::ostringstream out;
  const Tuple up(0, 1, 0);
  auto quad = [&](const Tuple& a, const Tuple& b, const Tuple& cc, const Tuple& d,
                  const Tuple& facing, const Tuple& color) {
    detail::tri(out, a, b, cc, facing, color);
    detail::tri(out, a, cc, d, facing, color);
  };
  // Floors and block caps, in runs along x.
  for (int k = 0; k < g.nz; ++k) {
    for (int i = 0; i < g.nx;) {
      const size_t cell = static_cast<size_t>(i) * g.nz + k;
      const bool floor = g.cells[cell] != Green::None && !g.noFloor[cell];
      const int piece = floor ? g.cells[cell] : g.blockHost[cell];
      if (piece == Green::None) {
        ++i;
        continue;
      }
      int j = i + 1;
      for (; j < g.nx; ++j) {
        const size_t next = static_cast<size_t>(j) * g.nz + k;
        const bool nextFloor = g.cells[next] != Green::None && !g.noFloor[next];
        if (nextFloor != floor || (floor ? g.cells[next] : g.blockHost[next]) != piece) break;
      }
      const double lift = floor ? 0 : Green::kKerb;
      auto p = [&](int ii, int kk) {
        return detail::point(g.X(ii), g.height(piece, g.X(ii), g.Z(kk)) + lift, g.Z(kk));
      };
      quad(p(i, k), p(j, k), p(j, k + 1), p(i, k + 1), up,
           floor ? Tuple(0.1f, 0.5f, 0.16f) : Tuple(0.2f, 0.35f, 0.8f));
      i = j;
    }
  }
  // Rails and risers on every unit edge of the green that needs one, merged
  // into runs along each line.
  struct Edge {
    bool low;  // a riser up to the neighbour's kerb
    int axis;  // 0: the line x = const, 1: z = const
    int line, facing, piece, other, from, to;
    bool operator<(const Edge& e) const {
      return std::tie(low, axis, line, facing, piece, other, from) <
             std::tie(e.low, e.axis, e.line, e.facing, e.piece, e.other, e.from);
    }
  };
  std::vector<Edge> edges;
  for (int i = 0; i < g.nx; ++i) {
    for (int k = 0; k < g.nz; ++k) {
      const int p = g.pieceAt(i, k);
      if (p == Green::None) continue;
      static const int kDir[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
      for (const auto& dir : kDir) {
        const int q = g.pieceAt(i + dir[0], k + dir[1]);
        Edge e{};
        e.axis = dir[0] != 0 ? 0 : 1;
        e.line = e.axis == 0 ? i + (dir[0] > 0) : k + (dir[1] > 0);
        e.from = e.axis == 0 ? k : i;
        e.to = e.from + 1;
        e.facing = -(dir[0] + dir[1]);
        e.piece = p;
        e.other = q;
        if (q == p) continue;
        if (q != Green::None) {
          double hp[2], hq[2];
          for (int end = 0; end < 2; ++end) {
            const double x = e.axis == 0 ? g.X(e.line) : g.X(e.from + end);
            const double z = e.axis == 0 ? g.Z(e.from + end) : g.Z(e.line);
            hp[end] = g.height(p, x, z);
            hq[end] = g.height(q, x, z);
          }
          if (hp[0] == hq[0] && hp[1] == hq[1]) continue;  // a ramp's ends
          e.low = hp[0] < hq[0] || hp[1] < hq[1];
        }
        edges.push_back(e);
      }
    }
  }
  std::sort(edges.begin(), edges.end());
  std::vector<Edge> runs;
  for (const Edge& e : edges) {
    if (!runs.empty()) {
      Edge& last = runs.back();
      if (last.low == e.low && last.axis == e.axis && last.line == e.line &&
          last.facing == e.facing && last.piece == e.piece && last.other == e.other &&
          last.to == e.from) {
        last.to = e.to;
        continue;
      }
    }
    runs.push_back(e);
  }
  double hi = -1e30;
  for (int piece = 0; piece < 3; ++piece) {
    for (double x : {g.X(0), g.X(g.nx)}) {
      for (double z : {g.Z(0), g.Z(g.nz)}) {
        const double y = g.height(piece, x, z);
        hi = std::max(hi, y);
      }
    }
  }
  const double top = hi + 40;
  const Tuple kerbColor(0.2f, 0.35f, 0.8f), sideColor(0.18f, 0.2f, 0.3f), black(0, 0, 0);
  for (const Edge& e : runs) {
    double x[2], z[2], floorY[2], kerbY[2];
    for (int end = 0; end < 2; ++end) {
      const int s = end == 0 ? e.from : e.to;
      x[end] = e.axis == 0 ? g.X(e.line) : g.X(s);
      z[end] = e.axis == 0 ? g.Z(s) : g.Z(e.line);
      floorY[end] = g.height(e.piece, x[end], z[end]);
      kerbY[end] = (e.low ? g.height(e.other, x[end], z[end]) : floorY[end]) + Green::kKerb;
    }
    const Tuple facing = e.axis == 0 ? Tuple(static_cast<float>(e.facing), 0, 0)
                                     : Tuple(0, 0, static_cast<float>(e.facing));
    auto p = [&](int end, double y) { return detail::point(x[end], y, z[end]); };
    quad(p(0, floorY[0]), p(1, floorY[1]), p(1, kerbY[1]), p(0, kerbY[0]), facing,
         e.low ? sideColor : kerbColor);
    quad(p(0, kerbY[0]), p(1, kerbY[1]), p(1, top), p(0, top), facing, black);
  }
  const Tuple down(0, -1, 0);
  quad(detail::point(g.X(0), top, g.Z(0)), detail::point(g.X(g.nx), top, g.Z(0)),
       detail::point(g.X(g.nx), top, g.Z(g.nz)), detail::point(g.X(0), top, g.Z(g.nz)), down,
       black);
  if (holed) {
    out << "hole";
    detail::put(out, holeAt);
    out << " 0.15 0.5 0.15\n";
  }

  // Tees: set down on the floor, half of them within 1.5 of the green's edge.
  for (int n = 0; n < 16; ++n) {
    for (int tries = 0; tries < 50; ++tries) {
      double x, z;
      if (r.chance(0.5)) {
        const double in = r.in(0.25, 1.5);
        const int side = r.below(4);
        x = side == 0 ? g.X(0) + in : side == 1 ? g.X(g.nx) - in : r.in(g.X(0), g.X(g.nx));
        z = side == 2 ? g.Z(0) + in : side == 3 ? g.Z(g.nz) - in : r.in(g.Z(0), g.Z(g.nz));
      } else {
        x = r.in(g.X(0), g.X(g.nx));
        z = r.in(g.Z(0), g.Z(g.nz));
      }
      const int i = static_cast<int>(std::floor((x - g.ox) / Green::kCell));
      const int k = static_cast<int>(std::floor((z - g.oz) / Green::kCell));
      const int piece = g.pieceAt(i, k);
      if (piece == Green::None || g.noFloor[static_cast<size_t>(i) * g.nz + k]) continue;
      // Clear of every rail: within a radius of the cell's edges only where
      // the neighbour is floor of the same piece.
      bool clear = true;
      for (int di = -1; di <= 1 && clear; ++di) {
        for (int dk = -1; dk <= 1 && clear; ++dk) {
          if (g.pieceAt(i + di, k + dk) == piece) continue;
          const double cx = std::clamp(x, g.X(i + di), g.X(i + di + 1));
          const double cz = std::clamp(z, g.Z(k + dk), g.Z(k + dk + 1));
          clear = std::hypot(x - cx, z - cz) > BALL_RADIUS + 0.01;
        }
      }
      if (!clear) continue;
      const double drop = r.chance(0.5) ? 0 : r.in(0, 0.5);
      // A radius above the floor, as a course author sets a ball down (on a
      // slope a hair inside the radius along the plane's normal), or exactly
      // touching the plane.
      const double sx = g.gx + (piece == Green::Ramp ? g.rise / (g.rampX1 - g.rampX0) : 0);
      const double up = r.chance(0.5) ? 1 : std::sqrt(1 + sx * sx + g.gz * g.gz);
      const double y = g.height(piece, x, z) + BALL_RADIUS * up + drop;
      c.tees.push_back(detail::point(x, y, z));
      break;
    }
  }
  const double cx = g.X(0) + width / 2, cz = g.Z(0) + depth / 2;
  out << "ballposition";
  detail::put(out, c.tees.empty() ? detail::point(cx, hi + 2, cz) : c.tees.front());
  out << "\n";

  c.x0 = static_cast<float>(g.X(0));
  c.x1 = static_cast<float>(g.X(g.nx));
  c.z0 = static_cast<float>(g.Z(0));
  c.z1 = static_cast<float>(g.Z(g.nz));
  c.top = static_cast<float>(hi + 2);
  c.name = std::string("railed ") + tiltName + (ramp ? " ramped" : "") +
           (blocks ? " blocked" : "") + " course " + std::to_string(index);
  c.text = out.str();
  return c;
}

// ---------------------------------------------------------------- watching the steps

enum class Fault { None, Timeout, NotFinite, Tunnel, OutOfClosed };

inline const char* faultName(Fault f) {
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
  return "?";
}

// The course's faces in double, with a grid over x and z, to tell whether a
// step's end lies behind a face it started at least a radius in front of,
// within the face's outline.
class TunnelWatch {
 public:
  explicit TunnelWatch(const std::vector<Triangle>& triangles) {
    lo_[0] = lo_[1] = 1e30;
    double hi[2] = {-1e30, -1e30};
    for (const Triangle& t : triangles) {
      for (const Tuple& v : t.vertices) {
        lo_[0] = std::min(lo_[0], double(v.x)), hi[0] = std::max(hi[0], double(v.x));
        lo_[1] = std::min(lo_[1], double(v.z)), hi[1] = std::max(hi[1], double(v.z));
      }
    }
    if (triangles.empty()) lo_[0] = lo_[1] = hi[0] = hi[1] = 0;
    for (int a = 0; a < 2; ++a) {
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
      if (!(len > 0)) continue;
      f.n = {f.n.x / len, f.n.y / len, f.n.z / len};
      f.d = dot(f.n, v[0]);
      for (int i = 0; i < 3; ++i) {
        f.m[i] = cross(f.n, sub(v[(i + 1) % 3], v[i]));  // points into the face
        f.c[i] = dot(f.m[i], v[i]);
      }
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

  // The course triangle the step from p0 to p1 went through, or -1.
  long crossed(const Tuple& p0, const Tuple& p1) {
    ++pass_;
    const D3 a{p0.x, p0.y, p0.z}, b{p1.x, p1.y, p1.z};
    const int i0 = cell(0, std::min(a.x, b.x)), i1 = cell(0, std::max(a.x, b.x));
    const int j0 = cell(1, std::min(a.z, b.z)), j1 = cell(1, std::max(a.z, b.z));
    for (int i = i0; i <= i1; ++i) {
      for (int j = j0; j <= j1; ++j) {
        for (size_t id : grid_[i * cells_[1] + j]) {
          if (stamp_[id] == pass_) continue;
          stamp_[id] = pass_;
          const Face& f = faces_[id];
          if (dot(f.n, a) - f.d < BALL_RADIUS || dot(f.n, b) - f.d >= 0) continue;
          bool inside = true;
          for (int e = 0; e < 3 && inside; ++e) inside = dot(f.m[e], b) >= f.c[e];
          if (inside) return static_cast<long>(f.index);
        }
      }
    }
    return -1;
  }

 private:
  struct D3 {
    double x, y, z;
  };
  static D3 sub(const D3& a, const D3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  static D3 cross(const D3& a, const D3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static double dot(const D3& a, const D3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  struct Face {
    size_t index;
    D3 n;
    double d;
    D3 m[3];
    double c[3];
  };
  static constexpr double kCell = 2;
  int cell(int axis, double x) const {
    if (!(x >= lo_[axis])) return 0;  // NaN lands in the first cell
    return static_cast<int>(
        std::min<double>(cells_[axis] - 1, std::floor((x - lo_[axis]) / kCell)));
  }

  double lo_[2];
  int cells_[2];
  std::vector<Face> faces_;
  std::vector<std::vector<size_t>> grid_;
  std::vector<uint64_t> stamp_;
  uint64_t pass_ = 0;
};

// ---------------------------------------------------------------- playing

enum class Outcome { Rest, Holed, Out, Fault };

struct Shot {
  Tuple from;  // where the ball rests when it is struck
  float angle = 0, power = 0;
};

struct ShotResult {
  Outcome outcome = Outcome::Rest;
  Fault fault = Fault::None;
  long steps = 0;
  long triangle = -1;  // the face tunnelled through
  Tuple end;           // where the ball ended
};

inline bool finite(const Tuple& t) {
  return std::isfinite(t.x) && std::isfinite(t.y) && std::isfinite(t.z);
}

// Plays `shot` from a ball resting at shot.from and watches every step.
inline ShotResult play(GolfWorld& world, TunnelWatch& watch, const Shot& shot, bool closed,
                       long maxSteps) {
  if (world.won) world.reset();
  world.ball = GolfBall(shot.from);
  world.paused = true;
  world.aimAngle = shot.angle;
  world.aimPower = shot.power;
  world.keyboard(' ', 0, 0);
  ShotResult r;
  bool out = false;
  while (!world.paused && r.steps < maxSteps) {
    const Tuple p0 = world.ball.position;
    world.timeStep();
    ++r.steps;
    const GolfBall& b = world.ball;
    if (!finite(b.position) || !finite(b.velocity) || !finite(b.spin)) {
      r.fault = Fault::NotFinite;
      break;
    }
    if (world.wentOutOfBounds) {
      out = true;
      if (closed) {
        r.fault = Fault::OutOfClosed;
        break;
      }
      continue;
    }
    r.triangle = watch.crossed(p0, b.position);
    if (r.triangle >= 0) {
      r.fault = Fault::Tunnel;
      break;
    }
  }
  platform::clearRecordedSounds();  // this thread's list only
  r.end = world.ball.position;
  if (r.fault == Fault::None && !world.paused) r.fault = Fault::Timeout;
  r.outcome = r.fault != Fault::None ? Outcome::Fault
              : world.won            ? Outcome::Holed
              : out                  ? Outcome::Out
                                     : Outcome::Rest;
  return r;
}

// The `n`-th shot of a chain: a random aim and power (0.5 to 40).
inline Shot randomShot(uint64_t seed, uint64_t chain, int n, const Tuple& from) {
  Random r(mix(seed ^ 0xa11) ^ mix(chain * 1000 + n));
  Shot s;
  s.from = from;
  s.angle = r.in(0, 360);
  s.power = r.in(0.5, 40);
  return s;
}

}  // namespace soak
