// The guide along the aim, against what the world's own step does with the
// same shot: its length on level ground, from the tee and from a rest; where
// it meets a wall and how the ball leaves it; and, in a round, l and the
// trail the last stroke leaves.
#include "play/shot_guide.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>

#include "physics/aim.h"
#include "play/round.h"
#include "tests/shipped_shots.h"
#include "world/golf_world.h"

namespace {

constexpr float kGreenY = -5.01f;  // the lower ground's height, where holes stand

class ShotGuideTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GolfWorld::hooks = WorldHooks{};
    GolfWorld::hooks.console = &console;
  }
  void TearDown() override { GolfWorld::hooks = WorldHooks{}; }

  // A level green of one face, far wider than any roll, with the ball on it.
  std::unique_ptr<GolfWorld> levelGreen(const Tuple& ball) {
    auto w = std::make_unique<GolfWorld>();
    w->addTriangle(
        Triangle(Tuple(-300, kGreenY, -300), Tuple(-300, kGreenY, 500), Tuple(500, kGreenY, -300)));
    w->setBallStart(ball, Tuple(0, 0, 0));
    w->reset();
    return w;
  }

  // Shoots the world's aim and power, returning the ball's centre after
  // each step until it rests.
  static std::vector<Tuple> play(GolfWorld& w) {
    w.shoot();
    std::vector<Tuple> path;
    for (int step = 0; step < MAX_SHOT_STEPS && !w.paused; ++step) {
      w.timeStep();
      path.push_back(w.ball.position);
    }
    EXPECT_TRUE(w.paused);
    return path;
  }

  static float flatDistance(const Tuple& a, const Tuple& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
  }

  std::ostringstream console;
};

// The guide's length is the step's roll on level ground, in every direction,
// for the ball on the tee (touching the green) and for one that has come to
// rest (standing a push clear of it), which rolls some 5% less far.
TEST_F(ShotGuideTest, LengthIsTheLevelRollTheStepPlays) {
  const Tuple tee(10, kGreenY + BALL_RADIUS, 10);
  for (bool rested : {false, true}) {
    for (float power : {0.5f, 1.0f, 3.0f, 7.5f, 15.0f, 22.5f, 31.0f, 40.0f}) {
      for (float angle : {0.0f, 33.0f, 129.0f, 270.0f}) {
        SCOPED_TRACE(testing::Message()
                     << (rested ? "rested" : "tee") << ", power " << power << ", angle " << angle);
        auto w = levelGreen(tee);
        if (rested) {
          w->aimAngle = 90;
          w->aimPower = 2;
          play(*w);
          ASSERT_GT(w->ball.position.y, tee.y);
        }
        const Tuple from = w->ball.position;
        w->aimAngle = angle;
        w->aimPower = power;
        ShotGuide guide;
        const GuideLine line = guide.line(*w);
        EXPECT_TRUE(line.bounce.empty());
        const std::vector<Tuple> path = play(*w);
        const float rolled = flatDistance(path.back(), from);
        EXPECT_NEAR(flatDistance(line.end, from), rolled, 0.002f * rolled + 0.005f);
        // Along the aim.
        const Tuple d = aimDirection(angle);
        EXPECT_NEAR((line.end - from).dot(d), flatDistance(line.end, from), 1e-3f);
      }
    }
  }
}

