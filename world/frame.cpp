#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glut.h>

#include "course/draw_path.h"
#include "world/golf_world.h"
#include "world/power_bar.h"

namespace {

constexpr float kFlagHeight = 5.0f;

void bitmapText(const std::string& text) {
  for (unsigned char c : text) glutBitmapCharacter(GLUT_BITMAP_TIMES_ROMAN_24, c);
}

}  // namespace

// One frame, seen from the camera. The caller has cleared the buffers and
// loaded the identity; it swaps the buffers afterwards.
void GolfWorld::displayWorld() {
  camera.Look();
  // A move made here shows from the next frame on: this frame's view is set.
  CheckForMovement();

  drawCourse(triangles);
  ball.draw();

  // The flag over the hole: a pole and a pennant pointing along -z.
  const Tuple& h = holeCenter;
  glColor4f(0.8f, 0.0f, 0.0f, 1.0f);
  glBegin(GL_LINES);
  glVertex3f(h.x, h.y, h.z);
  glVertex3f(h.x, h.y + kFlagHeight, h.z);
  glEnd();
  glBegin(GL_TRIANGLES);
  glVertex3f(h.x, h.y + kFlagHeight, h.z);
  glVertex3f(h.x, h.y + kFlagHeight, h.z - 1);
  glVertex3f(h.x, h.y + kFlagHeight - 0.5f, h.z);
  glEnd();

  drawRoom();
  drawStairs();
  drawModels();

  // Aiming and holed states only; nothing while the ball rolls.
  if (paused) drawPowerBar();
  // Turns the view by the mouse's motion, for the next frame.
  if (mouseLook) camera.Update();
}

// The overlay is drawn with the frame's lighting, colour material and fog as
// they are, so its colours are lit like any surface; only the depth test is
// switched off, so the scene cannot hide it.
void GolfWorld::drawPowerBar() {
  if (!won) {
    // The aim arrow, 2 long, in the ball's horizontal plane: angle 0 points
    // along +x, 90 along -z, as the shot will go.
    glPushMatrix();
    const Tuple p = ball.positionAt(0);
    glColor3f(1, 1, 1);
    glTranslatef(p.x, p.y, p.z);
    glRotatef(aimAngle, 0, 1, 0);
    glBegin(GL_LINES);
    glVertex3f(0, 0, 0);
    glVertex3f(2, 0, 0);
    glVertex3f(1.8f, 0, 0.2f);
    glVertex3f(2, 0, 0);
    glVertex3f(1.8f, 0, -0.2f);
    glVertex3f(2, 0, 0);
    glEnd();
    glPopMatrix();
  }

  // Overlay coordinates run from -1 to 1 across the square viewport.
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  gluOrtho2D(-1, 1, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);

  if (!won) {
    const float x = powerBarSplitX(aimPower);
    glColor3f(1, 0, 0);
    glBegin(GL_QUADS);
    glVertex2f(-0.8f, -0.8f);
    glVertex2f(x, -0.8f);
    glVertex2f(x, -0.75f);
    glVertex2f(-0.8f, -0.75f);
    glEnd();
    glColor3f(0, 1, 0);
    glBegin(GL_QUADS);
    glVertex2f(x, -0.8f);
    glVertex2f(0.8f, -0.8f);
    glVertex2f(0.8f, -0.75f);
    glVertex2f(x, -0.75f);
    glEnd();
  } else {
    glLoadIdentity();
    glColor3f(0.5f, 1.0f, 1.0f);
    glRasterPos2f(-0.2f, 0.2f);
    bitmapText(kScoreFirstLine);
    glRasterPos2f(-0.2f, 0.0f);
    bitmapText(strokesLine(strokes));
  }

  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glEnable(GL_DEPTH_TEST);
}
