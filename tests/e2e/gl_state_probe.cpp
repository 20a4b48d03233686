// The OpenGL state the drawing code hands along the frame, checked in a real
// GL context (a GLUT window on the display the e2e runner provides): the room
// and stairs leave texturing off for the untextured course of the next frame,
// the ball leaves blending off and the depth test on, the overlay restores
// both matrices, and nothing leaves the model-view matrix changed; a round's
// frames (the overview, the chase) hand on the same.
#include <GL/gl.h>
#include <GL/glut.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include <cstring>
#include <iostream>
#include <memory>
#include <sstream>

#include "draw/ground_marks_draw.h"
#include "draw/textures.h"
#include "app/leak_check.h"
#include "course/draw_path.h"
#include "world/golf_world.h"
#include "play/round.h"

namespace {

class GlStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GolfWorld::hooks = WorldHooks{};
    GolfWorld::hooks.console = &console;
    world = std::make_unique<GolfWorld>();
    hTexture = 11;
    skyTexture = 12;
    brickTexture = 13;
    rockTexture = 14;
    groundTexture = 15;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(1, 2, 3);  // a camera-like transform to compare against
    glEnable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glColor4f(0.1f, 0.2f, 0.3f, 1);
    glNormal3f(0, 0, 1);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  }
  void TearDown() override {
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    GolfWorld::hooks = WorldHooks{};
  }

  static void expectColor(float r, float g, float b, float a = 1) {
    GLfloat c[4];
    glGetFloatv(GL_CURRENT_COLOR, c);
    EXPECT_FLOAT_EQ(c[0], r);
    EXPECT_FLOAT_EQ(c[1], g);
    EXPECT_FLOAT_EQ(c[2], b);
    EXPECT_FLOAT_EQ(c[3], a);
  }
  static GLint boundTexture() {
    GLint t = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &t);
    return t;
  }
  static void modelView(GLfloat m[16]) { glGetFloatv(GL_MODELVIEW_MATRIX, m); }
  static void expectModelViewUnchanged(const GLfloat before[16]) {
    GLfloat after[16];
    modelView(after);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], before[i]) << "entry " << i;
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
  }

  std::ostringstream console;
  std::unique_ptr<GolfWorld> world;
};

TEST_F(GlStateTest, RoomLeavesTexturingOffAndBrickBound) {
  GLfloat before[16];
  modelView(before);
  glDisable(GL_LIGHTING);  // the sky turns it off and the rock turns it on again
  world->drawRoom();
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  expectColor(0.5f, 0.5f, 0.5f);
  EXPECT_EQ(boundTexture(), 13);
  expectModelViewUnchanged(before);
}

TEST_F(GlStateTest, StairsLeaveWhiteAndHBoundAndLightingAsItWas) {
  for (bool lit : {true, false}) {
    GLfloat before[16];
    modelView(before);
    if (lit)
      glEnable(GL_LIGHTING);
    else
      glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    world->drawStairs();
    EXPECT_EQ(glIsEnabled(GL_LIGHTING), lit ? GL_TRUE : GL_FALSE);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    expectColor(1, 1, 1);
    EXPECT_EQ(boundTexture(), 11);
    expectModelViewUnchanged(before);
  }
}

TEST_F(GlStateTest, DrawnTriangleLeavesItsColourAndFaceNormal) {
  Triangle t(Tuple(0, 0, 0), Tuple(0, 0, 1), Tuple(1, 0, 0));  // facing up
  t.setVisual(Tuple(0.25f, 0.5f, 0.75f));
  t.contactNormal = Tuple(1, 0, 0);  // a contact's normal: not what is drawn
  glEnable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  t.drawAlone();
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  expectColor(0.25f, 0.5f, 0.75f);
  GLfloat n[3];
  glGetFloatv(GL_CURRENT_NORMAL, n);
  EXPECT_FLOAT_EQ(n[0], 0);
  EXPECT_FLOAT_EQ(n[1], 1);
  EXPECT_FLOAT_EQ(n[2], 0);
}

