// The scenery's arithmetic: the animation driven by simTime, the paddle's
// placement from the aim, and the paddle's swing over the steps of a shot.
#include "world/scenery.h"

#include <gtest/gtest.h>

#include <cmath>

#include "assets/model.h"
#include "world/golf_world.h"

namespace {

// A world with the fourteen models but no asset files: the models are empty,
// which is all the arithmetic needs.
class SceneryWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    GolfWorld::hooks = WorldHooks{};
    GolfWorld::hooks.loadScenery = true;
    world = std::make_unique<GolfWorld>();
    GolfWorld::hooks = WorldHooks{};
  }
  std::unique_ptr<GolfWorld> world;
};

void expectNear(const Tuple& actual, float x, float y, float z, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, x, tolerance);
  EXPECT_NEAR(actual.y, y, tolerance);
  EXPECT_NEAR(actual.z, z, tolerance);
}

TEST_F(SceneryWorld, LoadModelsPlacesTheFixedModels) {
  ASSERT_NE(world->skull1, nullptr);
  expectNear(world->goblin3->position, 35, 30, -10);
  EXPECT_EQ(world->goblin3->yaw, -90);
  expectNear(world->stones2->position, -5, -5, 28);
  EXPECT_EQ(world->stones1->yaw, 90);
  EXPECT_EQ(world->paddleModel->yaw, -90);
  EXPECT_TRUE(world->skull4->translucent);
  EXPECT_TRUE(world->ghost2->translucent);
  EXPECT_FALSE(world->goblin1->translucent);
  expectNear(world->paddleModel->color, 0.3f, 0.35f, 0.1f);

  // Each file is read once: the models drawn from one file share its
  // geometry, and no two files share one.
  const GolfWorld& w = *world;
  const std::shared_ptr<const ModelGeometry> byFile[][4] = {
      {w.skull1->geometry, w.skull2->geometry, w.skull3->geometry, w.skull4->geometry},
      {w.ghost1->geometry, w.ghost2->geometry, w.ghost3->geometry, w.ghost4->geometry},
      {w.goblin1->geometry, w.goblin2->geometry, w.goblin3->geometry, w.goblin1->geometry},
      {w.stones1->geometry, w.stones2->geometry, w.stones1->geometry, w.stones2->geometry},
      {w.paddleModel->geometry, w.paddleModel->geometry, w.paddleModel->geometry,
       w.paddleModel->geometry}};
  for (size_t f = 0; f < std::size(byFile); ++f) {
    ASSERT_NE(byFile[f][0], nullptr);
    for (const auto& g : byFile[f]) EXPECT_EQ(g, byFile[f][0]) << "file " << f;
    for (size_t other = 0; other < f; ++other) EXPECT_NE(byFile[other][0], byFile[f][0]);
  }
}

TEST_F(SceneryWorld, UpdateModelsFollowsSimTime) {
  const float t = 1.0f;
  world->simTime = t;
  world->updateModels();

  // Skulls: x and z from the time, the height kept from loading.
  expectNear(world->skull1->position, std::sin(t), 1.25f, 0.75f * std::cos(t));
  expectNear(world->skull2->position, 0.25f * std::sin(t), 1.5f, std::cos(t));
  expectNear(world->skull3->position, 1.5f * std::cos(3 * t), 1.8f, std::sin(3 * t));
  expectNear(world->skull4->position, -0.1f * std::sin(t), 2, 0.1f * std::cos(t));
  // ghost1 bobs up and down, ghost2 circles, ghost3 and ghost4 share an
  // ellipse, ghost4 lagging by 3 radians (at t = 1 it stands at the start).
  expectNear(world->ghost1->position, 0, 15 * std::sin(3 * t), 0);
  expectNear(world->ghost2->position, 15 * std::cos(3 * t), 0, 15 * std::sin(3 * t));
  expectNear(world->ghost3->position, 10 * std::cos(3 * t), 0, 25 * std::sin(3 * t));
  expectNear(world->ghost4->position, 10, 0, 0);

  // One call adds one step's worth of yaw: degrees per second x DT.
  const struct {
    const Model* model;
    float yaw;
  } yaws[] = {{world->skull1.get(), 1}, {world->skull2.get(), 0.01f}, {world->skull3.get(), 5},
              {world->skull4.get(), 2}, {world->ghost1.get(), 4},     {world->ghost2.get(), 2},
              {world->ghost3.get(), 1}, {world->ghost4.get(), 6}};
  for (const auto& y : yaws) EXPECT_NEAR(y.model->yaw, y.yaw, 1e-5f);

  // Yaw keeps growing, it is not set from the time.
  world->updateModels();
  EXPECT_NEAR(world->skull3->yaw, 10, 1e-4f);
  EXPECT_NEAR(world->ghost4->yaw, 12, 1e-4f);

  // The goblins, the stones and the paddle do not move.
  expectNear(world->goblin1->position, 25, 0, 23);
  EXPECT_EQ(world->goblin1->yaw, -90);
  EXPECT_EQ(world->paddleModel->yaw, -90);
}

