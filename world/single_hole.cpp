/*
 * Turns each key command into at most one call on the world and keeps no state of its own. The
 * member command only forwards to the static table, so another mode can use the table without a
 * SingleHole.
 */
#include "world/single_hole.h"

#include "world/golf_world.h"

void SingleHole::command(GolfWorld& world, Command command) {
  holeCommand(world, command);
}

void SingleHole::holeCommand(GolfWorld& world, Command command) {
  if (!world.paused) return;
  switch (command) {
    case Command::Shoot:
      // A paused world may be aiming or already holed, so won is asked as well.
      if (!world.won) world.shoot();
      break;
    case Command::Restart:
      world.reset();
      break;
    case Command::PrintEye:
      world.printEye();
      break;
    case Command::BehindBall:
      world.viewBehindBall();
      break;
    case Command::Overview:
      world.viewBallAndHole();
      break;
    // Shift or not, the arrows step as they always have.
    case Command::AimLeft:
    case Command::AimLeftFine:
      world.turnAimLeft();
      break;
    case Command::AimRight:
    case Command::AimRightFine:
      world.turnAimRight();
      break;
    case Command::PowerUp:
    case Command::PowerUpFine:
      world.raisePower();
      break;
    case Command::PowerDown:
    case Command::PowerDownFine:
      world.lowerPower();
      break;
    // With no default label, a compiler's switch warning can point out a Command added later.
    case Command::TurnKeyUp:
    case Command::Follow:
    case Command::Wraith:
    case Command::Guide:
    case Command::Next:
      break;
  }
}