TEST_F(GlStateTest, BlackTriangleChangesNothing) {
  Triangle t(Tuple(0, 0, 0), Tuple(0, 0, 1), Tuple(1, 0, 0));
  t.setVisual(Tuple(-0.0f, 0, 0));  // negative zero is black too
  glEnable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  t.drawAlone();
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  expectColor(0.1f, 0.2f, 0.3f);
}

TEST_F(GlStateTest, BallLeavesBlendingOffDepthOnAndTheMatrix) {
  GLfloat before[16];
  modelView(before);
  world->ball = GolfBall(Tuple(3, 4, 5));
  glEnable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  world->ball.draw();
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  expectColor(0.3f, 0.3f, 0.6f);
  expectModelViewUnchanged(before);
}

TEST_F(GlStateTest, OverlayRestoresBothMatricesAndTheDepthTest) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-1, 1, -1, 1, 1, 100);
  GLfloat projection[16];
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  glMatrixMode(GL_MODELVIEW);
  GLfloat before[16];
  modelView(before);
  for (bool won : {false, true}) {
    world->won = won;
    world->strokes = 3;
    world->drawPowerBar();
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    expectModelViewUnchanged(before);
    GLfloat p[16];
    glGetFloatv(GL_PROJECTION_MATRIX, p);
    EXPECT_EQ(std::memcmp(p, projection, sizeof p), 0) << "won " << won;
  }
}

TEST_F(GlStateTest, WholeFrameEndsWithTexturingOffAndDepthOn) {
  world->readFile(WP_FIXTURES "/hole_course.txt");
  world->reset();
  // With the wraith too: its glow hands on blending off and depth writes on.
  for (bool wraith : {false, true}) {
    world->wraith.shots = wraith ? std::vector<Shot>{{0, 1}} : std::vector<Shot>{};
    for (bool paused : {true, false}) {
      SCOPED_TRACE(std::string(paused ? "paused" : "rolling") + (wraith ? ", wraith" : ""));
      world->paused = paused;
      glLoadIdentity();
      world->displayWorld(DrawPath::Fast);
      EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
      EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
      EXPECT_FALSE(glIsEnabled(GL_BLEND));
      EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
      GLboolean depthWrites = GL_FALSE;
      glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
      EXPECT_TRUE(depthWrites);
      GLint mode = 0;
      glGetIntegerv(GL_MATRIX_MODE, &mode);
      EXPECT_EQ(mode, GL_MODELVIEW);
    }
  }
  world->wraith.shots.clear();
}

// The round's lines switch lighting and fog off for themselves only: the
// overlay hands on the same state with a round as without one.
TEST_F(GlStateTest, TheRoundsLinesLeaveTheOverlaysStateAsItWas) {
  struct State {
    GLboolean lighting, fog, texture, colorMaterial, depth;
    GLfloat color[4], modelView[16], projection[16];
    bool operator==(const State& o) const {
      return lighting == o.lighting && fog == o.fog && texture == o.texture &&
             colorMaterial == o.colorMaterial && depth == o.depth &&
             std::memcmp(color, o.color, sizeof color) == 0 &&
             std::memcmp(modelView, o.modelView, sizeof modelView) == 0 &&
             std::memcmp(projection, o.projection, sizeof projection) == 0;
    }
  };
  auto state = [] {
    State s;
    s.lighting = glIsEnabled(GL_LIGHTING);
    s.fog = glIsEnabled(GL_FOG);
    s.texture = glIsEnabled(GL_TEXTURE_2D);
    s.colorMaterial = glIsEnabled(GL_COLOR_MATERIAL);
    s.depth = glIsEnabled(GL_DEPTH_TEST);
    glGetFloatv(GL_CURRENT_COLOR, s.color);
    glGetFloatv(GL_MODELVIEW_MATRIX, s.modelView);
    glGetFloatv(GL_PROJECTION_MATRIX, s.projection);
    return s;
  };
  glEnable(GL_FOG);
  GolfRound round({WP_FIXTURES "/hole_course.txt", WP_FIXTURES "/hole_course.txt"}, std::cerr);
  // Two players, the second holed: the holed lines and the table of scores.
  GolfRound pair({WP_FIXTURES "/hole_course.txt"}, std::cerr, {"Ann", "Bob"});
  ASSERT_TRUE(pair.start(*world, 0));
  world->setMode(&pair);
  world->win();
  pair.next(*world);
  world->win();
  ASSERT_TRUE(pair.lastTurn());
  ASSERT_TRUE(round.start(*world, 0));
  for (GolfRound* played : {&round, &pair}) {
    for (bool won : {false, true}) {
      world->won = won;
      glColor4f(0.1f, 0.2f, 0.3f, 1);
      world->setMode(nullptr);
      world->drawPowerBar();
      const State alone = state();
      glColor4f(0.1f, 0.2f, 0.3f, 1);
      world->setMode(played);
      world->drawPowerBar();
      EXPECT_TRUE(state() == alone) << "won " << won << ", players " << played->playerCount();
      EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
      EXPECT_TRUE(glIsEnabled(GL_FOG));
    }
  }
  world->setMode(nullptr);
}

