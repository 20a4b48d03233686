// A round of holes through the world's keys, with course files written here;
// and the game's command line.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include "app/command_line.h"
#include "camera/views.h"
#include "platform/clock.h"
#include "platform/clock_manual.h"
#include "platform/data_files.h"
#include "platform/data_files_memory.h"
#include "platform/sha256.h"
#include "world/golf_world.h"
#include "play/par_look.h"
#include "play/records.h"
#include "play/replay.h"
#include "play/replay_round.h"
#include "play/round.h"
#include "tests/process_limits.h"
#include "tests/shipped_shots.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class RoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GolfWorld::hooks = WorldHooks{};
    GolfWorld::hooks.console = &console;
    dir = fs::temp_directory_path() /
          ("round_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    world = std::make_unique<GolfWorld>();
  }
  void TearDown() override {
    world.reset();
    fs::remove_all(dir);
    GolfWorld::hooks = WorldHooks{};
  }

  std::string write(const std::string& name, const std::string& text) {
    const std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // A round of a.txt, b.txt and c.txt, pars 2, 3 and 4, each a hole at
  // (8, 0, 2) with the ball on it, started on the first.
  GolfRound& startThreeHoles() {
    for (int i = 0; i < 3; ++i) {
      holeFiles.push_back(write(std::string(1, static_cast<char>('a' + i)) + ".txt",
                                "par " + std::to_string(2 + i) +
                                    "\nhole 8 0 2 1 1 1\nballp 8 0.25 2\n"));
    }
    threeHoles = std::make_unique<GolfRound>(holeFiles, std::cerr);
    world->setMode(threeHoles.get());
    EXPECT_TRUE(threeHoles->start(*world, 0));
    return *threeHoles;
  }

  // Holes the ball as the time step does.
  void holeIn(int strokes) {
    world->strokes = strokes;
    world->win();
  }
  void press(unsigned char key) { world->keyboard(key, 0, 0); }

  std::ostringstream console;
  fs::path dir;
  std::unique_ptr<GolfWorld> world;
  std::vector<std::string> holeFiles;
  std::unique_ptr<GolfRound> threeHoles;
};

TEST_F(RoundTest, PlaysTheReadableHolesInOrderAndPrintsTheScorecardAtTheEnd) {
  const std::string one = write("one.txt", "ballp 1 0.25 1\nhole 5 0 1 1 0 0\npar 3\n"
                                           "camera 0 4 1 5 0 1\n");
  const std::string two = write("two.txt", "ballp 2 0.25 2\nhole 8 0 2 1 0 0\npar 2\n");
  const std::string three = write("three.txt", "ballp 3 0.25 3\nhole 3 0 9 1 0 0\npar 4\n"
                                               "camera 3 5 0 3 0 9\n");
  const std::string missing = (dir / "missing.txt").string();
  std::ostringstream errors;
  GolfRound round({one, missing, two, dir.string(), three}, errors);
  EXPECT_EQ(errors.str(),
            missing + ": cannot open the course file: No such file or directory; the hole is "
                      "skipped\n" +
                dir.string() + ": cannot open the course file: it is a directory; the hole is "
                               "skipped\n");
  ASSERT_EQ(round.count(), 3u);
  world->setMode(&round);

  ASSERT_TRUE(round.start(*world, 0));
  EXPECT_EQ(console.str(), "Loading from config file " + one + "\n");
  EXPECT_EQ(world->getBallPos(), Tuple(1, 0.25f, 1));
  EXPECT_EQ(world->camera.position.y, 4);
  world->aimPower = 12.5f;
  EXPECT_EQ(round.statusLine(*world), "Hole 1 of 3  Par 3  Stroke 1  Power 12.5");
  world->strokes = 1;
  EXPECT_EQ(round.statusLine(*world), "Hole 1 of 3  Par 3  Stroke 2  Power 12.5");

  // Return means nothing until the ball is holed.
  press('\r');
  EXPECT_EQ(round.current(), 0u);
  holeIn(4);
  EXPECT_EQ(round.holedLines(),
            Lines{"Hole 1 of 3, par 3. Total 4, 1 over par after 1 hole. Return: next hole"});

  // The next hole: its course, ball and hole; strokes from 0; without a
  // camera record the eye starts behind the ball, the aim at the hole and
  // the power where a game starts.
  world->camera.PositionCamera(50, 50, 50, 51, 50, 50, 0, 1, 0);
  console.str("");
  press('\r');
  EXPECT_EQ(console.str(), "Loading from config file " + two + "\n");
  EXPECT_EQ(round.current(), 1u);
  EXPECT_EQ(world->getBallPos(), Tuple(2, 0.25f, 2));
  EXPECT_EQ(world->holeCenter, Tuple(8, 0, 2));
  EXPECT_EQ(world->strokes, 0);
  EXPECT_TRUE(world->paused);
  EXPECT_FALSE(world->won);
  EXPECT_EQ(world->aimAngle, 0);  // the hole lies along +x
  EXPECT_EQ(world->aimPower, AIM_POWER_START);
  EXPECT_LT(world->camera.position.x, 2);
  EXPECT_GT(world->camera.position.y, 0.25f);
  EXPECT_EQ(world->triangles.size(), 144u + 108u);  // the first hole's course is gone

  // R starts this hole again, not the round.
  world->strokes = 2;
  press('R');
  EXPECT_EQ(round.current(), 1u);
  EXPECT_EQ(world->strokes, 0);
  holeIn(2);
  EXPECT_EQ(round.holedLines(),
            Lines{"Hole 2 of 3, par 2. Total 6, 1 over par after 2 holes. Return: next hole"});
  press('\r');
  world->camera.PositionCamera(50, 50, 50, 51, 50, 50, 0, 1, 0);
  press('R');
  EXPECT_EQ(world->camera.position.x, 3);  // the file's camera again after R

  console.str("");
  holeIn(5);
  EXPECT_EQ(round.holedLines(), Lines{"Round over: 11 strokes, par 9. Return: play again"});
  EXPECT_EQ(console.str(),
            "Hole 1 par 3: 4\nHole 2 par 2: 2\nHole 3 par 4: 5\nTotal par 9: 11\n");

  // After the last hole Return starts the round again from the first.
  console.str("");
  press('\r');
  EXPECT_EQ(console.str(), "Loading from config file " + one + "\n");
  EXPECT_EQ(round.current(), 0u);
  holeIn(1);
  EXPECT_EQ(round.holedLines(),
            Lines{"Hole 1 of 3, par 3. Total 1, 2 under par after 1 hole. Return: next hole"});
}

