/*
 * Checks golf course files one at a time by loading each and then playing simulated shots on it. A
 * file passes when the reader accepts it without remarks, it has a hole, no grid shot leaves the
 * course or runs out of steps, and a route to the hole exists within the stroke limit. The shots
 * are played first from the start, then from the places where the found route's strokes come to
 * rest. Problems go to standard error as text, and each file gets one JSON object on standard
 * output. The exit value combines the results of all files.
 */
#include "tools/course_check.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "platform/printable_text.h"
#include "play/text_fields.h"
#include "tools/shot_grid.h"
#include "tools/sim_json.h"
#include "tools/tool_output.h"
#include "world/golf_world.h"

namespace course_check {
namespace {

// 3000 steps for 30 seconds makes a step 10 ms. The message in reportLeaks spells out the 30
// seconds, so the two must change together.
constexpr long kMaxSteps = 3000;  // 30 simulated seconds

// A file's name as it may be written to the terminal.
std::string shown(const std::string& file) {
  return platform::printableText(file);
}
constexpr int kStrokesWithoutPar = 5;

// Standard error swallowed while the shot grids read the file again: the
// first reading has said all there is to say about it.
class QuietErrors {
 public:
  // Only std::cerr is redirected; std::fprintf to stderr still gets through. quiet_ is declared
  // before saved_, so it is built before its address is used here, and it outlives the destructor
  // body that puts the old buffer back.
  QuietErrors() : saved_(std::cerr.rdbuf(&quiet_)) {}
  ~QuietErrors() { std::cerr.rdbuf(saved_); }
  QuietErrors(const QuietErrors&) = delete;
  QuietErrors& operator=(const QuietErrors&) = delete;

