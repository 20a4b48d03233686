// The game draws its models from display lists, one geometry for all the
// models read from a file, leaves out the glowing models while they cannot be
// seen and gives the course's shared state once; the plain way (immediate
// mode, every call for every triangle, every model with its own copy of its
// file) is what it must match. Here, in a real Mesa
// context with the real course, models and textures, whole 600 x 600 frames
// are drawn both ways and compared byte for byte, and so are the current
// normal, colour and texture coordinate that the scenery leaves behind (the
// overlay is lit with that normal).
#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glut.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/leak_check.h"
#include "assets/ms3d.h"
#include "draw/textures.h"
#include "bench/terrain.h"
#include "draw/course_draw.h"
#include "draw/gl_setup.h"
#include "world/golf_world.h"
#include "play/round.h"

namespace {

constexpr int kSize = 600;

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

// The scenery's models and the file each is read from.
const struct {
  std::unique_ptr<Model> GolfWorld::*model;
  const char* file;
} kScenery[] = {
    {&GolfWorld::skull1, "skulltest.ms3d"}, {&GolfWorld::skull2, "skulltest.ms3d"},
    {&GolfWorld::skull3, "skulltest.ms3d"}, {&GolfWorld::skull4, "skulltest.ms3d"},
    {&GolfWorld::goblin1, "goblin.ms3d"},   {&GolfWorld::goblin2, "goblin.ms3d"},
    {&GolfWorld::goblin3, "goblin.ms3d"},   {&GolfWorld::stones1, "stones.ms3d"},
    {&GolfWorld::stones2, "stones.ms3d"},   {&GolfWorld::paddleModel, "paddle.ms3d"},
    {&GolfWorld::ghost1, "ghostbig.ms3d"},  {&GolfWorld::ghost2, "ghostbig.ms3d"},
    {&GolfWorld::ghost3, "ghostbig.ms3d"},  {&GolfWorld::ghost4, "ghostbig.ms3d"},
};

class DrawPaths : public ::testing::Test {
 protected:
  // Two worlds on the real course: `fast` as the game builds it, and `plain`,
  // whose every model is given a geometry read from its file for it alone.
  // The textures are loaded once; both worlds' rooms bind them.
  void SetUp() override {
    ASSERT_EQ(chdir(WP_GAME_DIR), 0) << "the built game directory " << WP_GAME_DIR;
    fast = makeWorld(loadAllTextures);
    plain = makeWorld(nullptr);
    ASSERT_FALSE(HasFatalFailure());
    for (const auto& s : kScenery) {
      auto own = std::make_shared<MilkshapeModel>();
      ASSERT_TRUE(own->loadModelData(s.file)) << s.file;
      (plain.get()->*s.model)->geometry = std::move(own);
    }
    // As the game sets it up, with the viewport its reshape gives a square
    // window.
    setFixedGlState();
    glViewport(0, 0, kSize, kSize);
  }
  void TearDown() override {
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    GolfWorld::hooks = WorldHooks{};
  }

  std::unique_ptr<GolfWorld> makeWorld(void (*loadTextures)()) {
    GolfWorld::hooks = WorldHooks{};
    GolfWorld::hooks.console = &console;
    GolfWorld::hooks.loadTextures = loadTextures;
    GolfWorld::hooks.loadScenery = true;
    auto w = std::make_unique<GolfWorld>();
    EXPECT_FALSE(w->skull1->geometry->triangles.empty()) << "the models were not built";
    EXPECT_TRUE(w->readFile("config.txt"));
    w->reset();
    return w;
  }

  // Makes the same change to both worlds.
  template <typename Change>
  void both(Change change) {
    change(*fast);
    change(*plain);
  }

