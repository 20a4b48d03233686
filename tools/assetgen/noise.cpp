/*
 * Turns integer lattice coordinates and a seed into repeatable pseudo-random values and builds
 * smooth noise from them. The 2D functions wrap lattice indices before hashing, so their results
 * tile; the 3D ones hash the indices as they are. The fractal sums add layers under different
 * seeds and divide by the total weight. Only the sequential generator keeps state, so the order of
 * its calls changes what it returns.
 */
#include "tools/assetgen/noise.h"

#include <cmath>

namespace assetgen {

namespace {

uint32_t fmix(uint32_t h) {
  h ^= h >> 16;
  h *= 0x85ebca6bu;
  h ^= h >> 13;
  h *= 0xc2b2ae35u;
  h ^= h >> 16;
  return h;
}

// The remainder takes the sign of i, so -1 with n = 8 gives -1; adding n and reducing again gives
// 7. n must be positive.
int wrap(int i, int n) {
  return ((i % n) + n) % n;
}

// Quintic fade: continuous second derivative, so no creases along cell edges.
double fade(double t) {
  return t * t * t * (t * (t * 6 - 15) + 10);
}

}  // namespace

uint32_t hash3(int32_t x, int32_t y, int32_t z, uint32_t seed) {
  uint32_t h = fmix(seed ^ 0x9e3779b9u);
  // Each round takes in the previous result, so the order of the coordinates counts; the unsigned
  // casts let negative ones wrap without overflow.
  h = fmix(h ^ (static_cast<uint32_t>(x) * 0x27d4eb2du));
  h = fmix(h ^ (static_cast<uint32_t>(y) * 0x165667b1u));
  h = fmix(h ^ (static_cast<uint32_t>(z) * 0xd3a2646cu));
  return h;
}

double hash01(int32_t x, int32_t y, int32_t z, uint32_t seed) {
  // The top 24 bits over 2^24, so the largest result, 16777215 / 16777216, stays below 1.
  return (hash3(x, y, z, seed) >> 8) * (1.0 / 16777216.0);
}

uint64_t Rng::next() {
  uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

double Rng::uniform() {
  // 53 bits fit a double exactly, so the result never rounds up to 1.
  return (next() >> 11) * (1.0 / 9007199254740992.0);
}

double tileNoise(double x, double y, int px, int py, uint32_t seed) {
  double fx = std::floor(x), fy = std::floor(y);
  int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  double tx = fade(x - fx), ty = fade(y - fy);
  int x0 = wrap(ix, px), x1 = wrap(ix + 1, px);
  int y0 = wrap(iy, py), y1 = wrap(iy + 1, py);
  double a = hash01(x0, y0, 0, seed), b = hash01(x1, y0, 0, seed);
  double c = hash01(x0, y1, 0, seed), d = hash01(x1, y1, 0, seed);
  return mix(mix(a, b, tx), mix(c, d, tx), ty);
}

double tileFbm(double u, double v, int period, int octaves, double gain, uint32_t seed) {
  double sum = 0, amp = 1, norm = 0;
  int p = period;
  for (int o = 0; o < octaves; ++o) {
    // Scale and period are the same p, so each layer repeats over one unit of u and v.
    sum += amp * tileNoise(u * p, v * p, p, p, seed + 7919u * static_cast<uint32_t>(o));
    norm += amp;
    amp *= gain;
    p *= 2;
  }
  return sum / norm;
}

Cells tileCells(double u, double v, int period, uint32_t seed) {
  double x = u * period, y = v * period;
  int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
  Cells out{1e9, 1e9, 0};
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      int gx = cx + dx, gy = cy + dy;
      int wx = wrap(gx, period), wy = wrap(gy, period);
      // The hash takes the wrapped cell but the position the unwrapped one, so distances stay
      // right across the seam.
      double px = gx + 0.1 + 0.8 * hash01(wx, wy, 1, seed);
      double py = gy + 0.1 + 0.8 * hash01(wx, wy, 2, seed);
      double d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
      if (d < out.f1) {
        out.f2 = out.f1;
        out.f1 = d;
        out.id = hash3(wx, wy, 3, seed);
      } else if (d < out.f2) {
        out.f2 = d;
      }
    }
  }
  return out;
}

double noise3(V3 p, uint32_t seed) {
  double fx = std::floor(p.x), fy = std::floor(p.y), fz = std::floor(p.z);
  int ix = static_cast<int>(fx), iy = static_cast<int>(fy), iz = static_cast<int>(fz);
  double tx = fade(p.x - fx), ty = fade(p.y - fy), tz = fade(p.z - fz);
  double c[2][2][2];
  for (int k = 0; k < 2; ++k)
    for (int j = 0; j < 2; ++j)
      for (int i = 0; i < 2; ++i) c[k][j][i] = hash01(ix + i, iy + j, iz + k, seed) * 2 - 1;
  double z0 = mix(mix(c[0][0][0], c[0][0][1], tx), mix(c[0][1][0], c[0][1][1], tx), ty);
  double z1 = mix(mix(c[1][0][0], c[1][0][1], tx), mix(c[1][1][0], c[1][1][1], tx), ty);
  return mix(z0, z1, tz);
}

double fbm3(V3 p, int octaves, uint32_t seed) {
  double sum = 0, amp = 1, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * noise3(p, seed + 104729u * static_cast<uint32_t>(o));
    norm += amp;
    amp *= 0.5;
    p = p * 2.03;
  }
  return sum / norm;
}

}  // namespace assetgen
