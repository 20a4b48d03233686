// The round's holes, data/round/hole1.txt .. : each passes wraithputt-sim
// --check on the full grid with the par and camera the round means (it reads
// cleanly, no aim from the start leaves the course or rolls past 30 seconds,
// a route in par exists and plays so through the real simulator), only the
// holes meant for it can be made in one, and its floors face up and leave
// the hole open.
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
#include "tests/chase_checks.h"
#include "tests/course_checks.h"
#include "tests/view_checks.h"
#include "tools/shot_grid.h"
#include "world/golf_world.h"
#include "play/round.h"

namespace {

using namespace course_checks;

struct HoleSpec {
  int number;
  int par;
  bool mayHoleInOne;
};

// What the round is meant to be, the front nine and the back nine; the files
// must agree.
constexpr HoleSpec kRound[] = {
    {1, 2, false},  {2, 3, true},   {3, 3, false},  {4, 3, false},  {5, 2, true},   {6, 3, true},
    {7, 3, false},  {8, 3, false},  {9, 4, false},  {10, 3, true},  {11, 3, true},  {12, 3, true},
    {13, 3, false}, {14, 3, false}, {15, 3, false}, {16, 3, false}, {17, 3, false}, {18, 4, false},
};
constexpr int kHoles = sizeof kRound / sizeof kRound[0];

void PrintTo(const HoleSpec& h, std::ostream* os) {
  *os << "hole " << h.number << ", par " << h.par
      << (h.mayHoleInOne ? ", may be holed in one" : "");
}

// The par of the nine holes from `first`, and on how many of them a hole in one is meant.
struct Nine {
  int par = 0, holesInOne = 0;
};
constexpr Nine nine(int first) {
  Nine n;
  for (int i = first; i < first + 9 && i < kHoles; ++i) {
    n.par += kRound[i].par;
    n.holesInOne += kRound[i].mayHoleInOne;
  }
  return n;
}
static_assert(nine(0).holesInOne <= 3 && nine(9).holesInOne <= 3,
              "a hole in one on at most three of each nine");
static_assert(nine(0).par >= 25 && nine(0).par <= 30, "the front nine's par is 25 to 30");
static_assert(kHoles == 18 && (nine(9).par >= 27 && nine(9).par <= 33),
              "the back nine's par is 27 to 33");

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

// The hole's name in its file is the one the round's page (docs/holes.md)
// gives it, "## Hole 10: A field of posts (par 3)", and so is its par.
TEST_P(RoundHole, ItsNameIsTheOneTheRoundsPageGives) {
  const std::string page = slurp(std::string(WP_SOURCE_DIR) + "/docs/holes.md");
  const std::string heading = "\n## Hole " + std::to_string(GetParam().number) + ": ";
  const size_t at = page.find(heading);
  ASSERT_NE(at, std::string::npos) << "docs/holes.md has no heading" << heading;
  const size_t from = at + heading.size();
  const std::string line = page.substr(from, page.find('\n', from) - from);
  const std::string par = " (par " + std::to_string(GetParam().par) + ")";
  ASSERT_GT(line.size(), par.size());
  EXPECT_EQ(line.substr(line.size() - par.size()), par) << line;
  LoadedCourse loaded = loadCourse(path());
  EXPECT_EQ(loaded.world->holeName, line.substr(0, line.size() - par.size()));
  EXPECT_EQ(loaded.diagnostics, "");
}

TEST_P(RoundHole, TheBallRestsWhereItStarts) {
  LoadedCourse loaded = loadCourse(path());
  expectBallRestsAtStart(*loaded.world);
}

// The route's shots in a --check line: [{"angle":A,"power":P},...].
std::vector<shot_grid::Shot> routeShots(const std::string& line) {
  std::vector<shot_grid::Shot> shots;
  const size_t at = line.find("\"shots\":[");
  if (at == std::string::npos) return shots;
  const size_t end = line.find(']', at);
  for (size_t p = line.find("{\"angle\":", at); p < end; p = line.find("{\"angle\":", p + 1)) {
    shot_grid::Shot s{};
    if (std::sscanf(line.c_str() + p, "{\"angle\":%f,\"power\":%f}", &s.angle, &s.power) == 2) {
      shots.push_back(s);
    }
  }
  return shots;
}

// The numbers of "position":[x,y,z] in a JSON line.
bool position(const std::string& line, Tuple& p) {
  const size_t at = line.find("\"position\":[");
  if (at == std::string::npos) return false;
  return std::sscanf(line.c_str() + at, "\"position\":[%f,%f,%f]", &p.x, &p.y, &p.z) == 3;
}

// The course check on the player's whole grid passes; its par is the round's,
// a hole in one only where one is meant (and even there earned, not had from
// everywhere), and the route it found holes when its shots are played one after
// another by the real simulator. From where the route's strokes come to rest
// the camera keys show the ball and the hole; while they roll, the chase
// keeps the ball in sight in the middle of the picture.
TEST_P(RoundHole, PassesTheCourseCheckInItsPar) {
  const int par = GetParam().par;
  const std::string text = slurp(path());
  EXPECT_EQ(text.rfind("par " + std::to_string(par) + " ", 0), 0u)
      << "the file's first line gives another par than the round's table";
  EXPECT_NE(text.find("\ncamera "), std::string::npos);

  SimRun check = runSim("", "--check \"" + path() + "\" --grid full");
  const std::vector<std::string> out = lines(check.out);
  ASSERT_EQ(out.size(), 1u) << check.out;
  const std::string& line = out[0];
  EXPECT_EQ(check.status, 0) << line;
  EXPECT_EQ(field(line, "reads_cleanly"), "true");
  EXPECT_EQ(field(line, "par"), std::to_string(par));
  // Every step tests every triangle that survives the box cull: keep it modest.
  EXPECT_LT(std::stoi(field(line, "triangles")), 700) << line;
  const int holesInOne = std::stoi(field(line, "holes_in_one"));
  if (!GetParam().mayHoleInOne) {
    EXPECT_EQ(holesInOne, 0) << line;
  }
  EXPECT_LT(holesInOne, shot_grid::kAngles * shot_grid::kPowers / 50) << line;

  const std::vector<shot_grid::Shot> route = routeShots(line);
  ASSERT_GE(route.size(), 1u) << line;
  ASSERT_LE(route.size(), static_cast<size_t>(par)) << line;
  std::string shots;
  for (const shot_grid::Shot& s : route) {
    char buf[64];
    std::snprintf(buf, sizeof buf, " --shot %.9g,%.9g", s.angle, s.power);
    shots += buf;
  }
  SimRun play = runSim(path(), shots + " --max-steps " + std::to_string(kMaxSteps));
  EXPECT_EQ(play.status, 0);
  const std::vector<std::string> played = lines(play.out);
  ASSERT_EQ(played.size(), route.size()) << play.out;
  for (size_t i = 0; i < played.size(); ++i) {
    EXPECT_EQ(field(played[i], "outcome"), i + 1 < played.size() ? "rest" : "holed") << played[i];
  }
  EXPECT_EQ(field(played.back(), "strokes"), std::to_string(route.size()));

  // From where the route rests, c and v show the ball and the hole.
  std::vector<Tuple> rests;
  for (size_t i = 0; i + 1 < played.size(); ++i) {
    Tuple p;
    if (position(played[i], p)) rests.push_back(p);
  }
  LoadedCourse loaded = loadCourse(path());
  view_checks::expectViewsShowTheBall(*loaded.world, rests, 1);

  // Every step of the route, the chase keeps the ball in sight and in the
  // middle of the picture.
  std::vector<Shot> strokes;
  for (const shot_grid::Shot& s : route) strokes.push_back({s.angle, s.power});
  chase_checks::expectChaseRidesWithTheBall(path(), strokes, kMaxSteps);
}

INSTANTIATE_TEST_SUITE_P(Round, RoundHole, testing::ValuesIn(kRound), holeName);

// Every hole the round ships, as the game starts it: the aim the round turns
// towards the hole and the starting power. Pressing space on the tee must not
// hole: where a hole can be made in one, the player has to find the shot.
class HoleStart : public testing::TestWithParam<std::string> {};

TEST_P(HoleStart, TheShotItStartsAimedWithDoesNotHole) {
  std::ostringstream console, errors;
  GolfWorld::hooks = WorldHooks{};
  GolfWorld::hooks.console = &console;
  GolfRound round({GetParam()}, errors);
  GolfWorld world;
  world.setMode(&round);
  ASSERT_TRUE(round.start(world, 0)) << errors.str();
  ASSERT_EQ(world.aimPower, AIM_POWER_START);
  const shot_grid::ShotResult r =
      shot_grid::playFromHere(world, {world.aimAngle, world.aimPower}, kMaxSteps);
  GolfWorld::hooks = WorldHooks{};
  EXPECT_TRUE(r.outcome != shot_grid::Outcome::Holed)
      << "space on the tee, aimed at " << r.shot.angle << " degrees at power " << r.shot.power
      << ", holes in one";
  EXPECT_EQ(errors.str(), "");
}

INSTANTIATE_TEST_SUITE_P(Round, HoleStart, testing::ValuesIn(shippedHoles()), holeFileStem);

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
  const std::string path = std::string(WP_SOURCE_DIR) + "/tests/data/check/no_route.txt";
  SimRun run = runSim(path, "--solve --strokes 2 --max-steps 300 2>&1");
  EXPECT_EQ(run.status >> 8, 1) << run.out;
  EXPECT_NE(run.out.find("no route of at most 2 strokes"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("{\"route\""), std::string::npos) << run.out;
}

}  // namespace
