#include "world/near_eye.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

ModelBox modelBox(const ModelGeometry& geometry) {
  ModelBox box{Tuple(0, 0, 0), Tuple(0, 0, 0)};
  bool first = true;
  for (const ModelGeometry::Vertex& v : geometry.vertices) {
    const Tuple p(v.location[0], v.location[1], v.location[2]);
    for (int i = 0; i < 3; ++i) {
      box.lo[i] = first ? p[i] : std::min(box.lo[i], p[i]);
      box.hi[i] = first ? p[i] : std::max(box.hi[i], p[i]);
    }
    first = false;
  }
  return box;
}

namespace {

// The boxes of the geometries seen so far; a geometry that has gone takes
// its box with it.
const ModelBox& boxOf(const std::shared_ptr<const ModelGeometry>& geometry) {
  static std::mutex guard;
  static std::vector<std::pair<std::weak_ptr<const ModelGeometry>, ModelBox>> boxes;
  const std::lock_guard<std::mutex> lock(guard);
  std::erase_if(boxes, [](const auto& b) { return b.first.expired(); });
  for (const auto& [known, box] : boxes) {
    if (!known.owner_before(geometry) && !geometry.owner_before(known)) return box;
  }
  boxes.emplace_back(geometry, modelBox(*geometry));
  return boxes.back().second;
}

}  // namespace

float nearEyeShare(const Model& model, const Tuple& origin, const Tuple& eye) {
  const ModelBox& box = boxOf(model.geometry);
  // The eye in the model's own coordinates: back from its origin, turned
  // back by its yaw (glRotatef about +y turns x towards -z).
  const Tuple d = eye - origin;
  const float a = -model.yaw * 3.14159265f / 180;
  const Tuple p(d.x * std::cos(a) + d.z * std::sin(a), d.y, -d.x * std::sin(a) + d.z * std::cos(a));
  float gap = 0;
  for (int i = 0; i < 3; ++i) {
    const float out = std::max({box.lo[i] - p[i], p[i] - box.hi[i], 0.0f});
    gap += out * out;
  }
  gap = std::sqrt(gap);
  return std::clamp((gap - kNearEyeHidden) / (kNearEyeWhole - kNearEyeHidden), 0.0f, 1.0f);
}