 private:
  shot_grid::NullBuffer quiet_;
  std::streambuf* saved_;
};

struct Tally {
  int shots = 0, out = 0, unfinished = 0, holed = 0;
  // Points into the vector given to tally(), so it may be followed only while that vector lives.
  // The counts stay usable afterwards.
  const shot_grid::ShotResult* firstBad = nullptr;
};

Tally tally(const std::vector<shot_grid::ShotResult>& results) {
  Tally t;
  for (const shot_grid::ShotResult& r : results) {
    ++t.shots;
    t.out += r.outcome == shot_grid::Outcome::Out;
    t.unfinished += r.outcome == shot_grid::Outcome::Timeout;
    t.holed += r.outcome == shot_grid::Outcome::Holed;
    // Keeps the earliest bad shot of either kind, so a timeout at index 2 wins over a shot leaving
    // the course at index 5.
    if (!t.firstBad &&
        (r.outcome == shot_grid::Outcome::Out || r.outcome == shot_grid::Outcome::Timeout)) {
      t.firstBad = &r;
    }
  }
  return t;
}

std::string shotText(const shot_grid::Shot& s) {
  return "angle " + text_fields::floatText(s.angle) + ", power " + text_fields::floatText(s.power);
}

// Says on standard error what leaked or ran on among `t`'s shots, if anything.
void reportLeaks(const std::string& file, const Tally& t, const std::string& where) {
  if (t.out > 0) {
    std::fprintf(stderr, "%s: %d of %d shots %s leave the course\n", shown(file).c_str(), t.out,
                 t.shots, where.c_str());
  }
  if (t.unfinished > 0) {
    std::fprintf(stderr, "%s: %d of %d shots %s still roll after 30 seconds\n", shown(file).c_str(),
                 t.unfinished, t.shots, where.c_str());
  }
  if (t.firstBad) {
    std::fprintf(stderr, "%s: the first of them: %s (%s)\n", shown(file).c_str(),
                 shotText(t.firstBad->shot).c_str(), shot_grid::outcomeName(t.firstBad->outcome));
  }
}

bool checkFile(const std::string& file, const Options& options) {
  const auto began = std::chrono::steady_clock::now();
  // Failures are gathered here instead of returning early, so a file that fails still gets its
  // JSON line.
  bool pass = true;

  // Read as the game reads it, the reader's remarks kept to be told once.
  GolfWorld::hooks = WorldHooks{};
  std::ostringstream console, remarks;
  // The hooks are static and this one points at a local stream, so they are reset once reading is
  // done. The console text is dropped; only the remarks are printed.
  GolfWorld::hooks.console = &console;
  GolfWorld world;
  bool read;
  {
    std::streambuf* saved = std::cerr.rdbuf(remarks.rdbuf());
    read = world.readFile(file);
    std::cerr.rdbuf(saved);
  }
  GolfWorld::hooks = WorldHooks{};
  std::fputs(remarks.str().c_str(), stderr);
  // A single remark fails the file, even when readFile returned true.
  const bool clean = read && remarks.str().empty();
  if (read && !clean) {
    std::fprintf(stderr, "%s: the course reader has remarks on the file (above)\n",
                 shown(file).c_str());
  }
  pass = pass && clean;

  // The reader has said so if there is none.
  const bool hole = read && world.hasHole;
  pass = pass && hole;

  const std::vector<shot_grid::Shot> grid =
      options.fullGrid ? shot_grid::fullGrid() : shot_grid::coarseGrid();
  Tally start, rests;
  std::vector<shot_grid::ShotResult> route;
  bool routeFound = false;
  // A par of 3 allows 3 strokes; a par of 0 or less falls back to 5.
  const int strokes = world.holePar > 0 ? world.holePar : kStrokesWithoutPar;
  if (read) {
    std::vector<shot_grid::ShotResult> results;
    {
      QuietErrors quiet;
      shot_grid::playAll(file, grid, kMaxSteps, 0, results);
    }
    start = tally(results);
    reportLeaks(file, start, "from the start");
    pass = pass && start.out == 0 && start.unfinished == 0;

    if (hole) {
      shot_grid::RouteSearch search;
      search.maxStrokes = strokes;
      search.maxSteps = kMaxSteps;
      {
        QuietErrors quiet;
        routeFound = shot_grid::findRoute(file, search, route);
      }
      if (!routeFound) {
        std::fprintf(stderr, "%s: no route of at most %d strokes found\n", shown(file).c_str(),
                     strokes);
      }
      pass = pass && routeFound;
      // Where the route's strokes come to rest, a later stroke starts.
      std::vector<shot_grid::ShotResult> fromRests;
      // The coarse grid is used here even when the full grid was asked for.
      const std::vector<shot_grid::Shot> coarse = shot_grid::coarseGrid();
      // The last stroke ends the route, so its rest is skipped: 3 strokes give 2 starting places.
      // Writing i + 1 on the left avoids the unsigned wrap of size() - 1 on an empty route.
      for (size_t i = 0; i + 1 < route.size(); ++i) {
        std::vector<shot_grid::ShotResult> results;
        {
          QuietErrors quiet;
          shot_grid::playAll(file, coarse, kMaxSteps, 0, results, &route[i].position);
        }
        fromRests.insert(fromRests.end(), results.begin(), results.end());
      }
      rests = tally(fromRests);
      reportLeaks(file, rests, "from where the route's strokes rest");
      pass = pass && rests.out == 0 && rests.unfinished == 0;
    }
  }

  // Stays null when the course has no hole or no route was found.
  std::string routeJson = "null";
  if (routeFound) {
    routeJson = "{\"strokes\":" + std::to_string(route.size()) + ",\"shots\":[";
    for (size_t i = 0; i < route.size(); ++i) {
      routeJson += (i ? ",{\"angle\":" : "{\"angle\":") +
                   text_fields::floatText(route[i].shot.angle) +
                   ",\"power\":" + text_fields::floatText(route[i].shot.power) + "}";
    }
    routeJson += "]}";
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::printf(
      "{\"file\":%s,\"reads_cleanly\":%s,\"triangles\":%zu,\"hole\":%s,\"par\":%s,"
      "\"grid\":\"%s\",\"grid_shots\":%d,\"shots_out\":%d,\"shots_unfinished\":%d,"
      "\"holes_in_one\":%d,\"route\":%s,\"route_rest_shots\":%d,\"route_rest_out\":%d,"
      "\"route_rest_unfinished\":%d,\"seconds\":%.2f}\n",
      sim_json::quoted(file).c_str(), clean ? "true" : "false", read ? world.triangles.size() : 0,
      hole ? "true" : "false", world.holePar > 0 ? std::to_string(world.holePar).c_str() : "null",
      options.fullGrid ? "full" : "coarse", start.shots, start.out, start.unfinished, start.holed,
      routeJson.c_str(), rests.shots, rests.out, rests.unfinished, seconds);
  tool_output::flush();
  return pass;
}

}  // namespace

int run(const std::vector<std::string>& files, const Options& options) {
  bool all = true;
  // checkFile stands left of && so that it runs for every file, even after one has failed.
  for (const std::string& f : files) all = checkFile(f, options) && all;
  return all ? 0 : 1;
}

}  // namespace course_check
