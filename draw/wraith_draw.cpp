#include "draw/wraith_draw.h"

#include <GL/gl.h>
#include <GL/glut.h>

#include "physics/golf_ball.h"

namespace {
constexpr int kSlices = 16, kStacks = 16;
// The halo around the pale core, as a share of the ball's radius.
constexpr float kHaloScale = 1.6f;
}  // namespace

void drawWraith(const GolfBall& ball) {
  glPushMatrix();
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  // Unlit: it glows by itself rather than taking the courtyard's light.
  glDisable(GL_LIGHTING);
  glTranslatef(ball.position.x, ball.position.y, ball.position.z);
  glColor4f(0.7f, 0.8f, 1.0f, 0.4f);
  glutSolidSphere(BALL_RADIUS, kSlices, kStacks);
  glColor4f(0.6f, 0.75f, 1.0f, 0.18f);
  glutSolidSphere(BALL_RADIUS * kHaloScale, kSlices, kStacks);
  glPopMatrix();
  glEnable(GL_LIGHTING);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}
