#include <GL/gl.h>
#include <GL/glut.h>

#include "physics/golf_ball.h"

namespace {
const GLfloat kSpecular[4] = {0.71f, 0.71f, 0.71f, 1.0f};
const GLfloat kShininess = 50.0f;
constexpr int kSlices = 16, kStacks = 16;
}  // namespace

void GolfBall::draw() const {
  glPushMatrix();
  // Left as they are afterwards: the room and the stairs expect blending off
  // and the depth test on.
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, kSpecular);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, kShininess);
  glColor4f(0.3f, 0.3f, 0.6f, 1.0f);
  glTranslatef(position.x, position.y, position.z);
  glMultMatrixf(orientation);
  glutSolidSphere(BALL_RADIUS, kSlices, kStacks);
  glPopMatrix();
}
