#include "tools/assetgen/textures.h"

#include <cmath>

#include "tools/assetgen/noise.h"

namespace assetgen {

namespace {

constexpr int kSize = 256;

// Where a pixel falls in a running-bond pattern of w x h pixel blocks, every
// odd row shifted by `shift`, the whole pattern moved by (ox, oy) so that no
// joint runs along the image's edge. w, h and the shifts keep the pattern
// periodic over the 256-pixel tile.
struct BondCell {
  int row, col;   // block, wrapped to the tile
  double edge;    // distance in pixels to the nearest joint line
  double ex, ey;  // distances to the nearest vertical / horizontal joint
  double fx, fy;  // position inside the block, 0..1
};

BondCell bond(double x, double y, int w, int h, int shift, int ox, int oy) {
  BondCell c;
  double yy = std::fmod(y - oy + 2.0 * kSize, static_cast<double>(kSize));
  c.row = static_cast<int>(yy / h);
  double xx = std::fmod(x - ox - (c.row % 2) * shift + 2.0 * kSize, static_cast<double>(kSize));
  c.col = static_cast<int>(xx / w);
  double lx = xx - c.col * w, ly = yy - c.row * h;
  c.ex = std::fmin(lx, w - lx);
  c.ey = std::fmin(ly, h - ly);
  c.edge = std::fmin(c.ex, c.ey);
  c.fx = lx / w;
  c.fy = ly / h;
  return c;
}

// Pixel centre in tile coordinates 0..1.
double tu(int x) {
  return (x + 0.5) / kSize;
}

// The mortar between blocks: a joint whose half-width wobbles around
// `halfWidth` by up to `wobble` / 2, coloured `colour` times a shade that
// varies by up to `shadeWobble` / 2 around `shade`. Two noise seeds,
// `seed` and seed + 1.
struct Mortar {
  double halfWidth, wobble;
  double shade, shadeWobble;
  double colour[3];
  int seed;
};

// Paints the mortar over (r, g, b) where the pixel at tile position (u, v),
// `edge` pixels from the nearest joint line, lies in the joint.
void paintMortar(const Mortar& m, double u, double v, double edge, double& r, double& g,
                 double& b) {
  double jointHalf = m.halfWidth + (tileFbm(u, v, 32, 2, 0.5, m.seed) - 0.5) * m.wobble;
  if (edge >= jointHalf) return;
  double k = m.shade + (tileFbm(u, v, 64, 2, 0.5, m.seed + 1) - 0.5) * m.shadeWobble;
  r = m.colour[0] * k;
  g = m.colour[1] * k;
  b = m.colour[2] * k;
}

}  // namespace

Image makeStairStone() {
  Image img(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      double u = tu(x), v = tu(y);
      // Joints wander a little so the blocks look hand-cut.
      double wob = (tileFbm(u, v, 8, 3, 0.5, 11) - 0.5) * 3.0;
      BondCell c = bond(x + wob, y + wob * 0.7, 128, 128, 64, 40, 60);
      double tint = hash01(c.row, c.col, 0, 12) * 0.12 - 0.06;
      double grain = tileFbm(u, v, 16, 5, 0.55, 13) - 0.5;
      double speck = hash01(x, y, 0, 14);
      double stain = smoothstep(0.55, 0.8, tileFbm(u, v, 4, 4, 0.5, 15));
      double pits = smoothstep(0.72, 0.82, tileFbm(u, v, 32, 2, 0.5, 16));
      double b = 1.0 + tint + grain * 0.35 - stain * 0.22 - pits * 0.18;
      if (speck > 0.985) b -= 0.15;
      if (speck < 0.01) b += 0.08;
      // Worn, slightly darker rims where the blocks meet.
      b -= 0.12 * (1.0 - smoothstep(1.5, 7.0, c.edge));
      double r = 206 * b, g = 198 * b, bl = 180 * b;
      paintMortar({1.6, 1.6, 0.78, 0.2, {150, 144, 132}, 17}, u, v, c.edge, r, g, bl);
      img.set(x, y, r, g, bl);
    }
  }
  return img;
}

Image makeNightSky() {
  Image img(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      double u = tu(x), v = tu(y);
      double n = tileFbm(u, v, 4, 6, 0.55, 21);
      double cloud = smoothstep(0.42, 0.72, n);
      // Lit rims where the cloud thins out, as under a hidden moon.
      double rim = smoothstep(0.40, 0.50, n) * (1.0 - smoothstep(0.52, 0.66, n));
      double fine = tileFbm(u, v, 16, 3, 0.5, 22) - 0.5;
      double r = 14 + cloud * 40 + rim * 10 + fine * 6;
      double g = 17 + cloud * 42 + rim * 11 + fine * 6;
      double b = 36 + cloud * 46 + rim * 12 + fine * 8;
      // A few faint stars where the sky is clear.
      double s = hash01(x, y, 0, 23);
      if (s > 0.9975 && cloud < 0.25) {
        double k = 45 + 50 * hash01(x, y, 1, 23);
        r += k;
        g += k;
        b += k * 0.9;
      }
      img.set(x, y, r, g, b);
    }
  }
  return img;
}

