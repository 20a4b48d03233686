/*
 * Plays a recorded round again through one GolfWorld and compares it with the record, hole by
 * hole. Each course file is hashed first and loaded only when the hash matches; its strokes are
 * then struck in order, each from where the one before left the ball. A hole that fails does not
 * stop the later ones, but it settles the return value.
 */
#include "tools/sim_replay.h"

#include <cstdio>
#include <sstream>

#include "platform/printable_text.h"
#include "platform/sha256.h"
#include "play/replay.h"
#include "tools/sim_json.h"
#include "world/golf_world.h"

namespace {

using sim_json::number;
using sim_json::quoted;
using sim_json::vec;

// Plays one hole's strokes; false, with `problem`, when the play differs.
bool playHole(GolfWorld& world, size_t holeNumber, const Replay::Hole& hole, long maxSteps,
              std::string& problem) {
  for (size_t i = 0; i < hole.shots.size(); ++i) {
    world.aimAngle = hole.shots[i].angle;
    world.aimPower = hole.shots[i].power;
    // The aim fields have to be set before this key press, which takes the stroke with them.
    world.keyboard(' ', 0, 0);
    // The step limit applies to each stroke afresh, not to the hole.
    long steps = 0;
    while (!world.paused && steps < maxSteps) world.timeStep(), ++steps;
    // A finished stroke leaves the world paused with one outcome per stroke so far: for the third,
    // i is 2 and there must be 3. Anything else counts as a timeout.
    const bool ended = world.paused && world.outcomes.size() == i + 1;
    const char* outcome = ended ? outcomeName(world.outcomes.back()) : "timeout";
    std::printf(
        "{\"hole\":%zu,\"stroke\":%zu,\"angle\":%s,\"power\":%s,\"outcome\":\"%s\",\"steps\":%ld,"
        "\"position\":%s}\n",
        holeNumber, i + 1, number(hole.shots[i].angle).c_str(), number(hole.shots[i].power).c_str(),
        outcome, steps, vec(world.ball.position).c_str());
    // Testing `ended` first keeps back() off a list that may be empty after a timeout. The replay
    // must hold an outcome for each shot, as both are indexed by i.
    if (!ended || world.outcomes.back() != hole.outcomes[i]) {
      problem = "stroke " + std::to_string(i + 1) + " ended " + outcome + ", the replay says " +
                outcomeName(hole.outcomes[i]);
      // Later strokes are skipped, since they would start from a different lie than the recorded
      // ones.
      return false;
    }
  }
  return true;
}

}  // namespace

int playReplay(const std::string& file, long maxSteps) {
  Replay replay;
  std::string problem;
  if (!readReplayFile(file, replay, problem)) {
    std::fprintf(stderr, "wraithputt-sim: %s: %s\n", platform::printableText(file).c_str(),
                 problem.c_str());
    return 2;
  }
  // The world's own lines ("Loading from config file ...") would break the
  // one-object-per-line output.
  std::ostringstream worldConsole;
  // Assigning fresh hooks drops any set earlier; the console is in place before the world is
  // constructed.
  GolfWorld::hooks = WorldHooks{};
  GolfWorld::hooks.console = &worldConsole;
  GolfWorld world;

  int status = 0;
  for (size_t h = 0; h < replay.holes.size(); ++h) {
    const Replay::Hole& hole = replay.holes[h];
    // Counts from 1 for the output, and hides sim_json::number within this loop.
    const size_t number = h + 1;
    const std::string hash = platform::sha256HexOfFile(hole.file);
    bool matches = false;
    // An empty hash means the file could not be read, so it is told apart from a differing one
    // first.
    if (hash.empty()) {
      problem = "cannot read the course file " + hole.file;
    } else if (hash != hole.hash) {
      problem = "the course file " + hole.file + " is not the one played (its hash differs)";
    } else {
      // readFile says on standard error what is wrong with a line of the file.
      world.readFile(hole.file, hole.file);
      world.reset();
      matches = playHole(world, number, hole, maxSteps, problem);
    }
    // The recorded last outcome will do here, because a match means the played one equals it. A
    // hole without strokes matches but is reported as "not holed".
    const bool holed = matches && !hole.outcomes.empty() && hole.outcomes.back() == Outcome::Holed;
    std::printf("{\"hole\":%zu,\"file\":%s,\"strokes\":%zu,\"outcome\":\"%s\",\"matches\":%s}\n",
                number, quoted(hole.file).c_str(), hole.shots.size(), holed ? "holed" : "not holed",
                matches ? "true" : "false");
    if (!matches) {
      // The problem names the hole's file as the replay gives it.
      std::fprintf(stderr, "wraithputt-sim: hole %zu: %s\n", number,
                   platform::printableText(problem).c_str());
      status = 1;
    }
  }
  return status;
}