TEST_F(RoundTest, HolesWithoutAParSayDash) {
  const std::string a = write("a.txt", "par 2\n");
  const std::string b = write("b.txt", "ballp 0 1 0\n");
  GolfRound round({a, b}, std::cerr);
  world->setMode(&round);
  ASSERT_TRUE(round.start(*world, 0));
  holeIn(2);
  press('\r');
  EXPECT_EQ(round.statusLine(*world), "Hole 2 of 2  Par -  Stroke 1  Power 15.0");
  console.str("");
  holeIn(1);
  EXPECT_EQ(round.holedLines(), Lines{"Round over: 3 strokes, par -. Return: play again"});
  EXPECT_EQ(console.str(), "Hole 1 par 2: 2\nHole 2 par -: 1\nTotal par -: 3\n");
}

// The round looks at each file's par without keeping the other records'
// numbers; it must find the par that reading the hole finds, reading stopped
// at the same fault.
TEST_F(RoundTest, TheParTheRoundSeesIsTheParTheHoleReads) {
  const std::string t = "t 0 0 0 0 0 1 1 0 0 1 1 1\n";
  const std::string digits38 = "1" + std::string(37, '0'), digits40 = "1" + std::string(39, '0');
  const struct {
    std::string text;
    int par;
  } cases[] = {
      {t + "par 3\n", 3},
      {"t " + digits38 + " 0 0 0 0 1 1 0 0 1 1 1\npar 3\n", 3},
      {"t " + digits40 + " 0 0 0 0 1 1 0 0 1 1 1\npar 3\n", 0},  // out of range: stops
      {"t 1e39 0 0 0 0 1 1 0 0 1 1 1\npar 3\n", 0},
      {"t 0 0 0 0 0 1 1 0 0 1 1 x\npar 3\n", 0},  // not a number: stops
      {"par 3\n" + t + "par 2.5\n", 3},           // not a par: skipped
      {"par 3\n" + t + "par 4\nt 1 2", 4},        // the cut record after it is dropped
  };
  for (const auto& c : cases) {
    const std::string file = write("par.txt", c.text);
    GolfRound round({file}, std::cerr);
    ASSERT_EQ(round.count(), 1u);
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(world->readFile(file));
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(world->holePar, c.par) << c.text;
    EXPECT_EQ(round.par(0), c.par) << c.text;
  }
}

// More holes than the round holds open for the look at their pars (a
// small share of the descriptors allowed): each par is its file's, and no
// descriptor outlives the round, whether its look ran to the end or was
// stopped by the round's end.
TEST_F(RoundTest, EveryHolesParIsItsFilesAndTheLookLeavesNoDescriptorOpen) {
  std::string bulk;
  for (int i = 0; i < 3000; ++i) bulk += "t 0 0 0 0 0 1 1 0 0 0.2 0.6 0.2\n";
  std::vector<std::string> files;
  for (int i = 0; i < 100; ++i) {
    files.push_back(write("h" + std::to_string(i) + ".txt",
                          bulk + "par " + std::to_string(1 + i % 20) + "\n"));
  }
  ASSERT_GT(files.size(), ParLook::heldOpenShare());
  const size_t before = testutil::openDescriptors();
  {
    GolfRound round(files, std::cerr);
    ASSERT_EQ(round.count(), files.size());
    for (size_t i = 0; i < files.size(); ++i) EXPECT_EQ(round.par(i), int(1 + i % 20)) << i;
  }
  EXPECT_EQ(testutil::openDescriptors(), before);
  {
    GolfRound leftAtOnce(files, std::cerr);
  }
  EXPECT_EQ(testutil::openDescriptors(), before);
}

// Under `ulimit -n 64` a round of a thousand holes keeps every hole and its
// records: the look at the pars holds a few descriptors, not 64.
TEST_F(RoundTest, AThousandHolesUnderALimitOf64DescriptorsAreAllPlayedAndRecorded) {
  std::vector<std::string> files;
  for (int i = 0; i < 1000; ++i) {
    files.push_back(write("h" + std::to_string(i) + ".txt",
                          "par " + std::to_string(1 + i % 20) + "\nhole 8 0 2 1 1 1\n"
                          "ballp 8 0.25 2 " + std::to_string(i) + "\n"));
  }
  platform::PosixDataFiles data;
  std::ostringstream errors;
  const testutil::DescriptorLimit limit(64);
  Records records(data, (dir / "data").string(), errors);
  GolfRound round(files, errors, {"ann"});
  EXPECT_EQ(round.count(), files.size());
  round.setRecords(&records);
  world->setMode(&round);
  ASSERT_TRUE(round.start(*world, 0));
  world->shots = {{1, 1}};
  holeIn(1);
  EXPECT_EQ(round.par(999), 20);
  EXPECT_EQ(errors.str(), "");
  Records later(data, (dir / "data").string(), errors);
  EXPECT_EQ(later.best("ann", round.hole(0).hash)->strokes, 1);
}

// The console's stream, which rewrites a course file in place once the game
// has opened it to read ("Loading from config file ...").
class RewritingConsole : public std::stringbuf {
 public:
  RewritingConsole(std::string path, std::string bytes)
      : path_(std::move(path)), bytes_(std::move(bytes)) {}

 protected:
  int sync() override {
    if (!done_ && str().find("Loading from config file") != std::string::npos) {
      done_ = true;
      // Time enough for any second reader of the file, as the round once
      // had beside the reading, to have read it as it was.
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      std::ofstream(path_, std::ios::binary | std::ios::in | std::ios::out) << bytes_;
    }
    return 0;
  }

 private:
  std::string path_, bytes_;
  bool done_ = false;
};

