// The collision index must change nothing: a triangle it leaves out of a
// sweep's candidates must be one the full test finds no contact with. Two
// kinds of test: sweeps aimed to graze single triangles of awkward shapes
// (where rounding decides), and whole shots played on large random courses
// both ways, compared bit for bit after every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "physics/collision_detector.h"
#include "physics/golf_ball.h"
#include "physics/triangle_index.h"
#include "platform/sound_record.h"
#include "tools/random_course.h"
#include "world/golf_world.h"
#include "world/step_probe.h"

namespace {

using Rng = std::mt19937;

float uniform(Rng& rng, float lo, float hi) {
  return std::uniform_real_distribution<float>(lo, hi)(rng);
}

// A number spread evenly over its orders of magnitude.
float logUniform(Rng& rng, float lo, float hi) {
  return std::exp(uniform(rng, std::log(lo), std::log(hi)));
}

Tuple randomDirection(Rng& rng) {
  for (;;) {
    Tuple d(uniform(rng, -1, 1), uniform(rng, -1, 1), uniform(rng, -1, 1));
    float len = d.length();
    if (len > 0.1f && len <= 1) return d / len;
  }
}

bool sameBits(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}
bool sameBits(const Tuple& a, const Tuple& b) {
  return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z);
}

// ---------------------------------------------------------------------------
// Single triangles, grazed.

struct Shape {
  const char* name;
  Tuple v[3];
};

// Shapes whose frames and face test round the most: needles, slivers, very
// obtuse corners, tiny and huge ones, steep ones and ones far from the origin.
const Shape kShapes[] = {
    {"unit, facing up", {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}},
    {"unit, facing down", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}},
    {"needle along x", {{0, 0, 0}, {0, 0, 0.002f}, {40, 0.01f, 0}}},
    {"needle, short base first", {{0, 0, 0}, {60, 0.3f, 0.001f}, {0.01f, 0, 0}}},
    {"sliver, nearly collinear", {{-3, 0, 0}, {0.1f, 0.0005f, 0.00002f}, {3, 0.001f, 0}}},
    {"obtuse", {{0, 0, 0}, {5, 0, 0.01f}, {0.02f, 0, 0}}},
    {"vertical wall", {{0, 0, 0}, {0, 3, 0}, {0, 0, 4}}},
    {"steep, tilted", {{1, 0, 2}, {1.01f, 5, 2.02f}, {3, 0.01f, 1}}},
    {"edge along -x", {{2, 1, 0}, {1, 1, 1}, {0, 1, 0}}},
    {"tiny", {{0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5003f}, {0.5004f, 0.5001f, 0.5f}}},
    {"huge", {{-900, -20, -700}, {-800, 30, 950}, {990, 10, -850}}},
    {"far from the origin", {{40000, 500, -30000}, {40000, 500, -29998}, {40003, 501, -30000}}},
    {"far, thin", {{-70000, 2000, 60000}, {-69990, 2000.5f, 60000.02f}, {-70000, 2000, 60000.1f}}},
};

// A point of the triangle's closure: inside, on an edge or at a corner.
Tuple pointOn(const Shape& s, Rng& rng) {
  float u = uniform(rng, 0, 1), v = uniform(rng, 0, 1);
  switch (std::uniform_int_distribution<int>(0, 2)(rng)) {
    case 0:  // a corner
      return s.v[std::uniform_int_distribution<int>(0, 2)(rng)];
    case 1: {  // an edge
      int i = std::uniform_int_distribution<int>(0, 2)(rng);
      return s.v[i] + u * (s.v[(i + 1) % 3] - s.v[i]);
    }
    default:
      if (u + v > 1) u = 1 - u, v = 1 - v;
      return s.v[0] + u * (s.v[1] - s.v[0]) + v * (s.v[2] - s.v[0]);
  }
}

