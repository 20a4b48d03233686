#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glut.h>

#include <cmath>
#include <optional>

#include "draw/course_draw.h"
#include "draw/ground_marks_draw.h"
#include "draw/power_bar.h"
#include "draw/wraith_draw.h"
#include "platform/clock.h"
#include "world/golf_world.h"

namespace {

constexpr float kFlagHeight = 5.0f;

void bitmapText(const std::string& text, void* font = GLUT_BITMAP_TIMES_ROMAN_24) {
  for (unsigned char c : text) glutBitmapCharacter(font, c);
}

// The width of a text in overlay units, where the view is 2 wide.
float textWidth(const std::string& text, void* font = GLUT_BITMAP_TIMES_ROMAN_24) {
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  const float side = viewport[2] > 0 ? static_cast<float>(viewport[2]) : 600.0f;
  return 2.0f *
         static_cast<float>(
             glutBitmapLength(font, reinterpret_cast<const unsigned char*>(text.c_str()))) /
         side;
}

// The round's overlay texts, each with its baseline starting at overlay (x, y),
// in the score text's colour. Unlit and unfogged, and ringed by a one-pixel
// dark outline, they read on any background. The GL state is left as it was
// found.
struct PlacedText {
  std::string text;
  float x, y;
  void* font = GLUT_BITMAP_TIMES_ROMAN_24;
};
void outlinedTexts(const std::vector<PlacedText>& texts) {
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  glDisable(GL_TEXTURE_2D);

  // glBitmap with no image moves the raster position by whole pixels.
  glColor3f(0.05f, 0.05f, 0.1f);
  for (const PlacedText& t : texts) {
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        if (dx == 0 && dy == 0) continue;
        glRasterPos2f(t.x, t.y);
        glBitmap(0, 0, 0, 0, static_cast<float>(dx), static_cast<float>(dy), nullptr);
        bitmapText(t.text, t.font);
      }
    }
  }
  glColor3f(0.5f, 1.0f, 1.0f);
  for (const PlacedText& t : texts) {
    glRasterPos2f(t.x, t.y);
    bitmapText(t.text, t.font);
  }
  glPopAttrib();
}

// A line centred across the view; one too wide for it starts at the left edge.
PlacedText centred(const std::string& text, float y, void* font = GLUT_BITMAP_TIMES_ROMAN_24) {
  const float width = textWidth(text, font);
  return {text, width < 1.96f ? -width / 2 : -0.98f, y, font};
}

// Baselines of the round's lines: the status line near the top while aiming,
// the holed lines under the two lines of the score text, one under another.
constexpr float kStatusLineY = 0.88f;
constexpr float kHoledLineY = -0.2f;
// The hole's title as it starts, under a status line that may take two lines.
constexpr float kTitleLineY = 0.6f;
// The keys, above the power bar on the first hole until the first stroke; in
// a smaller face, so that each line fits across the view. The arrows' line
// stands above the others'.
constexpr float kKeysLineY = -0.68f, kArrowKeysLineY = -0.6f;
constexpr const char* kArrowKeysLine = "Arrows aim and power: held, faster; with Shift, finer";
constexpr const char* kKeysLine = "Space shoot  c behind  v overview  a follow  l guide";

// The overview's marks: a ring round the ball and one round the hole, drawn
// over everything, unlit and unfogged, a fixed share of their distance wide
// so they show the same size from any height.
constexpr float kMarkShare = 0.03f;
void markRing(const Tuple& at, const CVector3& eye, float r, float g, float b) {
  const float dx = at.x - eye.x, dy = at.y - eye.y, dz = at.z - eye.z;
  const float radius = kMarkShare * std::sqrt(dx * dx + dy * dy + dz * dz);
  glColor3f(r, g, b);
  glBegin(GL_LINE_LOOP);
  constexpr int kSegments = 24;
  for (int i = 0; i < kSegments; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / kSegments;
    glVertex3f(at.x + radius * std::cos(a), at.y, at.z + radius * std::sin(a));
  }
  glEnd();
}

// `hole` is null for a course without one.
void drawOverviewMarks(const Tuple& ball, const Tuple* hole, const CVector3& eye) {
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_DEPTH_TEST);
  glLineWidth(3);
  markRing(ball, eye, 1.0f, 1.0f, 0.0f);
  if (hole) markRing(*hole, eye, 1.0f, 0.1f, 0.1f);
  glPopAttrib();
}

constexpr float kLineSpacing = 0.1f;
// The scorecard table in the holed state, from the top where the status line
// stands while aiming: the left edge of the names, and the right edges of the
// hole's and the total's columns.
constexpr float kTableNameX = -0.9f, kTableHoleRight = 0.45f, kTableTotalRight = 0.85f;

// A line too wide for the view in the large font (the status line with every
// note it can carry) is drawn in the small one, and one too wide for that goes
// on below itself, broken at `gap`: the status line between its fields, the
// holed lines between words.
void addCentred(std::vector<PlacedText>& texts, const std::string& text, const std::string& gap,
                float& y) {
  void* font = GLUT_BITMAP_TIMES_ROMAN_24;
  if (textWidth(text, font) >= 1.96f) font = GLUT_BITMAP_HELVETICA_18;
  const auto fits = [font](const std::string& line) { return textWidth(line, font) < 1.96f; };
  for (const std::string& line : wrapLine(text, gap, fits)) {
    texts.push_back(centred(line, y, font));
    y -= kLineSpacing;
  }
}