// A course file rewritten while the round reads it (an editor saving over
// it): the hole's record is keyed to the bytes that were played, read once.
TEST_F(RoundTest, AHoleIsKnownByTheBytesItWasPlayedFrom) {
  const std::string before = "par 2\nhole 8 0 2 1 1 1\nballp 8 0.25 2\n";
  const std::string after = "par 4\nhole 8 0 2 1 1 1\nballp 8 0.25 2\n";
  ASSERT_EQ(before.size(), after.size());
  const std::string file = write("a.txt", before);
  platform::MemoryDataFiles files;
  std::ostringstream errors;
  Records records(files, "/d", errors);
  GolfRound round({file}, errors, {"ann"});
  round.setRecords(&records);
  world->setMode(&round);
  RewritingConsole rewriting(file, after);
  std::ostream rewritingConsole(&rewriting);
  GolfWorld::hooks.console = &rewritingConsole;
  ASSERT_TRUE(round.start(*world, 0));
  GolfWorld::hooks.console = &console;
  EXPECT_EQ(world->holePar, 4);
  EXPECT_EQ(round.hole(0).hash, platform::sha256Hex(after));
}

TEST_F(RoundTest, AHoleThatCannotBeReadWhenItsTurnComesIsPassedOver) {
  GolfRound& round = startThreeHoles();
  const std::string &a = holeFiles[0], &b = holeFiles[1], &c = holeFiles[2];
  fs::remove(b);
  holeIn(1);
  ::testing::internal::CaptureStderr();
  press('\r');
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            b + ": cannot open the course file: No such file or directory; hole 2 is left out\n");
  EXPECT_EQ(round.current(), 2u);
  EXPECT_EQ(world->holePar, 4);
  console.str("");
  holeIn(3);
  // The total par is of the holes played, 2 + 4, as the strokes are.
  EXPECT_EQ(console.str(),
            "Hole 1 par 2: 1\nHole 2 par 3: left out\nHole 3 par 4: 3\nTotal par 6: 4\n");

  // With every file gone, Return cannot start the round again: the round
  // just played stays over, its strokes as they were (it used to say
  // "Round over: 0 strokes").
  fs::remove(a);
  fs::remove(c);
  console.str("");
  ::testing::internal::CaptureStderr();
  press('\r');
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(round.current(), 2u);
  EXPECT_TRUE(world->won);
  EXPECT_EQ(world->triangles.size(), 144u + 108u);  // the last hole stays on the screen
  EXPECT_EQ(round.holedLines(), Lines{"Round over: 4 strokes, par 6. Return: play again"});
  EXPECT_EQ(console.str(), "");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(round.start(*world, 0));
  ::testing::internal::GetCapturedStderr();
}

// A last hole that cannot be read when its turn comes ends the round with its
// scorecard, instead of starting the round again unasked.
TEST_F(RoundTest, ALastHoleThatCannotBeReadEndsTheRound) {
  GolfRound& round = startThreeHoles();
  const std::string &a = holeFiles[0], &c = holeFiles[2];
  holeIn(2);
  press('\r');
  fs::remove(c);
  holeIn(3);
  EXPECT_EQ(round.holedLines(),
            Lines{"Hole 2 of 3, par 3. Total 5, level par after 2 holes. Return: next hole"});
  console.str("");
  ::testing::internal::CaptureStderr();
  press('\r');
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            c + ": cannot open the course file: No such file or directory; hole 3 is left out\n");
  EXPECT_EQ(console.str(),
            "Hole 1 par 2: 2\nHole 2 par 3: 3\nHole 3 par 4: left out\nTotal par 5: 5\n");
  EXPECT_TRUE(world->won);
  EXPECT_EQ(round.holedLines(), Lines{"Round over: 5 strokes, par 5. Return: play again"});
  // Return now plays the round again, from its first hole.
  console.str("");
  press('\r');
  EXPECT_EQ(round.current(), 0u);
  EXPECT_FALSE(world->won);
  EXPECT_EQ(console.str(), "Loading from config file " + a + "\n");
}

TEST_F(RoundTest, TheSingleHoleHasNoReturnAndNoScorecard) {
  ASSERT_TRUE(world->readFile(write("config.txt", "par 3\n")));
  world->reset();
  console.str("");
  holeIn(2);
  press('\r');
  EXPECT_TRUE(world->won);
  EXPECT_EQ(console.str(), "");
}

