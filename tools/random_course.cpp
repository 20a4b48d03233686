#include "tools/random_course.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace soak {

Tuple randomDirection(Random& r) {
  for (;;) {
    Tuple d(r.in(-1, 1), r.in(-1, 1), r.in(-1, 1));
    const float l = d.length();
    if (l > 0.1f && l <= 1) return d * (1 / l);
  }
}

void putTuple(std::ostringstream& out, const Tuple& p) {
  char buf[96];
  std::snprintf(buf, sizeof buf, " %.9g %.9g %.9g", p.x, p.y, p.z);
  out << buf;
}

void putTriangle(std::ostringstream& out, Tuple a, Tuple b, Tuple c, const Tuple& facing,
                 const Tuple& color) {
  if ((b - a).cross(c - a).dot(facing) < 0) std::swap(b, c);
  out << "t";
  putTuple(out, a);
  putTuple(out, b);
  putTuple(out, c);
  putTuple(out, color);
  out << "\n";
}

namespace {

// The corner heights, row by row: the tilt, the ripple, the relief, and the
// hole's cell flattened to the mean of its corners.
struct Heights {
  int side;  // corners a side: cells + 1
  std::vector<float> h;
  float lo, hi;
  float& at(int i, int j) { return h[static_cast<size_t>(i) * side + j]; }
};

// Clutter on the floor between x0..x1 and z0..z1, from `lo` up.
void putClutter(std::ostringstream& out, const CourseRecipe& recipe, const RandomCourse& c,
                float lo, float floorTop, Random& r) {
  auto floorPoint = [&](float margin) {
    return Tuple(r.in(c.x0 + margin, c.x1 - margin), 0, r.in(c.z0 + margin, c.z1 - margin));
  };
  const int n = recipe.clutterCount;
  switch (recipe.clutter) {
    case Clutter::None:
      break;
    case Clutter::Soup:
      for (int k = 0; k < n; ++k) {
        Tuple centre = floorPoint(1);
        centre.y = r.in(lo, floorTop + 6);
        const float size = r.in(0.5, 4);
        putTriangle(out, centre + randomDirection(r) * size, centre + randomDirection(r) * size,
                    centre + randomDirection(r) * size, randomDirection(r));
      }
      break;
    case Clutter::ThinAndTiny:
      for (int k = 0; k < n / 4; ++k) {  // slivers: long and a hair wide
        Tuple a = floorPoint(1);
        a.y = r.in(lo, floorTop + 1.5);
        const Tuple along = randomDirection(r) * r.in(1, 6);
        const Tuple across = randomDirection(r) * r.logIn(1e-3, 0.05);
        putTriangle(out, a, a + along, a + along * 0.5f + across, randomDirection(r));
      }
      for (int k = n / 4; k < n; ++k) {  // tiny ones, near the floor
        Tuple a = floorPoint(1);
        a.y = r.in(lo, floorTop + 0.5);
        const float size = r.logIn(0.01, 0.1);
        putTriangle(out, a, a + randomDirection(r) * size, a + randomDirection(r) * size,
                    randomDirection(r));
      }
      break;
    case Clutter::Cones:
      for (int k = 0; k < n; ++k) {
        Tuple base = floorPoint(3);
        base.y = r.in(lo - 1, floorTop);
        Tuple toPeak = Tuple(r.in(-0.5, 0.5), r.in(-1, 1), r.in(-0.5, 0.5));
        toPeak = toPeak * (r.in(0.5, 5) / std::max(toPeak.length(), 1e-3f));
        const Tuple toRim = Tuple(r.in(-1, 1), 0, r.in(-1, 1)) * r.in(0.5, 2.5);
        out << (3 * k < 2 * n ? "outcone" : "incone");
        putTuple(out, base);
        putTuple(out, toPeak);
        putTuple(out, toRim);
        out << " 0.4 0.4 0.4\n";
      }
      break;
  }
}

// Walls from below the floor to well above anything a shot can reach
// without the lid, facing in, and the lid facing down.
void putWallsAndLid(std::ostringstream& out, const RandomCourse& c, float lo, float floorTop) {
  const float wlo = lo - 3, whi = floorTop + 40;
  const Tuple mid((c.x0 + c.x1) / 2, 0, (c.z0 + c.z1) / 2);
  const Tuple corner[4] = {Tuple(c.x0, 0, c.z0), Tuple(c.x0, 0, c.z1), Tuple(c.x1, 0, c.z1),
                           Tuple(c.x1, 0, c.z0)};
  for (int k = 0; k < 4; ++k) {
    const Tuple p = corner[k], q = corner[(k + 1) % 4];
    const Tuple pl(p.x, wlo, p.z), ph(p.x, whi, p.z), ql(q.x, wlo, q.z), qh(q.x, whi, q.z);
    Tuple inward = mid - (p + q) * 0.5f;
    inward.y = 0;
    putTriangle(out, pl, ql, qh, inward);
    putTriangle(out, pl, qh, ph, inward);
  }
  const Tuple down(0, -1, 0);
  putTriangle(out, Tuple(c.x0, whi, c.z0), Tuple(c.x0, whi, c.z1), Tuple(c.x1, whi, c.z1), down);
  putTriangle(out, Tuple(c.x0, whi, c.z0), Tuple(c.x1, whi, c.z1), Tuple(c.x1, whi, c.z0), down);
}

}  // namespace

