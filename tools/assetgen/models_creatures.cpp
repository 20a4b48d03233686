// The skull, the goblin and the ghost: organic shapes written as signed
// distance functions and meshed by surface nets.
#include <cmath>

#include "tools/assetgen/models.h"
#include "tools/assetgen/noise.h"
#include "tools/assetgen/sdf.h"

namespace assetgen {

namespace {

V3 mirrorX(V3 p) {
  return {std::fabs(p.x), p.y, p.z};
}

Ms3dMaterial plainMaterial(const char* name, float r, float g, float b) {
  Ms3dMaterial m;
  m.name = name;
  m.ambient[0] = r * 0.4f, m.ambient[1] = g * 0.4f, m.ambient[2] = b * 0.4f;
  m.diffuse[0] = r, m.diffuse[1] = g, m.diffuse[2] = b;
  return m;
}

// Skull, face toward +z, centred on the origin: 0.5 tall, 0.38 wide.
double skull(V3 p) {
  V3 m = mirrorX(p);
  double d = sdEllipsoid(p, {0, 0.07, -0.03}, {0.19, 0.185, 0.225});
  d = smin(d, sdRoundBox(p, {0, -0.07, 0.095}, {0.1, 0.075, 0.085}, 0.05), 0.08);
  d = smin(d, sdTaper(m, {0.1, -0.02, 0.14}, {0.175, -0.015, 0.0}, 0.032, 0.03), 0.04);
  d = ssub(d, sdEllipsoid(m, {0.215, 0.0, -0.01}, {0.05, 0.08, 0.1}), 0.06);  // temples
  // Lower jaw: chin, the two bodies and the rami climbing to the skull.
  double jaw = sdEllipsoid(p, {0, -0.215, 0.1}, {0.07, 0.035, 0.045});
  jaw = smin(jaw, sdTaper(m, {0.05, -0.215, 0.11}, {0.13, -0.19, -0.02}, 0.03, 0.028), 0.03);
  jaw = smin(jaw, sdTaper(m, {0.13, -0.19, -0.02}, {0.145, -0.06, -0.05}, 0.028, 0.025), 0.03);
  // The jaw's hinge and the cheek behind the teeth, so it does not hang loose.
  jaw = smin(jaw, sdEllipsoid(m, {0.1, -0.1, 0.02}, {0.05, 0.07, 0.08}), 0.04);
  d = smin(d, jaw, 0.02);
  // Two rows of teeth on an arc, each tooth its own bump so gaps show.
  for (int row = 0; row < 2; ++row) {
    double y = row == 0 ? -0.135 : -0.178;
    for (int i = 0; i < 8; ++i) {
      double a = (i - 3.5) * 0.24;
      V3 c{0.105 * std::sin(a), y, 0.035 + 0.105 * std::cos(a)};
      d = std::min(d, sdEllipsoid(p, c, {0.019, 0.026, 0.02}));
    }
  }
  d = ssub(d, sdEllipsoid(m, {0.075, 0.015, 0.165}, {0.054, 0.05, 0.12}), 0.015);  // eye sockets
  d = ssub(d, sdEllipsoid(p, {0, -0.06, 0.185}, {0.024, 0.04, 0.06}), 0.01);       // nose
  return d + 0.003 * fbm3(p * 40.0, 2, 61);
}

const V3 kGoblinEye{0.18, 3.0, 0.47};

// Goblin, written in its own frame: x to its side, y up, z the way it faces.
double goblinLocal(V3 q) {
  V3 m = mirrorX(q);
  // Feet, bandy legs, hips.
  double d = sdEllipsoid(m, {0.30, 0.11, 0.12}, {0.16, 0.14, 0.32});
  d = smin(d, sdTaper(m, {0.29, 0.18, 0.0}, {0.32, 0.78, 0.10}, 0.10, 0.13), 0.12);
  d = smin(d, sdTaper(m, {0.32, 0.78, 0.10}, {0.22, 1.30, 0.0}, 0.13, 0.18), 0.08);
  d = smin(d, sdEllipsoid(q, {0, 1.32, 0}, {0.40, 0.26, 0.32}), 0.12);
  // Pot belly and a chest hunched forward.
  d = smin(d, sdEllipsoid(q, {0, 1.68, 0.08}, {0.46, 0.48, 0.44}), 0.1);
  d = smin(d, sdEllipsoid(q, {0, 2.12, 0.02}, {0.45, 0.32, 0.34}), 0.15);
  // Long arms hanging to the knees, big hands, three clawed fingers.
  d = smin(d, sdTaper(m, {0.42, 2.2, 0.0}, {0.63, 1.72, 0.06}, 0.13, 0.10), 0.1);
  d = smin(d, sdTaper(m, {0.63, 1.72, 0.06}, {0.62, 1.28, 0.30}, 0.10, 0.085), 0.05);
  d = smin(d, sdEllipsoid(m, {0.62, 1.17, 0.34}, {0.11, 0.14, 0.12}), 0.06);
  for (int f = -1; f <= 1; ++f) {
    V3 a{0.62 + 0.06 * f, 1.08, 0.38};
    d = smin(d, sdTaper(m, a, a + V3{0.03 * f, -0.2, 0.08}, 0.05, 0.035), 0.03);
  }
  // Neck and a big head: heavy brow, wide jaw, long drooping nose.
  d = smin(d, sdTaper(q, {0, 2.3, 0.0}, {0, 2.58, 0.12}, 0.17, 0.15), 0.1);
  double head = sdEllipsoid(q, {0, 2.95, 0.1}, {0.5, 0.45, 0.47});
  head = smin(head, sdEllipsoid(q, {0, 2.68, 0.26}, {0.4, 0.23, 0.34}), 0.12);
  head = smin(head, sdTaper(m, {0, 3.1, 0.5}, {0.3, 3.07, 0.42}, 0.085, 0.07), 0.06);
  head = smin(head, sdTaper(q, {0, 2.95, 0.52}, {0, 2.72, 1.02}, 0.11, 0.05), 0.06);
  // Ears: long flat cones out to the sides, thinner front to back.
  V3 e{m.x, m.y, m.z * 1.5};
  head = smin(head, sdTaper(e, {0.42, 3.0, 0.12}, {1.3, 3.34, -0.3}, 0.17, 0.05) / 1.25, 0.08);
  head = ssub(head, sdSphere(m, kGoblinEye + V3{0, 0.01, 0.04}, 0.135), 0.04);  // eye sockets
  head = std::min(head, sdSphere(m, kGoblinEye, 0.12));                         // eyeballs
  head = ssub(head, sdEllipsoid(q, {0, 2.62, 0.6}, {0.27, 0.04, 0.14}), 0.02);  // mouth
  head = smin(head, sdTaper(m, {0.13, 2.58, 0.56}, {0.135, 2.7, 0.57}, 0.045, 0.03), 0.01);
  d = smin(d, head, 0.05);
  d += 0.012 * fbm3(q * 6.0, 3, 62);
  return std::max(d, -q.y);  // flat soles on the ground
}

// In model space the goblin faces -x: the game turns it by yaw -90 about +y,
// which takes model -x to world -z, so the goblins beyond the terrace wall
// look back across the terrace toward the player.
V3 goblinFrame(V3 p) {
  return {p.z, p.y, -p.x};
}
// Authored 3.4 tall with its soles at y 0; the model is that figure scaled
// whole and lowered, feet at model y -5. The goblins stand beyond the terrace's
// front wall, on the lower ground (y -5.01) while placed at y 0, and at about
// 7 tall their heads and shoulders rise over the terrace edge into the
// start view.
constexpr double kGoblinScale = 2.05;
constexpr double kGoblinFeetY = -5.0;
V3 goblinPlaced(V3 authored) {
  return authored * kGoblinScale + V3{0, kGoblinFeetY, 0};
}
V3 goblinAuthored(V3 placed) {
  return (placed - V3{0, kGoblinFeetY, 0}) * (1.0 / kGoblinScale);
}

// Ghost in a sheet, face toward +z, hem at y 0, 2.5 tall.
double ghost(V3 p) {
  // The lower sheet trails behind and sways, as if drifting forward.
  double low = 1.0 - clamp01(p.y / 1.8);
  V3 q{p.x + 0.07 * std::sin(p.y * 2.7) * low, p.y, p.z + 0.28 * low * low};
  V3 m = mirrorX(q);
  double angle = std::atan2(q.x, q.z);
  double d =
      smin(sdSphere(q, {0, 1.86, 0}, 0.62), sdTaper(q, {0, 1.86, 0}, {0, 0.1, 0}, 0.62, 0.9), 0.3);
  d += 0.045 * std::sin(7 * angle) * smoothstep(1.5, 0.2, p.y);                      // folds
  d = smin(d, sdTaper(m, {0.42, 1.48, 0.08}, {0.98, 1.22, 0.55}, 0.21, 0.1), 0.25);  // arms
  // Hem: the folds hang lowest where they bulge. The sheet is solid: drawn
  // additively, a hollow inside would glow twice as bright as the rest.
  double hem = 0.15 - 0.12 * std::sin(7 * angle);
  d = ssub(d, p.y - hem, 0.06);  // a rounded rim meshes without folds
  // Hollow eyes, right through the head, so nothing glows where they are.
  double eye = std::sqrt(std::pow((m.x - 0.21) / 0.12, 2) + std::pow((q.y - 1.95) / 0.17, 2)) - 1.0;
  d = ssub(d, eye * 0.12, 0.04);
  d = ssub(d, sdEllipsoid(q, {0, 1.55, 0.62}, {0.11, 0.15, 0.2}), 0.04);  // the "ooh"
  return d;
}

}  // namespace

// The shapes are meshed finely and then simplified: the flat and gently
// curved parts give up their triangles, the teeth, ears, claws and folds keep
// theirs. At the size they are seen (a skull is a few dozen pixels, a goblin
// stands far off) this is as many as shows.
constexpr int kCreatureTriangles = 1400;

Mesh subsetByCentroid(const Mesh& mesh, const std::function<bool(V3)>& keep) {
  Mesh out = mesh;
  out.triangles.clear();
  for (auto t : mesh.triangles) {
    V3 c = (mesh.positions[t[0]] + mesh.positions[t[1]] + mesh.positions[t[2]]) * (1.0 / 3);
    if (keep(c)) out.triangles.push_back(t);
  }
  return out;
}

Ms3dBuilder makeSkull() {
  Mesh mesh = decimate(surfaceNets(skull, {-0.24, -0.29, -0.3}, {0.24, 0.3, 0.3}, 0.0175),
                       kCreatureTriangles);
  Ms3dBuilder b;
  int bone = b.addMaterial(plainMaterial("bone", 0.9f, 0.88f, 0.8f));
  b.addPart("skull", mesh, bone);
  return b;
}

Ms3dBuilder makeGoblin() {
  Sdf f = [](V3 p) { return goblinLocal(goblinFrame(p)); };
  Mesh mesh = surfaceNets(f, {-1.2, -0.08, -1.45}, {0.7, 3.55, 1.45}, 0.07);
  auto isEye = [](V3 c) {
    return length(mirrorX(goblinFrame(goblinAuthored(c))) - kGoblinEye) < 0.125;
  };
  mesh.transform(goblinPlaced);
  Ms3dBuilder b;
  int skin = b.addMaterial(plainMaterial("skin", 0.45f, 0.6f, 0.25f));
  Ms3dMaterial eyes = plainMaterial("eyes", 1.0f, 0.3f, 0.05f);
  // The only emission among the models: the eyes glow red-orange in the dark.
  eyes.emissive[0] = 1.0f, eyes.emissive[1] = 0.3f, eyes.emissive[2] = 0.02f;
  int eyeMat = b.addMaterial(eyes);
  // The eyes keep every triangle (a few dozen); the body is simplified up to
  // its rim around them.
  Mesh eyeMesh = subsetByCentroid(mesh, isEye);
  Mesh body = decimate(subsetByCentroid(mesh, [&](V3 c) { return !isEye(c); }),
                       kCreatureTriangles - static_cast<int>(eyeMesh.triangles.size()));
  b.addPart("body", body, skin);
  b.addPart("eyes", eyeMesh, eyeMat);
  return b;
}

Ms3dBuilder makeGhost() {
  Mesh mesh = decimate(surfaceNets(ghost, {-1.3, -0.1, -1.35}, {1.3, 2.6, 1.1}, 0.08),
                       kCreatureTriangles);
  Ms3dBuilder b;
  int sheet = b.addMaterial(plainMaterial("sheet", 0.85f, 0.9f, 1.0f));
  b.addPart("sheet", mesh, sheet);
  return b;
}

}  // namespace assetgen
