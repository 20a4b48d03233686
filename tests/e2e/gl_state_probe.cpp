// The OpenGL state the drawing code hands along the frame, checked in a real
// GL context (a GLUT window on the display the e2e runner provides): the room
// and stairs leave texturing off for the untextured course of the next frame,
// the ball leaves blending off and the depth test on, the overlay restores
// both matrices, and nothing leaves the model-view matrix changed.
#include <GL/gl.h>
#include <GL/glut.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include <cstring>
#include <iostream>
#include <memory>
#include <sstream>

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
