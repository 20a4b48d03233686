// The camera in a round, on small courses built here: the glide after a
// stroke, c's eye that keeps in the open and sees the ball past a wall or a
// kerb, and v's overview with the tee at the bottom whichever way the hole
// runs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "camera/glide.h"
#include "camera/views.h"
#include "physics/golf_ball.h"
#include "tests/view_checks.h"

namespace {

Tuple at(CVector3 v) {
  return Tuple(v.x, v.y, v.z);
}

// A drawn quad, as two triangles, from its corners in order.
void quad(std::vector<Triangle>& out, Tuple a, Tuple b, Tuple c, Tuple d) {
  for (Triangle t : {Triangle(a, b, c), Triangle(a, c, d)}) {
    t.setVisual(Tuple(0.2f, 0.5f, 0.2f));
    out.push_back(t);
  }
}

// A level green 40 square at y 0 on the terrace, x 0..40, z 0..40.
std::vector<Triangle> green() {
  std::vector<Triangle> t;
  quad(t, Tuple(0, 0, 0), Tuple(0, 0, 40), Tuple(40, 0, 40), Tuple(40, 0, 0));
  return t;
}

TEST(CameraGlide, EasesFromWhereTheCameraStandsToTheTarget) {
  CCamera camera;
  camera.PlaceCamera(CVector3(0, 10, 0), CVector3(10, 0, 0));
  CameraGlide glide;
  glide.start(camera, CVector3(4, 2, 8), CVector3(14, 0, 8), 1000);
  const struct {
    int32_t now;
    float share;  // of the way from the start to the target
    bool goesOn;
  } cases[] = {
      {900, 0, true},  // a clock behind the start: still at the start
      {1000, 0, true},  {1250, 0.5f, true}, {1100, 0.104f, true},  // eased: slow to set off
      {1500, 1, false}, {9000, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.now);
    CameraGlide g = glide;
    CCamera moved = camera;
    g.apply(moved, c.now);
    EXPECT_NEAR(moved.position.x, 4 * c.share, 1e-3f);
    EXPECT_NEAR(moved.position.y, 10 - 8 * c.share, 1e-3f);
    EXPECT_NEAR(moved.view.z, 8 * c.share, 1e-3f);
    EXPECT_EQ(g.active(), c.goesOn);
  }
}

TEST(BehindBall, OnOpenGroundStandsBackLeftAndUpWithTheBallLowInTheMiddle) {
  const std::vector<Triangle> course = green();
  const ViewSpace space(course);
  const Tuple ball(20, BALL_RADIUS, 20);
  for (float aim : {0.0f, 51.0f, 90.0f, 213.0f, 300.0f}) {
    SCOPED_TRACE(aim);
    const CameraPose pose = behindBallInOpenView(course, ball, aim);
    const float a = aim * 3.141592f / 180;
    const Tuple d(std::cos(a), 0, -std::sin(a)), right = d.cross(Tuple(0, 1, 0));
    const Tuple off = at(pose.eye) - ball;
    EXPECT_NEAR(off.dot(d), -5, 0.01f);
    EXPECT_NEAR(off.dot(right), -1, 0.01f);  // away from the putter's shaft
    EXPECT_NEAR(off.y, 2.5f, 0.01f);
    float x, y, depth;
    ASSERT_TRUE(viewCoordinates(pose, ball, x, y, depth));
    EXPECT_NEAR(x, 0, 0.01f);
    EXPECT_NEAR(y, -std::tan(9.5f * 3.141592f / 180) / std::tan(22.5f * 3.141592f / 180), 0.01f);

    std::string why;
    EXPECT_TRUE(view_checks::shaftClear(pose, ball, aim, 1.5f, why)) << why;
  }
}

// The check the views are held to judges only what shows: an eye that has
// the ball or the start of the aim line behind it is no clear view.
TEST(BehindBall, TheShaftCheckRefusesAViewThatDoesNotShowTheBallAndTheLine) {
  const Tuple ball(20, BALL_RADIUS, 20);
  const struct {
    const char* what;
    CameraPose pose;
    const char* why;
  } cases[] = {
      {"the eye ahead, looking away",
       {CVector3(30, 2.5f, 20), CVector3(40, 0, 20)},
       "the ball behind the eye"},
      {"the eye between the ball and the line's end, looking back at the ball",
       {CVector3(20.8f, 0.5f, 20), CVector3(19, 0.25f, 20)},
       "the aim line's point 1.5 ahead behind the eye"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string why;
    EXPECT_FALSE(view_checks::shaftClear(c.pose, ball, 0, 1.5f, why));
    EXPECT_EQ(why, c.why);
  }
}

// Something drawn behind the ball, across the way the eye would go: a wall
// that reaches high, or a kerb as high as the ball. Either way the eye ends
// up in the open, away from what is drawn, and sees the ball down to its
// lower half.
TEST(BehindBall, KeepsInTheOpenAndSeesTheBallPastAWallOrAKerb) {
  const struct {
    const char* what;
    float behind, height;
  } cases[] = {
      {"a wall close behind", 1.0f, 20.0f},
      {"a wall a little further", 3.0f, 20.0f},
      {"a kerb the ball's height", 1.5f, 0.6f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Triangle> course = green();
    const float x = 20 - c.behind;  // aim 0 is along +x: the eye goes to lower x
    quad(course, Tuple(x, 0, 0), Tuple(x, c.height, 0), Tuple(x, c.height, 40), Tuple(x, 0, 40));
    const ViewSpace space(course);
    const Tuple ball(20, BALL_RADIUS, 20);
    const CameraPose pose = behindBallInOpenView(course, ball, 0);
    const Tuple eye = at(pose.eye);
    EXPECT_GE(space.clearance(eye), 0.5f);
    EXPECT_TRUE(ViewSpace::inOpenRoom(eye, 0.5f));
    EXPECT_EQ(space.firstHit(eye, ball), 1);
    EXPECT_EQ(space.firstHit(eye, ball - Tuple(0, 0.2f, 0)), 1);
    EXPECT_GE((eye - ball).length(), 2.5f) << "too near for the view's near plane";
    EXPECT_TRUE(eye.x > x || eye.y > c.height) << "behind the wall at " << eye;
  }
}

TEST(ViewSpace, TheCourtyardsWallsAndSolidsBlockTheLine) {
  const std::vector<Triangle> none;
  const ViewSpace space(none);
  EXPECT_EQ(space.firstHit(Tuple(0, 5, 0), Tuple(10, 5, 10)), 1);
  EXPECT_NEAR(space.firstHit(Tuple(70, 5, 0), Tuple(90, 5, 0)), 0.5f, 1e-5f);     // the east wall
  EXPECT_NEAR(space.firstHit(Tuple(35, 5, 10), Tuple(35, 5, -10)), 0.9f, 1e-5f);  // the slab
  EXPECT_EQ(space.firstHit(Tuple(0, 60, 0), Tuple(10, 5, 10)), 0);  // from above the sky
  EXPECT_FALSE(ViewSpace::inOpenRoom(Tuple(7, -3.5f, 23.5f), 0));   // in a step
  EXPECT_TRUE(ViewSpace::inOpenRoom(Tuple(7, -2.5f, 23.5f), 0));    // over it
}

// A green 4 wide and 30 long from tee to hole, laid along each way: the tee
// shows below the hole and the whole green inside the picture, in fog that
// keeps most of its colour.
TEST(Overview, ShowsTheWholeHoleWithTheTeeAtTheBottomWhicheverWayItRuns) {
  const struct {
    Tuple tee, hole;
  } cases[] = {
      {Tuple(5, 0.25f, 20), Tuple(35, 0, 20)},
      {Tuple(35, 0.25f, 20), Tuple(5, 0, 20)},
      {Tuple(20, 0.25f, 5), Tuple(20, 0, 35)},
      {Tuple(20, 0.25f, 35), Tuple(20, 0, 5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "tee " << c.tee << " hole " << c.hole);
    std::vector<Triangle> course;
    const Tuple lo(std::min(c.tee.x, c.hole.x) - 2, 0, std::min(c.tee.z, c.hole.z) - 2);
    const Tuple hi(std::max(c.tee.x, c.hole.x) + 2, 0, std::max(c.tee.z, c.hole.z) + 2);
    quad(course, lo, Tuple(lo.x, 0, hi.z), hi, Tuple(hi.x, 0, lo.z));
    const Overview v = holeOverview(course, 0, c.tee, c.tee, c.hole, 0.035f);
    float tx, ty, hx, hy, depth;
    ASSERT_TRUE(viewCoordinates(v.pose, c.tee, tx, ty, depth));
    ASSERT_TRUE(viewCoordinates(v.pose, c.hole, hx, hy, depth));
    EXPECT_LT(ty, hy - 0.5f);
    EXPECT_NEAR(tx, hx, 0.05f);
    for (const Tuple& corner : {lo, hi, Tuple(lo.x, 0, hi.z), Tuple(hi.x, 0, lo.z)}) {
      float x, y;
      ASSERT_TRUE(viewCoordinates(v.pose, corner, x, y, depth));
      EXPECT_TRUE(x >= kOverviewLeft && x <= kOverviewRight && y >= kOverviewBottom &&
                  y <= kOverviewTop)
          << corner << " at " << x << ", " << y;
      EXPECT_LT((corner - at(v.pose.eye)).length(), fogHalfDistance(v.fogDensity));
    }
    EXPECT_LT(v.pose.eye.y, 50);
  }
}

}  // namespace
