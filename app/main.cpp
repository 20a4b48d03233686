// Wraithputt: the entry point and the GLUT callbacks. The callbacks keep no
// state of their own; each fetches the world and forwards to it.
#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/freeglut.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <vector>

#include "app/command_line.h"
#include "app/leak_check.h"
#include "app/step_gate.h"
#include "app/window_geometry.h"
#include "draw/gl_setup.h"
#include "draw/textures.h"
#include "platform/data_files.h"
#include "platform/input.h"
#include "platform/printable_text.h"
#include "platform/standard_streams.h"
#include "play/replay_round.h"
#include "play/round_start.h"
#include "world/golf_world.h"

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

// --name, else the login name, else a plain word.
std::string playerName(const CommandLine& commandLine) {
  if (!commandLine.name.empty()) return commandLine.name;
  const std::string login = platform::loginName();
  return isPlayerName(login) ? login : "player";
}

}  // namespace

void display() {
  GolfWorld* world = GolfWorld::instance();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  world->displayWorld(DrawPath::Fast);
  glutSwapBuffers();
  // Once a course's first frame is on screen, and while the ball rests, the
  // collision index is built for the next shot: on a course of a million
  // triangles that takes most of a second, which the shot's first step
  // would otherwise wait for.
  if (world->paused) world->prepareCollisionIndex();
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

// The game's clock: one step per call for the single hole, up to five in a
// round when behind, waiting for it while the ball rolls (step_gate.h); a
// redraw always.
void idle() {
  idleCall(*GolfWorld::instance());
  glutPostRedisplay();
}

void golfkeyboard(unsigned char key, int x, int y) {
  GolfWorld::instance()->keyboard(key, x, y);
}

void golfkeyboard2(int key, int x, int y) {
  // Only GLUT's callbacks may ask it for the modifiers.
  GolfWorld::instance()->keyboard2(key, x, y, (glutGetModifiers() & GLUT_ACTIVE_SHIFT) != 0);
}

void golfkeyboard2up(int key, int x, int y) {
  GolfWorld::instance()->keyboard2Up(key, x, y);
}

void golfmouse(int button, int state, int x, int y) {
  GolfWorld::instance()->mouse(button, state, x, y);
}

int main(int argc, char** argv) {
  // Before anything opens: a descriptor 0, 1 or 2 left closed (`>&-`) would
  // go to the display's socket, and the console lines with it.
  platform::openClosedStandardStreams();
  // The console lines are a courtesy: a closed standard output (the game
  // piped into `head`, a terminal gone) must not end the round. Writes then
  // fail quietly instead of raising SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);

  // Our own options are read before GLUT opens the display, so --help and a
  // mistyped option are answered without one; GLUT gets only its own options.
  const CommandLine commandLine = readCommandLine(argc, argv);
  if (commandLine.action == CommandLine::Action::Help) {
    std::cout << kUsage << '\n' << kKeys << std::flush;
    return 0;
  }
  if (commandLine.action == CommandLine::Action::Refuse) {
    // The problem quotes what was typed: control bytes in it are not the terminal's.
    std::cerr << "wraithputt: " << platform::printableText(commandLine.problem) << '\n' << kUsage;
    return 2;
  }
  // A replay is read before the window opens: one that cannot be read ends
  // the game at once, as a mistyped option does.
  Replay replay;
  if (!commandLine.replay.empty()) {
    std::string problem;
    if (!readReplayFile(commandLine.replay, replay, problem)) {
      std::cerr << "wraithputt: " << platform::printableText(commandLine.replay) << ": " << problem
                << '\n';
      return 2;
    }
    if (!commandLine.files.empty()) {
      std::cerr << "wraithputt: --replay plays the replay's own holes; it takes no FILE\n"
                << kUsage;
      return 2;
    }
  }
  std::vector<std::string> glutStrings = commandLine.glutArgs;
  std::vector<char*> glutArgv;
  for (std::string& a : glutStrings) glutArgv.push_back(a.data());
  glutArgv.push_back(nullptr);
  int glutArgc = static_cast<int>(glutStrings.size());

  // Before glutInit, so that a -geometry on the command line overrides it.
  glutInitWindowSize(kWindowWidth, kWindowHeight);
  glutInit(&glutArgc, glutArgv.data());
  // Registered after GLUT's own exit handler, so run before it.
  std::atexit(checkLeaksNow);
  // The screen is known once GLUT has opened the display.
  if (const std::optional<WindowGeometry> geometry = geometryAmong(commandLine.glutArgs)) {
    const std::string problem =
        windowSizeProblem(*geometry, glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT));
    if (!problem.empty()) {
      std::cerr << "wraithputt: " << problem << '\n';
      return 2;
    }
  }
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
  glutCreateWindow("Wraithputt");
  glutDisplayFunc(display);
  glutReshapeFunc(reshape);
  glutIdleFunc(idle);
  glutKeyboardFunc(golfkeyboard);
  glutSpecialFunc(golfkeyboard2);
  glutSpecialUpFunc(golfkeyboard2up);
  glutMouseFunc(golfmouse);
  // GLUT closes the display before it ends the game (app/leak_check.h).
  glutCloseFunc(checkLeaksNow);
  setFixedGlState();

  // The world loads its textures and scenery only when asked: the headless
  // tools build worlds without them.
  GolfWorld::hooks.loadTextures = loadAllTextures;
  GolfWorld::hooks.loadScenery = true;
  GolfWorld* world = GolfWorld::instance();

  for (const char* line : kIntroduction) std::cout << line << '\n';
  std::cout << std::flush;

  // The mode the options ask for: the single hole of config.txt, a replay or
  // a round. It lives as long as the world that plays in it.
  static std::unique_ptr<PlayMode> mode;
  if (commandLine.replay.empty() && commandLine.files.empty() && !commandLine.round) {
    // readFile has said on standard error why the course could not be read.
    if (!world->readFile("config.txt")) return 1;
    world->reset();
  } else {
    if (!commandLine.replay.empty()) {
      mode = startReplay(*world, replay, std::cerr);
    } else {
      // One player is named by --name or the login name; several by --players.
      const std::vector<std::string> names = commandLine.players.empty()
                                                 ? std::vector<std::string>{playerName(commandLine)}
                                                 : commandLine.players;
      mode = startRound(*world, commandLine.files, names, commandLine.strokeLimit, std::cerr);
    }
    if (!mode) return 1;  // with the reason on standard error
    world->setMode(mode.get());
    // A round's turning keys tell a held key from one pressed again
    // (play/aim_keys.h); where the server cannot say, each repeat turns as
    // a press does.
    platform::sendKeyRepeatsAsPresses();
    // The textures stay for the whole round; the next holes need not make
    // them again.
    GolfWorld::hooks.loadTextures = nullptr;
  }
  glutMainLoop();
  return 0;
}
