// The round's words for the player: how the round stands against par, the
// hole's name and who has the honour as a hole starts, and the score text
// naming the player when several play.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/clock_manual.h"
#include "play/par_standing.h"
#include "play/round.h"
#include "world/golf_world.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

TEST(RoundWords, TheTotalStandsAgainstTheParOfTheHolesPlayed) {
  const struct {
    int strokes, par, holes;
    const char* words;
  } cases[] = {
      {16, 15, 5, "Total 16, 1 over par after 5 holes"},
      {16, 16, 5, "Total 16, level par after 5 holes"},
      {14, 16, 5, "Total 14, 2 under par after 5 holes"},
      {3, 2, 1, "Total 3, 1 over par after 1 hole"},
      {1, 3, 1, "Total 1, 2 under par after 1 hole"},
      {40, 26, 9, "Total 40, 14 over par after 9 holes"},
      // A hole played without a par: no par to stand against.
      {14, 0, 3, "Total 14 after 3 holes"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(totalAgainstPar(c.strokes, c.par, c.holes), c.words);
  }
}

// Holes written here: the ball on a floor, the hole along +x.
class RoundTitles : public ::testing::Test {
 protected:
  void SetUp() override {
    GolfWorld::hooks = WorldHooks{};
    GolfWorld::hooks.console = &console;
    dir = fs::temp_directory_path() /
          ("round_words_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    world = std::make_unique<GolfWorld>();
    platform::setClockMillis(1000);
  }
  void TearDown() override {
    world.reset();
    fs::remove_all(dir);
    GolfWorld::hooks = WorldHooks{};
  }
  std::string hole(const std::string& file, const std::string& name) {
    const std::string path = (dir / file).string();
    std::ofstream(path) << "par 3\n" << name << "ballp 1 0.25 1\nhole 5 0 1 1 0 0\n";
    return path;
  }
  void holeIn(int strokes) {
    world->strokes = strokes;
    world->win();
  }

  std::ostringstream console;
  fs::path dir;
  std::unique_ptr<GolfWorld> world;
};

TEST_F(RoundTitles, AHoleStartsWithItsPlaceInTheRoundAndItsNameForAFewSeconds) {
  const std::string a = hole("hole10.txt", "name A field of posts\n");
  const std::string b = hole("hole11.txt", "");
  const std::string c = hole("hole12.txt", "name A volcano\n");
  std::ostringstream errors;
  GolfRound round({a, b, c}, errors);
  world->setMode(&round);
  ASSERT_TRUE(round.start(*world, 0));
  // hole10.txt played first is the round's hole 1.
  EXPECT_EQ(round.titleLines(*world), Lines({"Hole 1", "A field of posts"}));
  EXPECT_EQ(round.overlay(*world)->titleLines, Lines({"Hole 1", "A field of posts"}));
  platform::setClockMillis(1000 + GolfRound::kTitleMillis - 1);
  EXPECT_EQ(round.titleLines(*world), Lines({"Hole 1", "A field of posts"}));
  platform::setClockMillis(1000 + GolfRound::kTitleMillis);
  EXPECT_EQ(round.titleLines(*world), Lines{});
  // R plays the hole again; its title has been told.
  world->keyboard('R', 0, 0);
  EXPECT_EQ(round.titleLines(*world), Lines{});

  // The first stroke ends it before its time.
  platform::setClockMillis(20000);
  holeIn(3);
  EXPECT_EQ(round.overlay(*world)->scoreFirstLine, "");  // one player: "You scored"
  world->keyboard('\r', 0, 0);
  ASSERT_EQ(round.current(), 1u);
  EXPECT_EQ(round.titleLines(*world), Lines{});  // no name, no honour: no title
  holeIn(3);
  world->keyboard('\r', 0, 0);
  EXPECT_EQ(round.titleLines(*world), Lines({"Hole 3", "A volcano"}));
  world->strokes = 1;
  EXPECT_EQ(round.titleLines(*world), Lines{});
}

TEST_F(RoundTitles, WithSeveralPlayersTheScoreNamesThePlayerAndEachLaterHoleWhoHasTheHonour) {
  const std::string a = hole("a.txt", "name The first\n");
  const std::string b = hole("b.txt", "");
  std::ostringstream errors;
  GolfRound round({a, b}, errors, {"Ann", "Bob"});
  world->setMode(&round);
  ASSERT_TRUE(round.start(*world, 0));
  // The first hole is played in the order given: no honour to tell.
  EXPECT_EQ(round.titleLines(*world), Lines({"Hole 1", "The first"}));
  holeIn(4);
  EXPECT_EQ(round.overlay(*world)->scoreFirstLine, "Ann scored");
  world->keyboard('\r', 0, 0);
  // Bob's turn on the same hole: the title was the hole's start.
  EXPECT_EQ(round.titleLines(*world), Lines{});
  world->strokes = round.strokeLimit();  // picked up: scores the limit and one, 8
  world->pickUp();
  EXPECT_EQ(round.overlay(*world)->scoreFirstLine, "Bob picked up");
  world->keyboard('\r', 0, 0);
  ASSERT_EQ(round.current(), 1u);
  EXPECT_EQ(round.titleLines(*world), Lines({"Hole 2", "Ann has the honour"}));
}

}  // namespace
