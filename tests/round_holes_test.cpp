// The round's nine holes, data/round/hole1.txt .. hole9.txt: each reads
// cleanly with its par and camera, its floors face up and leave the hole open,
// no aim from the start leaves the course or rolls past 30 seconds, the
// solver holes it in par (and the route it prints plays so through the real
// simulator), and only the holes meant for it can be made in one.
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
#include "tests/view_checks.h"
#include "tools/shot_grid.h"
#include "world/golf_world.h"

namespace {

using namespace course_checks;

constexpr int kHoles = 9;

struct HoleSpec {
  int number;
  int par;
  bool mayHoleInOne;
};

// What the round is meant to be; the files must agree. At most three holes
// may be holed in one.
constexpr HoleSpec kRound[kHoles] = {
    {1, 2, false}, {2, 3, true},  {3, 3, false}, {4, 3, false}, {5, 2, true},
    {6, 3, true},  {7, 3, false}, {8, 3, false}, {9, 4, false},
};

void PrintTo(const HoleSpec& h, std::ostream* os) {
  *os << "hole " << h.number << ", par " << h.par
      << (h.mayHoleInOne ? ", may be holed in one" : "");
}

constexpr int holeInOnesAllowed() {
  int n = 0;
  for (const HoleSpec& h : kRound) n += h.mayHoleInOne;
  return n;
}
static_assert(holeInOnesAllowed() <= 3, "a hole in one on at most three of the nine");

constexpr int roundPar() {
  int n = 0;
  for (const HoleSpec& h : kRound) n += h.par;
  return n;
}
static_assert(roundPar() >= 25 && roundPar() <= 30, "the round's par is 25 to 30");

std::string holeFile(int number) {
  return std::string(WP_SOURCE_DIR) + "/data/round/hole" + std::to_string(number) + ".txt";
}

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The text after "\"key\":" in a JSON line, up to the next comma or brace.
std::string field(const std::string& line, const std::string& key) {
  const std::string tag = "\"" + key + "\":";
  const size_t at = line.find(tag);
  if (at == std::string::npos) return "";
  const size_t from = at + tag.size();
  const size_t to = line.find_first_of(",}", from);
  std::string v = line.substr(from, to - from);
  if (v.size() >= 2 && v.front() == '"') v = v.substr(1, v.size() - 2);
  return v;
}

class RoundHole : public testing::TestWithParam<HoleSpec> {
 protected:
  std::string path() const { return holeFile(GetParam().number); }
};

std::string holeName(const testing::TestParamInfo<HoleSpec>& info) {
  return "hole" + std::to_string(info.param.number);
}

// The file says its par and camera, the reader has nothing to say about it,
// and one ball and one hole are placed.
TEST_P(RoundHole, ReadsCleanlyWithItsParAndCamera) {
  const std::string text = slurp(path());
  ASSERT_FALSE(text.empty()) << path();
  EXPECT_EQ(text.rfind("par " + std::to_string(GetParam().par) + " ", 0), 0u)
      << "the file's first line gives another par than the round's table";
  EXPECT_NE(text.find("\ncamera "), std::string::npos);

  std::istringstream in(text);
  std::ostringstream errors;
  CourseReader reader(in, path(), errors);
  int holes = 0, balls = 0;
  CourseRecord r;
  while (reader.next(r)) {
    holes += r.kind == CourseRecordKind::Hole;
    balls += r.kind == CourseRecordKind::BallPosition;
  }
  EXPECT_EQ(errors.str(), "");
  EXPECT_EQ(holes, 1);
  EXPECT_EQ(balls, 1);

  LoadedCourse h = loadCourse(path());
  EXPECT_EQ(h.diagnostics, "");
  // Every step tests every triangle that survives the box cull: keep it modest.
  EXPECT_LT(h.world->triangles.size(), 700u);
}

// Level floors face up (a ball falling onto a downward face passes it), and
// nothing but the hole's own plate covers the hole's square.
TEST_P(RoundHole, FloorsFaceUpAndLeaveTheHoleOpen) {
  LoadedCourse loaded = loadCourse(path());
  const GolfWorld& w = *loaded.world;
  const Tuple h = w.holeCenter;
  for (size_t i = 4 * 36; i < w.triangles.size(); ++i) {
    const Triangle& t = w.triangles[i];
    const Tuple n = t.normal();
    SCOPED_TRACE(testing::Message() << "triangle " << i << ": " << t);
    expectSoundFloor(t);
    const float y0 = t.vertices[0].y;

    bool insideSquare = true;
    float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
    for (const Tuple& v : t.vertices) {
      if (std::fabs(v.x - h.x) > 0.5f + 1e-4f || std::fabs(v.z - h.z) > 0.5f + 1e-4f) {
        insideSquare = false;
      }
      lo[0] = std::min(lo[0], v.x), hi[0] = std::max(hi[0], v.x);
      lo[1] = std::min(lo[1], v.z), hi[1] = std::max(hi[1], v.z);
    }
    if (insideSquare || n.y < 0.9f) continue;  // the hole itself; walls
    // A floor near the hole's height may touch the square's sides, not reach
    // into it (the floors are rectangles split in two: their boxes say enough).
    const bool nearHeight = std::fabs(y0 - h.y) < 0.1f;
    const bool overlaps = lo[0] < h.x + 0.5f - 1e-4f && hi[0] > h.x - 0.5f + 1e-4f &&
                          lo[1] < h.z + 0.5f - 1e-4f && hi[1] > h.z - 0.5f + 1e-4f;
    EXPECT_FALSE(nearHeight && overlaps) << "a floor covers the hole's plate";
  }
}

TEST_P(RoundHole, TheBallRestsWhereItStarts) {
  LoadedCourse loaded = loadCourse(path());
  expectBallRestsAtStart(*loaded.world);
}

// The whole grid from the start: 120 angles x 80 powers, on every core.
TEST_P(RoundHole, EveryAimFromTheStartStaysOnTheCourseAndEnds) {
  const std::vector<shot_grid::Shot> grid = shot_grid::fullGrid();
  std::vector<shot_grid::ShotResult> results;
  ASSERT_TRUE(shot_grid::playAll(path(), grid, kMaxSteps, 0, results));
  ASSERT_EQ(results.size(), grid.size());

  expectEveryShotEnds(results);

  const std::vector<shot_grid::ShotResult> holed = shot_grid::holingShots(results);
  if (!GetParam().mayHoleInOne) {
    EXPECT_EQ(holed.size(), 0u) << "holed in one by " << holed.front().shot.angle << ","
                                << holed.front().shot.power;
  }
  // Where a hole in one is meant, it is still earned, not had from everywhere.
  EXPECT_LT(holed.size(), grid.size() / 50);
}

// The numbers of "position":[x,y,z] in a JSON line.
bool position(const std::string& line, Tuple& p) {
  const size_t at = line.find("\"position\":[");
  if (at == std::string::npos) return false;
  return std::sscanf(line.c_str() + at, "\"position\":[%f,%f,%f]", &p.x, &p.y, &p.z) == 3;
}

// The solver finds a route in par, and the route it prints holes when its
// shots are played one after another by the real simulator. From where the
// route's strokes come to rest the camera keys show the ball and the hole,
// and a coarser grid of aims (every third angle, every fourth power) stays
// on the course and ends in time as well.
TEST_P(RoundHole, TheSolverHolesItInPar) {
  const int par = GetParam().par;
  SimRun solve = runSim(path(), "--solve --strokes " + std::to_string(par) + " --max-steps 3000");
  ASSERT_EQ(solve.status, 0) << "no route in " << par << " strokes";
  const std::vector<std::string> route = lines(solve.out);
  ASSERT_GE(route.size(), 1u);
  ASSERT_LE(route.size(), static_cast<size_t>(par)) << solve.out;

  std::string shots;
  for (size_t i = 0; i < route.size(); ++i) {
    SCOPED_TRACE(route[i]);
    EXPECT_EQ(field(route[i], "stroke"), std::to_string(i + 1));
    EXPECT_EQ(field(route[i], "outcome"), i + 1 < route.size() ? "rest" : "holed");
    shots += " --shot " + field(route[i], "angle") + "," + field(route[i], "power");
  }
  SimRun play = runSim(path(), shots + " --max-steps 3000");
  EXPECT_EQ(play.status, 0);
  const std::vector<std::string> played = lines(play.out);
  ASSERT_EQ(played.size(), route.size()) << play.out;
  for (size_t i = 0; i < route.size(); ++i) {
    EXPECT_EQ(field(played[i], "outcome"), field(route[i], "outcome")) << played[i];
    EXPECT_EQ(field(played[i], "steps"), field(route[i], "steps")) << played[i];
  }
  EXPECT_EQ(field(played.back(), "strokes"), std::to_string(route.size()));

  // From where the route rests, c and v show the ball and the hole.
  std::vector<Tuple> rests;
  for (size_t i = 0; i + 1 < route.size(); ++i) {
    Tuple p;
    if (position(route[i], p)) rests.push_back(p);
  }
  LoadedCourse loaded = loadCourse(path());
  view_checks::expectViewsShowTheBall(*loaded.world, rests, 1);

  const std::vector<shot_grid::Shot> coarse = coarseGrid();
  for (size_t i = 0; i + 1 < route.size(); ++i) {
    Tuple p;
    ASSERT_TRUE(position(route[i], p)) << route[i];
    SCOPED_TRACE(testing::Message() << "from " << p.x << ", " << p.y << ", " << p.z);
    std::vector<shot_grid::ShotResult> results;
    ASSERT_TRUE(shot_grid::playAll(path(), coarse, kMaxSteps, 0, results, &p));
    expectEveryShotEnds(results);
  }
}

INSTANTIATE_TEST_SUITE_P(Round, RoundHole, testing::ValuesIn(kRound), holeName);

// --solve --strokes: what it refuses, and a course it cannot solve: the hole
// hangs overhead, out of reach of a ball on a floor one unit square.
TEST(SolveRoute, RefusesWhatItCannotDo) {
  for (const char* args :
       {"--strokes 2", "--solve --strokes 0", "--solve --strokes x", "--solve --strokes 21"}) {
    SCOPED_TRACE(args);
    SimRun run = runSim(holeFile(1), std::string(args) + " 2>/dev/null");
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.out, "");
  }
}

TEST(SolveRoute, SaysSoWhenThereIsNoRoute) {
  const std::string path = testing::TempDir() + "wp_no_route.txt";
  {
    std::ofstream f(path, std::ios::binary);
    f << "tri 0 0 0 0 0 1 1 0 0 0.2 0.5 0.2 a small floor\n"
         "tri 1 0 0 0 0 1 1 0 1 0.2 0.5 0.2\n"
         "ballpos 0.5 0.25 0.5 the ball\n"
         "hole 40 5 0 0.1 0.5 0.1 far off, overhead\n";
  }
  SimRun run = runSim(path, "--solve --strokes 2 --max-steps 300 2>&1");
  EXPECT_EQ(run.status >> 8, 1) << run.out;
  EXPECT_NE(run.out.find("no route of at most 2 strokes"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("{\"route\""), std::string::npos) << run.out;
  std::remove(path.c_str());
}

}  // namespace