// Sweeps that end, or pass, about one radius from a point of the triangle,
// closer or farther by a little: exactly where the full test's rounding
// decides between contact and none. Whenever the full test reports a contact,
// the index must offer the triangle. Returns the number of contacts.
int graze(const Shape& shape, int sweeps, float longest, Rng& rng) {
  const Triangle t(shape.v[0], shape.v[1], shape.v[2]);
  TriangleIndex index;
  index.build({t});
  if (index.boundedCount() != 1) {
    ADD_FAILURE() << "no reach box";
    return 0;
  }
  CollisionDetector collider;
  int contacts = 0;
  std::vector<uint32_t> candidates;
  for (int n = 0; n < sweeps; ++n) {
    // Half the sweeps come at a point of the triangle from any side, half
    // along an axis at the corner that lies farthest out along it: there
    // the boxes of the index have no room to spare beyond their margins.
    Tuple target = pointOn(shape, rng), side = randomDirection(rng);
    if (n % 4 >= 2) {
      const int axis = std::uniform_int_distribution<int>(0, 2)(rng);
      const float sign = n % 8 >= 4 ? 1.0f : -1.0f;
      side = Tuple(0, 0, 0);
      side[axis] = sign;
      target = shape.v[0];
      for (const Tuple& v : shape.v) {
        if (sign * v[axis] > sign * target[axis]) target = v;
      }
    }
    const float gap = BALL_RADIUS * (1 + (n % 2 ? 1 : -1) * logUniform(rng, 1e-7f, 1e-2f));
    const Tuple near = target + gap * side;
    const Tuple along = logUniform(rng, 1e-4f, longest) * randomDirection(rng);
    // Ending at the near point, passing through it, or starting there.
    const float at = std::uniform_int_distribution<int>(0, 2)(rng) * 0.5f;
    const Tuple p0 = near - at * along;
    const Tuple p1 = p0 + along;

    Triangle tested = t;
    const float f = collider.alphaCollide(tested, p0, p1);
    candidates.clear();
    if (!index.query(p0, p1, candidates)) {
      ADD_FAILURE() << "no query box for " << p0 << " to " << p1;
      return contacts;
    }
    if (f < 1) {
      ++contacts;
      if (candidates.size() != 1) {
        ADD_FAILURE() << "contact at " << f << " left out; sweep " << p0 << " to " << p1;
        return contacts;
      }
    }
  }
  return contacts;
}

TEST(CollisionIndex, EveryGrazingContactIsAmongTheCandidates) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    Rng rng(7);
    // Both outcomes occur, so the boundary was really probed.
    EXPECT_GT(graze(shape, 40000, 3, rng), 2000);

    // Far sweeps are left out (the reach box is not the whole world).
    TriangleIndex index;
    index.build({Triangle(shape.v[0], shape.v[1], shape.v[2])});
    std::vector<uint32_t> candidates;
    const Tuple far = shape.v[0] + Tuple(0, 5000, 0);
    ASSERT_TRUE(index.query(far, far + Tuple(1, 0, 0), candidates));
    EXPECT_TRUE(candidates.empty());
  }
}

// The same for triangles of any size, shape and place, the sweeps up to a
// hundred times as long as a fast shot's.
TEST(CollisionIndex, GrazingRandomTrianglesAnywhere) {
  Rng rng(31337);
  for (int n = 0; n < 300; ++n) {
    const float size = logUniform(rng, 1e-3f, 1e3f);
    const Tuple at = logUniform(rng, 1e-2f, 5e4f) * randomDirection(rng);
    Shape shape{"random", {at + size * randomDirection(rng), at + size * randomDirection(rng), at}};
    const float thin = logUniform(rng, 1e-6f, 1e-2f) * size;
    if (n % 3 == 1) shape.v[1] = shape.v[0] + thin * randomDirection(rng);  // a needle
    if (n % 3 == 2) {  // a sliver: the third corner near the line of the other two
      shape.v[2] = shape.v[0] + uniform(rng, -1, 2) * (shape.v[1] - shape.v[0]) +
                   thin * randomDirection(rng);
    }
    if (Triangle(shape.v[0], shape.v[1], shape.v[2]).normal() == Tuple(0, 0, 0)) continue;
    SCOPED_TRACE(n);
    // Both outcomes occur in good number, so each triangle's boundary was
    // really probed (about half the sweeps touch).
    const int contacts = graze(shape, 2000, 30, rng);
    EXPECT_GT(contacts, 200);
    EXPECT_LT(contacts, 1800);
    if (HasFailure()) return;
  }
}

