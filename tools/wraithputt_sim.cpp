// wraithputt-sim: plays shots on a course without a window, for course authors
// and tests. It runs the game's own course reader and time step, without
// textures, models or sound.
//
//   wraithputt-sim [--course FILE] [--shot ANGLE,POWER | --launch VX,VY,VZ]...
//                  [--trace] [--max-steps N] [--aim]
//   wraithputt-sim [--course FILE] [--max-steps N] --solve [--strokes N]
//   wraithputt-sim [--max-steps N] --replay FILE
//   wraithputt-sim --check FILE... [--grid coarse|full]
//
// Standard output carries one JSON object per line: with --trace one per step,
// and one per shot with its outcome ("rest", "holed", "out", "stopped" where
// the game stops a ball still rolling after MAX_SHOT_STEPS, or "timeout" past
// --max-steps).
// --aim adds, after the shots, the aim a round turns to with the ball where
// it lies then (world/clear_aim.h), and whether that is the hole's direction:
//   {"aim":A,"toward_hole":true,"position":[x,y,z]}
//
// --solve plays every aim the player can set from the start (angles 0, 3, ...,
// 357 times powers 0.5, 1.0, ..., 40) on every core and prints the shots that
// hole, fewest steps first:
//   {"solve":{"angle":A,"power":P},"steps":N,"position":[x,y,z]}
//
// --solve --strokes N searches for a route that holes in at most N strokes:
// the whole grid from the start, then the whole grid again from the few most
// promising places where those shots came to rest, and so on. It prints the
// route found, one line per stroke, the last one holed:
//   {"route":{"stroke":S,"angle":A,"power":P},"outcome":"rest","steps":N,"position":[x,y,z]}
// and ends with status 1 (and says so on standard error) when it finds none.
//
// --check runs the checks a playable hole passes on each course file and
// prints one JSON line per file (see course_check.h); status 0 when every file
// passes, 1 otherwise, with the reasons on standard error.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/printable_text.h"
#include "tools/course_check.h"
#include "tools/shot_grid.h"
#include "tools/sim_json.h"
#include "tools/sim_replay.h"
#include "tools/tool_output.h"
#include "world/clear_aim.h"
#include "world/golf_world.h"