// The mode's texts laid out for the frame: the status line while aiming;
// once holed the holed lines, and the table of scores when there is one.
std::vector<PlacedText> placedTexts(bool won, const OverlayTexts& mode) {
  std::vector<PlacedText> texts;
  float y = won ? kHoledLineY : kStatusLineY;
  if (!won) {
    addCentred(texts, mode.statusLine, "  ", y);
    y = kTitleLineY;
    for (const std::string& line : mode.titleLines) addCentred(texts, line, " ", y);
    return texts;
  }
  for (const std::string& line : mode.holedLines) addCentred(texts, line, " ", y);
  if (!mode.table.empty()) {
    y = kStatusLineY;
    for (const OverlayTexts::TableRow& row : mode.table) {
      texts.push_back({row.name, kTableNameX, y});
      texts.push_back({row.hole, kTableHoleRight - textWidth(row.hole), y});
      texts.push_back({row.total, kTableTotalRight - textWidth(row.total), y});
      y -= kLineSpacing;
    }
  }
  return texts;
}

}  // namespace

// One frame, seen from the camera, drawn along `path` (the game's is Fast).
// The caller has cleared the buffers and loaded the identity; it swaps the
// buffers afterwards.
void GolfWorld::displayWorld(DrawPath path) {
  // In a round the eye may be gliding behind the ball after a stroke.
  playMode().frameStarts(*this, platform::clockMillis());
  // The overview is drawn in thinner fog; the game's comes back with the
  // attributes at the end of the frame.
  const std::optional<float> overviewFog = playMode().overviewFog(*this);
  const bool overview = overviewFog.has_value();
  if (overview) {
    glPushAttrib(GL_FOG_BIT);
    glFogf(GL_FOG_DENSITY, *overviewFog);
  }
  camera.Look();
  // A move made here shows from the next frame on: this frame's view is set.
  CheckForMovement();

  drawCourse(triangles, path, courseMesh);
  ball.draw();

  // The flag over the hole: a pole and a pennant pointing along -z.
  if (hasHole) {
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
  }

  drawRoom();
  drawStairs();
  drawScenery(path);
  // The mode's marks on the ground: in a round, the guide along the aim and
  // the last stroke's trail.
  if (const GroundMarks* marks = playMode().groundMarks(*this)) {
    drawGroundMarks(*marks, camera.position);
  }
  if (overview) {
    drawOverviewMarks(ball.positionAt(0), hasHole ? &holeCenter : nullptr, camera.position);
  }

  // The wraith last of the scene: it adds light onto what is drawn and hides
  // nothing.
  if (wraithOn()) drawWraith(wraith.ball);

  // Aiming and holed states only; nothing while the ball rolls.
  if (paused) drawPowerBar();
  if (overview) glPopAttrib();
  // Turns the view by the mouse's motion, for the next frame.
  if (mouseLook) camera.Update();
}

// The overlay is drawn with the frame's lighting, colour material and fog as
// they are, so its colours are lit like any surface; only the depth test is
// switched off, so the scene cannot hide it.
void GolfWorld::drawPowerBar() {
  if (!won && playMode().overviewFog(*this)) {
    // From high above the one-pixel arrow is lost on the greens.
    drawThickAimArrow(ball.positionAt(0), aimAngle);
  } else if (!won) {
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

  // The mode's own texts, if it has any.
  const std::optional<OverlayTexts> modeTexts = playMode().overlay(*this);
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
  } else if (modeTexts) {
    // Where the single hole puts it, but drawn as the mode's own lines are.
    glLoadIdentity();
    const std::string first = !modeTexts->scoreFirstLine.empty() ? modeTexts->scoreFirstLine
                              : pickedUp                         ? kPickedUpFirstLine
                                                                 : kScoreFirstLine;
    outlinedTexts({{first, -0.2f, 0.2f},
                   {pickedUp ? pickedUpLine(strokes) : strokesLine(strokes), -0.2f, 0.0f}});
    // The colour the single hole's score text leaves, for what comes after.
    glColor3f(0.5f, 1.0f, 1.0f);
  } else {
    glLoadIdentity();
    glColor3f(0.5f, 1.0f, 1.0f);
    glRasterPos2f(-0.2f, 0.2f);
    bitmapText(kScoreFirstLine);
    glRasterPos2f(-0.2f, 0.0f);
    bitmapText(strokesLine(strokes));
  }
  if (modeTexts) outlinedTexts(placedTexts(won, *modeTexts));
  if (modeTexts && modeTexts->keysLine) {
    outlinedTexts({centred(kArrowKeysLine, kArrowKeysLineY, GLUT_BITMAP_HELVETICA_18),
                   centred(kKeysLine, kKeysLineY, GLUT_BITMAP_HELVETICA_18)});
  }

  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glEnable(GL_DEPTH_TEST);
}
