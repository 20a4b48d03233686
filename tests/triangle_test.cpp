#include "physics/triangle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>

#include "tests/tuple_expect.h"
#include "world/golf_world.h"

namespace {

// Every frame of a non-degenerate triangle must put its corners where the
// collision test expects them, whatever direction the edges run in. A corner
// may stray from its place by rounding only: a millionth of the triangle's
// size, or of its distance from the origin when that is larger (the float
// transform of a far point cannot do better).
void checkFrames(const Triangle& t) {
  const Tuple n = t.normal();
  float size = 0, far = 0;
  for (int k = 0; k < 3; ++k) {
    size = std::max(size, (t.vertices[(k + 1) % 3] - t.vertices[k]).length());
    const Tuple& v = t.vertices[k];
    far = std::max({far, std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
  }
  const float tol = 1e-6f * std::max(size, far);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const Tuple* fv = t.frameVertices[i];
    EXPECT_EQ(fv[0], Tuple(0, 0, 0));
    EXPECT_EQ(fv[2].y, 0);
    EXPECT_EQ(fv[2].z, 0);
    EXPECT_NEAR(fv[2].x, (t.vertices[(i + 2) % 3] - t.vertices[i]).length(), 1e-6f * size);
    EXPECT_GT(fv[2].x, 0);
    EXPECT_EQ(fv[1].y, 0);
    EXPECT_GT(fv[1].z, 0);
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      expectNear(t.vertices[k].matrixMultiply(t.toEdgeFrame[i]), fv[(k - i + 3) % 3], tol);
    }
    expectNear(t.fromEdgeFrame(i, Tuple(0, 1, 0)), n, 1e-6f);
    // toEdgeFrame's rotation is orthonormal, and fromEdgeFrame undoes it.
    const float* m = t.toEdgeFrame[i];
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) {
        double to = 0;
        for (int k = 0; k < 3; ++k) {
          to += double(t.toEdgeFrame[i][r + 4 * k]) * t.toEdgeFrame[i][c + 4 * k];
        }
        EXPECT_NEAR(to, r == c, 1e-6) << r << c;
      }
    }
    for (const Tuple& d : {Tuple(1, 0, 0), Tuple(0.3f, -0.5f, 0.8f)}) {
      const Tuple turned(m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
                         m[2] * d.x + m[6] * d.y + m[10] * d.z);
      expectNear(t.fromEdgeFrame(i, turned), d, 1e-6f);
    }
  }
}