// Three players over three holes: turns, honours with ties, the holed lines,
// the table and the scorecard.
TEST_F(RoundTest, PlayersTakeTurnsAndTheLowestScoreOnTheHoleBeforeHasTheHonour) {
  const std::string one = write("one.txt", "ballp 1 0.25 1\nhole 5 0 1 1 0 0\npar 3\n");
  const std::string two = write("two.txt", "ballp 2 0.25 2\nhole 8 0 2 1 0 0\npar 2\n");
  const std::string three = write("three.txt", "ballp 3 0.25 3\nhole 3 0 9 1 0 0\n");
  GolfRound round({one, two, three}, std::cerr, {"Ann", "Bob", "Cy"});
  world->setMode(&round);
  ASSERT_TRUE(round.start(*world, 0));
  const size_t ann = 0, bob = 1, cy = 2;

  // Plays the hole for each player in turn: a score holes the ball, 0 picks
  // it up. The ball is back at the hole's start for each one.
  auto play = [&](std::vector<size_t> order, std::vector<int> scores, Tuple start) {
    EXPECT_EQ(round.order(), order);
    for (size_t i = 0; i < order.size(); ++i) {
      SCOPED_TRACE("hole " + std::to_string(round.current() + 1) + " turn " + std::to_string(i));
      EXPECT_EQ(round.atBall(), order[i]);
      EXPECT_EQ(world->getBallPos(), start);
      EXPECT_EQ(world->strokes, 0);
      EXPECT_FALSE(world->won);
      EXPECT_EQ(world->aimPower, AIM_POWER_START);  // each turn starts as the hole does
      world->aimPower = 30;
      if (scores[i] > 0) {
        holeIn(scores[i]);
      } else {
        world->strokes = round.strokeLimit();
        world->pickUp();
      }
      EXPECT_TRUE(world->won);
      if (i + 1 < order.size()) press('\r');
    }
  };

  world->strokes = 1;
  EXPECT_EQ(round.statusLine(*world), "Ann  Hole 1 of 3  Par 3  Stroke 2  Power 15.0");
  world->strokes = 0;
  play({ann, bob, cy}, {3, 2, 2}, Tuple(1, 0.25f, 1));
  EXPECT_EQ(round.holedLines(), Lines({"Cy: 2 on hole 1 of 3, par 3",
                                       "Total 2, 1 under par after 1 hole. Return: next hole"}));
  EXPECT_EQ(round.table().size(), 4u);
  EXPECT_EQ(round.table()[0].hole, "Hole 1");
  EXPECT_EQ(round.table()[1].name, "Ann");
  EXPECT_EQ(round.table()[1].hole, "3");

  // Bob and Cy tie on 2 and keep their order; Ann plays last.
  press('\r');
  EXPECT_EQ(round.statusLine(*world), "Bob  Hole 2 of 3  Par 2  Stroke 1  Power 15.0");
  play({bob, cy, ann}, {2, 1, 2}, Tuple(2, 0.25f, 2));
  // Bob and Ann tie on 2: Bob played it before Ann, so he goes before her,
  // though she was given first. Ann is picked up at 8, the limit of a hole
  // without a par, and scores 9.
  press('\r');
  EXPECT_EQ(round.strokeLimit(), 8);
  console.str("");
  play({cy, bob, ann}, {1, 1, 0}, Tuple(3, 0.25f, 3));
  EXPECT_EQ(round.holedLines(), Lines({"Ann: Picked up, 9 on hole 3 of 3, par -",
                                       "Total 14 after 3 holes. Round over. Return: play again"}));
  EXPECT_EQ(console.str(),
            "Hole 1 par 3: Ann 3, Bob 2, Cy 2\n"
            "Hole 2 par 2: Ann 2, Bob 2, Cy 1\n"
            "Hole 3 par -: Ann 9, Bob 1, Cy 1\n"
            "Total par -: Ann 14, Bob 5, Cy 4\n"
            "Winner: Cy (4)\n");
  const std::vector<GolfRound::TableRow> table = round.table();
  ASSERT_EQ(table.size(), 5u);
  EXPECT_EQ(table[1].total, "14");
  EXPECT_EQ(table[3].total, "4");
  EXPECT_EQ(table[4].name, "Winner: Cy");

  // The round again: the order given, every score cleared.
  press('\r');
  EXPECT_EQ(round.current(), 0u);
  EXPECT_EQ(round.order(), (std::vector<size_t>{ann, bob, cy}));
  EXPECT_EQ(round.player(cy).holes[2].strokes, -1);
}

TEST_F(RoundTest, ATieForTheRoundNamesEveryTiedPlayer) {
  const std::string one = write("one.txt", "par 2\n");
  GolfRound round({one}, std::cerr, {"Ann", "Bob", "Cy"});
  world->setMode(&round);
  ASSERT_TRUE(round.start(*world, 0));
  holeIn(3);
  EXPECT_EQ(round.holedLines(), Lines({"Ann: 3 on hole 1 of 1, par 2",
                                       "Total 3, 1 over par after 1 hole. Return: Bob to play"}));
  press('\r');
  holeIn(2);
  press('\r');
  console.str("");
  holeIn(2);
  EXPECT_EQ(console.str(),
            "Hole 1 par 2: Ann 3, Bob 2, Cy 2\nTotal par 2: Ann 3, Bob 2, Cy 2\n"
            "Winner: Bob, Cy (2)\n");
  EXPECT_EQ(round.table().back().name, "Winner: Bob, Cy");
}

// The limit is the hole's par + 4, 8 without a par, or the one given for every
// hole; 0 is none. A ball is picked up only when the limit's stroke has come
// to rest short of the hole.
TEST_F(RoundTest, TheStrokeLimitPicksUpABallThatRestsShortOfTheHole) {
  const std::string withPar = write("par.txt", "par 3\n");
  const std::string noPar = write("nopar.txt", "ballp 0 1 0\n");
  const struct {
    std::string file;
    int given, limit;
  } limits[] = {
      {withPar, GolfRound::kHoleStrokeLimit, 7},
      {noPar, GolfRound::kHoleStrokeLimit, 8},
      {withPar, 2, 2},
      {noPar, 99, 99},
      {withPar, 0, 0},
  };
  for (const auto& c : limits) {
    SCOPED_TRACE(c.file + " given " + std::to_string(c.given));
    GolfRound round({c.file}, std::cerr, {}, c.given);
    ASSERT_TRUE(round.start(*world, 0));
    EXPECT_EQ(round.strokeLimit(), c.limit);
    world->strokes = c.limit - 1;
    EXPECT_FALSE(round.mustPickUp(*world));
    world->strokes = c.limit;
    EXPECT_EQ(round.mustPickUp(*world), c.limit > 0);
    world->strokes = 200;
    EXPECT_EQ(round.mustPickUp(*world), c.limit > 0);
    world->unpause();  // still rolling
    EXPECT_FALSE(round.mustPickUp(*world));
  }

  // Through the step: the second stroke rests on a floor and is picked up,
  // scoring 3; R plays the hole again.
  const std::string floor =
      write("floor.txt",
            "tri -20 0 -20 -20 0 20 20 0 20 0 0 0\ntri -20 0 -20 20 0 20 20 0 -20 0 0 0\n"
            "ballp 0 0.25 0\nhole 15 0 15 1 0 0\npar 1\n");
  GolfRound round({floor}, std::cerr, {}, 2);
  world->setMode(&round);
  ASSERT_TRUE(round.start(*world, 0));
  for (int stroke = 1; stroke <= 2; ++stroke) {
    world->aimPower = 2;
    press(' ');
    for (int step = 0; step < 10000 && !world->paused; ++step) world->timeStep();
    ASSERT_TRUE(world->paused);
    EXPECT_EQ(world->won, stroke == 2);
    EXPECT_EQ(world->pickedUp, stroke == 2);
  }
  EXPECT_TRUE(round.player().holes[0].pickedUp);
  EXPECT_EQ(round.player().holes[0].strokes, 3);
  EXPECT_EQ(console.str().substr(console.str().find("Hole 1")),
            "Hole 1 par 1: 3\nTotal par 1: 3\n");
  press('R');
  EXPECT_FALSE(world->won);
  EXPECT_FALSE(world->pickedUp);
  EXPECT_EQ(world->strokes, 0);
}

