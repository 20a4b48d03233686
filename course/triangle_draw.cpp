#include <GL/gl.h>

#include "course/draw_path.h"
#include "physics/triangle.h"

namespace {
const GLfloat kSpecular[4] = {0.71f, 0.71f, 0.71f, 1.0f};
const GLfloat kShininess = 50.0f;
}  // namespace

// Course surfaces are flat, lit and untextured: texturing is already off when
// the frame reaches the course, because the room and stairs leave it off.
void Triangle::drawAlone() const {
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

// The blend, depth and material calls of Triangle::drawAlone give the same values
// for every triangle, so they are made once, before the first visible one,
// and every visible triangle goes into one primitive with its colour given
// between triangles: GL rasterises each triangle of a GL_TRIANGLES primitive
// on its own, so the pixels are those of one primitive per triangle (the
// frame comparison probe checks it).
void drawCourse(const std::vector<Triangle>& triangles, DrawPath path) {
  if (path == DrawPath::Plain) {
    for (const Triangle& t : triangles) t.drawAlone();
    return;
  }
  bool begun = false;
  for (const Triangle& t : triangles) {
    const Tuple& c = t.color;
    if (c.x == 0 && c.y == 0 && c.z == 0) continue;
    if (!begun) {
      glDisable(GL_BLEND);
      glEnable(GL_DEPTH_TEST);
      glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, kSpecular);
      glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, kShininess);
      glBegin(GL_TRIANGLES);
      begun = true;
    }
    glColor3f(c.x, c.y, c.z);
    const Tuple n = t.normal();
    for (const Tuple& v : t.vertices) {
      glNormal3f(n.x, n.y, n.z);
      glVertex3f(v.x, v.y, v.z);
    }
  }
  if (begun) glEnd();
}
