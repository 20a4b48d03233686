// The game draws its models from display lists, one copy of each file's
// geometry for all the models read from it, leaves out the glowing models
// while they cannot be seen and gives the course's shared state once; the
// plain way (immediate mode, every call for every triangle, every model with
// its own copy of its file) is what it must match. Here, in a real Mesa
// context with the real course, models and textures, whole 600 x 600 frames
// are drawn both ways and compared byte for byte, and so are the current
// normal, colour and texture coordinate that the scenery leaves behind (the
// overlay is lit with that normal).
#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glut.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <vector>

#include "assets/ms3d.h"
#include "assets/textures.h"
#include "course/draw_path.h"
#include "world/golf_world.h"

namespace {

constexpr int kSize = 600;

// The game's fixed state, in kind: perspective, three lights, colour
// material, fog, the depth test.
void initState() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, 1.0, 1.0, 100.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glViewport(0, 0, kSize, kSize);
  glClearColor(0.2f, 0.2f, 0.2f, 0.0f);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glShadeModel(GL_SMOOTH);
  const GLfloat a0[] = {0.1f, 0.1f, 0.1f, 1}, d0[] = {0.5f, 0.4f, 0, 1}, p0[] = {35, 20, -5, 1};
  const GLfloat d1[] = {0.3f, 0.3f, 0, 1}, s1[] = {1, 1, 0, 1}, p1[] = {5, 5, -20, 20};
  const GLfloat d2[] = {0.3f, 0, 0, 1}, s2[] = {1, 0, 0, 1}, p2[] = {-5, -5, 0, 1};
  glLightfv(GL_LIGHT0, GL_AMBIENT, a0);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, d0);
  glLightfv(GL_LIGHT0, GL_POSITION, p0);
  glLightfv(GL_LIGHT1, GL_DIFFUSE, d1);
  glLightfv(GL_LIGHT1, GL_SPECULAR, s1);
  glLightfv(GL_LIGHT1, GL_POSITION, p1);
  glLightfv(GL_LIGHT2, GL_DIFFUSE, d2);
  glLightfv(GL_LIGHT2, GL_SPECULAR, s2);
  glLightfv(GL_LIGHT2, GL_POSITION, p2);
  for (GLenum l : {GL_LIGHT0, GL_LIGHT1, GL_LIGHT2}) glEnable(l);
  glEnable(GL_LIGHTING);
  glEnable(GL_COLOR_MATERIAL);
  const GLfloat fog[] = {0.25f, 0.25f, 0.25f, 0};
  glFogi(GL_FOG_MODE, GL_EXP2);
  glFogfv(GL_FOG_COLOR, fog);
  glFogf(GL_FOG_DENSITY, 0.035f);
  glEnable(GL_FOG);
}

// What a frame leaves: its pixels and the current values the next draw reads.
struct Drawn {
  std::vector<unsigned char> pixels;
  GLfloat normal[3], color[4], texCoord[4];
};

void readCurrent(Drawn& d) {
  glGetFloatv(GL_CURRENT_NORMAL, d.normal);
  glGetFloatv(GL_CURRENT_COLOR, d.color);
  glGetFloatv(GL_CURRENT_TEXTURE_COORDS, d.texCoord);
}

void expectSameCurrent(const Drawn& plain, const Drawn& fast, const char* what) {
  EXPECT_EQ(std::memcmp(plain.normal, fast.normal, sizeof plain.normal), 0)
      << what << ": normal " << plain.normal[0] << " " << plain.normal[1] << " " << plain.normal[2]
      << " became " << fast.normal[0] << " " << fast.normal[1] << " " << fast.normal[2];
  EXPECT_EQ(std::memcmp(plain.color, fast.color, sizeof plain.color), 0) << what << ": colour";
  EXPECT_EQ(std::memcmp(plain.texCoord, fast.texCoord, sizeof plain.texCoord), 0)
      << what << ": texture coordinate";
}

// For the plain frames: every model that shares another's geometry is
// replaced by one read from its own file, placed and coloured alike.
class OwnCopies {
 public:
  explicit OwnCopies(GolfWorld& w)
      : slots{{&w.skull2, "skulltest.ms3d"}, {&w.skull3, "skulltest.ms3d"},
              {&w.skull4, "skulltest.ms3d"}, {&w.goblin2, "goblin.ms3d"},
              {&w.goblin3, "goblin.ms3d"},   {&w.stones2, "stones.ms3d"},
              {&w.ghost2, "ghostbig.ms3d"},  {&w.ghost3, "ghostbig.ms3d"},
              {&w.ghost4, "ghostbig.ms3d"}} {
    for (Slot& s : slots) {
      s.copy = std::make_unique<MilkshapeModel>();
      s.copy->loadModelData(s.file);
    }
  }
  // Puts the copies in the world (or the game's models back).
  void swapIn() {
    for (Slot& s : slots) {
      MilkshapeModel* game = *s.slot;
      s.copy->position = game->position;
      s.copy->yaw = game->yaw;
      s.copy->color = game->color;
      s.copy->translucent = game->translucent;
      s.copy->opacity = game->opacity;
      *s.slot = s.copy.release();
      s.copy.reset(game);
    }
  }
  void sharedOnly() const {
    for (const Slot& s : slots) {
      ASSERT_NE(&(*s.slot)->geometry(), *s.slot) << s.file << ": a model with its own copy";
      ASSERT_TRUE((*s.slot)->triangles.empty()) << s.file;
      ASSERT_EQ(s.copy->triangles.size(), (*s.slot)->geometry().triangles.size()) << s.file;
    }
  }