// A hole that vanishes before its turn is left out for every player; when it
// was the last, the round ends on the hole just played, with its scorecard.
TEST_F(RoundTest, PlayersLeaveOutAHoleThatCannotBeRead) {
  const std::string a = write("a.txt", "par 2\n");
  const std::string b = write("b.txt", "par 3\n");
  GolfRound round({a, b}, std::cerr, {"Ann", "Bob"});
  world->setMode(&round);
  ASSERT_TRUE(round.start(*world, 0));
  holeIn(3);
  press('\r');
  holeIn(2);
  fs::remove(b);
  console.str("");
  ::testing::internal::CaptureStderr();
  press('\r');
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(console.str(),
            "Hole 1 par 2: Ann 3, Bob 2\nHole 2 par 3: left out\nTotal par 2: Ann 3, Bob 2\n"
            "Winner: Bob (2)\n");
  EXPECT_TRUE(round.onLastHole());
  EXPECT_EQ(round.atBall(), 1u);
}

TEST_F(RoundTest, TheLaunchersRoundIsTheRoundFolderInNumberOrder) {
  fs::create_directories(dir / "round" / "hole3.txt.d");
  for (const char* name : {"hole10.txt", "hole2.txt", "hole1.txt", "hole.txt", "hole1.txt~",
                           "holeA.txt", "Hole4.txt", "notes.txt"}) {
    write("round/" + std::string(name), "par 2\n");
  }
  EXPECT_EQ(launcherRoundFiles(dir.string()),
            Lines({"round/hole1.txt", "round/hole2.txt", "round/hole10.txt"}));
  EXPECT_EQ(launcherRoundFiles((dir / "none").string()), Lines{});
}

// A level floor 20 square; the ball at (2, 0.25, 10), the hole at (18, 0, 10).
constexpr const char* kFloor =
    "tri 0 0 0 0 0 20 20 0 20 0.2 0.5 0.2\ntri 0 0 0 20 0 20 20 0 0 0.2 0.5 0.2\n"
    "ballp 2 0.25 10\nhole 18 0 10 0.1 0.5 0.1\npar 2\ncamera 0 5 0 10 0 10\n";

// Plays a short putt along -z (angle 90) until the ball rests.
void putt(GolfWorld& w) {
  w.aimAngle = 90;
  w.aimPower = 3;
  w.keyboard(' ', 0, 0);
  for (int steps = 0; !w.paused && steps < 3000; ++steps) w.timeStep();
  ASSERT_TRUE(w.paused);
  ASSERT_FALSE(w.won);
}

TEST_F(RoundTest, EachHoleStartsAimedAtTheHoleAtTheStartingPower) {
  GolfRound round({write("a.txt", kFloor), write("b.txt", "ballp 5 0.25 5\nhole 5 0 1 1 0 0\n")},
                  std::cerr);
  world->setMode(&round);
  world->aimAngle = 45;
  world->aimPower = 30;
  ASSERT_TRUE(round.start(*world, 0));
  EXPECT_EQ(world->aimAngle, 0);
  EXPECT_EQ(world->aimPower, AIM_POWER_START);
  EXPECT_EQ(world->camera.position.y, 5);  // the file's camera gives the first view
  world->aimPower = 30;
  holeIn(2);
  press('\r');
  EXPECT_EQ(world->aimAngle, 90);  // the hole lies along -z
  EXPECT_EQ(world->aimPower, AIM_POWER_START);
  world->aimAngle = 10;
  press('R');
  EXPECT_EQ(world->aimAngle, 90);
}

TEST_F(RoundTest, AfterARestTheAimTurnsToTheHoleAndTheEyeGlidesBehindTheBall) {
  GolfRound round({write("a.txt", kFloor)}, std::cerr);
  world->setMode(&round);
  ASSERT_TRUE(round.start(*world, 0));
  platform::setClockMillis(5000);
  putt(*world);
  const Tuple rest = world->getBallPos();
  ASSERT_LT(rest.z, 9.5f);
  EXPECT_EQ(world->aimAngle, world->aimTowardHole());
  EXPECT_NE(world->aimAngle, 90);
  ASSERT_TRUE(world->follow.glide.active());
  const CameraPose behind = behindBallInOpenView(world->triangles, rest, world->aimAngle);
  world->follow.glide.apply(world->camera, platform::clockMillis() + CameraGlide::kMillis);
  EXPECT_EQ(world->camera.position.x, behind.eye.x);
  EXPECT_EQ(world->camera.position.z, behind.eye.z);
  EXPECT_EQ(world->camera.view.y, behind.view.y);

  // a: the follow off, said on the status line; the next rest leaves aim and eye.
  press('a');
  EXPECT_FALSE(world->follow.on);
  EXPECT_EQ(round.statusLine(*world), "Hole 1 of 1  Par 2  Stroke 2  Power 3.0  Follow off");
  const CVector3 eye = world->camera.position;
  putt(*world);
  EXPECT_EQ(world->aimAngle, 90);
  EXPECT_FALSE(world->follow.glide.active());
  EXPECT_EQ(world->camera.position.z, eye.z);
  // In free look the A key steps left; its 'a' leaves the follow alone.
  world->mouse(0, 0, 0, 0);
  press('a');
  EXPECT_FALSE(world->follow.on);
  world->mouse(0, 0, 0, 0);
  press('a');
  EXPECT_TRUE(world->follow.on);
  EXPECT_EQ(round.statusLine(*world), "Hole 1 of 1  Par 2  Stroke 3  Power 3.0");
}