namespace {

struct Action {
  bool isShot;  // --shot: aim and press space; --launch: a push with no stroke
  float v[3];
};

struct Options {
  std::string course = "config.txt";
  std::vector<Action> actions;
  bool trace = false;
  bool aim = false;  // --aim: the round's aim after the shots
  bool solve = false;
  int strokes = 0;  // with --solve: search routes of up to this many strokes
  long maxSteps = 100000;
  bool courseGiven = false;
  bool maxStepsGiven = false;
  std::string replay;                   // --replay FILE (sim_replay.h)
  std::vector<std::string> checkFiles;  // --check FILE...
  bool check = false;
  bool gridGiven = false;
  course_check::Options checkOptions;
};

// With a problem: says what is wrong and the usage on standard error, exit 2.
// Without one (--help): the usage on standard output, exit 0.
[[noreturn]] void usage(const std::string& problem) {
  if (!problem.empty()) {
    std::fprintf(stderr, "wraithputt-sim: %s\n", platform::printableText(problem).c_str());
  }
  std::fprintf(problem.empty() ? stdout : stderr,
               "usage: wraithputt-sim [--course FILE] [--shot ANGLE,POWER | --launch VX,VY,VZ]...\n"
               "                      [--trace] [--max-steps N] [--aim]\n"
               "       wraithputt-sim [--course FILE] [--max-steps N] --solve [--strokes N]\n"
               "       wraithputt-sim [--max-steps N] --replay FILE\n"
               "       wraithputt-sim --check FILE... [--grid coarse|full]\n");
  std::exit(tool_output::end(problem.empty() ? 0 : 2));
}

// Exactly `count` finite numbers separated by commas.
bool parseNumbers(const char* text, int count, float* out) {
  const char* p = text;
  for (int i = 0; i < count; ++i) {
    char* end = nullptr;
    double d = std::strtod(p, &end);
    if (end == p || !std::isfinite(d) || std::fabs(d) > 3.0e38) return false;
    out[i] = static_cast<float>(d);
    p = end;
    if (i + 1 < count) {
      if (*p != ',') return false;
      ++p;
    }
  }
  return *p == '\0';
}

Options parseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) usage(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--help" || arg == "-h") {
      usage("");
    } else if (arg == "--course") {
      o.course = value();
      o.courseGiven = true;
    } else if (arg == "--shot" || arg == "--launch") {
      Action a{arg == "--shot", {0, 0, 0}};
      const char* v = value();
      if (!parseNumbers(v, a.isShot ? 2 : 3, a.v)) {
        usage(arg + " takes " + (a.isShot ? "ANGLE,POWER" : "VX,VY,VZ") + ", not \"" + v + "\"");
      }
      o.actions.push_back(a);
    } else if (arg == "--replay") {
      o.replay = value();
    } else if (arg == "--trace") {
      o.trace = true;
    } else if (arg == "--aim") {
      o.aim = true;
    } else if (arg == "--solve") {
      o.solve = true;
    } else if (arg == "--max-steps") {
      const char* v = value();
      char* end = nullptr;
      long n = std::strtol(v, &end, 10);
      if (end == v || *end != '\0' || n < 1) usage("--max-steps takes a whole number above 0");
      o.maxSteps = n;
      o.maxStepsGiven = true;
    } else if (arg == "--strokes") {
      const char* v = value();
      char* end = nullptr;
      long n = std::strtol(v, &end, 10);
      if (end == v || *end != '\0' || n < 1 || n > 20) {
        usage("--strokes takes a whole number from 1 to 20");
      }
      o.strokes = static_cast<int>(n);
    } else if (arg == "--check") {
      o.check = true;
    } else if (arg == "--grid") {
      const std::string v = value();
      if (v != "coarse" && v != "full") usage("--grid takes coarse or full, not \"" + v + "\"");
      o.checkOptions.fullGrid = v == "full";
      o.gridGiven = true;
    } else if (arg.rfind("-", 0) != 0) {
      o.checkFiles.push_back(arg);  // the files --check reads, before or after it
    } else {
      usage("unknown argument \"" + arg + "\"");
    }
  }
  if (!o.check && !o.checkFiles.empty()) usage("unknown argument \"" + o.checkFiles[0] + "\"");
  if (o.check) {
    if (o.checkFiles.empty()) usage("--check needs one or more course files");
    if (o.solve || o.trace || o.aim || !o.actions.empty() || o.courseGiven || o.maxStepsGiven ||
        o.strokes > 0 || !o.replay.empty()) {
      usage("--check takes course files and no other option but --grid");
    }
    return o;
  }
  if (o.solve && (o.trace || o.aim || !o.actions.empty())) {
    usage(
        "--solve plays its own shots from the start; it takes no --shot, --launch, --trace or "
        "--aim");
  }
  if (o.strokes > 0 && !o.solve) usage("--strokes goes with --solve");
  if (!o.replay.empty() && (o.solve || o.trace || o.aim || !o.actions.empty())) {
    usage("--replay plays the replay's own holes and shots; it takes no other shots");
  }
  if (o.gridGiven) usage("--grid goes with --check");
  return o;
}

using sim_json::number;
using sim_json::vec;

// A route of at most options.strokes strokes, one line per stroke.
int solveRoute(const Options& options) {
  shot_grid::RouteSearch search;
  search.maxStrokes = options.strokes;
  search.maxSteps = options.maxSteps;
  std::vector<shot_grid::ShotResult> route;
  if (!shot_grid::findRoute(options.course, search, route)) {
    std::fprintf(stderr, "wraithputt-sim: no route of at most %d strokes found on %s\n",
                 options.strokes, platform::printableText(options.course).c_str());
    return 1;
  }
  int stroke = 0;
  for (const shot_grid::ShotResult& r : route) {
    std::printf(
        "{\"route\":{\"stroke\":%d,\"angle\":%s,\"power\":%s},\"outcome\":\"%s\",\"steps\":%ld,"
        "\"position\":%s}\n",
        ++stroke, number(r.shot.angle).c_str(), number(r.shot.power).c_str(),
        shot_grid::outcomeName(r.outcome), r.steps, vec(r.position).c_str());
  }
  return 0;
}

