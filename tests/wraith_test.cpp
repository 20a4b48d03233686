// The wraith: a second ball that plays a best's strokes on the same course in
// the same steps, and must never change anything about the player's ball.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>

#include "platform/sound_record.h"
#include "play/round.h"
#include "tests/shipped_shots.h"
#include "world/golf_world.h"
#include "world/step_probe.h"

namespace {

const std::string& kHole = shipped_shots::kHole1.file;
// The solver's route on that hole: a stroke that rests, then one that holes.
const std::vector<Shot>& kBest = shipped_shots::kHole1.shots;
// The player's own strokes: none of them the best's.
const std::vector<Shot> kMine = {{20, 10}, {135, 25}, {100, 7.5f}};

// Every bit of a ball's state, so that traces compare exactly.
void append(std::vector<float>& trace, const GolfBall& b) {
  for (const Tuple* t : {&b.position, &b.velocity, &b.spin}) {
    trace.insert(trace.end(), {t->x, t->y, t->z});
  }
  trace.insert(trace.end(), b.orientation, b.orientation + 16);
}

bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

struct Played {
  std::vector<float> ball;    // the player's ball after each step it was in play
  std::vector<float> wraith;  // the wraith after each step it rolled
  std::vector<StepProbe::Contact> contacts;
  std::vector<std::string> sounds;
  int waitingSteps = 0;  // steps taken for the wraith alone
};

class WraithTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GolfWorld::hooks = WorldHooks{};
    GolfWorld::hooks.console = &console;
  }
  void TearDown() override { GolfWorld::hooks = WorldHooks{}; }

  std::unique_ptr<GolfWorld> hole(const std::vector<Shot>& wraith) {
    auto w = std::make_unique<GolfWorld>();
    EXPECT_TRUE(w->readFile(kHole));
    w->wraith.shots = wraith;
    w->reset();
    return w;
  }

  // Plays the strokes through the space bar, each until the world rests.
  Played play(GolfWorld& w, const std::vector<Shot>& shots) {
    Played p;
    StepProbe::logContacts(w, &p.contacts);
    platform::clearRecordedSounds();
    for (const Shot& s : shots) {
      if (w.won) break;
      w.aimAngle = s.angle;
      w.aimPower = s.power;
      w.keyboard(' ', 0, 0);
      EXPECT_FALSE(w.paused);
      for (int step = 0; step < 20000 && !w.paused; ++step) {
        const bool ballInPlay = !w.waitingForWraith, wraithRolling = w.wraith.rolling;
        // Keys wait too: no shot while the wraith still rolls.
        if (!ballInPlay) w.keyboard(' ', 0, 0);
        std::vector<float> before;
        append(before, w.ball);
        w.timeStep();
        if (ballInPlay) {
          append(p.ball, w.ball);
        } else {
          ++p.waitingSteps;
          std::vector<float> after;
          append(after, w.ball);
          EXPECT_TRUE(sameBits(before, after)) << "the ball moved while the wraith rolled";
        }
        if (wraithRolling) append(p.wraith, w.wraith.ball);
      }
      EXPECT_TRUE(w.paused);
    }
    p.sounds = platform::recordedSounds();
    StepProbe::logContacts(w, nullptr);
    return p;
  }

  std::ostringstream console;
};

TEST_F(WraithTest, TheBallPlaysTheSameBitForBitWithAndWithoutTheWraith) {
  auto alone = hole({});
  auto beside = hole(kBest);
  const Played a = play(*alone, kMine);
  const Played b = play(*beside, kMine);

  ASSERT_FALSE(a.ball.empty());
  EXPECT_TRUE(sameBits(a.ball, b.ball));
  EXPECT_EQ(a.contacts.size(), b.contacts.size());
  for (size_t i = 0; i < std::min(a.contacts.size(), b.contacts.size()); ++i) {
    EXPECT_EQ(a.contacts[i].triangle, b.contacts[i].triangle) << i;
    EXPECT_EQ(std::memcmp(&a.contacts[i].normal, &b.contacts[i].normal, sizeof(Tuple)), 0) << i;
  }
  // The wraith rolls in silence.
  EXPECT_EQ(a.sounds, b.sounds);
  EXPECT_EQ(alone->strokes, beside->strokes);
  EXPECT_EQ(alone->won, beside->won);
  EXPECT_EQ(alone->outcomes, beside->outcomes);

  // It really played alongside: both its strokes, into the hole.
  EXPECT_EQ(beside->wraith.played, 2u);
  EXPECT_TRUE(beside->wraith.holed);
}