// v's frame in a round is drawn in thinner fog with its marks over the
// scene; the frame gives the game's fog back, and the marks leave lighting,
// the depth test and the line width as they were.
TEST_F(GlStateTest, TheOverviewsFrameGivesTheFogBack) {
  glEnable(GL_FOG);
  glFogi(GL_FOG_MODE, GL_EXP2);
  // Thicker than any overview's, so that a frame that kept the overview's
  // fog would show here.
  glFogf(GL_FOG_DENSITY, 0.05f);
  GolfRound round({WP_FIXTURES "/hole_course.txt"}, std::cerr);
  ASSERT_TRUE(round.start(*world, 0));
  world->setMode(&round);
  for (unsigned char key : {'v', 'c'}) {
    world->paused = true;
    world->keyboard(key, 0, 0);
    EXPECT_EQ(world->overview.shown, key == 'v');
    if (key == 'v') {
      EXPECT_LE(world->overview.fogDensity, 0.035f);
    }
    for (bool paused : {true, false}) {
      world->paused = paused;
      glLoadIdentity();
      world->displayWorld(DrawPath::Fast);
      GLfloat density = 0, width = 0;
      glGetFloatv(GL_FOG_DENSITY, &density);
      glGetFloatv(GL_LINE_WIDTH, &width);
      EXPECT_FLOAT_EQ(density, 0.05f) << key << " paused " << paused;
      EXPECT_FLOAT_EQ(width, 1) << key;
      EXPECT_TRUE(glIsEnabled(GL_FOG));
      EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
      EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
      EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    }
  }
  world->setMode(nullptr);
}

// A frame of a rolling ball in a round: the chase places the eye behind the
// ball before the view is set, and the frame hands on the state it always does.
TEST_F(GlStateTest, TheChasesFrameEndsAsEveryFrameDoes) {
  GolfRound round({WP_FIXTURES "/hole_course.txt"}, std::cerr);
  ASSERT_TRUE(round.start(*world, 0));
  world->setMode(&round);
  world->aimPower = 20;
  world->keyboard(' ', 0, 0);
  ASSERT_FALSE(world->paused);
  for (int frame = 0; frame < 30 && !world->paused; ++frame) {
    world->timeStep();
    glLoadIdentity();
    world->displayWorld(DrawPath::Fast);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
  }
  EXPECT_TRUE(world->follow.chase.active());
  // The eye rode along: behind the ball, within a few units of it.
  const Tuple ball = world->ball.positionAt(0);
  const CVector3 e = world->camera.position;
  EXPECT_LT((Tuple(e.x, e.y, e.z) - ball).length(), 8.0f) << ball;
  world->setMode(nullptr);
}