TEST(PaddlePlacement, StandsBehindTheBallAndTurnsWithTheAim) {
  const struct {
    float aim, swing;
    float x, y, z;  // position
    float lift, yaw, tilt;
  } cases[] = {
      {0, 0, -0.25f, 0, 0, 0, -90, 0},
      {90, 0, 0, 0, 0.25f, 0, 0, 0},
      {180, 0, 0.25f, 0, 0, 0, 90, 0},
      {270, 0, 0, 0, -0.25f, 0, 180, 0},
      // Mid-swing: lifted 2 per unit of phase, tilted 90 degrees per unit.
      {0, 0.5f, -0.25f, 0, 0, 1, -90, 45},
      {90, 1.44f, 0, 0, 0.25f, 2.88f, 0, 129.6f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "aim " << c.aim << ", swing " << c.swing);
    const PaddlePlacement p = paddlePlacement(c.aim, -90, c.swing);
    expectNear(p.position, c.x, c.y, c.z, 1e-6f);
    expectNear(p.translation, c.x, c.lift, c.z, 1e-5f);
    EXPECT_NEAR(p.yaw, c.yaw, 1e-4f);
    EXPECT_NEAR(p.tilt, c.tilt, 1e-4f);
  }
}

TEST(PaddlePlacement, IsOppositeToTheShot) {
  // Whatever the aim, the paddle is one ball radius from the centre, on the
  // side the shot comes from: its offset points against the shot direction.
  for (float aim = 0; aim < 360; aim += 3) {
    SCOPED_TRACE(aim);
    const PaddlePlacement p = paddlePlacement(aim, -90, 0);
    const float a = static_cast<float>(aim * 3.141592 / 180);
    const Tuple shot(std::cos(a), 0, -std::sin(a));
    EXPECT_NEAR(p.position.length(), BALL_RADIUS, 1e-6f);
    EXPECT_NEAR(p.position.dot(shot), -BALL_RADIUS, 1e-6f);
  }
}

TEST_F(SceneryWorld, SwingEndsInTheNineteenthStepWhileTheBallRolls) {
  // A long flat floor, so the ball is still rolling when the swing ends.
  Triangle a(Tuple(-100, 0, -100), Tuple(-100, 0, 100), Tuple(100, 0, -100));
  Triangle b(Tuple(100, 0, -100), Tuple(-100, 0, 100), Tuple(100, 0, 100));
  world->addTriangle(a);
  world->addTriangle(b);
  world->setBallStart(Tuple(0, BALL_RADIUS, 0), Tuple(0, 0, 0));
  world->reset();
  world->aimAngle = 0;
  world->aimPower = 10;
  world->keyboard(' ', 0, 0);
  ASSERT_FALSE(world->paused);
  ASSERT_TRUE(world->paddleSwinging);

  for (int step = 1; step <= 18; ++step) {
    world->timeStep();
    SCOPED_TRACE(step);
    EXPECT_NEAR(world->paddleSwing, 0.08f * step, 1e-5f);
    EXPECT_TRUE(world->paddleSwinging);
    EXPECT_TRUE(world->paddleVisible);
  }
  world->timeStep();
  EXPECT_EQ(world->paddleSwing, 0);
  EXPECT_FALSE(world->paddleSwinging);
  EXPECT_FALSE(world->paddleVisible);
  EXPECT_FALSE(world->paused);  // the ball still rolls

  // The paddle shows again when the ball comes to rest.
  for (int i = 0; i < 5000 && !world->paused; ++i) world->timeStep();
  ASSERT_TRUE(world->paused);
  EXPECT_TRUE(world->paddleVisible);
  EXPECT_EQ(world->paddleSwing, 0);
}

TEST(SceneryWithoutModels, UpdateModelsDoesNothing) {
  GolfWorld::hooks = WorldHooks{};
  GolfWorld world;
  ASSERT_EQ(world.skull1, nullptr);
  world.simTime = 2;
  world.updateModels();  // must not touch the absent models
}

}  // namespace