TEST_F(WraithTest, TheWraithsPathIsTheBestPlayedAlone) {
  auto best = hole({});
  const Played alone = play(*best, kBest);
  ASSERT_TRUE(best->won);

  auto beside = hole(kBest);
  const Played b = play(*beside, kMine);
  EXPECT_TRUE(sameBits(b.wraith, alone.ball));
  // The second best stroke outlasts the player's: the world waited for it.
  EXPECT_GT(b.waitingSteps, 0);

  // Holed, it stays in the hole while the player goes on.
  EXPECT_TRUE(beside->wraith.holed);
  EXPECT_TRUE(beside->inHole(beside->wraith.ball));
  const Tuple rest = beside->wraith.ball.position;
  play(*beside, {{0, 20}});
  EXPECT_EQ(beside->wraith.ball.position, rest);
}

// Holed while the wraith still rolls: the hole is won at once (the round
// hears of it), but the world stays rolling until the wraith rests, and only
// then shows the holed state.
TEST_F(WraithTest, AHoledBallWaitsForTheWraithToo) {
  const shipped_shots::Route& hole2 = shipped_shots::kHole2;
  const Shot holeInOne = hole2.shots[0];
  const Shot wraithsStroke = {90, 40};  // a long roll that rests away from the hole
  auto fresh = [&](const std::vector<Shot>& wraith) {
    auto w = std::make_unique<GolfWorld>();
    EXPECT_TRUE(w->readFile(hole2.file));
    w->wraith.shots = wraith;
    w->reset();
    return w;
  };
  // How many steps a stroke rolls on the hole with nothing beside it.
  auto stepsAlone = [&](const Shot& s, Outcome ends) {
    auto w = fresh({});
    w->aimAngle = s.angle;
    w->aimPower = s.power;
    w->keyboard(' ', 0, 0);
    int steps = 0;
    while (!w->paused && steps < 20000) w->timeStep(), ++steps;
    EXPECT_TRUE(w->paused);
    EXPECT_EQ(w->outcomes, std::vector<Outcome>{ends});
    return steps;
  };
  const int holedAfter = stepsAlone(holeInOne, Outcome::Holed);
  const int wraithRestsAfter = stepsAlone(wraithsStroke, Outcome::Rest);
  ASSERT_GT(wraithRestsAfter, holedAfter) << "the wraith must still roll when the ball drops";

  auto w = fresh({wraithsStroke});
  w->aimAngle = holeInOne.angle;
  w->aimPower = holeInOne.power;
  w->keyboard(' ', 0, 0);
  int steps = 0;
  while (!w->won && steps < wraithRestsAfter) w->timeStep(), ++steps;
  ASSERT_TRUE(w->won);
  EXPECT_EQ(steps, holedAfter);
  EXPECT_FALSE(w->paused);
  EXPECT_TRUE(w->wraith.rolling);
  while (!w->paused && steps < 2 * wraithRestsAfter) w->timeStep(), ++steps;
  EXPECT_EQ(steps, wraithRestsAfter);
  EXPECT_TRUE(w->won);
  EXPECT_FALSE(w->wraith.holed);
  EXPECT_EQ(w->outcomes, std::vector<Outcome>{Outcome::Holed});
}

TEST_F(WraithTest, TheGKeyHidesItAndShowsItWhereItsBestWouldBe) {
  auto shown = hole(kBest);
  play(*shown, {kMine[0]});

  // g is a round's key: these worlds play in a round of the hole.
  GolfRound round({kHole}, console);
  auto toggled = hole(kBest);
  toggled->setMode(&round);
  EXPECT_TRUE(toggled->wraithOn());
  toggled->keyboard('g', 0, 0);
  EXPECT_FALSE(toggled->wraithOn());
  const Played hidden = play(*toggled, {kMine[0]});
  EXPECT_TRUE(hidden.wraith.empty());  // a hidden wraith is not played
  EXPECT_EQ(toggled->wraith.played, 0u);
  toggled->keyboard('g', 0, 0);
  EXPECT_TRUE(toggled->wraithOn());
  EXPECT_EQ(toggled->wraith.played, 1u);
  EXPECT_EQ(toggled->wraith.ball.position, shown->wraith.ball.position);
  EXPECT_FALSE(toggled->wraith.rolling);

  // R puts it back on the tee with the ball; a hole without a best has none.
  toggled->keyboard('R', 0, 0);
  EXPECT_EQ(toggled->wraith.played, 0u);
  EXPECT_EQ(toggled->wraith.ball.position, toggled->ball.position);
  auto none = hole({});
  none->setMode(&round);
  none->keyboard('g', 0, 0);
  EXPECT_FALSE(none->wraithOn());
}

}  // namespace