// Where a wall stands in the way, the guide stops where the ball meets it
// and goes on the way the step sends the ball off it, to about where the ball
// comes to rest: walls square across the shot and at a slant, met head on
// and at an angle, softly and hard.
TEST_F(ShotGuideTest, BounceIsTheStepsOffTheWall) {
  struct Case {
    float wallTurn, angle, power;
  };
  const Case cases[] = {
      {0, 0, 15},   {0, 0, 40},    {0, 21, 30}, {0, 339, 40}, {0, 60, 30},   {20, 0, 40},
      {20, 21, 15}, {20, 339, 30}, {45, 0, 30}, {45, 21, 40}, {45, 339, 30}, {45, 60, 15},
  };
  const Tuple tee(10, kGreenY + BALL_RADIUS, 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "wall turned " << c.wallTurn << ", angle " << c.angle << ", power " << c.power);
    auto w = levelGreen(tee);
    // A wall 10 units off, 60 long and 3 high, facing the tee, turned about
    // the vertical.
    const float turn = c.wallTurn * static_cast<float>(kAimPi / 180);
    const Tuple along(std::sin(turn), 0, std::cos(turn));
    const Tuple middle(20, kGreenY, 10), up(0, 3, 0);
    const Tuple a = middle - 30.0f * along, b = middle + 30.0f * along;
    w->addTriangle(Triangle(a, b, b + up));
    w->addTriangle(Triangle(a, b + up, a + up));
    w->aimAngle = c.angle;
    w->aimPower = c.power;
    ShotGuide guide;
    const GuideLine line = guide.line(*w);
    ASSERT_GE(line.bounce.size(), 2u);

    const std::vector<Tuple> path = play(*w);
    // The ball's centre before the first step that turns its way.
    const Tuple d = aimDirection(c.angle);
    size_t turned = 0;
    Tuple met = tee;
    for (; turned < path.size(); met = path[turned++]) {
      const Tuple move = path[turned] - met;
      if (move.dot(d) < 0.9999f * std::hypot(move.x, move.z)) break;
    }
    ASSERT_LT(turned, path.size());
    // A step's travel at most short of where the sweep meets the wall.
    const float shortOf = flatDistance(line.end, tee) - flatDistance(met, tee);
    EXPECT_GE(shortOf, -0.01f);
    EXPECT_LE(shortOf, c.power * static_cast<float>(DT) + 0.01f);

    // The way the ball goes from the step that turns it, over its first
    // unit (or what there is of its way, if less).
    const std::vector<Tuple> off(path.begin() + static_cast<long>(turned), path.end());
    const std::vector<Tuple> guided(line.bounce.begin() + 1, line.bounce.end());
    const float first = std::min(1.0f, 0.8f * flatDistance(off.back(), off.front()));
    auto leaving = [first](const std::vector<Tuple>& way) {
      for (const Tuple& p : way) {
        const float gone = flatDistance(p, way.front());
        if (gone >= first) return Tuple(p.x - way.front().x, 0, p.z - way.front().z) / gone;
      }
      return Tuple(0, 0, 0);
    };
    EXPECT_GT(leaving(guided).dot(leaving(off)), std::cos(4 * kAimPi / 180));
    // And about where it rests: the hop the ball is in when it meets the
    // wall carries it on a little differently.
    const float leg = flatDistance(path.back(), met);
    EXPECT_LE(flatDistance(line.bounce.back(), path.back()), 0.15f * leg + 0.1f);
  }
}

// A wall stands in the way; a floor, a ramp or a mound does not.
TEST_F(ShotGuideTest, OnlySteepFacesStandInTheWay) {
  struct Case {
    Tuple normal;
    bool inTheWay;
  };
  const Case cases[] = {
      {{0, 1, 0}, false},     {{0, -1, 0}, false},   {{0.5f, 1, 0}, false},  // floor, ceiling, ramp
      {{1, 1.02f, 0}, false}, {{1, 0.98f, 0}, true}, {{1, 0, 0}, true},      // 45 degrees each side
      {{0, 0.2f, -1}, true},
  };
  for (const Case& c : cases) {
    // A triangle facing along the normal: two edges square to it.
    Tuple n = c.normal;
    n.normalize();
    Tuple u = n.cross(std::fabs(n.y) < 0.9f ? Tuple(0, 1, 0) : Tuple(1, 0, 0));
    u.normalize();
    const Tuple v = n.cross(u);
    const Triangle t(Tuple(0, 0, 0), u, v);
    ASSERT_GT(t.normal().dot(n), 0.99f);
    EXPECT_EQ(standsInTheWay(t), c.inTheWay) << c.normal;
  }
}

