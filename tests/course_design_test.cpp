// The shipped course, data/config.txt: it reads cleanly, its surfaces face the
// ball, it keeps every shot from the start on the course, every shot ends
// within 30 seconds, and the hole can be made in one and in a few strokes.
// The grid runs in-process on every core; a few shots and --solve go through
// the real wraithputt-sim to check the tool end to end.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "course/course_reader.h"
#include "tests/course_checks.h"
#include "tools/shot_grid.h"
#include "world/golf_world.h"

namespace {

const std::string kCourse = std::string(WP_SOURCE_DIR) + "/data/config.txt";
using namespace course_checks;

TEST(ShippedCourse, ReadsCleanlyAndUsesEveryRecordKind) {
  std::ifstream in(kCourse, std::ios::binary);
  ASSERT_TRUE(in) << kCourse;
  std::ostringstream errors;
  CourseReader reader(in, kCourse, errors);
  int counts[8] = {};
  CourseRecord r;
  while (reader.next(r)) ++counts[static_cast<int>(r.kind)];
  EXPECT_EQ(errors.str(), "");
  for (CourseRecordKind k :
       {CourseRecordKind::Triangle, CourseRecordKind::InCone, CourseRecordKind::OutCone,
        CourseRecordKind::BallVelocity, CourseRecordKind::BallPosition, CourseRecordKind::Hole}) {
    EXPECT_GE(counts[static_cast<int>(k)], 1) << kindName(k);
  }
  EXPECT_EQ(counts[static_cast<int>(CourseRecordKind::Hole)], 1);
  EXPECT_EQ(counts[static_cast<int>(CourseRecordKind::BallPosition)], 1);

  LoadedCourse c = loadCourse(kCourse);
  EXPECT_EQ(c.diagnostics, "");
  // Every step tests every triangle that survives the box cull: keep it modest.
  EXPECT_LT(c.world->triangles.size(), 600u);
}

TEST(ShippedCourse, FloorsFaceUpAndLeaveTheHoleOpen) {
  LoadedCourse c = loadCourse(kCourse);
  const GolfWorld& w = *c.world;
  const Tuple h = w.holeCenter;
  // The file's own triangles come after the four fixed cones (36 each); the
  // hole's 108 are built where its record stands, so they are told apart by
  // position: the hole's plate and shaft lie within its 1 x 1 square.
  const size_t first = 4 * 36;
  for (size_t i = first; i < w.triangles.size(); ++i) {
    const Triangle& t = w.triangles[i];
    SCOPED_TRACE(testing::Message() << "triangle " << i << ": " << t);
    const bool level = expectSoundFloor(t);

    // Nothing but the hole itself covers the hole's square at the hole's height.
    bool insideSquare = true, atHoleHeight = true;
    for (const Tuple& v : t.vertices) {
      if (std::fabs(v.x - h.x) > 0.5f + 1e-4f || std::fabs(v.z - h.z) > 0.5f + 1e-4f) {
        insideSquare = false;
      }
      if (std::fabs(v.y - h.y) > 1e-4f) atHoleHeight = false;
    }
    if (insideSquare) continue;  // the hole's own plate and shaft
    if (level && atHoleHeight) {
      float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
      for (const Tuple& v : t.vertices) {
        lo[0] = std::min(lo[0], v.x), hi[0] = std::max(hi[0], v.x);
        lo[1] = std::min(lo[1], v.z), hi[1] = std::max(hi[1], v.z);
      }
      const bool overlaps = lo[0] < h.x + 0.5f - 1e-4f && hi[0] > h.x - 0.5f + 1e-4f &&
                            lo[1] < h.z + 0.5f - 1e-4f && hi[1] > h.z - 0.5f + 1e-4f;
      // A triangle may touch the square's sides, not reach into it; tiles
      // around it are rectangles split in two, so their boxes say enough.
      EXPECT_FALSE(overlaps) << "a floor triangle covers the hole's plate";
    }
  }
}

TEST(ShippedCourse, TheBallRestsWhereItStarts) {
  LoadedCourse c = loadCourse(kCourse);
  expectBallRestsAtStart(*c.world);
}

// The whole grid from the start: 120 angles x 80 powers. No shot may leave
// the course or run over 30 seconds; some must hole in one. The holing shots
// found here must be exactly what --solve prints, in its order.
TEST(ShippedCourse, EveryAimFromTheStartStaysOnTheCourseAndEnds) {
  const std::vector<shot_grid::Shot> grid = shot_grid::fullGrid();
  std::vector<shot_grid::ShotResult> results;
  ASSERT_TRUE(shot_grid::playAll(kCourse, grid, kMaxSteps, 0, results));
  ASSERT_EQ(results.size(), grid.size());

  expectEveryShotEnds(results);

  const std::vector<shot_grid::ShotResult> holed = shot_grid::holingShots(results);
  EXPECT_GE(holed.size(), 1u) << "no hole in one";
  // ...but not from everywhere: the hole is to be earned.
  EXPECT_LT(holed.size(), grid.size() / 100);

  // --solve plays the same grid in the tool and must agree shot for shot.
  SimRun solve = runSim(kCourse, "--solve --max-steps 3000");
  EXPECT_EQ(solve.status, 0);
  const std::vector<std::string> printed = lines(solve.out);
  ASSERT_EQ(printed.size(), holed.size()) << solve.out;
  for (size_t i = 0; i < holed.size(); ++i) {
    char expected[128];
    std::snprintf(expected, sizeof expected,
                  "{\"solve\":{\"angle\":%g,\"power\":%g},\"steps\":%ld,",
                  static_cast<double>(holed[i].shot.angle),
                  static_cast<double>(holed[i].shot.power), holed[i].steps);
    EXPECT_EQ(printed[i].rfind(expected, 0), 0u) << printed[i] << " vs " << expected;
    EXPECT_NE(printed[i].find("\"position\":["), std::string::npos) << printed[i];
  }
}

// A player who aims at the ramp and then putts at the hole holes out in two
// or three strokes; the shots go through the real tool.
TEST(ShippedCourse, AReasonablePlayerHolesInAFewStrokes) {
  const struct {
    const char* shots;
    int strokes;
  } routes[] = {
      {"--shot 345,24 --shot 198,3", 2},                 // down the ramp onto the green, one putt
      {"--shot 345,12 --shot 345,18 --shot 27,4.5", 3},  // short of the mound, ramp, putt
      {"--shot 345,26", 1},                              // the hole in one
  };
  for (const auto& r : routes) {
    SCOPED_TRACE(r.shots);
    SimRun run = runSim(kCourse, std::string(r.shots) + " --max-steps 3000");
    EXPECT_EQ(run.status, 0);
    const std::vector<std::string> printed = lines(run.out);
    ASSERT_EQ(printed.size(), static_cast<size_t>(r.strokes)) << run.out;
    for (int i = 0; i + 1 < r.strokes; ++i) {
      EXPECT_NE(printed[i].find("\"outcome\":\"rest\""), std::string::npos) << printed[i];
    }
    EXPECT_NE(printed.back().find("\"outcome\":\"holed\""), std::string::npos) << printed.back();
    EXPECT_NE(printed.back().find("\"strokes\":" + std::to_string(r.strokes) + ","),
              std::string::npos)
        << printed.back();
  }
}

// The player's later strokes start wherever the ball came to rest. From the
// places the routes above pass (on the terrace before the mound, on the
// green, on the funnel's floor) a coarser grid of aims must stay on the
// course and end in time as well.
TEST(ShippedCourse, LaterStrokesStayOnTheCourseToo) {
  LoadedCourse c = loadCourse(kCourse);
  GolfWorld& w = *c.world;
  std::vector<Tuple> places;
  places.push_back(shot_grid::playFromStart(w, {345, 24}, kMaxSteps).position);
  places.push_back(shot_grid::playFromStart(w, {345, 12}, kMaxSteps).position);
  places.push_back(shot_grid::playFromHere(w, {345, 18}, kMaxSteps).position);
  for (const Tuple& p : places) ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));

  const std::vector<shot_grid::Shot> coarse = shot_grid::coarseGrid();
  ASSERT_EQ(coarse.size(), 40u * 20u);

  for (const Tuple& p : places) {
    SCOPED_TRACE(testing::Message() << "from " << p.x << ", " << p.y << ", " << p.z);
    std::vector<shot_grid::ShotResult> results;
    ASSERT_TRUE(shot_grid::playAll(kCourse, coarse, kMaxSteps, 0, results, &p));
    expectEveryShotEnds(results);
  }
}

