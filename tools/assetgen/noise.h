#pragma once
// Integer-seeded hash noise. Everything here is built from integer hashing and
// plain arithmetic (no std::random distributions, no library noise), so the
// generated assets are the same bytes on every machine.
#include <cstdint>

#include "tools/assetgen/vec.h"

namespace assetgen {

// A well-mixed 32-bit hash of up to three lattice coordinates and a seed.
uint32_t hash3(int32_t x, int32_t y, int32_t z, uint32_t seed);
// The hash mapped to [0, 1).
double hash01(int32_t x, int32_t y, int32_t z, uint32_t seed);

// Small sequential generator (splitmix64) for placing parts of a model.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t next();
  double uniform();  // [0, 1)
  double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

 private:
  uint64_t state_;
};

// Value noise on a lattice that wraps with period (px, py) cells, so an image
// sampled over exactly one period tiles seamlessly. Result in [0, 1].
double tileNoise(double x, double y, int px, int py, uint32_t seed);
// Fractal sum over (u, v) in [0, 1) of `octaves` layers, the first with
// `period` cells across the tile, each next one twice as fine and `gain` as
// strong. Wraps at u, v = 1. Result in [0, 1].
double tileFbm(double u, double v, int period, int octaves, double gain, uint32_t seed);

// Cellular noise with one feature point per cell on a wrapping grid of
// `period` cells: the nearest and second-nearest distances, in cell units,
// and the id of the nearest cell.
struct Cells {
  double f1, f2;
  uint32_t id;
};
Cells tileCells(double u, double v, int period, uint32_t seed);

// Unbounded 3D value noise and its fractal sum, both in [-1, 1], for
// roughening model surfaces.
double noise3(V3 p, uint32_t seed);
double fbm3(V3 p, int octaves, uint32_t seed);

}  // namespace assetgen