// In a round the guide shows while aiming, l takes it away and brings it
// back; nothing is drawn on the ground while the ball rolls; after the
// stroke its trail runs on the ground from where it was struck to where it
// rests, until the next stroke. The single hole draws neither.
TEST_F(ShotGuideTest, TheRoundsGuideAndTrail) {
  const shipped_shots::Route& route = shipped_shots::kHole1;
  GolfWorld world;
  EXPECT_EQ(world.playMode().groundMarks(world), nullptr);
  GolfRound round({route.file}, std::cerr);
  ASSERT_TRUE(round.start(world, 0));
  world.setMode(&round);

  // Straight at the hole, to the arrows' nearest step: the round itself aims
  // clear of the wall that stands between.
  const Tuple start = world.ball.positionAt(0);
  const double toHole =
      std::atan2(-(world.holeCenter.z - start.z), world.holeCenter.x - start.x) * 180 / 3.141592;
  world.aimAngle = std::fmod(static_cast<float>(std::round(toHole / 3) * 3) + 360.0f, 360.0f);
  const GroundMarks* marks = round.groundMarks(world);
  ASSERT_NE(marks, nullptr);
  EXPECT_FALSE(marks->guide.empty());
  EXPECT_TRUE(marks->trail.empty());
  EXPECT_FALSE(marks->struck);
  // Aimed at the hole, the tee's shot meets the wall between: the last
  // dots lie after the bounce. Some power less, and it stops short of it.
  const size_t dots = marks->guide.size();
  EXPECT_GT(marks->bounceDots, 0u);
  EXPECT_LT(marks->bounceDots, dots);
  world.keyboard2(101, 0, 0);  // Up: more power, a longer guide
  EXPECT_GT(round.groundMarks(world)->guide.size(), dots);
  for (int press = 0; press < 21; ++press) world.keyboard2(103, 0, 0);  // Down to 5
  EXPECT_FALSE(round.groundMarks(world)->guide.empty());
  EXPECT_EQ(round.groundMarks(world)->bounceDots, 0u);
  for (int press = 0; press < 20; ++press) world.keyboard2(101, 0, 0);
  EXPECT_EQ(round.groundMarks(world)->guide.size(), dots);
  world.keyboard('l', 0, 0);
  EXPECT_TRUE(round.groundMarks(world)->guide.empty());
  world.keyboard('l', 0, 0);
  EXPECT_EQ(round.groundMarks(world)->guide.size(), dots);

  // Every dot lies on the ground: at the green's height, a ball's radius
  // under the ball on the tee.
  const Tuple tee = world.ball.position;
  for (const Tuple& dot : round.groundMarks(world)->guide) {
    EXPECT_NEAR(dot.y, tee.y - BALL_RADIUS, 0.01f);
  }

  world.aimAngle = route.shots[0].angle;
  world.aimPower = route.shots[0].power;
  world.keyboard(' ', 0, 0);
  ASSERT_FALSE(world.paused);
  EXPECT_EQ(round.groundMarks(world), nullptr);
  for (int step = 0; step < MAX_SHOT_STEPS && !world.paused; ++step) world.timeStep();
  ASSERT_TRUE(world.paused);
  ASSERT_FALSE(world.won);
  marks = round.groundMarks(world);
  ASSERT_NE(marks, nullptr);
  ASSERT_GE(marks->trail.size(), 2u);
  EXPECT_TRUE(marks->struck);
  const Tuple down(0, BALL_RADIUS, 0);
  EXPECT_EQ(marks->trail.front(), tee - down);
  EXPECT_EQ(marks->trail.back(), world.ball.position - down);
  // Thinned, but no piece of it longer than a step's travel or two.
  for (size_t i = 1; i < marks->trail.size(); ++i) {
    EXPECT_LE((marks->trail[i] - marks->trail[i - 1]).length(), 0.5f);
  }
  // l leaves the trail.
  world.keyboard('l', 0, 0);
  EXPECT_TRUE(round.groundMarks(world)->guide.empty());
  EXPECT_FALSE(round.groundMarks(world)->trail.empty());
  world.keyboard('l', 0, 0);

  // R starts the hole again without a trail.
  world.keyboard('R', 0, 0);
  EXPECT_TRUE(round.groundMarks(world)->trail.empty());
  world.setMode(nullptr);
}

}  // namespace