TEST_F(RoundTest, TheSingleHoleKeepsItsAimAndCameraAfterARest) {
  ASSERT_TRUE(world->readFile(write("config.txt", kFloor)));
  world->reset();
  EXPECT_EQ(world->aimPower, AIM_POWER_START);
  const CVector3 eye = world->camera.position;
  putt(*world);
  press('a');
  EXPECT_EQ(world->aimAngle, 90);
  EXPECT_FALSE(world->follow.glide.active());
  EXPECT_EQ(world->camera.position.x, eye.x);
  EXPECT_EQ(world->camera.position.z, eye.z);
}

// The replays written to the round's replay folder, /d/replays.
std::vector<std::string> replaysIn(const platform::MemoryDataFiles& files) {
  std::vector<std::string> replays;
  for (const auto& [path, bytes] : files.files) {
    if (path.rfind("/d/replays/", 0) == 0) replays.push_back(bytes);
  }
  return replays;
}

// Shots through the space bar, each rolled until the world rests.
void playShots(GolfWorld& world, const std::vector<Shot>& shots) {
  for (const Shot& s : shots) {
    world.aimAngle = s.angle;
    world.aimPower = s.power;
    world.keyboard(' ', 0, 0);
    for (int i = 0; i < 20000 && !world.paused; ++i) world.timeStep();
  }
}

// The first two holes of the shipped round, played twice: the second time
// shows the bests the first set, and each finished round leaves a replay.
TEST_F(RoundTest, KeepsTheBestsAndWritesAReplayOfEachFinishedRound) {
  const shipped_shots::Route &route1 = shipped_shots::kHole1, &route2 = shipped_shots::kHole2;
  const std::string& hole1 = route1.file;
  const std::string& hole2 = route2.file;
  platform::MemoryDataFiles files;
  std::ostringstream errors;
  Records records(files, "/d", errors);
  GolfRound round({hole1, hole2}, errors, {"ann"});
  round.setRecords(&records);
  round.setReplays(&files, "/d/replays", &errors);
  world->setMode(&round);
  ASSERT_TRUE(round.start(*world, 0));
  EXPECT_EQ(round.statusLine(*world), "Hole 1 of 2  Par 2  Stroke 1  Power 15.0");

  playShots(*world, route1.shots);
  ASSERT_TRUE(world->won);
  EXPECT_EQ(round.holedLines(),
            Lines({"Hole 1 of 2, par 2. Total 2, level par after 1 hole. Return: next hole",
                   "New best"}));
  press('\r');
  playShots(*world, route2.shots);
  ASSERT_TRUE(world->won);
  EXPECT_EQ(round.holedLines(),
            Lines({"Round over: 3 strokes, par 5, best 3. Return: play again", "New best"}));
  EXPECT_NE(console.str().find("Hole 1 par 2: 2 (best 2)\nHole 2 par 3: 1 (best 1)\n"
                               "Total par 5: 3 (best 3)\n"),
            std::string::npos)
      << console.str();

  // The replay: the name, the holes' files and hashes, the strokes.
  const std::vector<std::string> replays = replaysIn(files);
  ASSERT_EQ(replays.size(), 1u);
  Replay replay;
  std::string problem;
  ASSERT_TRUE(parseReplay(replays[0], replay, problem)) << problem;
  EXPECT_EQ(replay.name, "ann");
  ASSERT_EQ(replay.holes.size(), 2u);
  EXPECT_EQ(replay.holes[0].file, fs::path(hole1).lexically_normal().string());
  EXPECT_EQ(replay.holes[0].hash, round.hole(0).hash);
  EXPECT_EQ(replay.holes[0].shots, route1.shots);
  EXPECT_EQ(replay.holes[0].outcomes, route1.outcomes);

  // Again: the best on the status line and the wraith playing it; an equal
  // score says so.
  press('\r');
  world->aimPower = 15;
  EXPECT_EQ(round.statusLine(*world), "Hole 1 of 2  Par 2  Best 2  Stroke 1  Power 15.0  Wraith 2");
  press('g');
  EXPECT_EQ(round.statusLine(*world), "Hole 1 of 2  Par 2  Best 2  Stroke 1  Power 15.0");
  press('g');
  playShots(*world, route1.shots);
  EXPECT_TRUE(world->wraith.holed);
  EXPECT_EQ(round.standingLine(), "Equals your best");
  press('\r');
  playShots(*world, route2.shots);
  EXPECT_EQ(round.holedLines(), Lines({"Round over: 3 strokes, par 5, best 3. Return: play again",
                                       "Equals your best"}));
  EXPECT_EQ(records.best("ann", round.hole(0).hash)->strokes, 2);
  EXPECT_EQ(records.roundBest("ann", {round.hole(0).hash, round.hole(1).hash}), 3);
  EXPECT_EQ(errors.str(), "");
}

// Each player's bests and wraith are their own. A picked-up ball sets no
// best, and a round with one leaves that player no round's best and no replay.
TEST_F(RoundTest, EachPlayerKeepsTheirOwnRecordsAndWraith) {
  const std::string& hole1 = shipped_shots::kHole1.file;
  platform::MemoryDataFiles files;
  std::ostringstream errors;
  Records records(files, "/d", errors);
  GolfRound round({hole1}, errors, {"Ann", "Bob"}, 2);
  round.setRecords(&records);
  round.setReplays(&files, "/d/replays", &errors);
  world->setMode(&round);
  ASSERT_TRUE(round.start(*world, 0));
  playShots(*world, shipped_shots::kHole1.shots);
  ASSERT_TRUE(world->won);
  press('\r');
  EXPECT_TRUE(world->wraith.shots.empty());
  playShots(*world, {{0, 1}, {0, 1}});
  ASSERT_TRUE(world->pickedUp);
  EXPECT_EQ(round.holedLines(),
            Lines({"Bob: Picked up, 3 on hole 1 of 1, par 2",
                   "Total 3, 1 over par after 1 hole. Round over. Return: play again"}));
  EXPECT_NE(console.str().find("Hole 1 par 2: Ann 2, Bob 3\nTotal par 2: Ann 2, Bob 3\n"
                               "Winner: Ann (2)\n"),
            std::string::npos)
      << console.str();
  const std::string hash = round.hole(0).hash;
  EXPECT_EQ(records.best("Ann", hash)->strokes, 2);
  EXPECT_FALSE(records.best("Bob", hash));
  EXPECT_EQ(records.roundBest("Ann", {hash}), 2);
  EXPECT_FALSE(records.roundBest("Bob", {hash}));
  const std::vector<std::string> replays = replaysIn(files);
  ASSERT_EQ(replays.size(), 1u);
  EXPECT_EQ(replays[0].find("name Ann\n"), replays[0].find('\n') + 1);

  // Again: Ann plays against her wraith; Bob has none.
  press('\r');
  world->aimPower = 15;
  EXPECT_EQ(round.statusLine(*world),
            "Ann  Hole 1 of 1  Par 2  Best 2  Stroke 1  Power 15.0  Wraith 2");
  playShots(*world, {{0, 1}, {0, 1}});
  press('\r');
  EXPECT_EQ(round.statusLine(*world), "Bob  Hole 1 of 1  Par 2  Stroke 1  Power 15.0");
  EXPECT_FALSE(world->wraithOn());
  EXPECT_EQ(errors.str(), "");
}

