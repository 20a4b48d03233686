#pragma once
// What the course tests share: a course read into a world of its own, the
// real simulator run on a course, the shot grids, and the checks that every
// playable course must pass (the ball settles at its start; no aim leaves the
// course or rolls for ever).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tools/shot_grid.h"
#include "world/golf_world.h"

namespace course_checks {

inline constexpr long kMaxSteps = 3000;  // 30 simulated seconds

// The hole files shipped in data/round/, in name order: whatever holes the
// round holds today.
inline std::vector<std::string> shippedHoles() {
  std::vector<std::string> files;
  for (const auto& e :
       std::filesystem::directory_iterator(std::string(WP_SOURCE_DIR) + "/data/round")) {
    if (e.path().extension() == ".txt") files.push_back(e.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// "hole2" for .../data/round/hole2.txt: the tests' names for shippedHoles().
inline std::string holeFileStem(const testing::TestParamInfo<std::string>& info) {
  return std::filesystem::path(info.param).stem().string();
}

// A course read into a world of its own, with the reader's diagnostics
// collected instead of printed.
struct LoadedCourse {
  std::unique_ptr<GolfWorld> world;
  std::string diagnostics;
};

inline LoadedCourse loadCourse(const std::string& path) {
  std::ostringstream console, errors;
  GolfWorld::hooks = WorldHooks{};
  GolfWorld::hooks.console = &console;
  LoadedCourse c;
  c.world = std::make_unique<GolfWorld>();
  std::streambuf* saved = std::cerr.rdbuf(errors.rdbuf());
  const bool ok = c.world->readFile(path);
  std::cerr.rdbuf(saved);
  GolfWorld::hooks = WorldHooks{};
  EXPECT_TRUE(ok) << path;
  c.diagnostics = errors.str();
  c.world->reset();
  return c;
}

// The simulator's standard output and exit status for `course` (none when
// empty) and `args` (which may carry shell redirections).
struct SimRun {
  std::string out;
  int status;
};

inline SimRun runSim(const std::string& course, const std::string& args) {
  const std::string command = std::string("\"") + WP_SIM + "\" " +
                              (course.empty() ? "" : "--course \"" + course + "\" ") + args;
  FILE* p = popen(command.c_str(), "r");
  SimRun r{"", -1};
  if (p == nullptr) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  r.status = pclose(p);
  return r;
}

inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Fails for each shot (the first ten named) that left the course or still
// rolled at the step limit.
inline void expectEveryShotEnds(const std::vector<shot_grid::ShotResult>& results) {
  int bad = 0;
  for (const shot_grid::ShotResult& r : results) {
    if (r.outcome != shot_grid::Outcome::Out && r.outcome != shot_grid::Outcome::Timeout) continue;
    if (bad++ < 10) {
      ADD_FAILURE() << "shot " << r.shot.angle << "," << r.shot.power << ": "
                    << shot_grid::outcomeName(r.outcome);
    }
  }
  EXPECT_EQ(bad, 0) << "shots that left the course or never ended";
}

// A course triangle is a true triangle, and a level one faces up: a ball
// falling onto a face from behind passes it. Says whether it is level.
inline bool expectSoundFloor(const Triangle& t) {
  const Tuple n = t.normal();
  EXPECT_GT(n.length(), 0.5f) << "degenerate";
  const float y0 = t.vertices[0].y;
  const bool level = t.vertices[1].y == y0 && t.vertices[2].y == y0;
  if (level) {
    EXPECT_GT(n.y, 0.99f) << "a level triangle faces down; a falling ball passes it";
  }
  return level;
}

// Released at its start, the ball settles there within a second.
inline void expectBallRestsAtStart(GolfWorld& w) {
  const Tuple start = w.ballStartPosition;
  w.unpause();
  long steps = 0;
  while (!w.paused && steps < 100) {
    w.timeStep();
    ++steps;
  }
  ASSERT_TRUE(w.paused) << "the ball does not settle at its start";
  EXPECT_FALSE(w.won);
  EXPECT_NEAR(w.ball.position.x, start.x, 1e-3f);
  EXPECT_NEAR(w.ball.position.y, start.y, 0.02f);
  EXPECT_NEAR(w.ball.position.z, start.z, 1e-3f);
}

// Where a ball may rest on a course, as the round's tests look at it: the
// start, and where each shot of the coarse grid from it comes to rest, one
// place to each half-unit cell.
inline std::vector<Tuple> coarseGridRests(const std::string& path) {
  LoadedCourse loaded = loadCourse(path);
  std::vector<Tuple> places = {loaded.world->ballStartPosition};
  std::vector<shot_grid::ShotResult> results;
  EXPECT_TRUE(shot_grid::playAll(path, shot_grid::coarseGrid(), kMaxSteps, 4, results));
  std::set<std::pair<int, int>> cells;
  for (const shot_grid::ShotResult& r : results) {
    const std::pair<int, int> cell(static_cast<int>(std::floor(r.position.x * 2)),
                                   static_cast<int>(std::floor(r.position.z * 2)));
    if (r.outcome == shot_grid::Outcome::Rest && cells.insert(cell).second) {
      places.push_back(r.position);
    }
  }
  return places;
}

}  // namespace course_checks
