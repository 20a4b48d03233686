#include <GL/gl.h>

#include "course/course_mesh.h"
#include "draw/course_draw.h"
#include "physics/triangle.h"

namespace {
const GLfloat kSpecular[4] = {0.71f, 0.71f, 0.71f, 1.0f};
const GLfloat kShininess = 50.0f;
}  // namespace

// Course surfaces are flat, lit and untextured: texturing is already off when
// the frame reaches the course, because the room and stairs leave it off.
void Triangle::drawAlone() const {
  // Black marks an invisible wall: it stays in the course and still collides.
  if (invisible()) return;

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

void currentClipMatrix(float clip[16]) {
  GLfloat projection[16], modelView[16];
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) {
        sum += static_cast<double>(projection[row + 4 * k]) * modelView[k + 4 * col];
      }
      clip[row + 4 * col] = static_cast<GLfloat>(sum);
    }
  }
}

// The blend, depth and material calls of Triangle::drawAlone give the same
// values for every triangle, so they are made once, before the first visible
// one. The visible triangles are drawn from vertex arrays that hold what the
// plain path sends, chunk by chunk in course order; GL rasterises each
// triangle of a GL_TRIANGLES draw on its own, so the pixels are those of one
// primitive per triangle, and a chunk left out for lying outside the view
// would have drawn none (the frame comparison probe checks both). The arrays
// leave the current colour and normal undefined, so the last visible
// triangle's are given afterwards, as the plain path leaves them.
void drawCourse(const std::vector<Triangle>& triangles, DrawPath path, CourseMesh& mesh) {
  if (path == DrawPath::Plain) {
    for (const Triangle& t : triangles) t.drawAlone();
    return;
  }
  if (mesh.builtFrom != triangles.size()) mesh = buildCourseMesh(triangles);
  if (!mesh.anyVisible) return;

  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, kSpecular);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, kShininess);

  GLfloat clip[16];
  currentClipMatrix(clip);

  constexpr GLsizei kStride = CourseMesh::kFloatsPerCorner * sizeof(GLfloat);
  const GLfloat* base = mesh.corners.data();
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glColorPointer(3, GL_FLOAT, kStride, base);
  glNormalPointer(GL_FLOAT, kStride, base + 3);
  glVertexPointer(3, GL_FLOAT, kStride, base + 6);
  glEnableClientState(GL_COLOR_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_VERTEX_ARRAY);
  // Runs of chunks in view go to GL in one draw each.
  size_t runFirst = 0, runCount = 0;
  auto flush = [&] {
    if (runCount > 0) {
      glDrawArrays(GL_TRIANGLES, static_cast<GLint>(runFirst), static_cast<GLsizei>(runCount));
    }
    runCount = 0;
  };
  for (const CourseChunk& c : mesh.chunks) {
    if (boxOutsideView(clip, c.low, c.high)) {
      flush();
      continue;
    }
    if (runCount == 0) runFirst = c.first;
    runCount += c.count;
  }
  flush();
  glPopClientAttrib();

  glColor3f(mesh.lastColor.x, mesh.lastColor.y, mesh.lastColor.z);
  glNormal3f(mesh.lastNormal.x, mesh.lastNormal.y, mesh.lastNormal.z);
}