TEST(CollisionIndex, WhatItCannotBoundItTestsAlwaysAndWhatCannotTouchItLeavesOut) {
  std::vector<Triangle> ts = {
      Triangle(Tuple(0, 0, 0), Tuple(1, 0, 0), Tuple(2, 0, 0)),  // collinear: never touches
      Triangle(Tuple(0, 0, 0), Tuple(0, 0, 1), Tuple(1, 0, 0)),  // ordinary
      Triangle(Tuple(3e8f, 0, 0), Tuple(3e8f, 0, 1), Tuple(3e8f + 64, 0, 0)),  // beyond the range
  };
  TriangleIndex index;
  index.build(ts);
  EXPECT_EQ(index.boundedCount(), 1u);
  EXPECT_EQ(index.unboundedCount(), 1u);

  std::vector<uint32_t> out;
  ASSERT_TRUE(index.query(Tuple(50, 50, 50), Tuple(51, 50, 50), out));
  EXPECT_EQ(out, std::vector<uint32_t>{2});
  out.clear();
  ASSERT_TRUE(index.query(Tuple(0.2f, 0.5f, 0.2f), Tuple(0.2f, 0, 0.2f), out));
  std::sort(out.begin(), out.end());
  EXPECT_EQ(out, (std::vector<uint32_t>{1, 2}));

  // Sweeps the index cannot bound: the caller must test every triangle.
  const float inf = std::numeric_limits<float>::infinity();
  for (const Tuple& p1 : {Tuple(inf, 0, 0), Tuple(0, std::nanf(""), 0), Tuple(0, 0, 2e8f)}) {
    out.clear();
    EXPECT_FALSE(index.query(Tuple(0, 0, 0), p1, out)) << p1;
    EXPECT_TRUE(out.empty());
  }
}

// ---------------------------------------------------------------------------
// Whole shots on random courses, both ways.

// Rolling banks and hollows, a few units high, for the terrains below.
float banks(float x, float z) {
  return 1.5f * std::sin(0.3f * x) * std::cos(0.23f * z);
}

// A course of the soak's kind, 40 units a side with a hole and open to the
// sky, its corner at `corner`: a terrain of unit cells, or a floor of ten
// cells a side under clutter.
soak::CourseRecipe openCourse(const char* name, const Tuple& corner, float ripple,
                              soak::Clutter clutter = soak::Clutter::None, int count = 0) {
  soak::CourseRecipe r;
  r.name = name;
  r.cells = clutter == soak::Clutter::None ? 40 : 10;
  r.cell = 40.0f / static_cast<float>(r.cells);
  r.x0 = corner.x;
  r.y0 = corner.y;
  r.z0 = corner.z;
  r.ripple = ripple;
  r.clutter = clutter;
  r.clutterCount = count;
  return r;
}

struct CourseCase {
  soak::CourseRecipe recipe;
};
void PrintTo(const CourseCase& c, std::ostream* os) {
  *os << c.recipe.name;
}

CourseCase terrain(const char* name, const Tuple& corner) {
  soak::CourseRecipe r = openCourse(name, corner, 0.2f);
  r.relief = banks;
  return {r};
}

// Terrains with steep banks, near the origin and far out (at the edge of what
// the course reader takes, where rounding is coarsest); floors with a soup of triangles of every
// size facing every way, with cones of every proportion, and with slivers and tiny triangles.
const CourseCase kCourses[] = {
    terrain("terrain", {-20, 0, -20}),
    terrain("terrain far out", {9955, 1500, -9995}),
    {openCourse("soup", {-20, 0, -20}, 0.02f, soak::Clutter::Soup, 2500)},
    {openCourse("cones", {-20, 0, -20}, 0.02f, soak::Clutter::Cones, 60)},
    {openCourse("thin and tiny", {-20, 0, -20}, 0.02f, soak::Clutter::ThinAndTiny, 2500)},
};

class BothWays : public ::testing::TestWithParam<CourseCase> {
 protected:
  void SetUp() override {
    GolfWorld::hooks = WorldHooks{};
    GolfWorld::hooks.console = &console;
  }
  void TearDown() override { GolfWorld::hooks = WorldHooks{}; }
  std::ostringstream console;
};