RandomCourse buildCourse(const CourseRecipe& recipe, Random& r) {
  RandomCourse c;
  c.name = recipe.name;
  c.closed = recipe.closed;
  const int cells = recipe.cells;
  const float cell = recipe.cell, ox = recipe.x0, oz = recipe.z0;
  c.x0 = ox;
  c.x1 = ox + cells * cell;
  c.z0 = oz;
  c.z1 = oz + cells * cell;

  Heights h{cells + 1, std::vector<float>(static_cast<size_t>(cells + 1) * (cells + 1)), 0, 0};
  for (int i = 0; i <= cells; ++i) {
    for (int j = 0; j <= cells; ++j) {
      float& y = h.at(i, j);
      y = recipe.y0 + recipe.sx * i * cell + recipe.sz * j * cell +
          r.in(-recipe.ripple, recipe.ripple);
      if (recipe.relief) y += recipe.relief(ox + i * cell, oz + j * cell);
    }
  }
  // The hole's cell is flat, so its 1 by 1 plate lies in the floor. Away
  // from the edge where there is room.
  int hi = -1, hj = -1;
  float hy = 0;
  if (recipe.hole) {
    hi = cells <= 2 ? r.below(cells) : 1 + r.below(cells - 2);
    hj = cells <= 2 ? r.below(cells) : 1 + r.below(cells - 2);
    hy = (h.at(hi, hj) + h.at(hi + 1, hj) + h.at(hi, hj + 1) + h.at(hi + 1, hj + 1)) / 4;
    h.at(hi, hj) = h.at(hi + 1, hj) = h.at(hi, hj + 1) = h.at(hi + 1, hj + 1) = hy;
  }
  h.lo = h.hi = h.h[0];
  for (float y : h.h) h.lo = std::min(h.lo, y), h.hi = std::max(h.hi, y);

  std::ostringstream out;
  const Tuple up(0, 1, 0);
  auto at = [&](int i, int j) { return Tuple(ox + i * cell, h.at(i, j), oz + j * cell); };
  for (int i = 0; i < cells; ++i) {
    for (int j = 0; j < cells; ++j) {
      const Tuple a = at(i, j), b = at(i, j + 1), cc = at(i + 1, j), d = at(i + 1, j + 1);
      if (i == hi && j == hj) {
        // A ring around the 1 by 1 opening the hole's plate fills.
        const float cx = ox + (i + 0.5f) * cell, cz = oz + (j + 0.5f) * cell;
        const Tuple in[4] = {Tuple(cx - 0.5f, hy, cz - 0.5f), Tuple(cx - 0.5f, hy, cz + 0.5f),
                             Tuple(cx + 0.5f, hy, cz + 0.5f), Tuple(cx + 0.5f, hy, cz - 0.5f)};
        const Tuple outer[4] = {a, b, d, cc};
        for (int k = 0; k < 4; ++k) {
          putTriangle(out, outer[k], outer[(k + 1) % 4], in[(k + 1) % 4], up);
          putTriangle(out, outer[k], in[(k + 1) % 4], in[k], up);
        }
        out << "hole";
        putTuple(out, Tuple(cx, hy, cz));
        out << " 0.1 0.1 0.1\n";
        continue;
      }
      if (!recipe.randomDiagonals) {
        // Every cell alike, with its corners in the order the benchmarks'
        // terrain has always had: a rolling ball's path depends on it to the
        // last bit, and with it the figures.
        putTriangle(out, a, b, cc, up);
        putTriangle(out, cc, b, d, up);
      } else if (r.chance(0.5)) {
        putTriangle(out, a, b, cc, up);
        putTriangle(out, b, d, cc, up);
      } else {
        putTriangle(out, a, b, d, up);
        putTriangle(out, a, d, cc, up);
      }
    }
  }

  const float floorTop = h.hi;
  putClutter(out, recipe, c, h.lo, floorTop, r);
  c.top = floorTop + 8;
  if (c.closed) putWallsAndLid(out, c, h.lo, floorTop);
  out << "ballposition";
  putTuple(out, Tuple((c.x0 + c.x1) / 2, c.top, (c.z0 + c.z1) / 2));
  out << "\n";
  c.text = out.str();
  return c;
}

RandomCourse randomCourse(uint64_t seed, uint64_t index) {
  Random r(mix(seed) ^ mix(index + 0x5eed));
  CourseRecipe recipe;
  const int kind = static_cast<int>(index % 6);
  const bool steep = kind == 1 || (kind == 5 && r.chance(0.5)) || (kind >= 2 && r.chance(0.3));
  recipe.closed = kind != 5;
  static const char* const kKinds[] = {"bare", "bare", "soup", "thin and tiny", "cones", "open"};
  static const Clutter kClutter[] = {Clutter::None,        Clutter::None,  Clutter::Soup,
                                     Clutter::ThinAndTiny, Clutter::Cones, Clutter::None};
  static const int kClutterCount[] = {0, 0, 30, 80, 6, 0};
  recipe.clutter = kClutter[kind];
  recipe.clutterCount = kClutterCount[kind];

  // Gentle terrains come in small cells or in four large ones, 25 units a
  // side, whose faces are long enough for a slight tilt to matter.
  const bool large = !steep && r.chance(0.5);
  recipe.cells = large ? 2 : 12;
  recipe.cell = large ? 25 : 2;
  recipe.name = std::string(steep   ? "steep "
                            : large ? "gentle large "
                                    : "gentle ") +
                kKinds[kind] + (recipe.closed ? " closed" : "") + " course " +
                std::to_string(index);
  recipe.x0 = r.in(-60, 60);
  recipe.z0 = r.in(-60, 60);
  recipe.y0 = r.in(-5, 5);

  // Per unit: from a rise of 1e-5 over 50 units to one in twenty.
  const float slope = r.logIn(2e-7, 0.05);
  const float heading = r.in(0, 6.2831853);
  recipe.sx = slope * std::cos(heading);
  recipe.sz = slope * std::sin(heading);
  recipe.ripple = steep ? r.in(0.3, 2.5) : large ? r.in(0, 0.002) : r.in(0, 0.03);
  return buildCourse(recipe, r);
}

}  // namespace soak
