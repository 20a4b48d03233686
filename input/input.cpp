// The player's keys and buttons, as GLUT delivers them: each key the game
// knows becomes a command for the play mode, which decides what it does in
// the state the world is in (world/play_mode.h). Free look is the world's
// own, in every mode.
#include <optional>

#include "world/golf_world.h"

namespace {

// GLUT's codes, repeated here so that the input needs no GLUT header.
constexpr int kKeyLeft = 100, kKeyUp = 101, kKeyRight = 102, kKeyDown = 103;
constexpr int kLeftButton = 0, kButtonDown = 0;

std::optional<Command> characterCommand(unsigned char key) {
  switch (key) {
    case ' ':
      return Command::Shoot;
    case 'R':
      return Command::Restart;
    case 'z':
      return Command::PrintEye;
    case 'c':
      return Command::BehindBall;
    case 'v':
      return Command::Overview;
    case 'a':
      return Command::Follow;
    case 'g':
      return Command::Wraith;
    case 'l':
      return Command::Guide;
    case '\r':
      return Command::Next;
    default:
      return std::nullopt;
  }
}

std::optional<Command> specialKeyCommand(int key) {
  switch (key) {
    case kKeyLeft:
      return Command::AimLeft;
    case kKeyRight:
      return Command::AimRight;
    case kKeyUp:
      return Command::PowerUp;
    case kKeyDown:
      return Command::PowerDown;
    default:
      return std::nullopt;
  }
}

}  // namespace

void GolfWorld::keyboard(unsigned char key, int, int) {
  if (const std::optional<Command> command = characterCommand(key)) {
    playMode().command(*this, *command);
  }
}

void GolfWorld::keyboard2(int key, int, int) {
  if (const std::optional<Command> command = specialKeyCommand(key)) {
    playMode().command(*this, *command);
  }
}

void GolfWorld::mouse(int button, int state, int, int) {
  if (button != kLeftButton || state != kButtonDown) return;
  mouseLook = !mouseLook;
  // Free look takes the view from wherever the camera is, glide or overview.
  if (mouseLook) {
    follow.glide.stop();
    overview.shown = false;
  }
}

void GolfWorld::CheckForMovement() {
  if (mouseLook) camera.CheckForMovement();
}
