// Railed greens: a green of half-unit cells as a course author lays one out.
// The green is planned first (its size and tilt, a ramp, blocks, a hole),
// then written piece by piece: floors, rails, the lid, the hole, the tees.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>

#include "physics/golf_ball.h"
#include "tools/soak.h"

namespace soak {

namespace {

// Pieces of floor (a lower and an upper level, each on one plane, and a ramp
// between them), blocks taken out of the green, and round every edge a rail:
// a kerb half a unit high and an invisible wall above it up to the lid. Where
// a piece meets a higher one without a ramp, the lower side gets a riser up
// to the higher piece's kerb. Heights are computed in double from one formula
// per piece, so pieces that meet smoothly share their corners exactly.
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

  size_t index(int i, int k) const { return static_cast<size_t>(i) * nz + k; }
  int& at(int i, int k) { return cells[index(i, k)]; }
  int pieceAt(int i, int k) const {
    if (i < 0 || k < 0 || i >= nx || k >= nz) return None;
    return cells[index(i, k)];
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
  // The highest corner of any piece's plane over the green.
  double highest() const {
    double hi = -1e30;
    for (int piece = 0; piece < 3; ++piece) {
      for (double x : {X(0), X(nx)}) {
        for (double z : {Z(0), Z(nz)}) hi = std::max(hi, height(piece, x, z));
      }
    }
    return hi;
  }
};

Tuple point(double x, double y, double z) {
  return Tuple(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

void putQuad(std::ostringstream& out, const Tuple& a, const Tuple& b, const Tuple& c,
             const Tuple& d, const Tuple& facing, const Tuple& color) {
  putTriangle(out, a, b, c, facing, color);
  putTriangle(out, a, c, d, facing, color);
}

// ------------------------------------------------ planning the green

// 3 to 24 units long and 2 to 16 wide, anywhere within 60 units of the
// origin but off it (where a course has its default hole); a third of them
// on the half-unit grid. Returns the tilt's name.
std::string layOut(Green& g, Random& r) {
  g.nx = 6 + r.below(43);
  g.nz = 4 + r.below(29);
  const double width = g.nx * Green::kCell;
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
  return tiltName;
}

// Half the greens of 6 units or more: a ramp up or down by 0.25 to 2 units,
// as wide as the green or narrower, to an upper level beyond it.
bool layRamp(Green& g, Random& r) {
  if (!(g.nx >= 12 && r.chance(0.5))) return false;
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
  return true;
}

// Up to four blocks of 1 to 4 cells a side, none on the ramp, in three
// greens of four. Returns how many were tried.
int takeBlocks(Green& g, Random& r) {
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
        const size_t cell = g.index(i, k);
        if (g.cells[cell] == Green::None) continue;
        g.blockHost[cell] = g.cells[cell];
        g.cells[cell] = Green::None;
      }
    }
  }
  return blocks;
}

// A hole, on a level green, at a cell corner with its four cells free and of
// one piece: those four cells lose their floor. False when none was found.
bool cutHole(Green& g, Random& r, Tuple& holeAt) {
  if (g.gx != 0 || g.gz != 0) return false;
  for (int tries = 0; tries < 20; ++tries) {
    const int i = 1 + r.below(g.nx - 1), k = 1 + r.below(g.nz - 1);
    const int p = g.pieceAt(i, k);
    if (p == Green::None || p == Green::Ramp || g.pieceAt(i - 1, k) != p ||
        g.pieceAt(i, k - 1) != p || g.pieceAt(i - 1, k - 1) != p) {
      continue;
    }
    for (int di = -1; di <= 0; ++di) {
      for (int dk = -1; dk <= 0; ++dk) g.noFloor[g.index(i + di, k + dk)] = true;
    }
    holeAt = point(g.X(i), g.height(p, g.X(i), g.Z(k)), g.Z(k));
    return true;
  }
  return false;
}

// ------------------------------------------------ writing it

// Floors, and the caps of blocks a kerb above the piece they were taken
// from, in runs along x.
void putFloors(std::ostringstream& out, const Green& g) {
  const Tuple up(0, 1, 0);
  for (int k = 0; k < g.nz; ++k) {
    for (int i = 0; i < g.nx;) {
      const size_t cell = g.index(i, k);
      const bool floor = g.cells[cell] != Green::None && !g.noFloor[cell];
      const int piece = floor ? g.cells[cell] : g.blockHost[cell];
      if (piece == Green::None) {
        ++i;
        continue;
      }
      int j = i + 1;
      for (; j < g.nx; ++j) {
        const size_t next = g.index(j, k);
        const bool nextFloor = g.cells[next] != Green::None && !g.noFloor[next];
        if (nextFloor != floor || (floor ? g.cells[next] : g.blockHost[next]) != piece) break;
      }
      const double lift = floor ? 0 : Green::kKerb;
      auto p = [&](int ii, int kk) {
        return point(g.X(ii), g.height(piece, g.X(ii), g.Z(kk)) + lift, g.Z(kk));
      };
      putQuad(out, p(i, k), p(j, k), p(j, k + 1), p(i, k + 1), up,
              floor ? Tuple(0.1f, 0.5f, 0.16f) : Tuple(0.2f, 0.35f, 0.8f));
      i = j;
    }
  }
}

// A stretch of rail or riser along one grid line, between cells of `piece`
// and `other` (None: off the green or a block).
struct Rail {
  bool low;  // a riser up to the neighbour's kerb
  int axis;  // 0: the line x = const, 1: z = const
  int line, facing, piece, other, from, to;
  bool operator<(const Rail& e) const {
    return std::tie(low, axis, line, facing, piece, other, from) <
           std::tie(e.low, e.axis, e.line, e.facing, e.piece, e.other, e.from);
  }
  bool continuedBy(const Rail& e) const {
    return low == e.low && axis == e.axis && line == e.line && facing == e.facing &&
           piece == e.piece && other == e.other && to == e.from;
  }
};

// Every cell edge that needs a rail or a riser, merged into runs along each
// line.
std::vector<Rail> railRuns(const Green& g) {
  std::vector<Rail> edges;
  for (int i = 0; i < g.nx; ++i) {
    for (int k = 0; k < g.nz; ++k) {
      const int p = g.pieceAt(i, k);
      if (p == Green::None) continue;
      static const int kDir[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
      for (const auto& dir : kDir) {
        const int q = g.pieceAt(i + dir[0], k + dir[1]);
        Rail e{};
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
  std::vector<Rail> runs;
  for (const Rail& e : edges) {
    if (!runs.empty() && runs.back().continuedBy(e)) {
      runs.back().to = e.to;
    } else {
      runs.push_back(e);
    }
  }
  return runs;
}

// A kerb (or a riser up to the higher neighbour's kerb) facing into the
// piece, and above it an invisible wall up to `top`.
void putRail(std::ostringstream& out, const Green& g, const Rail& e, double top) {
  const Tuple kerbColor(0.2f, 0.35f, 0.8f), sideColor(0.18f, 0.2f, 0.3f), black(0, 0, 0);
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
  auto p = [&](int end, double y) { return point(x[end], y, z[end]); };
  putQuad(out, p(0, floorY[0]), p(1, floorY[1]), p(1, kerbY[1]), p(0, kerbY[0]), facing,
          e.low ? sideColor : kerbColor);
  putQuad(out, p(0, kerbY[0]), p(1, kerbY[1]), p(1, top), p(0, top), facing, black);
}

// An invisible lid over the whole green at `top`, facing down.
void putLid(std::ostringstream& out, const Green& g, double top) {
  putQuad(out, point(g.X(0), top, g.Z(0)), point(g.X(g.nx), top, g.Z(0)),
          point(g.X(g.nx), top, g.Z(g.nz)), point(g.X(0), top, g.Z(g.nz)), Tuple(0, -1, 0),
          Tuple(0, 0, 0));
}

// Up to 16 tees set down on the floor, half of them within 1.5 of the
// green's edge, all clear of every rail.
std::vector<Tuple> chooseTees(const Green& g, Random& r) {
  std::vector<Tuple> tees;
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
      if (piece == Green::None || g.noFloor[g.index(i, k)]) continue;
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
      tees.push_back(point(x, y, z));
      break;
    }
  }
  return tees;
}

}  // namespace

RandomCourse railedCourse(uint64_t seed, uint64_t index) {
  Random r(mix(seed ^ 0x7a11ed) ^ mix(index + 0x5eed));
  Green g;
  const std::string tiltName = layOut(g, r);
  const bool ramp = layRamp(g, r);
  const int blocks = takeBlocks(g, r);
  Tuple holeAt;
  const bool holed = cutHole(g, r, holeAt);

  std::ostringstream out;
  putFloors(out, g);
  const double hi = g.highest(), top = hi + 40;
  for (const Rail& e : railRuns(g)) putRail(out, g, e, top);
  putLid(out, g, top);
  if (holed) {
    out << "hole";
    putTuple(out, holeAt);
    out << " 0.15 0.5 0.15\n";
  }

  RandomCourse c;
  c.closed = true;
  c.tees = chooseTees(g, r);
  const double cx = g.X(0) + g.nx * Green::kCell / 2, cz = g.Z(0) + g.nz * Green::kCell / 2;
  out << "ballposition";
  putTuple(out, c.tees.empty() ? point(cx, hi + 2, cz) : c.tees.front());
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

}  // namespace soak