// A replay shown in the window: each stroke is aimed, the camera put behind
// the ball, and shot a moment later; the player's shooting and aiming keys do
// nothing, Return goes on once holed.
TEST_F(RoundTest, AReplayShootsItsOwnStrokes) {
  const shipped_shots::Route &route1 = shipped_shots::kHole1, &route2 = shipped_shots::kHole2;
  Replay replay;
  replay.name = "ann";
  replay.holes = {{"", route1.file, route1.shots, route1.outcomes},
                  {"", route2.file, route2.shots, route2.outcomes}};
  ReplayRound round(replay, std::cerr);
  world->setMode(&round);
  ASSERT_TRUE(round.start(*world, 0));

  int32_t now = 1000;
  auto tick = [&](int32_t advance) {
    now += advance;
    round.tick(*world, now);
  };
  world->camera.PositionCamera(50, 50, 50, 51, 50, 50, 0, 1, 0);
  tick(0);
  const Shot first = route1.shots[0];
  EXPECT_EQ(world->aimAngle, first.angle);
  EXPECT_EQ(world->aimPower, first.power);
  char power[16];
  std::snprintf(power, sizeof power, "%.1f", first.power);
  EXPECT_EQ(round.statusLine(*world),
            std::string("Replay  Hole 1 of 2  Par 2  Stroke 1  Power ") + power);
  // Behind the ball as c puts it, once a stroke: then the view is the player's.
  const CVector3 replayed = world->camera.position;
  world->camera.PositionCamera(50, 50, 50, 51, 50, 50, 0, 1, 0);
  tick(0);
  EXPECT_EQ(world->camera.position.x, 50);
  press('c');
  EXPECT_EQ(world->camera.position.x, replayed.x);
  EXPECT_EQ(world->camera.position.z, replayed.z);
  press(' ');
  world->keyboard2(100, 0, 0);  // Left
  press('R');
  EXPECT_TRUE(world->paused);
  EXPECT_EQ(world->aimAngle, first.angle);
  tick(500);
  EXPECT_TRUE(world->paused);
  tick(500);
  EXPECT_FALSE(world->paused);
  EXPECT_EQ(world->strokes, 1);
  for (int i = 0; i < 20000 && !world->won; ++i) {
    world->timeStep();
    tick(10);
  }
  ASSERT_TRUE(world->won);
  EXPECT_EQ(world->strokes, static_cast<int>(route1.shots.size()));
  EXPECT_EQ(world->shots, replay.holes[0].shots);
  press('\r');
  EXPECT_EQ(round.current(), 1u);
  tick(0);
  EXPECT_EQ(world->aimAngle, route2.shots[0].angle);
}

