// Drawing the scenery models. Each model is placed by translating and turning
// the modelview matrix and unplaced by the inverse steps in reverse order, so
// the camera's view comes back (up to rounding) without a matrix push: the
// fourteen models would otherwise cost fourteen push/pop pairs a frame.
#include <GL/gl.h>

#include "assets/model.h"
#include "course/draw_path.h"
#include "world/golf_world.h"
#include "world/scenery.h"

namespace {

void translate(const Tuple& t) {
  glTranslatef(t.x, t.y, t.z);
}
void untranslate(const Tuple& t) {
  glTranslatef(-t.x, -t.y, -t.z);
}

// Translate by the model's position, turn by its yaw, draw at `opacity`,
// undo. The solid models ignore the opacity; the skulls and ghosts glow with
// the ball's speed, unseen at rest.
void drawAtItsPlace(Model* m, float opacity, DrawPath path) {
  if (m == nullptr) return;
  translate(m->position);
  glRotatef(m->yaw, 0, 1, 0);
  m->opacity = opacity;
  m->drawHere(path);
  glRotatef(-m->yaw, 0, 1, 0);
  untranslate(m->position);
}

}  // namespace

void GolfWorld::drawScenery(DrawPath path) {
  // A world built without scenery has no models; the frame still relies on
  // the state the scenery hands on.
  if (skull1 != nullptr) {
    const float speed = ball.speed();

    // Opaque models, in world coordinates, with the depth test.
    for (Model* m : {goblin1.get(), goblin2.get(), goblin3.get(), stones1.get(), stones2.get()}) {
      drawAtItsPlace(m, 1, path);
    }

    // Ghosts drift about fixed anchors.
    const struct {
      Model* model;
      Tuple anchor;
    } ghosts[] = {{ghost1.get(), Tuple(0, 2, 10)},
                  {ghost2.get(), Tuple(10, -3, 40)},
                  {ghost3.get(), Tuple(60, 3, 20)},
                  {ghost4.get(), Tuple(60, 2, 20)}};
    for (const auto& g : ghosts) {
      if (g.model == nullptr) continue;
      translate(g.anchor);
      drawAtItsPlace(g.model, 0.2f * speed, path);
      untranslate(g.anchor);
    }

    // The paddle and the skulls are placed relative to the ball.
    const Tuple ballPos = getBallPos();
    translate(ballPos);

    if (paddleVisible && !won && paddleModel != nullptr) {
      const PaddlePlacement p = paddlePlacement(aimAngle, paddleModel->yaw, paddleSwing);
      paddleModel->position = p.position;
      translate(p.translation);
      glRotatef(p.yaw, 0, 1, 0);
      glRotatef(p.tilt, 1, 0, 0);
      paddleModel->drawHere(path);
      glRotatef(-p.tilt, 1, 0, 0);
      glRotatef(-p.yaw, 0, 1, 0);
      untranslate(p.translation);
    }

    drawAtItsPlace(skull1.get(), 0.2f * speed, path);
    drawAtItsPlace(skull2.get(), 0.13f * speed, path);
    drawAtItsPlace(skull3.get(), 0.1f * speed, path);
    drawAtItsPlace(skull4.get(), 0.07f * speed, path);

    untranslate(ballPos);
  }

  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
}
