// Drawing the scenery models. Each model is placed by translating and turning
// the modelview matrix and unplaced by the inverse steps in reverse order, so
// the camera's view comes back (up to rounding) without a matrix push: the
// fourteen models would otherwise cost fourteen push/pop pairs a frame.
#include <GL/gl.h>

#include "assets/model.h"
#include "course/draw_path.h"
#include "world/golf_world.h"
#include "world/near_eye.h"
#include "world/scenery.h"

namespace {

void translate(const Tuple& t) {
  glTranslatef(t.x, t.y, t.z);
}
void untranslate(const Tuple& t) {
  glTranslatef(-t.x, -t.y, -t.z);
}

// Where the frame leaves out scenery near the eye (in a round): the eye, and
// the point the models being drawn are placed from.
struct NearEye {
  bool clears = false;
  Tuple eye, placedFrom;
};

// Translate by the model's position, turn by its yaw, draw at `opacity`,
// undo. The solid models ignore the opacity; the skulls and ghosts glow with
// the ball's speed, unseen at rest. Near the eye a glowing model fades and a
// solid one is left out.
void drawAtItsPlace(Model* m, float opacity, DrawPath path, const NearEye& near = {}) {
  if (m == nullptr) return;
  if (near.clears) {
    const float share = nearEyeShare(*m, near.placedFrom + m->position, near.eye);
    if (!m->translucent && share < 1) return;
    opacity *= share;
  }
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
    NearEye near;
    near.clears = playMode().clearsSceneryNearEye();
    near.eye = Tuple(camera.position.x, camera.position.y, camera.position.z);
    near.placedFrom = Tuple(0, 0, 0);

    // Opaque models, in world coordinates, with the depth test.
    for (Model* m : {goblin1.get(), goblin2.get(), goblin3.get(), stones1.get(), stones2.get()}) {
      drawAtItsPlace(m, 1, path, near);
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
      near.placedFrom = g.anchor;
      drawAtItsPlace(g.model, 0.2f * speed, path, near);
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

    near.placedFrom = ballPos;
    drawAtItsPlace(skull1.get(), 0.2f * speed, path, near);
    drawAtItsPlace(skull2.get(), 0.13f * speed, path, near);
    drawAtItsPlace(skull3.get(), 0.1f * speed, path, near);
    drawAtItsPlace(skull4.get(), 0.07f * speed, path, near);

    untranslate(ballPos);
  }

  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
}
