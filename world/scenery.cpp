#include "world/scenery.h"

#include <cmath>
#include <memory>

#include "assets/ms3d.h"
#include "physics/aim.h"
#include "world/golf_world.h"

namespace {

// Each file is read once, and every model drawn from it shares the geometry.
std::shared_ptr<const ModelGeometry> read(const char* file) {
  auto g = std::make_shared<MilkshapeModel>();
  g->loadModelData(file);
  return g;
}

std::unique_ptr<Model> place(const std::shared_ptr<const ModelGeometry>& geometry, Tuple position,
                             float yaw, bool translucent, const Tuple* color = nullptr) {
  auto m = std::make_unique<Model>(geometry);
  m->position = position;
  m->yaw = yaw;
  m->translucent = translucent;
  if (color) m->color = *color;
  return m;
}

}  // namespace

// The paddle waits behind the ball, opposite to the direction (cos a, 0, -sin a)
// the shot will take, and turns with the aim; the swing lifts and tilts it.
// The angle goes through the same turn as the shot itself, so paddle and
// shot agree.
PaddlePlacement paddlePlacement(float aimAngle, float modelYaw, float swing) {
  const Tuple d = aimDirection(aimAngle);
  PaddlePlacement p;
  p.position = BALL_RADIUS * Tuple(-d.x, 0, -d.z);
  p.translation = p.position + Tuple(0, 2 * swing, 0);
  p.yaw = modelYaw + aimAngle;
  p.tilt = 90 * swing;
  return p;
}

void GolfWorld::loadModels() {
  const Tuple goblinColor(1, 1, 0.2f), stonesColor(0.3f, 0.3f, 0.3f),
      paddleColor(0.3f, 0.35f, 0.1f);
  const auto skull = read("skulltest.ms3d"), goblin = read("goblin.ms3d"),
             stones = read("stones.ms3d"), paddle = read("paddle.ms3d"),
             ghost = read("ghostbig.ms3d");
  skull1 = place(skull, Tuple(1, 1.25f, 1), 0, true);
  skull2 = place(skull, Tuple(-1, 1.5f, 1), 0, true);
  skull3 = place(skull, Tuple(1, 1.8f, 1), 0, true);
  skull4 = place(skull, Tuple(-1, 2, 1), 0, true);
  goblin1 = place(goblin, Tuple(25, 0, 23), -90, false, &goblinColor);
  goblin2 = place(goblin, Tuple(45, 0, 23), -90, false, &goblinColor);
  goblin3 = place(goblin, Tuple(35, 30, -10), -90, false, &goblinColor);
  stones1 = place(stones, Tuple(50, 0, 10), 90, false, &stonesColor);
  stones2 = place(stones, Tuple(-5, -5, 28), -90, false, &stonesColor);
  paddleModel = place(paddle, Tuple(0, 0, 0), -90, false, &paddleColor);
  ghost1 = place(ghost, Tuple(0, 0, 0), 0, true);
  ghost2 = place(ghost, Tuple(0, 0, 0), 0, true);
  ghost3 = place(ghost, Tuple(0, 0, 0), 0, true);
  ghost4 = place(ghost, Tuple(0, 0, 0), 0, true);
}

// The skulls circle the ball and the ghosts drift on fixed paths, all driven
// by simTime; yaw grows without wrapping. Worlds built without scenery (the
// headless tools) have no models to move.
void GolfWorld::updateModels() {
  if (skull1 == nullptr) return;
  const float t = simTime;
  const float dt = static_cast<float>(DT);
  auto moveTo = [](Model& m, float x, float z, float yawPerSecond, const float dt) {
    m.position.x = x;
    m.position.z = z;
    m.yaw += yawPerSecond * dt;
  };
  moveTo(*skull1, std::sin(t), 0.75f * std::cos(t), 100, dt);
  moveTo(*skull2, 0.25f * std::sin(t), std::cos(t), 1, dt);
  moveTo(*skull3, 1.5f * std::cos(3 * t), std::sin(3 * t), 500, dt);
  moveTo(*skull4, -0.1f * std::sin(t), 0.1f * std::cos(t), 200, dt);
  ghost1->position = Tuple(0, 15 * std::sin(3 * t), 0);
  ghost1->yaw += 400 * dt;
  ghost2->position = Tuple(15 * std::cos(3 * t), 0, 15 * std::sin(3 * t));
  ghost2->yaw += 200 * dt;
  moveTo(*ghost3, 10 * std::cos(3 * t), 25 * std::sin(3 * t), 100, dt);
  moveTo(*ghost4, 10 * std::cos(3 * t - 3), 25 * std::sin(3 * t - 3), 600, dt);
}