 private:
  struct Slot {
    MilkshapeModel** slot;
    const char* file;
    std::unique_ptr<MilkshapeModel> copy{};
  };
  Slot slots[9];
};

class DrawPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(chdir(WP_GAME_DIR), 0) << "the built game directory " << WP_GAME_DIR;
    GolfWorld::hooks = WorldHooks{};
    GolfWorld::hooks.console = &console;
    GolfWorld::hooks.loadTextures = loadAllTextures;
    GolfWorld::hooks.loadScenery = true;
    world = std::make_unique<GolfWorld>();
    ASSERT_FALSE(world->skull1->triangles.empty()) << "the models were not built";
    ASSERT_TRUE(world->readFile("config.txt"));
    world->reset();
    copies = std::make_unique<OwnCopies>(*world);
    copies->sharedOnly();
    initState();
  }
  void TearDown() override {
    copies.reset();  // before the world, whose models the copies may hold
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    GolfWorld::hooks = WorldHooks{};
  }

  Drawn frame(bool plain) {
    if (plain) copies->swapIn();
    // Each frame starts from the same current values, whatever the last left.
    glColor4f(0.1f, 0.2f, 0.3f, 1);
    glNormal3f(0, 0, 1);
    glTexCoord2f(0.5f, 0.5f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    world->displayWorld(plain ? DrawPath::Plain : DrawPath::Fast);
    Drawn d;
    readCurrent(d);
    d.pixels.resize(size_t{kSize} * kSize * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, d.pixels.data());
    glutSwapBuffers();
    if (plain) copies->swapIn();
    return d;
  }

  // The plain frame, then the fast one twice: the first fast frame compiles
  // the display lists, the second only calls them.
  void expectSameFrames(const char* what) {
    const Drawn plain = frame(true);
    for (int i = 0; i < 2; ++i) {
      const Drawn fast = frame(false);
      size_t differ = 0;
      for (size_t p = 0; p < plain.pixels.size(); p += 4) {
        if (std::memcmp(&plain.pixels[p], &fast.pixels[p], 4) != 0) ++differ;
      }
      EXPECT_EQ(differ, 0u) << what << ", fast frame " << i + 1 << ": pixels that differ";
      expectSameCurrent(plain, fast, what);
    }
  }

  std::ostringstream console;
  std::unique_ptr<GolfWorld> world;
  std::unique_ptr<OwnCopies> copies;
};

// The start view while aiming (skulls and ghosts at opacity 0, left out), a
// glowing roll (all drawn, partly overlapping), the paddle mid-swing, and the
// holed state (paddle hidden, score text).
TEST_F(DrawPaths, WholeFramesAreTheSame) {
  expectSameFrames("aiming");

  world->paused = false;
  world->ball.velocity = Tuple(3, 0, -2);
  for (int i = 0; i < 40; ++i) {
    world->simTime += static_cast<float>(DT);
    world->updateModels();
  }
  world->paddleSwing = 0.8f;
  expectSameFrames("rolling");

  world->ball.velocity = Tuple(0.01f, 0, 0);  // glowing, barely
  expectSameFrames("slow");

  world->ball.velocity = Tuple(0, 0, 0);
  world->paused = true;
  world->won = true;
  expectSameFrames("holed");
}

// The scenery alone: whatever is left out, the normal, colour and texture
// coordinate after it are those the last skull's last corner leaves.
TEST_F(DrawPaths, SceneryLeavesTheSameCurrentValues) {
  for (bool paddle : {true, false}) {
    world->paddleVisible = paddle;
    Drawn d[2];
    for (int plain = 0; plain < 2; ++plain) {
      if (plain) copies->swapIn();
      glNormal3f(0, 0, 1);
      glTexCoord2f(0.5f, 0.5f);
      world->drawScenery(plain ? DrawPath::Plain : DrawPath::Fast);
      readCurrent(d[plain]);
      if (plain) copies->swapIn();
    }
    expectSameCurrent(d[1], d[0], paddle ? "with the paddle" : "without the paddle");
    const Model::Triangle& last =
        world->skull1->triangles[world->skull1->meshes.back().triangleIndices.back()];
    EXPECT_EQ(std::memcmp(d[0].normal, last.vertexNormals[2], sizeof d[0].normal), 0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  glutInit(&argc, argv);
  glutInitWindowSize(kSize, kSize);
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
  glutCreateWindow("draw paths probe");
  return RUN_ALL_TESTS();
}
