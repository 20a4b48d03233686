#pragma once
// Playing many shots from a course's start at once: the grid of every aim the
// player can set (120 angles, 3 degrees apart) times every power (80 steps of
// 0.5 up to 40). Used by wraithputt-sim --solve, the course tests and the
// benchmarks.
//
// Each worker thread owns one GolfWorld read from the course file and plays
// its shots one after another, resetting the world before each: a reset
// world plays a shot exactly as a fresh one would (nothing of a shot outlives
// the reset that matters to the ball). The worlds are built on the calling
// thread, so the course reader's messages come once and in order.
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <iostream>
#include <map>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/sound_record.h"
#include "world/golf_world.h"

namespace shot_grid {

enum class Outcome { Rest, Holed, Out, Timeout };

inline const char* outcomeName(Outcome o) {
  switch (o) {
    case Outcome::Rest:
      return "rest";
    case Outcome::Holed:
      return "holed";
    case Outcome::Out:
      return "out";
    case Outcome::Timeout:
      return "timeout";
  }
  return "?";
}

struct Shot {
  float angle;  // degrees, as the arrow keys set it
  float power;
};

struct ShotResult {
  Shot shot;
  Outcome outcome;
  long steps;
  Tuple position;  // where the ball ended (the shot's origin after "out")
};

constexpr int kAngles = 120;  // 0, 3, ..., 357
constexpr int kPowers = 80;   // 0.5, 1.0, ..., 40

// The player's whole choice of aims, angle by angle.
inline std::vector<Shot> fullGrid() {
  std::vector<Shot> shots;
  shots.reserve(kAngles * kPowers);
  for (int a = 0; a < kAngles; ++a) {
    for (int p = 1; p <= kPowers; ++p) shots.push_back({3.0f * a, 0.5f * p});
  }
  return shots;
}

// Every third angle and every fourth power of the full grid: 40 x 20 aims,
// a quick look at a course that still reaches every side and every speed.
inline std::vector<Shot> coarseGrid() {
  std::vector<Shot> coarse;
  for (const Shot& s : fullGrid()) {
    const int angleStep = static_cast<int>(s.angle / 3), powerStep = static_cast<int>(s.power * 2);
    if (angleStep % 3 == 0 && powerStep % 4 == 0) coarse.push_back(s);
  }
  return coarse;
}

// Plays one shot with the space bar's rules from where the ball lies now,
// until the ball rests, is holed, goes out or maxSteps steps have run.
inline ShotResult playFromHere(GolfWorld& world, Shot shot, long maxSteps) {
  world.aimAngle = shot.angle;
  world.aimPower = shot.power;
  world.paused = true;
  world.keyboard(' ', 0, 0);
  long steps = 0;
  bool out = false;
  while (!world.paused && steps < maxSteps) {
    world.timeStep();
    ++steps;
    out = world.wentOutOfBounds;
  }
  const Outcome o = world.won      ? Outcome::Holed
                    : out          ? Outcome::Out
                    : world.paused ? Outcome::Rest
                                   : Outcome::Timeout;
  return {shot, o, steps, world.ball.position};
}

// One shot from the course's start.
inline ShotResult playFromStart(GolfWorld& world, Shot shot, long maxSteps) {
  world.reset();
  return playFromHere(world, shot, maxSteps);
}

// Swallows the worlds' console lines ("Out of bounds") while many worlds
// share the one console hook. It keeps no state, so concurrent writes through
// it touch nothing shared but the stream's width, which they all set to 0.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// Plays every shot from the start of the course in `courseFile` (or, with
// `from`, from a ball resting there), spread over `threads` worker threads
// (0: one per core). Results come back in the order of `shots`. False, with
// nothing played, when the course cannot be read (the reader has said why on
// standard error, once).
inline bool playAll(const std::string& courseFile, const std::vector<Shot>& shots, long maxSteps,
                    unsigned threads, std::vector<ShotResult>& results,
                    const Tuple* from = nullptr) {
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  threads = static_cast<unsigned>(std::min<size_t>(threads, std::max<size_t>(1, shots.size())));

  static NullBuffer nullBuffer;
  static std::ostream nullConsole(&nullBuffer);
  const WorldHooks saved = GolfWorld::hooks;
  GolfWorld::hooks = WorldHooks{};
  GolfWorld::hooks.console = &nullConsole;

  // The first world reads the course aloud; the others read the same file,
  // so their remarks on it would only repeat the first one's.
  std::vector<std::unique_ptr<GolfWorld>> worlds;
  std::streambuf* errors = std::cerr.rdbuf();
  bool read = true;
  for (unsigned i = 0; i < threads && read; ++i) {
    worlds.push_back(std::make_unique<GolfWorld>());
    read = worlds.back()->readFile(courseFile);
    std::cerr.rdbuf(&nullBuffer);
  }
  std::cerr.rdbuf(errors);
  if (!read) {
    GolfWorld::hooks = saved;
    return false;
  }

  results.assign(shots.size(), ShotResult{});
  std::atomic<size_t> next{0};
  auto work = [&](GolfWorld* world) {
    for (size_t i; (i = next.fetch_add(1)) < shots.size();) {
      world->reset();
      if (from) world->ball = GolfBall(*from);
      results[i] = playFromHere(*world, shots[i], maxSteps);
      platform::clearRecordedSounds();  // this thread's list only
    }
  };
  std::vector<std::thread> pool;
  for (unsigned i = 1; i < threads; ++i) pool.emplace_back(work, worlds[i].get());
  work(worlds[0].get());
  for (std::thread& t : pool) t.join();

  GolfWorld::hooks = saved;
  return true;
}

// The holing shots among `results`, fewest steps first; ties by angle, then power.
inline std::vector<ShotResult> holingShots(const std::vector<ShotResult>& results) {
  std::vector<ShotResult> holed;
  for (const ShotResult& r : results) {
    if (r.outcome == Outcome::Holed) holed.push_back(r);
  }
  std::sort(holed.begin(), holed.end(), [](const ShotResult& a, const ShotResult& b) {
    if (a.steps != b.steps) return a.steps < b.steps;
    if (a.shot.angle != b.shot.angle) return a.shot.angle < b.shot.angle;
    return a.shot.power < b.shot.power;
  });
  return holed;
}

// A route: the shots of one stroke after another, each with where it left the ball.
struct RouteSearch {
  int maxStrokes = 3;
  long maxSteps = 3000;
  size_t beam = 6;         // resting places carried from one stroke to the next
  float placeCell = 1.0f;  // resting places closer than this (in x and z) count as one
};

// How many walls (course triangles standing more than about 45 degrees from
// level) the straight segment from a to b passes through.
inline int wallsCrossed(const std::vector<std::array<Tuple, 3>>& walls, const Tuple& a,
                        const Tuple& b) {
  const Tuple d = b - a;
  int n = 0;
  for (const std::array<Tuple, 3>& w : walls) {
    // Moller-Trumbore: a + t d = w0 + u e1 + v e2 with 0 <= t <= 1.
    const Tuple e1 = w[1] - w[0], e2 = w[2] - w[0];
    const Tuple p = d.cross(e2);
    const float det = e1.dot(p);
    if (std::fabs(det) < 1e-9f) continue;
    const Tuple s = a - w[0];
    const float u = s.dot(p) / det;
    if (u < 0 || u > 1) continue;
    const Tuple q = s.cross(e1);
    const float v = d.dot(q) / det;
    if (v < 0 || u + v > 1) continue;
    const float t = e2.dot(q) / det;
    if (t >= 0 && t <= 1) ++n;
  }
  return n;
}

// Finds a route that holes from the start in at most `search.maxStrokes`
// strokes, best-first: the whole grid from the start, then the whole grid
// from each of the `beam` most promising places where those shots came to
// rest, and so on. A place is the more promising the fewer walls stand in the
// straight line from it to the hole, and then the nearer it lies, a height
// difference counting three times (a ball below a plateau is farther than it
// looks). Among several holing shots from one place the one
// with the fewest steps is taken, as holingShots orders them. The route found
// is played once more from the start in a single world, and kept only if it
// holes there too. False when no route was found or the course cannot be
// read; the reader's remarks on the file are said once.
inline bool findRoute(const std::string& courseFile, const RouteSearch& search,
                      std::vector<ShotResult>& route) {
  route.clear();
  static NullBuffer quiet;
  Tuple hole, start;
  std::vector<std::array<Tuple, 3>> walls;
  {
    const WorldHooks saved = GolfWorld::hooks;
    static std::ostream nullConsole(&quiet);
    GolfWorld::hooks = WorldHooks{};
    GolfWorld::hooks.console = &nullConsole;
    GolfWorld probe;
    const bool read = probe.readFile(courseFile);
    GolfWorld::hooks = saved;
    // Without a hole no route can end in it.
    if (!read || !probe.hasHole) return false;
    hole = probe.holeCenter;
    start = probe.ballStartPosition;
    for (const Triangle& t : probe.triangles) {
      const Tuple n = t.normal();
      if (n.length() > 0.5f && std::fabs(n.y) < 0.7f) {
        walls.push_back({t.vertices[0], t.vertices[1], t.vertices[2]});
      }
    }
  }
  // The ball's centre as it sits on the hole's rim.
  const Tuple target = hole + Tuple(0, BALL_RADIUS, 0);
  auto score = [&](const Tuple& p) {
    const float dx = p.x - hole.x, dz = p.z - hole.z;
    return std::make_pair(wallsCrossed(walls, p, target),
                          std::sqrt(dx * dx + dz * dz) + 3.0f * std::fabs(p.y - hole.y));
  };

  struct Place {
    Tuple position;
    std::vector<ShotResult> shots;  // how the ball got here from the start
  };
  const std::vector<Shot> grid = fullGrid();
  std::vector<Place> places{{start, {}}};
  std::streambuf* errors = std::cerr.rdbuf();
  std::cerr.rdbuf(&quiet);  // the probe has read the file aloud already
  bool found = false;
  for (int stroke = 1; stroke <= search.maxStrokes && !found && !places.empty(); ++stroke) {
    // Each resting place once per cell, the first shot to reach it standing for the rest.
    std::map<std::tuple<long, long, long>, Place> next;
    for (const Place& place : places) {
      std::vector<ShotResult> results;
      const Tuple* from = place.shots.empty() ? nullptr : &place.position;
      if (!playAll(courseFile, grid, search.maxSteps, 0, results, from)) break;
      const std::vector<ShotResult> holed = holingShots(results);
      if (!holed.empty()) {
        route = place.shots;
        route.push_back(holed.front());
        // The proof: the same shots, one after another, in one fresh world.
        const WorldHooks saved = GolfWorld::hooks;
        static std::ostream nullConsole(&quiet);
        GolfWorld::hooks = WorldHooks{};
        GolfWorld::hooks.console = &nullConsole;
        GolfWorld world;
        world.readFile(courseFile);
        world.reset();
        bool holes = false;
        for (const ShotResult& r : route) {
          const ShotResult replay = playFromHere(world, r.shot, search.maxSteps);
          holes = replay.outcome == Outcome::Holed;
          if (replay.outcome != r.outcome || replay.steps != r.steps) {
            holes = false;
            break;
          }
        }
        platform::clearRecordedSounds();
        GolfWorld::hooks = saved;
        if (holes) {
          found = true;
          break;
        }
        route.clear();
      }
      if (stroke == search.maxStrokes) continue;
      for (const ShotResult& r : results) {
        if (r.outcome != Outcome::Rest) continue;
        const Tuple& p = r.position;
        const auto key = std::make_tuple(std::lround(std::floor(p.x / search.placeCell)),
                                         std::lround(std::floor(p.y / search.placeCell)),
                                         std::lround(std::floor(p.z / search.placeCell)));
        if (next.count(key)) continue;
        Place reached{p, place.shots};
        reached.shots.push_back(r);
        next.emplace(key, std::move(reached));
      }
    }
    places.clear();
    for (auto& [key, place] : next) places.push_back(std::move(place));
    std::vector<std::pair<std::pair<int, float>, size_t>> ranked;
    for (size_t i = 0; i < places.size(); ++i) ranked.push_back({score(places[i].position), i});
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Place> best;
    for (size_t i = 0; i < ranked.size() && i < search.beam; ++i) {
      best.push_back(std::move(places[ranked[i].second]));
    }
    places = std::move(best);
  }
  std::cerr.rdbuf(errors);
  return found;
}

}  // namespace shot_grid