// Every aim from the start, on every core; the holing ones, best first.
int solve(const Options& options) {
  if (options.strokes > 0) return solveRoute(options);
  std::vector<shot_grid::ShotResult> results;
  if (!shot_grid::playAll(options.course, shot_grid::fullGrid(), options.maxSteps, 0, results)) {
    return 2;
  }
  for (const shot_grid::ShotResult& r : shot_grid::holingShots(results)) {
    std::printf("{\"solve\":{\"angle\":%s,\"power\":%s},\"steps\":%ld,\"position\":%s}\n",
                number(r.shot.angle).c_str(), number(r.shot.power).c_str(), r.steps,
                vec(r.position).c_str());
  }
  return 0;
}

int run(int argc, char** argv) {
  Options options = parseOptions(argc, argv);
  if (options.check) return course_check::run(options.checkFiles, options.checkOptions);
  if (options.solve) return solve(options);
  if (!options.replay.empty()) return playReplay(options.replay, options.maxSteps);

  // The world's own console lines would break the one-JSON-object-per-line
  // output; the tool reports the same facts in its own lines.
  std::ostringstream worldConsole;
  GolfWorld::hooks = WorldHooks{};
  GolfWorld::hooks.console = &worldConsole;
  GolfWorld world;
  if (!world.readFile(options.course)) return 2;
  world.reset();

  long step = 0;
  int shotNumber = 0;
  for (const Action& a : options.actions) {
    if (world.won) break;  // once holed, later shots are not taken
    ++shotNumber;
    if (a.isShot) {
      // As the space bar: after a shot that timed out the ball still rolls,
      // and the key does nothing until it rests.
      world.aimAngle = a.v[0];
      world.aimPower = a.v[1];
      world.keyboard(' ', 0, 0);
    } else {
      world.shotOrigin = world.ball.position;
      world.ball.hit(Tuple(a.v[0], a.v[1], a.v[2]));
      world.unpause();
    }

    long steps = 0;
    bool out = false, stopped = false;
    while (!world.paused && steps < options.maxSteps) {
      world.timeStep();
      ++steps;
      ++step;
      out = world.wentOutOfBounds;
      stopped = world.stoppedAtLimit;
      if (options.trace) {
        std::printf("{\"step\":%ld,\"position\":%s,\"velocity\":%s,\"spin\":%s}\n", step,
                    vec(world.ball.position).c_str(), vec(world.ball.velocity).c_str(),
                    vec(world.ball.spin).c_str());
      }
    }
    const char* outcome = world.won      ? "holed"
                          : out          ? "out"
                          : stopped      ? "stopped"
                          : world.paused ? "rest"
                                         : "timeout";
    std::printf("{\"shot\":%d,\"outcome\":\"%s\",\"steps\":%ld,\"strokes\":%d,\"position\":%s}\n",
                shotNumber, outcome, steps, world.strokes, vec(world.ball.position).c_str());
  }
  if (options.aim) {
    // As the round turns it, with the ball where the shots left it (at rest,
    // or still rolling after a timeout); a course without a hole keeps 0.
    const Tuple p = world.ball.positionAt(0);
    const bool onHole = !world.hasHole || (p.x == world.holeCenter.x && p.z == world.holeCenter.z);
    const AimChoice aim = onHole ? AimChoice{world.aimTowardHole(), false}
                                 : clearAimTowardHole(world.triangles, p, world.holeCenter);
    std::printf("{\"aim\":%s,\"toward_hole\":%s,\"position\":%s}\n", number(aim.angle).c_str(),
                aim.towardHole ? "true" : "false", vec(p).c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  tool_output::begin("wraithputt-sim");
  return tool_output::end(run(argc, argv));
}
