#include "draw/ground_marks_draw.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "physics/aim.h"

namespace {

// Marks are drawn this far above the ground, and pulled towards the eye by
// a polygon offset besides, so the ground they lie on never covers them.
constexpr float kAboveGround = 0.02f;
// A dot's half-width: this many units near the eye, and never less than this
// share of its distance from it, so far dots still show.
constexpr float kDotHalf = 0.05f, kDotShare = 0.006f;
// From high above everything is far: a share of the distance that makes
// each dot some ten pixels wide.
constexpr float kThickDotShare = 0.007f;
// The outline's width over the mark's own.
constexpr float kOutline = 1.7f;
// The ring where the last stroke was struck, as a share of a dot's size.
constexpr float kStruckRing = 3.0f;

const float kOutlineColour[4] = {0.05f, 0.05f, 0.1f, 0.85f};
const float kGuideColour[4] = {1.0f, 1.0f, 1.0f, 0.95f};
const float kBounceColour[4] = {1.0f, 0.95f, 0.45f, 0.95f};
const float kTrailColour[4] = {0.85f, 0.85f, 1.0f, 0.45f};
const float kTrailOutline[4] = {0.05f, 0.05f, 0.1f, 0.35f};

float distance(const Tuple& p, const CVector3& eye) {
  const float dx = p.x - eye.x, dy = p.y - eye.y, dz = p.z - eye.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

float halfWidth(const Tuple& p, const CVector3& eye, bool thick) {
  return std::max(kDotHalf, (thick ? kThickDotShare : kDotShare) * distance(p, eye));
}

// A flat square on the ground, turned to stand on a corner along x.
void dot(const Tuple& p, float half) {
  const float y = p.y + kAboveGround;
  glVertex3f(p.x + half, y, p.z);
  glVertex3f(p.x, y, p.z - half);
  glVertex3f(p.x - half, y, p.z);
  glVertex3f(p.x, y, p.z + half);
}

void ring(const Tuple& p, float radius) {
  constexpr int kSegments = 16;
  glBegin(GL_LINE_LOOP);
  for (int i = 0; i < kSegments; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / kSegments;
    glVertex3f(p.x + radius * std::cos(a), p.y + kAboveGround, p.z + radius * std::sin(a));
  }
  glEnd();
}

void trail(const GroundMarks& marks, const CVector3& eye) {
  if (marks.trail.size() < 2 && !marks.struck) return;
  const float width = marks.thick ? 3.0f : 2.0f;
  for (int pass = 0; pass < 2; ++pass) {
    glColor4fv(pass == 0 ? kTrailOutline : kTrailColour);
    glLineWidth(pass == 0 ? width + 2 : width);
    glBegin(GL_LINE_STRIP);
    for (const Tuple& p : marks.trail) glVertex3f(p.x, p.y + kAboveGround, p.z);
    glEnd();
    if (marks.struck) {
      glColor4fv(pass == 0 ? kOutlineColour : kGuideColour);
      const Tuple& at = marks.trail.front();
      ring(at, kStruckRing * halfWidth(at, eye, marks.thick));
    }
  }
}

void guide(const GroundMarks& marks, const CVector3& eye) {
  if (marks.guide.empty()) return;
  const size_t straight = marks.guide.size() - std::min(marks.bounceDots, marks.guide.size());
  glColor4fv(kOutlineColour);
  glBegin(GL_QUADS);
  for (const Tuple& p : marks.guide) dot(p, kOutline * halfWidth(p, eye, marks.thick));
  glEnd();
  glBegin(GL_QUADS);
  for (size_t i = 0; i < marks.guide.size(); ++i) {
    glColor4fv(i < straight ? kGuideColour : kBounceColour);
    const Tuple& p = marks.guide[i];
    dot(p, halfWidth(p, eye, marks.thick));
  }
  glEnd();
}

}  // namespace

void drawGroundMarks(const GroundMarks& marks, const CVector3& eye) {
  if (marks.guide.empty() && marks.trail.empty()) return;
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_DEPTH_BUFFER_BIT |
               GL_COLOR_BUFFER_BIT | GL_POLYGON_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  if (marks.thick) {
    glDisable(GL_DEPTH_TEST);
  } else {
    glEnable(GL_DEPTH_TEST);
  }
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1, -2);
  trail(marks, eye);
  guide(marks, eye);
  glPopAttrib();
}

void drawThickAimArrow(const Tuple& ball, float aimAngle) {
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_DEPTH_TEST);
  const Tuple d = aimDirection(aimAngle);
  const Tuple left(d.z, 0, -d.x);
  const Tuple tip = ball + 2.0f * d;
  const Tuple back = ball + 1.6f * d;
  const Tuple barbs[2] = {back + 0.3f * left, back - 0.3f * left};
  for (int pass = 0; pass < 2; ++pass) {
    glLineWidth(pass == 0 ? 8.0f : 4.0f);
    if (pass == 0) {
      glColor3f(kOutlineColour[0], kOutlineColour[1], kOutlineColour[2]);
    } else {
      glColor3f(1, 1, 1);
    }
    glBegin(GL_LINES);
    glVertex3f(ball.x, ball.y, ball.z);
    glVertex3f(tip.x, tip.y, tip.z);
    for (const Tuple& b : barbs) {
      glVertex3f(b.x, b.y, b.z);
      glVertex3f(tip.x, tip.y, tip.z);
    }
    glEnd();
  }
  glPopAttrib();
}