// The solver builds one world per core from the course file; what the reader
// has to say about the file is still said once.
TEST(SolveOption, ReportsACourseFileOnlyOnce) {
  const std::string path = testing::TempDir() + "wp_solve_remarks.txt";
  {
    std::ofstream f(path, std::ios::binary);
    f << "tri -5 0 -5 -5 0 5 5 0 -5 0 0 0 a small floor\n"
         "qqq\n"
         "ballpos 0 0.25 0 the ball\n";
  }
  SimRun run = runSim(path, "--solve --max-steps 400 2>&1 >/dev/null");
  EXPECT_EQ(run.status, 0);
  size_t mentions = 0;
  for (size_t at = run.out.find(path); at != std::string::npos; at = run.out.find(path, at + 1)) {
    ++mentions;
  }
  // The unknown record and the missing hole, each once.
  EXPECT_EQ(mentions, 2u) << run.out;
  std::remove(path.c_str());
}

TEST(SolveOption, RefusesShotsOfItsOwn) {
  for (const char* args : {"--solve --shot 0,1", "--solve --trace", "--launch 1,0,0 --solve"}) {
    SCOPED_TRACE(args);
    SimRun run = runSim(kCourse, std::string(args) + " 2>/dev/null");
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.out, "");
  }
}

TEST(SolveOption, AMissingCourseFailsWithoutOutput) {
  SimRun run = runSim("/nonexistent/config.txt", "--solve 2>/dev/null");
  EXPECT_NE(run.status, 0);
  EXPECT_EQ(run.out, "");
}

}  // namespace
