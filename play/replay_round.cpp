/*
 * Drives a round from recorded strokes instead of the player's keys. startReplay compares the
 * course files with their recorded hashes, builds the round and starts its first hole; from then
 * on tick does the playing, one stroke at a time, whenever the world waits for one. The aim time
 * and the ran-out flag belong to the current turn, and turnStarts resets both.
 */
#include "play/replay_round.h"

#include <ostream>

#include "platform/printable_text.h"
#include "platform/sha256.h"
#include "play/follow.h"
#include "world/golf_world.h"

namespace {

// How long a replayed stroke's aim shows before it is shot.
constexpr int32_t kReplayAimMillis = 900;

constexpr const char* kStrokesRanOutLine = "The replay's strokes ran out before the ball dropped";

std::vector<std::string> filesOf(const Replay& replay) {
  std::vector<std::string> files;
  for (const Replay::Hole& h : replay.holes) files.push_back(h.file);
  return files;
}

}  // namespace

ReplayRound::ReplayRound(const Replay& replay, std::ostream& errors)
    : GolfRound(filesOf(replay), errors, {}, 0) {
  replayHoles_.assign(count(), Replay::Hole{});
  size_t next = 0;
  for (const Replay::Hole& h : replay.holes) {
    // Keeps strokes beside their own hole when the round has fewer holes than the replay: with a,
    // b, c recorded and a, c in the round, a goes to 0, b is passed over and c goes to 1.
    if (next < count() && hole(next).file == h.file) replayHoles_[next++] = h;
  }
}

void ReplayRound::command(GolfWorld& world, Command command) {
  switch (command) {
    case Command::Shoot:
    case Command::Restart:
    case Command::AimLeft:
    case Command::AimRight:
    case Command::PowerUp:
    case Command::PowerDown:
    case Command::AimLeftFine:
    case Command::AimRightFine:
    case Command::PowerUpFine:
    case Command::PowerDownFine:
      return;
    // A command not listed above reaches the round, so a new one that aims or shoots must be added
    // there.
    default:
      GolfRound::command(world, command);
  }
}

void ReplayRound::tick(GolfWorld& world, int32_t now) {
  if (!world.paused || world.won) return;
  const Replay::Hole& h = replayHoles_[current()];
  // The strokes already taken index the next one: after 2, shots[2] is due, and with 3 recorded a
  // count of 3 means none is left.
  const size_t stroke = static_cast<size_t>(world.strokes);
  if (stroke >= h.shots.size()) {
    // The ball rests short of the hole with no stroke left to play: nothing
    // the player may do would end the hole. It ends as a ball picked up.
    strokesRanOut_ = true;
    world.pickUp();
    return;
  }
  if (aimShownSince_ < 0) {
    world.aimAngle = h.shots[stroke].angle;
    world.aimPower = h.shots[stroke].power;
    // Where c puts the eye in a round: behind the ball along this aim.
    viewBehindBallInOpen(world, false);
    // Starts the wait: an aim set at 5000 is shot by the first tick at 5900 or later. `now` must
    // not be negative, since that reads as not yet set.
    aimShownSince_ = now;
  } else if (now - aimShownSince_ >= kReplayAimMillis) {
    // Cleared so that the next stroke gets its own aim and wait.
    aimShownSince_ = -1;
    world.shoot();
  }
}

std::optional<OverlayTexts> ReplayRound::overlay(const GolfWorld& world) const {
  std::optional<OverlayTexts> texts = GolfRound::overlay(world);
  if (texts && world.won && strokesRanOut_) {
    texts->holedLines.insert(texts->holedLines.begin(), kStrokesRanOutLine);
  }
  return texts;
}

int ReplayRound::pickedUpStrokes(const GolfWorld& world) const {
  return world.strokes;
}

std::unique_ptr<ReplayRound> startReplay(GolfWorld& world, const Replay& replay,
                                         std::ostream& errors) {
  for (size_t i = 0; i < replay.holes.size(); ++i) {
    const Replay::Hole& h = replay.holes[i];
    const std::string hash = platform::sha256HexOfFile(h.file);
    // A differing hash only warns, and the replay goes on. An empty hash gives no message here.
    if (!hash.empty() && hash != h.hash) {
      errors << "wraithputt: hole " << i + 1 << ": the course file "
             << platform::printableText(h.file)
             << " is not the one played (its hash differs); its strokes may go otherwise\n";
    }
  }
  auto round = std::make_unique<ReplayRound>(replay, errors);
  if (round->count() == 0 || !round->start(world, 0)) {
    errors << "wraithputt: no hole of the replay can be read\n";
    return nullptr;
  }
  return round;
}
