/*
 * Runs the simulator program at WP_SIM as a child process and checks what its caller sees: the
 * exit status, the lines on standard output and the text on standard error. A test writes a small
 * course or replay to a temporary file, or names one from the source tree, passes its path to
 * sim(), and reads numbers out of the printed JSON with field(). The two sides share nothing but
 * arguments and files, so key order and the wording of messages are part of what is tested.
 * Temporary names carry the process id, so test processes running side by side keep apart.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/sha256.h"
#include "play/replay.h"
#include "tests/shipped_shots.h"

namespace {

// What one run leaves behind. Standard output is split into lines because the simulator prints one
// JSON object a line; standard error stays whole, so a test can compare it exactly.
struct SimRun {
  // The exit code, or -1 if the command did not exit normally, which no test expects.
  int status;
  std::vector<std::string> lines;
  std::string errors;
};

// The same name gives the same path throughout one process, so writing a name again replaces the
// earlier file.
std::string tempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "_" + name))
      .string();
}

// The arguments go through the shell as they stand, so spaces part them and a path with a space in
// it would arrive as two. Each run sends its errors to the same file, so runs must follow one
// another, not overlap.
SimRun sim(const std::string& args) {
  const std::string err = tempPath("sim.err");
  FILE* p = ::popen((std::string(WP_SIM) + " " + args + " 2>" + err).c_str(), "r");
  SimRun r{};
  std::string line;
  // The character is kept as an int so that EOF stays distinct from every byte. Reading to the end
  // before closing lets the child write all its output without being cut off by a closed pipe.
  for (int c; (c = std::fgetc(p)) != EOF;) {
    if (c == '\n') {
      r.lines.push_back(line);
      line.clear();
    } else {
      line.push_back(static_cast<char>(c));
    }
  }
  // Closing waits for the child to end, so the error file is complete when it is read below. The
  // value is a wait status, not the exit code itself, hence the macros.
  int status = ::pclose(p);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(err);
  std::stringstream ss;
  ss << in.rdbuf();
  r.errors = ss.str();
  std::remove(err.c_str());
  return r;
}

std::string course(const std::string& name, const std::string& text) {
  std::string path = tempPath(name);
  // The stream is a temporary that is destroyed at the end of this statement, which flushes and
  // closes the file before any child opens it.
  std::ofstream(path) << text;
  return path;
}

// A 60 by 60 floor facing up, centred on the origin.
const char* kFloor =
    "t -30 0 -30 -30 0 30 30 0 -30 0.2 0.6 0.2 floor\n"
    "t 30 0 -30 -30 0 30 30 0 30 0.2 0.6 0.2 floor\n";

// The number after "key": in a line, or the index-th of the array there.
double field(const std::string& line, const std::string& key, int index = 0) {
  // The quotes and the colon keep "step" from matching "steps". The first match in the line
  // counts, so for a key that repeats the caller must pass the part of the line it means.
  const std::string tag = "\"" + key + "\":";
  size_t at = line.find(tag);
  if (at == std::string::npos) {
    ADD_FAILURE() << "no " << key << " in " << line;
    return 0;
  }
  at += tag.size();
  if (line[at] == '[') {
    ++at;
    // Steps past one comma for each index: in [0,0.25,-25], index 1 starts at 0.25. The index must
    // lie inside the array, as nothing here stops at its closing bracket.
    for (int i = 0; i < index; ++i) at = line.find(',', at) + 1;
  }
  // The conversion stops at the first character that is not part of a number, so the rest of the
  // line does no harm.
  return std::stod(line.substr(at));
}

TEST(Sim, ADroppedBallBouncesLowerEachTimeAndRests) {
  std::string f = course("drop.txt", std::string(kFloor) + "ballposition 0 2 0\n");
  SimRun r = sim("--course " + f + " --launch 0,-1,0 --trace");
  ASSERT_EQ(r.status, 0) << r.errors;
  ASSERT_GT(r.lines.size(), 10u);
  std::vector<double> peaks;
  // The state before the first step: dropped from height 2, already moving down at 1, so the fall
  // itself is not taken for a peak.
  double previous = 2, velocity = -1;
  // The last line is left out: it tells the shot's outcome, not a step.
  for (size_t i = 0; i + 1 < r.lines.size(); ++i) {
    ASSERT_EQ(field(r.lines[i], "step"), static_cast<double>(i + 1));
    double vy = field(r.lines[i], "velocity", 1);
    // A peak is where the vertical speed turns from up to down or zero. The height kept is that of
    // the step before, the last one still rising, so it must be read before previous is updated.
    if (velocity > 0 && vy <= 0) peaks.push_back(previous);
    previous = field(r.lines[i], "position", 1);
    velocity = vy;
  }
  ASSERT_GE(peaks.size(), 3u);
  for (size_t i = 1; i < peaks.size(); ++i) EXPECT_LT(peaks[i], peaks[i - 1]);
  const std::string& last = r.lines.back();
  EXPECT_NE(last.find("\"shot\":1,\"outcome\":\"rest\""), std::string::npos) << last;
  EXPECT_NE(last.find("\"strokes\":0"), std::string::npos);
  // The floor is at height 0, so the centre of a resting ball stands one radius, 0.25, above it.
  EXPECT_NEAR(field(last, "position", 1), 0.25, 0.01);
  // The comparison is exact, so this notice must be the whole of standard error; it is due because
  // the course has no hole line.
  EXPECT_EQ(r.errors, f + ": the course has no hole record: the ball can rest but never drop\n");
}

TEST(Sim, OutcomesAndStrokes) {
  std::string f =
      course("floor.txt", std::string(kFloor) + "hole 10 0 0 0 0 0\nballposition 0 0.25 -25\n");
  // Off the edge, then a short putt from where it was taken, then a hop.
  SimRun r = sim("--course " + f + " --shot 90,40 --shot 0,2 --launch 0,5,0");
  // One line for each shot or launch, in the order given; without --trace the steps print nothing.
  ASSERT_EQ(r.lines.size(), 3u);
  EXPECT_NE(r.lines[0].find("\"outcome\":\"out\""), std::string::npos) << r.lines[0];
  // A ball that goes out returns to where it was struck, and the stroke still counts. The start is
  // 5 units from the edge at z = -30, the way angle 90 points.
  EXPECT_NE(r.lines[0].find("\"strokes\":1,\"position\":[0,0.25,-25]"), std::string::npos)
      << r.lines[0];
  EXPECT_NE(r.lines[1].find("\"outcome\":\"rest\""), std::string::npos) << r.lines[1];
  EXPECT_NE(r.lines[1].find("\"strokes\":2"), std::string::npos);
  EXPECT_NE(r.lines[2].find("\"strokes\":2"), std::string::npos);  // a launch counts no stroke

  // A shot while the ball still rolls is the space bar on a rolling ball:
  // no stroke, and the ball rolls on.
  SimRun t = sim("--course " + f + " --launch 0,5,0 --max-steps 3 --shot 0,40");
  ASSERT_EQ(t.lines.size(), 2u);
  // Three steps after a launch straight up at 5 the ball is still in the air, so the limit ends
  // the run as a timeout, not a rest.
  EXPECT_NE(t.lines[0].find("\"outcome\":\"timeout\",\"steps\":3"), std::string::npos)
      << t.lines[0];
  // The step count starts afresh for the second command: 3 again, not 6.
  EXPECT_NE(t.lines[1].find("\"steps\":3,\"strokes\":0"), std::string::npos) << t.lines[1];
}

// A ball set far above the course is out at once (it used to fall for 42 s
// of play from here, and from 1e30 for ever), and the reader says where it starts.
TEST(Sim, ABallStartingFarAboveTheCourseIsOutAtOnce) {
  std::string f = course("far.txt", std::string(kFloor) + "hole 3 0 3 1 1 1\nballpos 22 9000 17\n");
  // Two shots, because a ball that is out goes back to where it started, which here is itself
  // outside: the second must end like the first.
  SimRun r = sim("--course " + f + " --shot 0,1 --shot 0,1");
  ASSERT_EQ(r.status, 0) << r.errors;
  ASSERT_EQ(r.lines.size(), 2u);
  for (const std::string& line : r.lines) {
    EXPECT_NE(line.find("\"outcome\":\"out\",\"steps\":1,"), std::string::npos) << line;
  }
  EXPECT_EQ(r.errors, f + ": the ball starts at (22, 9000, 17), outside the course, which spans "
                          "(-30, -1.5, -30) to (53, 50, 30)\n");
}

TEST(Sim, OnceHoledLaterShotsAreNotTaken) {
  std::string f = course(
      "hole.txt", std::string("hole 0 0 0 0.5 0.5 0.5\nt -1 -1.1 -1 -1 -1.1 2 2 -1.1 -1 0 0 0\n") +
                      "ballposition 0.1 1 0\n");
  // The launch has no speed, so gravity alone drops the ball into the hole below it; there is no
  // floor at height 0 to catch it.
  SimRun r = sim("--course " + f + " --launch 0,0,0 --shot 0,10 --shot 0,10");
  ASSERT_EQ(r.status, 0) << r.errors;
  // Three commands, one line: the two shots after the ball is holed print nothing and do not make
  // the run fail.
  ASSERT_EQ(r.lines.size(), 1u);
  EXPECT_NE(r.lines[0].find("\"outcome\":\"holed\""), std::string::npos) << r.lines[0];
}

TEST(Sim, UsageErrorsAndMissingCourses) {
  // Each entry breaks one rule: a malformed or missing value, an unknown option, options that do
  // not go together, or a bare file name without --check.
  const char* bad[] = {"--shot 1",          "--shot a,b",           "--launch 1,2",
                       "--max-steps 0",     "--frobnicate",         "--course",
                       "--check",           "--check a --grid x",   "--grid coarse",
                       "--check a --solve", "--course a --check b", "course.txt"};
  for (const char* args : bad) {
    SCOPED_TRACE(args);
    SimRun r = sim(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.lines.empty());
    EXPECT_NE(r.errors.find("usage: wraithputt-sim"), std::string::npos) << r.errors;
  }
  // Here the command line is sound, so the message names the file and the usage is not printed.
  // Under --check a missing file gives status 1 and a JSON line instead, as the table of fixtures
  // below shows.
  SimRun r = sim("--course /nonexistent/course.txt --shot 0,1");
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(r.lines.empty());
  EXPECT_EQ(r.errors,
            "/nonexistent/course.txt: cannot open the course file: No such file or directory\n");
}

TEST(Sim, HelpPrintsTheUsageOnStandardOutput) {
  for (const char* args : {"--help", "-h", "--course x.txt --help"}) {
    SCOPED_TRACE(args);
    SimRun r = sim(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.errors, "");
    ASSERT_FALSE(r.lines.empty());
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the line begins with the text.
    EXPECT_EQ(r.lines[0].rfind("usage: wraithputt-sim [--course FILE]", 0), 0u) << r.lines[0];
  }
}

std::string checkFixture(const std::string& name) {
  return std::string(WP_SOURCE_DIR) + "/tests/data/check/" + name;
}

// --check on small walled boxes: each fails for its one reason, said on
// standard error, and a file that cannot be read is told and fails too.
TEST(SimCheck, StatusAndReasonsPerFile) {
  struct Case {
    const char* file;
    int status;
    const char* reason;  // on standard error; empty: nothing there
    const char* shows;   // in the JSON line
  };
  const Case cases[] = {
      {"passes.txt", 0, "",
       "\"hole\":true,\"par\":2,\"grid\":\"coarse\",\"grid_shots\":800,"
       "\"shots_out\":0,\"shots_unfinished\":0"},
      {"leaks.txt", 1, "shots from the start leave the course", "\"shots_unfinished\":0"},
      {"no_hole.txt", 1, "the course has no hole", "\"hole\":false"},
      {"no_route.txt", 1, "no route of at most 2 strokes found",
       "\"shots_out\":0,\"shots_unfinished\":0,\"holes_in_one\":0,\"route\":null"},
      {"missing.txt", 1, "cannot open the course file", "\"reads_cleanly\":false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Each fixture gets a run of its own, so the status belongs to that one file.
    SimRun r = sim("--check " + checkFixture(c.file));
    EXPECT_EQ(r.status, c.status) << r.errors;
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0].rfind("{\"file\":\"" + checkFixture(c.file) + "\",", 0), 0u) << r.lines[0];
    EXPECT_NE(r.lines[0].find(c.shows), std::string::npos) << r.lines[0];
    // An empty reason demands silence on standard error, not merely that nothing in particular is
    // found there.
    if (*c.reason) {
      EXPECT_NE(r.errors.find(c.reason), std::string::npos) << r.errors;
    } else {
      EXPECT_EQ(r.errors, "");
    }
  }
  SimRun leak = sim("--check " + checkFixture("leaks.txt"));
  // The table pins only that no shot of the leaking course is left unfinished; here any number of
  // shots out above zero will do.
  EXPECT_GT(field(leak.lines[0], "shots_out"), 0);
}

// Several files: a line each, in order, and one failing file fails the run;
// the full grid is the player's 120 x 80; the route it prints holes when
// played.
TEST(SimCheck, SeveralFilesTheFullGridAndTheRoute) {
  // The first file stands before --check and still counts as one to check, and the lines come out
  // in the order of the arguments.
  SimRun r =
      sim("--grid full " + checkFixture("passes.txt") + " --check " + checkFixture("no_hole.txt"));
  EXPECT_EQ(r.status, 1);
  ASSERT_EQ(r.lines.size(), 2u);
  EXPECT_NE(r.lines[0].find("passes.txt"), std::string::npos);
  EXPECT_NE(r.lines[1].find("no_hole.txt"), std::string::npos);
  EXPECT_EQ(field(r.lines[0], "grid_shots"), 9600);
  EXPECT_NE(r.lines[0].find("\"grid\":\"full\""), std::string::npos);

  const std::string& line = r.lines[0];
  const size_t at = line.find("\"shots\":[{\"angle\":");
  ASSERT_NE(at, std::string::npos) << line;
  // Skipping 10 characters passes over "shots":[{ and lands on the first shot's angle, so an equal
  // key earlier in the line cannot be read by mistake. Just this first shot is played, so the test
  // needs a fixture whose route holes in one.
  const double angle = field(line.substr(at + 10), "angle"),
               power = field(line.substr(at + 10), "power");
  char shot[64];
  // This format keeps six significant digits, so an angle or power such as 31.5 passes through
  // unchanged.
  std::snprintf(shot, sizeof shot, "--shot %g,%g", angle, power);
  SimRun play = sim("--course " + checkFixture("passes.txt") + " " + shot);
  ASSERT_EQ(play.lines.size(), 1u);
  EXPECT_NE(play.lines[0].find("\"outcome\":\"holed\""), std::string::npos) << play.lines[0];
}

TEST(Sim, FloatsRoundTrip) {
  std::string f = course("frac.txt", std::string(kFloor) + "ballposition 0.1 0.3 0.7\n");
  SimRun r = sim("--course " + f + " --launch 0,0,0 --max-steps 1 --trace");
  // One line for the single step traced, one for the outcome.
  ASSERT_EQ(r.lines.size(), 2u);
  // This is the float next to 0.1f towards zero. Six digits would print it as -0.1, which reads
  // back as a different float; the ball starts clear of the floor, so this step is free fall.
  EXPECT_NE(r.lines[0].find("\"velocity\":[0,-0.099999994,0]"), std::string::npos) << r.lines[0];
  float x = static_cast<float>(field(r.lines[0], "position", 0));
  // The printed number is read as a double and narrowed; equality, not nearness, shows that no bit
  // was lost.
  EXPECT_EQ(x, 0.1f);
}

// A shot as a replay writes it, angle and power: "129 31.5".
std::string shotText(const Shot& s) {
  std::ostringstream out;
  // A stream writes 31.5 where std::to_string would write 31.500000. The short form matters, since
  // the replaced() helper below searches the replay for this very text.
  out << s.angle << " " << s.power;
  return out.str();
}

// A replay of two holes of the shipped round; then the same replay with its
// play, its files or its text changed.
TEST(Sim, ReplayPlaysEachHoleAndSaysWhereItDiffers) {
  const shipped_shots::Route &route1 = shipped_shots::kHole1, &route2 = shipped_shots::kHole2;
  std::string bytes;
  // Written empty first just to get a path; the bytes of the shipped hole follow below. The copy
  // lies elsewhere but has the same hash, so the replay must find it by the path it gives.
  const std::string hole1 = course("replay_hole1.txt", "");
  ASSERT_TRUE(readWholeFile(route1.file, bytes));
  // Binary mode keeps the bytes exactly as hashed, with no change of line ends.
  std::ofstream(hole1, std::ios::binary) << bytes;
  const std::string hash1 = platform::sha256Hex(bytes);
  const std::string& hole2 = route2.file;
  // The buffer still holds hole 1, so the read must replace its contents, or the second hash would
  // cover both files.
  ASSERT_TRUE(readWholeFile(hole2, bytes));
  const std::string hash2 = platform::sha256Hex(bytes);
  auto shotLines = [](const shipped_shots::Route& route) {
    std::string lines;
    for (size_t i = 0; i < route.shots.size(); ++i) {
      // For hole 1 this gives "shot 33 13 rest" and "shot 129 31.5 holed".
      lines += "shot " + shotText(route.shots[i]) + " " + outcomeName(route.outcomes[i]) + "\n";
    }
    return lines;
  };
  const std::string good = "wraithputt replay 1\nname ann\nhole " + hash1 + " " + hole1 + "\n" +
                           shotLines(route1) + "hole " + hash2 + " " + hole2 + "\n" +
                           shotLines(route2);

  SimRun r = sim("--replay " + course("good_replay.txt", good));
  EXPECT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(r.errors, "");
  // One line a stroke and one a hole: 2 + 1 + 2 = 5.
  ASSERT_EQ(r.lines.size(), route1.shots.size() + route2.shots.size() + 2);

  // Each stroke rolls as the same strokes played on the hole by --shot do,
  // to the step and the bit, and ends as the replay says; then a line for
  // the hole.
  size_t line = 0;
  int holeNumber = 0;
  for (const auto& [route, file] : {std::pair(&route1, hole1), std::pair(&route2, hole2)}) {
    ++holeNumber;
    SCOPED_TRACE(file);
    std::string shots;
    for (const Shot& s : route->shots) {
      std::ostringstream arg;
      arg << " --shot " << s.angle << "," << s.power;
      shots += arg.str();
    }
    // All strokes of the hole go into one run, since the second must start where the first came to
    // rest.
    const SimRun alone = sim("--course " + file + shots);
    ASSERT_EQ(alone.lines.size(), route->shots.size());
    // The line index runs on across both holes, while i starts again at 0 for each.
    for (size_t i = 0; i < route->shots.size(); ++i, ++line) {
      // From the lone play's line, the steps and the position it rests or drops at.
      const std::string& a = alone.lines[i];
      // The lone run also counts strokes between the steps and the position, which a replay line
      // does not. The expected line is therefore pieced together from the text on either side,
      // copied as printed so that every digit must agree.
      const size_t steps = a.find("\"steps\":"), strokes = a.find(",\"strokes\":"),
                   position = a.find("\"position\":");
      ASSERT_TRUE(steps != std::string::npos && strokes != std::string::npos &&
                  position != std::string::npos)
          << a;
      std::ostringstream expected;
      expected << "{\"hole\":" << holeNumber << ",\"stroke\":" << i + 1
               << ",\"angle\":" << route->shots[i].angle << ",\"power\":" << route->shots[i].power
               << ",\"outcome\":\"" << outcomeName(route->outcomes[i]) << "\","
               << a.substr(steps, strokes - steps) << "," << a.substr(position);
      EXPECT_EQ(r.lines[line], expected.str());
    }
    // Moves past the hole's closing line, so that the next hole's strokes are compared from the
    // right place.
    EXPECT_EQ(r.lines[line++], "{\"hole\":" + std::to_string(holeNumber) + ",\"file\":\"" + file +
                                   "\",\"strokes\":" + std::to_string(route->shots.size()) +
                                   ",\"outcome\":\"holed\",\"matches\":true}");
  }

  // Hole 2's one stroke is the replay's last line; without the name line the
  // replay is a line shorter.
  const int lastLine = static_cast<int>(std::count(good.begin(), good.end(), '\n'));
  // Checked access: if a shipped route grows shorter, this throws instead of reading past its end.
  // The cases below need the second stroke of hole 1 to be the one that holes.
  const Shot second = route1.shots.at(1), holeInOne = route2.shots.at(0);
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    // Changes the first match only. The text sought must occur in the good replay, as replacing at
    // a failed search throws.
    text.replace(text.find(from), from.size(), to);
    // Every case writes the same file, so a changed replay must be run before the next one is
    // made.
    return course("changed_replay.txt", text);
  };
  const struct {
    std::string from, to;
    // 1 when the replay reads well but its play or course files do not agree with it, 2 when it is
    // not a valid replay at all.
    int status;
    std::string error;
  } cases[] = {
      // A touch softer, the stroke that holed stops short.
      {shotText(second), shotText({second.angle, second.power - 0.5f}), 1,
       "hole 1: stroke 2 ended rest, the replay says holed\n"},
      {shotText(second) + " holed", shotText(second) + " rest", 1,
       "hole 1: stroke 2 ended holed, the replay says rest\n"},
      {hole1, hole1 + ".gone", 1, "hole 1: cannot read the course file " + hole1 + ".gone\n"},
      {hash2, std::string(64, '0'), 1,
       "hole 2: the course file " + hole2 + " is not the one played (its hash differs)\n"},
      {"shot " + shotText(holeInOne), "shot " + shotText(holeInOne) + " x", 2,
       "line " + std::to_string(lastLine) +
           ": a shot is an angle, a power and rest, out or holed\n"},
      {"name ann\n", "", 2,
       "line " + std::to_string(lastLine - 1) + ": the replay names no player\n"},
      {"wraithputt replay 1", "wraithputt records 1", 2,
       "line 1: not a replay (it does not begin \"wraithputt replay 1\")\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    const std::string file = replaced(c.from, c.to);
    r = sim("--replay " + file);
    EXPECT_EQ(r.status, c.status);
    // Messages about a replay that cannot be understood name its file first; those about a hole
    // start with the hole.
    const std::string prefix = c.status == 2 ? file + ": " : "";
    EXPECT_EQ(r.errors, "wraithputt-sim: " + prefix + c.error);
  }
  r = sim("--replay " + tempPath("no_such_replay.txt"));
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.errors.find("cannot read it: No such file or directory"), std::string::npos);
}

}  // namespace