// Turns p about the world's y axis, then tips it about the x axis.
Tuple turned(const Tuple& p, float yaw, float tip) {
  const float cy = std::cos(yaw), sy = std::sin(yaw), ct = std::cos(tip), st = std::sin(tip);
  Tuple q(cy * p.x + sy * p.z, p.y, -sy * p.x + cy * p.z);
  return Tuple(q.x, ct * q.y - st * q.z, st * q.y + ct * q.z);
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

TEST(Triangle, FramesHoldForEdgesAlongEveryAxis) {
  const Tuple axes[] = {Tuple(1, 0, 0),  Tuple(-1, 0, 0), Tuple(0, 1, 0),
                        Tuple(0, -1, 0), Tuple(0, 0, 1),  Tuple(0, 0, -1)};
  for (const Tuple& along : axes) {
    for (const Tuple& side : axes) {
      if (along.cross(side) == Tuple(0, 0, 0)) continue;
      SCOPED_TRACE(::testing::Message() << along << " / " << side);
      // Each triangle has one edge along the axis; its other edges are
      // diagonal, and every corner order is tried.
      const Tuple o(3, -2, 5);
      const Tuple c[3] = {o, o + along * 4, o + along * 1.5f + side * 2};
      for (int r = 0; r < 3; ++r) {
        checkFrames(Triangle(c[r], c[(r + 1) % 3], c[(r + 2) % 3]));
        checkFrames(Triangle(c[r], c[(r + 2) % 3], c[(r + 1) % 3]));
      }
    }
  }
  checkFrames(Triangle(Tuple(0, 0, 0), Tuple(1, 0, -1), Tuple(3, 0, 0)));  // flat, facing up
  checkFrames(Triangle(Tuple(3, 0, 0), Tuple(1, 0, 1), Tuple(0, 0, 0)));
}

// Random triangles of every kind the courses hold: any orientation and size,
// floors that barely rise (1e-5 to 1e-2 over 50 units) and walls that barely
// lean, near the origin and far from it. The old construction from arc
// cosines put corners of gentle floors millimetres off their frames' planes.
TEST(Triangle, FramesHoldOnRandomTrianglesOfEveryKind) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> unit(0, 1);
  auto in = [&](float lo, float hi) { return lo + (hi - lo) * unit(rng); };
  auto logIn = [&](float lo, float hi) { return lo * std::pow(hi / lo, unit(rng)); };
  const float kPi = 3.14159265f;
  const struct {
    const char* kind;
    float offset;  // how far from the origin the triangles lie
  } places[] = {{"near", 0}, {"far", 2000}};
  enum Kind { Any, GentleFloor, SteepWall, Tiny };
  for (const auto& place : places) {
    for (Kind kind : {Any, GentleFloor, SteepWall, Tiny}) {
      SCOPED_TRACE(::testing::Message() << place.kind << " kind " << kind);
      for (int n = 0; n < 2000; ++n) {
        Tuple c[3];
        if (kind == Any || kind == Tiny) {
          const float size = kind == Tiny ? 0.01f : logIn(0.1f, 100);
          for (Tuple& v : c) v = Tuple(in(-1, 1), in(-1, 1), in(-1, 1)) * size;
          // Slivers are allowed, but not so thin that the normal is noise.
          Tuple e1 = c[1] - c[0], e2 = c[2] - c[0];
          if (e1.cross(e2).length() < 0.05f * e1.length() * e2.length()) continue;
        } else {
          // A 50-unit square's corner triangle, rising by `rise` along z,
          // turned to any heading; a wall is the same, stood up.
          const float rise = logIn(1e-5f, 1e-2f) * (unit(rng) < 0.5f ? 1 : -1);
          const float w = in(5, 50);
          c[0] = Tuple(0, 0, 0);
          c[1] = Tuple(0, rise * w / 50, w);
          c[2] = Tuple(w, 0, 0);
          if (unit(rng) < 0.5f) std::swap(c[1], c[2]);
          const float yaw = in(0, 2 * kPi);
          const float tip = kind == SteepWall ? kPi / 2 * (unit(rng) < 0.5f ? 1 : -1) : 0;
          for (Tuple& v : c) v = turned(v, yaw, tip);
        }
        const Tuple at =
            Tuple(in(-50, 50), in(-50, 50), in(-50, 50)) + Tuple(1, 0.5f, -1) * place.offset;
        const Triangle t(c[0] + at, c[1] + at, c[2] + at);
        if (t.normal() == Tuple(0, 0, 0)) continue;
        SCOPED_TRACE(t);
        checkFrames(t);
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
}

// Floors 50 units a side that rise by a few hundredths, as a course author
// builds them. A ball set down a hair above such a floor, anywhere on it, and
// putted in any direction rolls on it and never sinks into it, whichever way
// the rise runs. (Frames that tilt off the face by more than the hair read
// the ball as behind the face, which then lets it fall through.)
TEST(Triangle, GentleFloorsHoldTheBall) {
  GolfWorld::hooks = WorldHooks{};
  std::ostringstream console;
  GolfWorld::hooks.console = &console;
  const float kHair = 0.002f;
  for (float rise : {0.0125f, 0.015f, 0.03f, 0.002f}) {
    for (int heading = 0; heading < 4; ++heading) {
      // The floor of x 100..150, z 0..50, rising along +z, turned by quarter
      // turns about its middle.
      auto place = [&](float x, float y, float z) {
        float dx = x - 125, dz = z - 25;
        for (int q = 0; q < heading; ++q) std::swap(dx, dz), dz = -dz;
        return Tuple(125 + dx, y, 25 + dz);
      };
      auto floorY = [&](const Tuple& p) {
        float dx = p.x - 125, dz = p.z - 25;
        for (int q = 0; q < heading; ++q) std::swap(dx, dz), dx = -dx;
        return rise * (25 + dz) / 50;
      };
      GolfWorld world;
      Triangle a(place(100, 0, 0), place(100, rise, 50), place(150, 0, 0));
      Triangle b(place(100, rise, 50), place(150, rise, 50), place(150, 0, 0));
      ASSERT_GT(a.normal().y, 0);
      for (Triangle* t : {&a, &b}) {
        t->setVisual(Tuple(0.2f, 0.6f, 0.2f));
        world.addTriangle(*t);
      }
      for (float x : {105.0f, 125.0f, 145.0f}) {
        for (float z : {5.0f, 25.0f, 45.0f}) {
          for (int shot = 0; shot < 4; ++shot) {
            SCOPED_TRACE(::testing::Message() << "rise " << rise << " heading " << heading << " at "
                                              << x << ", " << z << " shot " << shot);
            const float touching = rise * z / 50 + BALL_RADIUS * std::sqrt(1 + rise * rise / 2500);
            const Tuple start = place(x, touching + kHair, z);
            world.ball = GolfBall(start);
            world.shotOrigin = start;
            world.paused = true;
            world.aimAngle = 90.0f * shot + 20;
            world.aimPower = 4;
            world.keyboard(' ', 0, 0);
            int steps = 0;
            float lowest = 1;
            while (!world.paused && steps < 5000) {
              world.timeStep();
              ++steps;
              const Tuple& p = world.ball.position;
              if (std::fabs(p.x - 125) < 25 && std::fabs(p.z - 25) < 25) {
                lowest = std::min(lowest, p.y - floorY(p));
              }
              ASSERT_FALSE(world.wentOutOfBounds) << "after " << steps << " steps";
            }
            EXPECT_TRUE(world.paused);
            EXPECT_GT(lowest, BALL_RADIUS - 0.01f);
          }
        }
      }
    }
  }
  GolfWorld::hooks = WorldHooks{};
}

// The floors as they were reported, read from course text, with the ball set
// down touching the floor: every shot rolls and rests on it.
TEST(Triangle, TheReportedFloorsHoldTheBall) {
  GolfWorld::hooks = WorldHooks{};
  std::ostringstream console;
  GolfWorld::hooks.console = &console;
  for (const char* rise : {"0.0125", "0.015", "0.03"}) {
    const std::string r = rise;
    std::istringstream course("tri 100 0 0 100 " + r + " 50 150 0 0 0.2 0.6 0.2\n" +  //
                              "tri 100 " + r + " 50 150 " + r + " 50 150 0 0 0.2 0.6 0.2\n" +
                              "ballposition 110 0.253 10\n");
    GolfWorld world;
    world.readCourseRecords(course, "floor");
    for (int shot = 0; shot < 8; ++shot) {
      SCOPED_TRACE(::testing::Message() << "rise " << rise << " shot " << shot);
      world.reset();
      world.aimAngle = 45.0f * shot;
      world.aimPower = 5;
      world.keyboard(' ', 0, 0);
      int steps = 0;
      bool out = false;
      while (!world.paused && steps < 5000) world.timeStep(), ++steps, out |= world.wentOutOfBounds;
      EXPECT_FALSE(out);
      EXPECT_TRUE(world.paused);
      EXPECT_GT(world.ball.position.y, 0.25f);
    }
  }
  GolfWorld::hooks = WorldHooks{};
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
