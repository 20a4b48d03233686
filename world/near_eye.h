#pragma once
// How much of a scenery model a round draws by how near it comes to the eye,
// so that no ghost or skull passes through it: a model whose box comes
// within kNearEyeHidden of the eye is left out, one farther than
// kNearEyeWhole is drawn whole, and in between a glowing one fades. Worked
// out without GL, from the model's own vertices.
#include "assets/model.h"
#include "physics/geometry.h"

inline constexpr float kNearEyeHidden = 1.0f, kNearEyeWhole = 2.0f;

// The box around a geometry's vertices, in the model's own coordinates.
struct ModelBox {
  Tuple lo, hi;
};
ModelBox modelBox(const ModelGeometry& geometry);

// The share of `model` to draw, 0 to 1, when its origin stands at `origin`
// (in the world) turned by its yaw about +y, seen from `eye`. Each
// geometry's box is worked out once.
float nearEyeShare(const Model& model, const Tuple& origin, const Tuple& eye);
