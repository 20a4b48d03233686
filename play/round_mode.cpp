// The round as the world's play mode: the keys that are the round's own, the
// follow after each rest, the glide and the overview in the frame, the guide
// and the trail on the ground, and the texts the frame shows. What a key does
// in a round is decided here alone.
#include <optional>

#include "platform/clock.h"
#include "play/follow.h"
#include "play/round.h"
#include "play/wraith.h"
#include "world/golf_world.h"
#include "world/single_hole.h"

void GolfRound::command(GolfWorld& world, Command command) {
  // The follow is a choice for the whole round, made at any time. In free
  // look the A key steps to the left and arrives here too; it is left to that.
  if (command == Command::Follow) {
    if (!world.mouseLook) world.follow.on = !world.follow.on;
    return;
  }
  if (command == Command::Guide) {
    guide_.on = !guide_.on;
    return;
  }
  if (aimKeys_.command(world, command, platform::clockMillis())) return;
  if (!world.paused) return;
  switch (command) {
    case Command::Restart:
      world.reset();
      startHoleAim(world);
      break;
    case Command::BehindBall:
      viewBehindBallInOpen(world, false);
      break;
    case Command::Overview:
      viewHoleOverview(world);
      break;
    case Command::Wraith:
      toggleWraith(world);
      break;
    case Command::Next:
      if (world.won) next(world);
      break;
    default:
      SingleHole::holeCommand(world, command);
      break;
  }
}

void GolfRound::strokeRested(GolfWorld& world) {
  followAfterRest(world);
}

void GolfRound::frameStarts(GolfWorld& world, int32_t now) {
  chaseTheBall(world);
  if (world.follow.glide.active()) world.follow.glide.apply(world.camera, now);
}

std::optional<float> GolfRound::overviewFog(const GolfWorld& world) const {
  if (!world.overview.shown) return std::nullopt;
  return world.overview.fogDensity;
}

const GroundMarks* GolfRound::groundMarks(const GolfWorld& world) {
  return guide_.marks(world);
}

std::optional<OverlayTexts> GolfRound::overlay(const GolfWorld& world) const {
  OverlayTexts texts;
  if (!world.won) {
    texts.statusLine = statusLine(world);
    // The keys, on the first hole until the first stroke.
    texts.keysLine = current_ == 0 && world.strokes == 0;
    texts.titleLines = titleLines(world);
    return texts;
  }
  texts.holedLines = holedLines();
  texts.scoreFirstLine = scoreFirstLine(world);
  // With several players, after the hole's last one, the table of scores.
  if (playerCount() > 1 && lastTurn()) texts.table = table();
  return texts;
}