  Drawn frame(GolfWorld& w, DrawPath path) {
    // Each frame starts from the same current values, whatever the last left.
    glColor4f(0.1f, 0.2f, 0.3f, 1);
    glNormal3f(0, 0, 1);
    glTexCoord2f(0.5f, 0.5f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    w.displayWorld(path);
    Drawn d;
    readCurrent(d);
    d.pixels.resize(size_t{kSize} * kSize * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, d.pixels.data());
    glutSwapBuffers();
    return d;
  }

  // The plain frame, then the fast one twice: the first fast frame compiles
  // the display lists, the second only calls them. All three start from the
  // GL state found here (the first frame of all finds texturing on, as the
  // game's set-up leaves it; later ones find it as a frame leaves it); then
  // one more fast frame moves the state on, as the game's next frame would.
  void expectSameFrames(const char* what) {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    const Drawn reference = frame(*plain, DrawPath::Plain);
    for (int i = 0; i < 2; ++i) {
      glPopAttrib();
      glPushAttrib(GL_ALL_ATTRIB_BITS);
      const Drawn drawn = frame(*fast, DrawPath::Fast);
      size_t differ = 0;
      for (size_t p = 0; p < reference.pixels.size(); p += 4) {
        if (std::memcmp(&reference.pixels[p], &drawn.pixels[p], 4) != 0) ++differ;
      }
      EXPECT_EQ(differ, 0u) << what << ", fast frame " << i + 1 << ": pixels that differ";
      expectSameCurrent(reference, drawn, what);
    }
    glPopAttrib();
    frame(*fast, DrawPath::Fast);
  }

  std::ostringstream console;
  std::unique_ptr<GolfWorld> fast, plain;
};

// The start view while aiming (skulls and ghosts at opacity 0, left out), a
// glowing roll (all drawn, partly overlapping), the paddle mid-swing, and the
// holed state (paddle hidden, score text).
TEST_F(DrawPaths, WholeFramesAreTheSame) {
  expectSameFrames("aiming");

  both([](GolfWorld& w) {
    w.paused = false;
    w.ball.velocity = Tuple(3, 0, -2);
    for (int i = 0; i < 40; ++i) {
      w.simTime += static_cast<float>(DT);
      w.updateModels();
    }
    w.paddleSwing = 0.8f;
  });
  expectSameFrames("rolling");

  both([](GolfWorld& w) { w.ball.velocity = Tuple(0.01f, 0, 0); });  // glowing, barely
  expectSameFrames("slow");

  both([](GolfWorld& w) {
    w.ball.velocity = Tuple(0, 0, 0);
    w.paused = true;
    w.won = true;
  });
  expectSameFrames("holed");
}

// The round's lines on the overlay (the status line while aiming, the holed
// line under the score text), and the views the c and v keys give.
TEST_F(DrawPaths, RoundLinesAndCameraViewsAreTheSame) {
  std::ostringstream errors;
  GolfRound round({"config.txt", "config.txt"}, errors);
  ASSERT_EQ(round.count(), 2u) << errors.str();
  both([&round](GolfWorld& w) { w.setMode(&round); });
  expectSameFrames("aiming in a round");
  both([](GolfWorld& w) { w.won = true; });
  expectSameFrames("holed in a round");
  both([](GolfWorld& w) {
    w.setMode(nullptr);
    w.won = false;
    w.aimAngle = 30;
    w.viewBehindBall();
  });
  expectSameFrames("behind the ball");
  both([](GolfWorld& w) { w.viewBallAndHole(); });
  expectSameFrames("from above");
}

// A round's rolling frames: the chase placing the eye behind the ball, and
// the eye (the follow off) inside a ghost and then beside a goblin, which the
// round leaves out near the eye, on both paths alike.
TEST_F(DrawPaths, TheChaseAndTheSceneryNearTheEyeAreTheSame) {
  std::ostringstream errors;
  GolfRound round({"config.txt"}, errors);
  ASSERT_EQ(round.count(), 1u) << errors.str();
  both([&round](GolfWorld& w) {
    w.setMode(&round);
    w.paused = false;
    w.ball.velocity = Tuple(6, 0, -2);
    for (int i = 0; i < 40; ++i) {
      w.simTime += static_cast<float>(DT);
      w.updateModels();
    }
  });
  expectSameFrames("chasing");
  ASSERT_TRUE(fast->follow.chase.active());
  both([](GolfWorld& w) {
    w.follow.on = false;
    const Tuple ghost = Tuple(0, 2, 10) + w.ghost1->position;
    w.camera.PlaceCamera(CVector3(ghost.x, ghost.y + 0.5f, ghost.z),
                         CVector3(ghost.x + 10, ghost.y, ghost.z + 10));
  });
  expectSameFrames("inside a ghost");
  both([](GolfWorld& w) {
    w.camera.PlaceCamera(CVector3(23.5f, 1.5f, 23), CVector3(25, 1, 23));
  });
  expectSameFrames("beside a goblin");
  both([](GolfWorld& w) {
    w.setMode(nullptr);
    w.follow.on = true;
    w.ball.velocity = Tuple(0, 0, 0);
    w.paused = true;
  });
}

// How many of the course's chunks the view leaves out, by the matrices the
// frame draws the course with; and how many chunks there are.
std::pair<size_t, size_t> chunksLeftOut(GolfWorld& world) {
  glLoadIdentity();
  world.camera.Look();
  GLfloat clip[16];
  currentClipMatrix(clip);
  const CourseMesh mesh = buildCourseMesh(world.triangles);
  size_t out = 0;
  for (const CourseChunk& c : mesh.chunks) out += boxOutsideView(clip, c.low, c.high);
  return {out, mesh.chunks.size()};
}

// The course drawn from its arrays with the chunks outside the view left
// out: every shipped hole from its start view, and a terrain of 20,000
// triangles from views that leave out some of its chunks or all of them.
TEST_F(DrawPaths, CourseChunksLeftOutChangeNoPixel) {
  std::vector<std::string> holes = {"config.txt"};
  for (int i = 1; std::filesystem::exists("round/hole" + std::to_string(i) + ".txt"); ++i) {
    holes.push_back("round/hole" + std::to_string(i) + ".txt");
  }
  ASSERT_GE(holes.size(), 2u) << "the round's holes were not built";
  for (const std::string& hole : holes) {
    both([&hole](GolfWorld& w) {
      ASSERT_TRUE(w.readFile(hole));
      w.reset();
    });
    expectSameFrames(hole.c_str());
  }

  const std::string terrainText = terrain::text(20000, 1, terrain::heightAt);
  both([&terrainText](GolfWorld& w) {
    std::istringstream in(terrainText);
    w.readCourseRecords(in, "terrain");
  });
  const struct {
    CVector3 eye, view;
    const char* what;
    bool allOut;
  } views[] = {
      {{0, 3, 0}, {10, 0, 3}, "low over the middle", false},
      {{-60, 8, -60}, {0, 0, 0}, "from beyond a corner", false},
      {{0, 30, 0.01f}, {0, 0, 0}, "straight down from above", false},
      {{0, 300, 0.01f}, {0, 0, 0}, "from beyond the far plane", true},
  };
  for (const auto& v : views) {
    both([&v](GolfWorld& w) { w.camera.PlaceCamera(v.eye, v.view); });
    expectSameFrames(v.what);
    const auto [out, all] = chunksLeftOut(*fast);
    // The course alone leaves what the plain path leaves, though the chunk
    // of the last visible triangle may be left out, and no array enabled.
    Drawn alone[2];
    CourseMesh mesh;
    for (DrawPath path : {DrawPath::Plain, DrawPath::Fast}) {
      glColor4f(0.1f, 0.2f, 0.3f, 1);
      glNormal3f(0, 0, 1);
      drawCourse(fast->triangles, path, mesh);
      readCurrent(alone[path == DrawPath::Fast]);
    }
    expectSameCurrent(alone[0], alone[1], v.what);
    for (GLenum array : {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY}) {
      EXPECT_FALSE(glIsEnabled(array)) << v.what;
    }
    EXPECT_GT(out, 0u) << v.what << ": none of " << all << " left out";
    EXPECT_EQ(out == all, v.allOut) << v.what << ": " << out << " of " << all << " left out";
  }
}

// The scenery alone: whatever is left out, the normal, colour and texture
// coordinate after it are those the last skull's last corner leaves.
TEST_F(DrawPaths, SceneryLeavesTheSameCurrentValues) {
  for (bool paddle : {true, false}) {
    both([paddle](GolfWorld& w) { w.paddleVisible = paddle; });
    Drawn d[2];
    for (int p = 0; p < 2; ++p) {
      glNormal3f(0, 0, 1);
      glTexCoord2f(0.5f, 0.5f);
      if (p == 0) {
        fast->drawScenery(DrawPath::Fast);
      } else {
        plain->drawScenery(DrawPath::Plain);
      }
      readCurrent(d[p]);
    }
    expectSameCurrent(d[1], d[0], paddle ? "with the paddle" : "without the paddle");
    const ModelGeometry& skull = *fast->skull1->geometry;
    const ModelGeometry::Triangle& last =
        skull.triangles[skull.meshes.back().triangleIndices.back()];
    EXPECT_EQ(std::memcmp(d[0].normal, last.vertexNormals[2], sizeof d[0].normal), 0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  glutInit(&argc, argv);
  std::atexit(checkLeaksNow);  // before GLUT's exit handler closes the display
  glutInitWindowSize(kSize, kSize);
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
  glutCreateWindow("draw paths probe");
  return RUN_ALL_TESTS();
}
