#include "physics/triangle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

#include "tests/tuple_expect.h"

namespace {

// Every frame of a non-degenerate triangle must put its corners where the
// collision test expects them, whatever direction the edges run in.
void checkFrames(const Triangle& t) {
  const Tuple n = t.normal();
  float scale = 1;
  for (const Tuple& v : t.vertices)
    scale = std::max({scale, std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
  const float tol = 5e-5f * scale;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const Tuple* fv = t.frameVertices[i];
    EXPECT_EQ(fv[0], Tuple(0, 0, 0));
    EXPECT_EQ(fv[2].y, 0);
    EXPECT_EQ(fv[2].z, 0);
    EXPECT_GT(fv[2].x, 0);
    EXPECT_EQ(fv[1].y, 0);
    EXPECT_GT(fv[1].z, 0);
    for (int k = 0; k < 3; ++k) {
      expectNear(t.vertices[k].matrixMultiply(t.toEdgeFrame[i]), fv[(k - i + 3) % 3], tol);
    }
    expectNear(Tuple(0, 1, 0).matrixMultiply(t.fromEdgeFrame[i]), n, 1e-4f);
    // fromEdgeFrame undoes the rotation of toEdgeFrame.
    Tuple d(0.3f, -0.7f, 0.2f);
    Tuple there =
        d.matrixMultiply(t.toEdgeFrame[i]) - Tuple(0, 0, 0).matrixMultiply(t.toEdgeFrame[i]);
    expectNear(there.matrixMultiply(t.fromEdgeFrame[i]), d, 1e-4f * scale);
  }
}

TEST(Triangle, FrameZeroOfTheDefaultTriangleIsTheWorldFrame) {
  Triangle t;
  EXPECT_EQ(t.contactNormal, Tuple(0, 1, 0));
  EXPECT_EQ(t.color, Tuple(0, 0, 0));
  expectNear(t.frameVertices[0][2], Tuple(1, 0, 0), 1e-6f);
  expectNear(t.frameVertices[0][1], Tuple(0, 0, 1), 1e-6f);
  checkFrames(t);
}

TEST(Triangle, ReversedCornersFaceDown) {
  Triangle t(Tuple(0, 0, 0), Tuple(1, 0, 0), Tuple(0, 0, 1));
  EXPECT_EQ(t.normal(), Tuple(0, -1, 0));
  checkFrames(t);
}

TEST(Triangle, FramesHoldForEdgesAlongPlusAndMinusX) {
  checkFrames(Triangle(Tuple(0, 0, 0), Tuple(1, 1, 0), Tuple(2, 0, 0)));   // edge 0-2 along +x
  checkFrames(Triangle(Tuple(2, 0, 0), Tuple(1, 1, 0), Tuple(0, 0, 0)));   // along -x
  checkFrames(Triangle(Tuple(0, 0, 0), Tuple(1, 0, -1), Tuple(3, 0, 0)));  // flat, facing up
  checkFrames(Triangle(Tuple(3, 0, 0), Tuple(1, 0, 1), Tuple(0, 0, 0)));
}

TEST(Triangle, FramesHoldOnRandomTrianglesInEveryOrientation) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-50, 50);
  int checked = 0;
  while (checked < 300) {
    Triangle t(Tuple(u(rng), u(rng), u(rng)), Tuple(u(rng), u(rng), u(rng)),
               Tuple(u(rng), u(rng), u(rng)));
    // Slivers lose the precision the tolerance assumes; they are not what
    // this test is about.
    Tuple e1 = t.vertices[1] - t.vertices[0], e2 = t.vertices[2] - t.vertices[0];
    if (e1.cross(e2).length() < 0.05f * e1.length() * e2.length()) continue;
    SCOPED_TRACE(checked);
    checkFrames(t);
    ++checked;
  }
}

TEST(Triangle, CopyRecomputesTheContactNormalAssignmentKeepsIt) {
  Triangle struck;
  struck.contactNormal = Tuple(0, 0, 0.25f);
  struck.setVisual(Tuple(0.2f, 0.6f, 0.2f));
  Triangle copy(struck);
  EXPECT_EQ(copy.contactNormal, Tuple(0, 1, 0));
  EXPECT_EQ(copy.color, struck.color);
  Triangle assigned(Tuple(5, 5, 5), Tuple(6, 5, 5), Tuple(5, 6, 5));
  assigned = struck;
  EXPECT_EQ(assigned.contactNormal, Tuple(0, 0, 0.25f));
  EXPECT_EQ(assigned.vertices[2], struck.vertices[2]);
}

TEST(Triangle, CollinearCornersHaveNoNormal) {
  Triangle t(Tuple(0, 0, 0), Tuple(1, 0, 0), Tuple(2, 0, 0));
  EXPECT_EQ(t.normal(), Tuple(0, 0, 0));
}

TEST(Triangle, Prints) {
  std::ostringstream out;
  out << Triangle();
  EXPECT_EQ(out.str(), "V: [0, 0, 0], [0, 0, 1], [1, 0, 0];\n");
}

}  // namespace