void expectSameBall(const GolfBall& a, const GolfBall& b, int shot, int step) {
  const bool same = sameBits(a.position, b.position) && sameBits(a.velocity, b.velocity) &&
                    sameBits(a.spin, b.spin) &&
                    std::memcmp(a.orientation, b.orientation, sizeof a.orientation) == 0;
  ASSERT_TRUE(same) << "shot " << shot << " step " << step << ": indexed at " << a.position
                    << ", every triangle at " << b.position;
}

TEST_P(BothWays, EveryStepIsBitForBitTheSame) {
  soak::Random random(2024);
  const soak::RandomCourse course = soak::buildCourse(GetParam().recipe, random);
  GolfWorld indexed, everyTriangle;
  for (GolfWorld* w : {&indexed, &everyTriangle}) {
    std::istringstream in(course.text);
    w->readCourseRecords(in, course.name);
  }
  StepProbe::testEveryTriangle(everyTriangle, true);
  std::vector<StepProbe::Contact> logIndexed, logEvery;
  StepProbe::logContacts(indexed, &logIndexed);
  StepProbe::logContacts(everyTriangle, &logEvery);
  const size_t n = indexed.triangles.size();

  Rng rng(99);
  long contacts = 0, steps = 0;
  for (int shot = 0; shot < 10; ++shot) {
    // From a little above somewhere on the course, as putts that land and
    // roll, and every third as a shot far faster than the player can make
    // (long sweeps) that strikes down into the course.
    const Tuple from((course.x0 + course.x1) / 2 + uniform(rng, -12, 12),
                     course.top + uniform(rng, 0, 2),
                     (course.z0 + course.z1) / 2 + uniform(rng, -12, 12));
    Tuple velocity(uniform(rng, -12, 12), uniform(rng, -3, 0), uniform(rng, -12, 12));
    if (shot % 3 == 2) {
      velocity =
          uniform(rng, 60, 300) * (Tuple(uniform(rng, -1, 1), -3, uniform(rng, -1, 1)) / 3.4f);
    }
    for (GolfWorld* w : {&indexed, &everyTriangle}) {
      w->ball = GolfBall(from, velocity);
      w->shotOrigin = from;
      w->unpause();
    }
    for (int step = 0; step < 300 && !indexed.paused; ++step, ++steps) {
      logIndexed.clear();
      logEvery.clear();
      indexed.timeStep();
      everyTriangle.timeStep();
      expectSameBall(indexed.ball, everyTriangle.ball, shot, step);
      ASSERT_EQ(indexed.paused, everyTriangle.paused);
      ASSERT_EQ(indexed.lastSubSteps, everyTriangle.lastSubSteps);
      ASSERT_EQ(logIndexed.size(), logEvery.size()) << "shot " << shot << " step " << step;
      for (size_t i = 0; i < logIndexed.size(); ++i) {
        const StepProbe::Contact &a = logIndexed[i], &b = logEvery[i];
        ASSERT_TRUE(a.subStep == b.subStep && a.triangle == b.triangle &&
                    sameBits(a.fraction, b.fraction) && sameBits(a.normal, b.normal))
            << "shot " << shot << " step " << step << ": triangle " << a.triangle << " at "
            << a.fraction << ", every triangle: " << b.triangle << " at " << b.fraction;
      }
      contacts += static_cast<long>(logEvery.size());
    }
    platform::clearRecordedSounds();
  }
  for (size_t i = 0; i < n; ++i) {
    ASSERT_TRUE(
        sameBits(indexed.triangles[i].contactNormal, everyTriangle.triangles[i].contactNormal))
        << "triangle " << i;
  }
  // The shots really struck and rolled on things, and the index really left
  // most of the course out of its reckoning.
  EXPECT_GT(contacts, 20) << "in " << steps << " steps";
  EXPECT_LT(StepProbe::index(indexed).unboundedCount(), n / 50 + 1);
}

INSTANTIATE_TEST_SUITE_P(RandomCourses, BothWays, ::testing::ValuesIn(kCourses),
                         [](const ::testing::TestParamInfo<CourseCase>& info) {
                           std::string name = info.param.recipe.name;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

}  // namespace
