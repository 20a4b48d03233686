// The stone heap and the putter: hard shapes built from mapped spheres and
// surfaces of revolution.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/models.h"
#include "tools/assetgen/noise.h"

namespace assetgen {

namespace {

Ms3dMaterial material(const char* name, float r, float g, float b, float shininess) {
  Ms3dMaterial m;
  m.name = name;
  m.ambient[0] = r * 0.4f, m.ambient[1] = g * 0.4f, m.ambient[2] = b * 0.4f;
  m.diffuse[0] = r, m.diffuse[1] = g, m.diffuse[2] = b;
  m.specular[0] = m.specular[1] = m.specular[2] = 0.3f;
  m.shininess = shininess;
  return m;
}

// One stone: an ellipsoid with a few flat facets knocked off and a rough
// skin, turned about +y by `turn` radians.
Mesh stone(Rng& rng, int detail, V3 centre, V3 radii, double turn, uint32_t seed) {
  V3 cut[5];
  double depth[5];
  for (int i = 0; i < 5; ++i) {
    double a = rng.range(0, 2 * kPi), y = rng.range(-0.6, 0.9);
    cut[i] = normalize(V3{std::cos(a), y, std::sin(a)});
    depth[i] = rng.range(0.72, 0.88);
  }
  double c = std::cos(turn), s = std::sin(turn);
  Mesh m = icosphereMapped(detail, [&](V3 d) {
    double r = 1.0 + 0.1 * fbm3(d * 2.5, 3, seed) + 0.03 * fbm3(d * 9.0, 2, seed + 1);
    V3 p = d * r;
    for (int i = 0; i < 5; ++i) {
      double along = dot(p, cut[i]);
      if (along > depth[i]) p = p - cut[i] * ((along - depth[i]) * 0.85);
    }
    p = mul(p, radii);
    return centre + V3{c * p.x + s * p.z, p.y, -s * p.x + c * p.z};
  });
  // Stones rest on the ground: whatever would sink below it is flattened.
  m.transform([](V3 p) { return V3{p.x, std::max(p.y, 0.0), p.z}; });
  m.computeNormals();
  return m;
}

// A rounded block: the unit sphere pushed out toward the box with half-sizes
// `half` (a superellipsoid of exponent 6), so its normals stay smooth.
Mesh roundedBlock(V3 centre, V3 half) {
  return sphereMapped(8, 16, [&](V3 d) {
    double n = std::pow(
        std::pow(std::fabs(d.x), 6) + std::pow(std::fabs(d.y), 6) + std::pow(std::fabs(d.z), 6),
        1.0 / 6);
    return centre + mul(d * (1.0 / n), half);
  });
}

}  // namespace

// A heap a few units across: a big stone at the bottom, a ring of middling
// ones leaning on it and two small ones on top. Its bottom is at y 0; it has
// no front, the game only turns it.
Ms3dBuilder makeStones() {
  Rng rng(0x5700e5);
  Ms3dBuilder b;
  int mat = b.addMaterial(material("stone", 0.55f, 0.53f, 0.5f, 8));
  uint32_t seed = 70;
  b.addPart("stones", stone(rng, 2, {0, 0.45, 0}, {0.95, 0.75, 0.8}, 0.3, seed++), mat);
  const int ring = 6;
  for (int i = 0; i < ring; ++i) {
    double a = 2 * kPi * i / ring + rng.range(-0.25, 0.25);
    double dist = rng.range(1.05, 1.35);
    double size = rng.range(0.38, 0.55);
    V3 c{dist * std::cos(a), size * 0.55, dist * std::sin(a)};
    V3 radii{size * rng.range(1.0, 1.35), size * rng.range(0.65, 0.85), size * rng.range(0.8, 1.1)};
    b.addPart("stones", stone(rng, 1, c, radii, a + rng.range(-0.5, 0.5), seed++), mat);
  }
  b.addPart("stones", stone(rng, 1, {0.2, 1.2, -0.1}, {0.42, 0.3, 0.36}, 1.1, seed++), mat);
  b.addPart("stones", stone(rng, 1, {-0.35, 1.05, 0.35}, {0.32, 0.25, 0.3}, 2.0, seed++), mat);
  return b;
}

// The putter, in model space with its origin one ball radius behind the
// ball's centre. The game turns it by yaw -90 + aim about +y; at aim 0 the
// shot goes along world +x, which is model -z. So the head lies along model x
// (across the line of the shot) at z 0.04..0.24, just behind the ball (the
// ball's centre is at model z -0.25), with its striking face toward -z and
// its sole at y -0.25, on the ground under the ball. The shaft rises along
// +y from the heel to a grip at y 2.85; the swing tilts it about model x.
Ms3dBuilder makePaddle() {
  Ms3dBuilder b;
  int metal = b.addMaterial(material("head", 0.7f, 0.72f, 0.75f, 60));
  int grip = b.addMaterial(material("grip", 0.15f, 0.12f, 0.1f, 5));
  const V3 shaftFoot{0.22, 0, 0.14};
  Mesh head = roundedBlock({0, -0.165, 0.14}, {0.3, 0.085, 0.1});
  head.computeNormals();
  b.addPart("head", head, metal);
  // Hosel and shaft: one surface of revolution from inside the head to the grip.
  Mesh shaft = lathe({shaftFoot.x, 0, shaftFoot.z},
                     {{0, -0.14},
                      {0.04, -0.13},
                      {0.042, -0.02},
                      {0.036, 0.06},
                      {0.032, 0.14},
                      {0.03, 1.0},
                      {0.028, 2.0},
                      {0.027, 2.1},
                      {0, 2.12}},
                     10);
  shaft.computeNormals();
  b.addPart("shaft", shaft, metal);
  Mesh handle = lathe({shaftFoot.x, 0, shaftFoot.z},
                      {{0, 2.0},
                       {0.035, 2.0},
                       {0.045, 2.1},
                       {0.052, 2.5},
                       {0.058, 2.78},
                       {0.056, 2.83},
                       {0.04, 2.85},
                       {0, 2.855}},
                      10);
  handle.computeNormals();
  b.addPart("grip", handle, grip);
  return b;
}

}  // namespace assetgen