Image makeBrick() {
  Image img(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      double u = tu(x), v = tu(y);
      double wob = (tileFbm(u, v, 16, 2, 0.5, 31) - 0.5) * 1.6;
      BondCell c = bond(x + wob, y - wob, 32, 16, 16, 7, 5);
      double h = hash01(c.row, c.col, 0, 32);
      double h2 = hash01(c.row, c.col, 1, 32);
      // Each brick its own firing: from orange-red to dark burnt purple-brown.
      double r = 196 - 50 * h, g = 98 - 30 * h + 12 * h2, b = 74 - 18 * h + 6 * h2;
      double grain = tileFbm(u, v, 32, 4, 0.6, 33) - 0.5;
      double blot = tileFbm(u, v, 8, 3, 0.5, 34) - 0.5;
      double k = 1.0 + grain * 0.35 + blot * 0.2;
      if (hash01(x, y, 0, 35) > 0.97) k -= 0.12;
      // Rounded arrises: darker toward the mortar, lighter on the top face.
      k -= 0.18 * (1.0 - smoothstep(0.5, 4.0, c.edge));
      k += 0.05 * smoothstep(0.6, 0.9, c.fy) * smoothstep(2.0, 5.0, c.ex);
      r *= k;
      g *= k;
      b *= k;
      paintMortar({1.3, 1.2, 1.0, 0.3, {178, 170, 156}, 36}, u, v, c.edge, r, g, b);
      img.set(x, y, r, g, b);
    }
  }
  return img;
}

Image makeRock() {
  Image img(kSize, kSize);
  // Height field first; the shading then reads its slope with wrapped
  // neighbours so the relief stays seamless.
  std::vector<double> height(kSize * kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      double u = tu(x), v = tu(y);
      double base = tileFbm(u, v, 4, 6, 0.55, 41);
      double ridge = 1.0 - std::fabs(tileFbm(u, v, 8, 4, 0.5, 42) * 2 - 1);
      Cells cl = tileCells(u, v, 6, 43);
      double crack = (1.0 - smoothstep(0.0, 0.05, cl.f2 - cl.f1)) *
                     smoothstep(0.35, 0.6, tileFbm(u, v, 8, 3, 0.5, 46));
      height[y * kSize + x] = base + 0.45 * ridge * ridge - 0.35 * crack;
    }
  }
  auto hAt = [&](int x, int y) {
    return height[((y + kSize) % kSize) * kSize + (x + kSize) % kSize];
  };
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      double u = tu(x), v = tu(y);
      double dx = hAt(x + 1, y) - hAt(x - 1, y), dy = hAt(x, y + 1) - hAt(x, y - 1);
      V3 n = normalize(V3{-dx * 18, -dy * 18, 1});
      double light = 0.55 + 0.45 * dot(n, normalize(V3{-0.5, -0.6, 0.62}));
      double hv = hAt(x, y);
      Cells cl = tileCells(u, v, 6, 43);
      double tone = hash01(static_cast<int>(cl.id & 0xffff), 0, 0, 44) * 0.14 - 0.07;
      double lichen = smoothstep(0.6, 0.75, tileFbm(u, v, 8, 4, 0.5, 45));
      double k = (0.78 + hv * 0.35 + tone) * light;
      double r = 188 * k, g = 178 * k, b = 160 * k;
      // Old grey-olive lichen patches, kept faint.
      r = mix(r, r * 0.9, lichen * 0.6);
      g = mix(g, g * 0.97, lichen * 0.6);
      b = mix(b, b * 0.8, lichen * 0.6);
      img.set(x, y, r, g, b);
    }
  }
  return img;
}

Image makeGroundTile() {
  Image img(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      double u = tu(x), v = tu(y);
      double wob = (tileFbm(u, v, 16, 2, 0.5, 51) - 0.5) * 2.0;
      // The terrace stretches the texture twice as far in t as in s, so
      // 64 x 32 pixel flags come out about square there.
      BondCell c = bond(x + wob, y + wob, 64, 32, 32, 20, 9);
      double h = hash01(c.row, c.col, 0, 52);
      double h2 = hash01(c.row, c.col, 1, 52);
      double r = 178 + 22 * h - 10 * h2, g = 170 + 14 * h - 6 * h2, b = 150 + 4 * h + 8 * h2;
      double grain = tileFbm(u, v, 32, 4, 0.55, 53) - 0.5;
      double wear = tileFbm(u, v, 4, 4, 0.5, 54) - 0.5;
      double k = 1.0 + grain * 0.28 + wear * 0.25;
      if (hash01(x, y, 0, 55) > 0.98) k -= 0.1;
      k -= 0.16 * (1.0 - smoothstep(1.0, 5.0, c.edge));
      // Now and then a hairline crack across a flag.
      Cells cl = tileCells(u, v, 8, 56);
      if (h2 > 0.8 && cl.f2 - cl.f1 < 0.025) k -= 0.2;
      r *= k;
      g *= k;
      b *= k;
      paintMortar({1.5, 1.4, 1.0, 0.3, {96, 92, 84}, 57}, u, v, c.edge, r, g, b);
      img.set(x, y, r, g, b);
    }
  }
  return img;
}

}  // namespace assetgen