// The guide and the trail on the ground, plain and thick (v), and v's thick
// aim arrow, leave every state the rest of the frame reads as they found it;
// a round's whole frame with them ends as any frame does.
TEST_F(GlStateTest, TheGuideAndTrailLeaveTheStateAsItWas) {
  struct State {
    GLboolean enabled[7], depthWrites;
    GLint blendSrc, blendDst, depthFunc;
    GLfloat color[4], normal[3], lineWidth, offsetFactor, offsetUnits, modelView[16];
    bool operator==(const State& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
  };
  auto state = [] {
    State s;
    std::memset(&s, 0, sizeof s);
    const GLenum caps[] = {GL_LIGHTING, GL_FOG, GL_TEXTURE_2D, GL_BLEND, GL_DEPTH_TEST};
    for (int i = 0; i < 5; ++i) s.enabled[i] = glIsEnabled(caps[i]);
    s.enabled[5] = glIsEnabled(GL_COLOR_MATERIAL);
    s.enabled[6] = glIsEnabled(GL_POLYGON_OFFSET_FILL);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &s.depthWrites);
    glGetIntegerv(GL_BLEND_SRC, &s.blendSrc);
    glGetIntegerv(GL_BLEND_DST, &s.blendDst);
    glGetIntegerv(GL_DEPTH_FUNC, &s.depthFunc);
    glGetFloatv(GL_CURRENT_COLOR, s.color);
    glGetFloatv(GL_CURRENT_NORMAL, s.normal);
    glGetFloatv(GL_LINE_WIDTH, &s.lineWidth);
    glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &s.offsetFactor);
    glGetFloatv(GL_POLYGON_OFFSET_UNITS, &s.offsetUnits);
    glGetFloatv(GL_MODELVIEW_MATRIX, s.modelView);
    return s;
  };

  // The first hole of the round after its first stroke has rested: the
  // guide from the rest and the stroke's trail behind it.
  GolfRound round({WP_FIXTURES "/../../../data/round/hole1.txt"}, std::cerr);
  ASSERT_TRUE(round.start(*world, 0));
  world->setMode(&round);
  world->aimAngle = 33;
  world->aimPower = 13;
  world->keyboard(' ', 0, 0);
  for (int step = 0; step < MAX_SHOT_STEPS && !world->paused; ++step) world->timeStep();
  ASSERT_TRUE(world->paused && !world->won);

  glEnable(GL_FOG);
  for (unsigned char key : {'c', 'v'}) {
    world->keyboard(key, 0, 0);
    const GroundMarks* marks = round.groundMarks(*world);
    ASSERT_NE(marks, nullptr);
    ASSERT_FALSE(marks->guide.empty());
    ASSERT_GE(marks->trail.size(), 2u);
    EXPECT_EQ(marks->thick, key == 'v');
    // Settings unlike any the marks use, so that one they leave shows.
    glColor4f(0.1f, 0.2f, 0.3f, 1);
    glNormal3f(0, 0, 1);
    glPolygonOffset(0.5f, 0.25f);
    glBlendFunc(GL_ONE, GL_ZERO);
    const State before = state();
    drawGroundMarks(*marks, world->camera.position);
    drawThickAimArrow(world->ball.position, world->aimAngle);
    EXPECT_TRUE(state() == before) << key;
    glPolygonOffset(0, 0);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    glLoadIdentity();
    world->displayWorld(DrawPath::Fast);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_TRUE(depthWrites);
    GLfloat width = 0, factor = 1;
    glGetFloatv(GL_LINE_WIDTH, &width);
    glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &factor);
    EXPECT_FLOAT_EQ(width, 1) << key;
    EXPECT_FLOAT_EQ(factor, 0) << key;
  }
  world->setMode(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  glutInit(&argc, argv);
  std::atexit(checkLeaksNow);  // before GLUT's exit handler closes the display
  glutInitWindowSize(64, 64);
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
  glutCreateWindow("gl state probe");
  return RUN_ALL_TESTS();
}
