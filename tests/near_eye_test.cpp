// The scenery a round leaves out near the eye: a model's box, turned with
// the model, against the eye; hidden within a unit, whole beyond two, and
// fading between.
#include <gtest/gtest.h>

#include <memory>

#include "world/near_eye.h"

namespace {

// A long thin model, 4 along its own x and 1 across, standing from y 0 to 2.
std::shared_ptr<ModelGeometry> bar() {
  auto g = std::make_shared<ModelGeometry>();
  for (float x : {0.0f, 4.0f}) {
    for (float y : {0.0f, 2.0f}) {
      for (float z : {-0.5f, 0.5f}) {
        ModelGeometry::Vertex v;
        v.location[0] = x, v.location[1] = y, v.location[2] = z;
        g->vertices.push_back(v);
      }
    }
  }
  return g;
}

TEST(SceneryNearTheEye, FadesByTheGapBetweenTheEyeAndTheTurnedModel) {
  const ModelBox box = modelBox(*bar());
  EXPECT_EQ(box.lo, Tuple(0, 0, -0.5f));
  EXPECT_EQ(box.hi, Tuple(4, 2, 0.5f));

  Model m(bar());
  const Tuple origin(10, 0, 10);
  const struct {
    float yaw;
    Tuple eye;
    float share;
  } cases[] = {
      {0, Tuple(12, 1, 10), 0},        // inside
      {0, Tuple(12, 1, 11), 0},        // half a unit off its side
      {0, Tuple(12, 1, 12), 0.5f},     // one and a half off
      {0, Tuple(12, 1, 13), 1},        // two and a half off
      {0, Tuple(12, 4.5f, 10), 1},     // above it
      {0, Tuple(10, 1, 6), 1},         // where the turned model would reach
      {90, Tuple(10, 1, 6), 0},        // turned by 90 its length runs along -z
      {90, Tuple(12, 1, 10), 0.5f},    // and it is 1.5 from where it used to lie
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "yaw " << c.yaw << ", eye " << c.eye);
    m.yaw = c.yaw;
    EXPECT_NEAR(nearEyeShare(m, origin, c.eye), c.share, 1e-4f);
  }
}

}  // namespace