// A replay whose strokes on a hole run out before the ball drops (the course
// has changed since it was played, or the replay has none for it) used to
// hang there: its keys are not the player's and Return works once holed.
// The hole ends as a ball picked up after the strokes played, a line says
// why, and Return goes on to the next hole.
TEST_F(RoundTest, AReplayWhoseStrokesRunOutEndsTheHoleAndGoesOn) {
  const shipped_shots::Route &route1 = shipped_shots::kHole1, &route2 = shipped_shots::kHole2;
  const struct {
    const char* name;
    std::vector<Shot> shots;
  } cases[] = {
      {"the first stroke of two", {route1.shots[0]}},
      {"no stroke at all", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Replay replay;
    replay.name = "ann";
    replay.holes = {{"", route1.file, c.shots, std::vector<Outcome>(c.shots.size(), Outcome::Rest)},
                    {"", route2.file, route2.shots, route2.outcomes}};
    ReplayRound round(replay, std::cerr);
    world->setMode(&round);
    ASSERT_TRUE(round.start(*world, 0));
    int32_t now = 1000;
    for (int i = 0; i < 20000 && !world->won; ++i) {
      round.tick(*world, now += 10);
      world->timeStep();
    }
    ASSERT_TRUE(world->won);
    EXPECT_TRUE(world->pickedUp);
    EXPECT_EQ(world->strokes, static_cast<int>(c.shots.size()));
    EXPECT_EQ(round.player().holes[0].strokes, static_cast<int>(c.shots.size()));
    const std::optional<OverlayTexts> texts = round.overlay(*world);
    ASSERT_TRUE(texts.has_value());
    ASSERT_FALSE(texts->holedLines.empty());
    EXPECT_EQ(texts->holedLines[0], "The replay's strokes ran out before the ball dropped");
    press('\r');
    EXPECT_EQ(round.current(), 1u);
    EXPECT_FALSE(world->won);
    round.tick(*world, now += 10);
    EXPECT_EQ(world->aimAngle, route2.shots[0].angle);
    EXPECT_EQ(round.overlay(*world)->holedLines, Lines{});
    world->setMode(nullptr);
  }
}

// The command line of `wraithputt ARGS...`.
CommandLine readArgs(const std::vector<const char*>& args) {
  std::vector<const char*> argv = {"wraithputt"};
  argv.insert(argv.end(), args.begin(), args.end());
  return readCommandLine(static_cast<int>(argv.size()), argv.data());
}
std::string shownArgs(const std::vector<const char*>& args) {
  std::string shown;
  for (const char* a : args) shown += std::string(a) + " ";
  return shown;
}

TEST(CommandLine, Words) {
  using A = CommandLine::Action;
  const struct {
    std::vector<const char*> args;
    A action;
    std::vector<std::string> files, glut;
    std::string problem;
  } cases[] = {
      {{}, A::Play, {}, {}, ""},
      {{"h1.txt", "h2.txt"}, A::Play, {"h1.txt", "h2.txt"}, {}, ""},
      {{"-display", ":3", "h1.txt", "-iconic"}, A::Play, {"h1.txt"}, {"-display", ":3", "-iconic"},
       ""},
      {{"--", "-odd.txt"}, A::Play, {"-odd.txt"}, {}, ""},
      {{"--help"}, A::Help, {}, {}, ""},
      {{"-x", "h1.txt", "--help"}, A::Help, {"h1.txt"}, {}, ""},
      {{"h1.txt", "--round"}, A::Refuse, {"h1.txt"}, {}, "unknown option --round"},
      {{"-"}, A::Refuse, {}, {}, "unknown option -"},
      {{"-geometry"}, A::Refuse, {}, {}, "the option -geometry needs a value"},
      {{"--name", "Ann Lee", "h1.txt"}, A::Play, {"h1.txt"}, {}, ""},
      {{"--name", ""}, A::Refuse, {}, {}, "--name takes 1 to 24 printable characters"},
      {{"--name", "a\tb"}, A::Refuse, {}, {}, "--name takes 1 to 24 printable characters"},
      {{"--name", "abcdefghijklmnopqrstuvwxy"},
       A::Refuse,
       {},
       {},
       "--name takes 1 to 24 printable characters"},
      {{"--name"}, A::Refuse, {}, {}, "the option --name needs a value"},
      {{"--replay", "r.txt"}, A::Play, {}, {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(shownArgs(c.args));
    const CommandLine got = readArgs(c.args);
    EXPECT_EQ(got.action, c.action);
    EXPECT_EQ(got.problem, c.problem);
    if (c.action == A::Help) continue;
    EXPECT_EQ(got.files, c.files);
    std::vector<std::string> glut = {"wraithputt"};
    glut.insert(glut.end(), c.glut.begin(), c.glut.end());
    EXPECT_EQ(got.glutArgs, glut);
  }
}

TEST(CommandLine, PlayersAndTheStrokeLimit) {
  using A = CommandLine::Action;
  const struct {
    std::vector<const char*> args;
    A action;
    std::vector<std::string> players;
    int limit;
    bool round;
    std::string problem;
  } cases[] = {
      {{"h1.txt"}, A::Play, {}, -1, false, ""},
      {{"--players", "Ann,Bob", "h1.txt"}, A::Play, {"Ann", "Bob"}, -1, true, ""},
      {{"--players", "Ann"}, A::Play, {"Ann"}, -1, true, ""},
      {{"--players", "A b,C-3,x_y,~!@#$%^&*()"},
       A::Play,
       {"A b", "C-3", "x_y", "~!@#$%^&*()"},
       -1,
       true,
       ""},
      {{"--players", "123456789012345678901234"},
       A::Play,
       {"123456789012345678901234"},
       -1,
       true,
       ""},
      {{"--stroke-limit", "0"}, A::Play, {}, 0, true, ""},
      {{"--stroke-limit", "99", "--players", "Ann"}, A::Play, {"Ann"}, 99, true, ""},
      {{"--players"}, A::Refuse, {}, -1, false, "the option --players needs a value"},
      {{"--players", ""}, A::Refuse, {}, -1, true, "--players: a name is empty"},
      {{"--players", "Ann,,Bob"}, A::Refuse, {}, -1, true, "--players: a name is empty"},
      {{"--players", "Ann,"}, A::Refuse, {}, -1, true, "--players: a name is empty"},
      {{"--players", "A,B,C,D,E"}, A::Refuse, {}, -1, true, "--players takes 1 to 4 names, not 5"},
      {{"--players", "Ann,Bob,Ann"},
       A::Refuse,
       {},
       -1,
       true,
       "--players: the name \"Ann\" is given twice"},
      {{"--players", "1234567890123456789012345"},
       A::Refuse,
       {},
       -1,
       true,
       "--players: the name \"1234567890123456789012345\" is longer than 24 characters"},
      {{"--players", "Ann,B\tb"},
       A::Refuse,
       {},
       -1,
       true,
       "--players: the name \"B\tb\" has a character that cannot be shown"},
      {{"--players", "J\xc3\xb6rg"},
       A::Refuse,
       {},
       -1,
       true,
       "--players: the name \"J\xc3\xb6rg\" has a character that cannot be shown"},
      {{"--stroke-limit", "100"},
       A::Refuse,
       {},
       -1,
       true,
       "--stroke-limit takes a whole number from 0 to 99, not \"100\""},
      {{"--stroke-limit", "-1"},
       A::Refuse,
       {},
       -1,
       true,
       "--stroke-limit takes a whole number from 0 to 99, not \"-1\""},
      {{"--stroke-limit", "3x"},
       A::Refuse,
       {},
       -1,
       true,
       "--stroke-limit takes a whole number from 0 to 99, not \"3x\""},
      {{"--name", "Ann", "--players", "Bob,Cy"},
       A::Refuse,
       {},
       -1,
       true,
       "--name and --players cannot be given together: --players names every player"},
      {{"--stroke-limit", "x", "--help"}, A::Help, {}, -1, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(shownArgs(c.args));
    const CommandLine got = readArgs(c.args);
    EXPECT_EQ(got.action, c.action);
    EXPECT_EQ(got.problem, c.problem);
    if (c.action != A::Play) continue;
    EXPECT_EQ(got.players, c.players);
    EXPECT_EQ(got.strokeLimit, c.limit);
    EXPECT_EQ(got.round, c.round);
  }
}

}  // namespace
