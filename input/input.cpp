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

std::optional<Command> specialKeyCommand(int key, bool shift) {
  switch (key) {
    case kKeyLeft:
      return shift ? Command::AimLeftFine : Command::AimLeft;
    case kKeyRight:
      return shift ? Command::AimRightFine : Command::AimRight;
    case kKeyUp:
      return shift ? Command::PowerUpFine : Command::PowerUp;
    case kKeyDown:
      return shift ? Command::PowerDownFine : Command::PowerDown;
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

void GolfWorld::keyboard2(int key, int, int, bool shift) {
  if (const std::optional<Command> command = specialKeyCommand(key, shift)) {
    playMode().command(*this, *command);
  }
}

void GolfWorld::keyboard2Up(int key, int, int) {
  // A held turning key ends here; the round turns it the faster the longer
  // it was held.
  if (key == kKeyLeft || key == kKeyRight) playMode().command(*this, Command::TurnKeyUp);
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
