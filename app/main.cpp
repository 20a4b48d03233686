// Wraithputt: the entry point and the GLUT callbacks. The callbacks keep no
// state of their own; each fetches the world and forwards to it.
#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glut.h>

#include <cstdlib>
#include <iostream>
#include <vector>

#include "app/command_line.h"
#include "app/step_gate.h"
#include "assets/textures.h"
#include "world/golf_world.h"
#include "world/round.h"

GLfloat ambienceOne[] = {0.1f, 0.1f, 0.1f, 1.0f};
GLfloat diffuseOne[] = {0.5f, 0.4f, 0.0f, 1.0f};
GLfloat light_specularOne[] = {0.0f, 0.0f, 0.0f, 1.0f};
GLfloat LightPositionOne[] = {35.0f, 20.0f, -5.0f, 1.0f};

GLfloat ambienceTwo[] = {0.0f, 0.0f, 0.0f, 1.0f};
GLfloat diffuseTwo[] = {0.3f, 0.3f, 0.0f, 1.0f};
GLfloat light_specularTwo[] = {1.0f, 1.0f, 0.0f, 1.0f};
GLfloat LightPositionTwo[] = {5.0f, 5.0f, -20.0f, 20.0f};  // the point (0.25, 0.25, -1)

GLfloat ambienceThree[] = {0.0f, 0.0f, 0.0f, 1.0f};
GLfloat diffuseThree[] = {0.3f, 0.0f, 0.0f, 1.0f};
GLfloat light_specularThree[] = {1.0f, 0.0f, 0.0f, 1.0f};
GLfloat LightPositionThree[] = {-5.0f, -5.0f, 0.0f, 1.0f};

GLint fogMode[] = {GL_EXP, GL_EXP2, GL_LINEAR};
GLint fogfilter = 1;  // GL_EXP2
GLfloat fogColor[] = {0.25f, 0.25f, 0.25f, 0.0f};
GLfloat g_Shine = 50.0f;

namespace {

const char* const kIntroduction[] = {
    "Welcome, player.  You find yourself in a courtyard, your head aching",
    "a golf paddle in your hand.",
    "You hear murmers in the background, a soft cry.",
    "You look before you and see a black ball on the ground, a hole down a ramp.",
    "To your left, a long-blocked doorway, perhaps your only way out of here.",
    "",
    "You steady the paddle in your hand, and hope your actions don't awaken any",
    " resting spirits that may dwell within these walls...",
    "",
    "",
};

void setLight(GLenum light, const GLfloat* ambient, const GLfloat* diffuse, const GLfloat* position,
              const GLfloat* specular) {
  glLightfv(light, GL_AMBIENT, ambient);
  glLightfv(light, GL_DIFFUSE, diffuse);
  glLightfv(light, GL_POSITION, position);
  glLightfv(light, GL_SPECULAR, specular);
  glEnable(light);
}

}  // namespace

// The fixed OpenGL state, set once.
void init() {
  // The projection is never set again; reshape keeps the viewport square so
  // the aspect of 1 stays right.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, 1.0, 1.0, 100.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();

  glClearColor(0.2f, 0.2f, 0.2f, 0.0f);
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glEnable(GL_TEXTURE_2D);
  glShadeModel(GL_SMOOTH);

  // Given while the model-view matrix is the identity and never again, so the
  // lights stay fixed to the viewer whatever the camera does.
  setLight(GL_LIGHT0, ambienceOne, diffuseOne, LightPositionOne, light_specularOne);
  setLight(GL_LIGHT1, ambienceTwo, diffuseTwo, LightPositionTwo, light_specularTwo);
  setLight(GL_LIGHT2, ambienceThree, diffuseThree, LightPositionThree, light_specularThree);
  glEnable(GL_LIGHTING);
  glEnable(GL_COLOR_MATERIAL);

  glFogi(GL_FOG_MODE, fogMode[fogfilter]);
  glFogfv(GL_FOG_COLOR, fogColor);
  glFogf(GL_FOG_DENSITY, 0.035f);
  glHint(GL_FOG_HINT, GL_DONT_CARE);
  glFogf(GL_FOG_START, 4.0f);  // start and end matter only to GL_LINEAR
  glFogf(GL_FOG_END, 5.0f);
  glEnable(GL_FOG);

  const GLfloat specular[] = {0.71f, 0.71f, 0.71f, 1.0f};
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, g_Shine);
}

void display() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  GolfWorld::instance()->displayWorld(DrawPath::Fast);
  glutSwapBuffers();
}

// A square viewport at the lower-left corner: the picture is never stretched,
// and the strip beside it shows the clear colour.
void reshape(int width, int height) {
  if (width >= height) {
    glViewport(0, 0, height, height);
  } else {
    glViewport(0, 0, width, width);
  }
}

// The game's clock: at most one step per call, waiting for it while the ball
// rolls (step_gate.h); a redraw always.
void idle() {
  idleCall(*GolfWorld::instance());
  glutPostRedisplay();
}

void golfkeyboard(unsigned char key, int x, int y) {
  GolfWorld::instance()->keyboard(key, x, y);
}

void golfkeyboard2(int key, int x, int y) {
  GolfWorld::instance()->keyboard2(key, x, y);
}

void golfmouse(int button, int state, int x, int y) {
  GolfWorld::instance()->mouse(button, state, x, y);
}

int main(int argc, char** argv) {
  // Our own options are read before GLUT opens the display, so --help and a
  // mistyped option are answered without one; GLUT gets only its own options.
  const CommandLine commandLine = readCommandLine(argc, argv);
  if (commandLine.action == CommandLine::Action::Help) {
    std::cout << kUsage << '\n' << kKeys << std::flush;
    return 0;
  }
  if (commandLine.action == CommandLine::Action::Refuse) {
    std::cerr << "wraithputt: " << commandLine.problem << '\n' << kUsage;
    return 2;
  }
  std::vector<std::string> glutStrings = commandLine.glutArgs;
  std::vector<char*> glutArgv;
  for (std::string& a : glutStrings) glutArgv.push_back(a.data());
  glutArgv.push_back(nullptr);
  int glutArgc = static_cast<int>(glutStrings.size());

  glutInit(&glutArgc, glutArgv.data());
  glutInitWindowSize(600, 600);
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
  glutCreateWindow("Wraithputt");
  glutDisplayFunc(display);
  glutReshapeFunc(reshape);
  glutIdleFunc(idle);
  glutKeyboardFunc(golfkeyboard);
  glutSpecialFunc(golfkeyboard2);
  glutMouseFunc(golfmouse);
  init();

  // The world loads its textures and scenery only when asked: the headless
  // tools build worlds without them.
  GolfWorld::hooks.loadTextures = loadAllTextures;
  GolfWorld::hooks.loadScenery = true;
  GolfWorld* world = GolfWorld::instance();

  for (const char* line : kIntroduction) std::cout << line << '\n';
  std::cout << std::flush;

  if (commandLine.files.empty()) {
    // readFile has said on standard error why the course could not be read.
    if (!world->readFile("config.txt")) std::exit(1);
    world->reset();
  } else {
    // Lives as long as the world that plays it.
    static GolfRound round(commandLine.files, std::cerr);
    if (round.count() == 0 || !round.start(*world, 0)) {
      std::cerr << "wraithputt: no hole of the round can be read\n";
      std::exit(1);
    }
    world->round = &round;
    // The textures stay for the whole round; the next holes need not make
    // them again.
    GolfWorld::hooks.loadTextures = nullptr;
  }
  glutMainLoop();
  return 0;
}
