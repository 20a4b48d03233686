// The soak's own parts: its watch for tunnelling, its random courses, and
// the shots it once found going wrong, replayed.
#include "tools/soak.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

class Soak : public ::testing::Test {
 protected:
  void SetUp() override {
    GolfWorld::hooks = WorldHooks{};
    GolfWorld::hooks.console = &console;
  }
  void TearDown() override { GolfWorld::hooks = WorldHooks{}; }
  std::ostringstream console;
};

TEST_F(Soak, TheWatchSeesABallPassThroughAFace) {
  const std::vector<Triangle> course = {
      Triangle(Tuple(0, 0, 0), Tuple(0, 0, 10), Tuple(10, 0, 0)),    // floor, facing up
      Triangle(Tuple(20, 5, 0), Tuple(30, 5, 0), Tuple(20, 5, 10)),  // roof, facing down
      Triangle(Tuple(40, 0, 0), Tuple(41, 0, 0), Tuple(42, 0, 0)),   // no face at all
  };
  soak::TunnelWatch watch(course);
  const struct {
    const char* name;
    Tuple p0, p1;
    long crossed;
  } steps[] = {
      {"through the floor", {2, 0.3f, 2}, {2, -0.01f, 2}, 0},
      {"a radius above, to just behind", {2, 0.25f, 2}, {2.3f, -1e-6f, 2}, 0},
      {"down onto the floor", {2, 0.3f, 2}, {2, 0.2f, 2}, -1},
      {"starting inside the radius", {2, 0.2f, 2}, {2, -0.1f, 2}, -1},
      {"beside the floor's outline", {9, 0.3f, 9}, {9, -0.1f, 9}, -1},
      {"up through the floor from behind", {2, -0.3f, 2}, {2, 0.1f, 2}, -1},
      {"up through the roof", {22, 4.5f, 2}, {22, 5.1f, 2}, 1},
      {"down through the roof's back", {22, 5.5f, 2}, {22, 4.9f, 2}, -1},
      {"through the line", {41, 0.3f, 0}, {41, -0.3f, 0}, -1},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(watch.crossed(s.p0, s.p1), s.crossed);
  }
}

TEST_F(Soak, RandomCoursesAreTheSameForTheSameSeedAndRead) {
  EXPECT_EQ(soak::randomCourse(3, 17).text, soak::randomCourse(3, 17).text);
  EXPECT_NE(soak::randomCourse(3, 17).text, soak::randomCourse(4, 17).text);
  for (uint64_t index = 0; index < 6; ++index) {
    const soak::RandomCourse rc = soak::randomCourse(1, index);
    SCOPED_TRACE(rc.name);
    GolfWorld world;
    std::istringstream in(rc.text);
    ::testing::internal::CaptureStderr();
    world.readCourseRecords(in, rc.name);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_GT(world.triangles.size(), 120u);
    EXPECT_EQ(rc.closed, index % 6 != 5);
  }
}

// Shots the soak found going out of closed courses, each from where the ball
// lay. They sank into a steep floor after a bounce off a wall or a ridge had
// pushed the ball a hair inside the floor's radius, where the face, edge or
// corner used to be ignored. Found with seed 1; the text hash pins the
// course, so a change to the generator shows here rather than silently
// replaying another course.
TEST_F(Soak, ShotsOnceFoundSinkingThroughStayOnTheCourse) {
  const struct {
    uint64_t course;
    uint64_t hash;
    float from[3], angle, power;
  } found[] = {
      // steep bare: a wedge between the floor and a wall
      {121,
       0xa8b9f1c24fbea7fcull,
       {-0x1.3a574p+5f, 0x1.1380ccp-2f, 0x1.6b81d4p+5f},
       0x1.604c92p+7f,
       0x1.60d79ep+3f},
      // steep bare: pushed into a neighbouring cell's edge
      {163,
       0xfdd0fef14645731dull,
       {-0x1.15a06p+5f, -0x1.d7c998p+1f, 0x1.7a3098p+5f},
       0x1.dce1acp+7f,
       0x1.e635aep+3f},
      // steep soup: the same at a corner
      {14,
       0x551289a386d8c027ull,
       {0x1.a4735ap+2f, 0x1.dc1efcp+3f, -0x1.49eb98p+5f},
       0x1.7d2284p+7f,
       0x1.a393fp+3f},
      // gentle, large cells with thin and tiny triangles
      {87,
       0xbf88a59fe04a659bull,
       {0x1.16439ep+5f, -0x1.1e66ap+2f, 0x1.62882ap+6f},
       0x1.10f918p+8f,
       0x1.51ca4p+4f},
  };
  for (const auto& f : found) {
    const soak::RandomCourse rc = soak::randomCourse(1, f.course);
    SCOPED_TRACE(rc.name);
    uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char ch : rc.text) hash = (hash ^ ch) * 0x100000001b3ull;
    EXPECT_EQ(hash, f.hash) << std::hex << hash;
    GolfWorld world;
    std::istringstream in(rc.text);
    world.readCourseRecords(in, rc.name);
    soak::TunnelWatch watch(world.triangles);
    soak::Shot shot;
    shot.from = Tuple(f.from[0], f.from[1], f.from[2]);
    shot.angle = f.angle;
    shot.power = f.power;
    const soak::ShotResult r = soak::play(world, watch, shot, rc.closed, 20000);
    EXPECT_EQ(r.fault, soak::Fault::None) << soak::faultName(r.fault) << " at step " << r.steps;
  }
}

}  // namespace
