#include <GL/gl.h>

#include "physics/triangle.h"

namespace {
const GLfloat kSpecular[4] = {0.71f, 0.71f, 0.71f, 1.0f};
const GLfloat kShininess = 50.0f;
}  // namespace

// Course surfaces are flat, lit and untextured: texturing is already off when
// the frame reaches the course, because the room and stairs leave it off.
void Triangle::draw() const {
  // Black marks an invisible wall: it stays in the course and still collides.
  if (color.x == 0 && color.y == 0 && color.z == 0) return;

  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, kSpecular);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, kShininess);
  glColor3f(color.x, color.y, color.z);

  // contactNormal holds the last contact's normal during play, so the face
  // normal is worked out from the corners every time.
  const Tuple n = normal();
  glBegin(GL_TRIANGLES);
  for (const Tuple& v : vertices) {
    glNormal3f(n.x, n.y, n.z);
    glVertex3f(v.x, v.y, v.z);
  }
  glEnd();
}
