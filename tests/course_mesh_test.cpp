// The course's drawing arrays and the view-volume test that leaves chunks out.
#include "course/course_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "physics/triangle.h"

namespace {

Triangle coloured(const Tuple& a, const Tuple& b, const Tuple& c, const Tuple& color) {
  Triangle t(a, b, c);
  t.setVisual(color);
  return t;
}

// A row of unit right triangles along +x, from x = 0, in two colours, with an
// invisible one after every third.
std::vector<Triangle> row(int count) {
  std::vector<Triangle> ts;
  for (int i = 0; i < count; ++i) {
    const float x = static_cast<float>(i);
    const Tuple color = i % 4 == 3 ? Tuple(0, 0, 0) : Tuple(0.1f * (i % 2), 0.5f, 0.2f);
    ts.push_back(coloured(Tuple(x, 0, 0), Tuple(x, 0, 1), Tuple(x + 1, 0, 0), color));
  }
  return ts;
}

TEST(CourseMesh, HoldsTheVisibleTrianglesInCourseOrderAsThePlainDrawingSendsThem) {
  const std::vector<Triangle> ts = row(40);
  const CourseMesh mesh = buildCourseMesh(ts);
  size_t corner = 0;
  for (const Triangle& t : ts) {
    if (t.invisible()) continue;
    const Tuple n = t.normal();
    for (const Tuple& v : t.vertices) {
      const float* c = &mesh.corners[corner++ * CourseMesh::kFloatsPerCorner];
      const float want[9] = {t.color.x, t.color.y, t.color.z, n.x, n.y, n.z, v.x, v.y, v.z};
      for (int k = 0; k < 9; ++k) ASSERT_EQ(c[k], want[k]) << "corner " << corner - 1;
    }
  }
  EXPECT_EQ(corner * CourseMesh::kFloatsPerCorner, mesh.corners.size());
  EXPECT_EQ(corner, 90u);  // 30 visible triangles
  ASSERT_TRUE(mesh.anyVisible);
  EXPECT_EQ(mesh.lastColor, ts[38].color);  // 39 is invisible
  EXPECT_EQ(mesh.lastNormal, ts[38].normal());
  EXPECT_EQ(mesh.builtFrom, ts.size());
}

// Chunks follow one another through the array, each within the extent and
// the triangle count, and each box holds its corners.
TEST(CourseMesh, ChunksAreRunsOfNearbyTrianglesThatCoverTheArray) {
  for (const int count : {1, 40, 3000}) {
    const std::vector<Triangle> ts = row(count);
    const CourseMesh mesh = buildCourseMesh(ts);
    uint32_t next = 0;
    for (const CourseChunk& c : mesh.chunks) {
      EXPECT_EQ(c.first, next);
      EXPECT_GT(c.count, 0u);
      EXPECT_LE(c.count, 3 * kChunkTriangles);
      next += c.count;
      for (int axis = 0; axis < 3; ++axis) EXPECT_LE(c.high[axis] - c.low[axis], kChunkExtent);
      for (uint32_t k = c.first; k < c.first + c.count; ++k) {
        const float* p = &mesh.corners[k * CourseMesh::kFloatsPerCorner + 6];
        for (int axis = 0; axis < 3; ++axis) {
          EXPECT_LE(c.low[axis], p[axis]);
          EXPECT_GE(c.high[axis], p[axis]);
        }
      }
    }
    EXPECT_EQ(next * CourseMesh::kFloatsPerCorner, mesh.corners.size()) << count;
  }
  // A triangle larger than the extent stands in a chunk of its own.
  std::vector<Triangle> big = row(2);
  big.insert(big.begin() + 1,
             coloured(Tuple(0, 0, 0), Tuple(0, 0, 90), Tuple(90, 0, 0), Tuple(1, 1, 1)));
  EXPECT_EQ(buildCourseMesh(big).chunks.size(), 3u);
}

TEST(CourseMesh, ACourseWithNothingVisibleHasNoChunks) {
  const std::vector<Triangle> ts = {Triangle(), Triangle()};
  const CourseMesh mesh = buildCourseMesh(ts);
  EXPECT_FALSE(mesh.anyVisible);
  EXPECT_TRUE(mesh.chunks.empty());
  EXPECT_TRUE(mesh.corners.empty());
}

// The game's projection (45 degrees, aspect 1, near 1, far 100) with the eye
// at the origin looking down -z: a column-major clip matrix.
void gameClip(float clip[16]) {
  const double f = 1 / std::tan(22.5 * M_PI / 180), n = 1, fa = 100;
  for (int i = 0; i < 16; ++i) clip[i] = 0;
  clip[0] = static_cast<float>(f);
  clip[5] = static_cast<float>(f);
  clip[10] = static_cast<float>((fa + n) / (n - fa));
  clip[11] = -1;
  clip[14] = static_cast<float>(2 * fa * n / (n - fa));
}

TEST(CourseMesh, BoxesWhollyOutsideTheViewVolumeAreLeftOut) {
  float clip[16];
  gameClip(clip);
  // tan 22.5 degrees = 0.414: at depth 10 the view reaches 4.14 to each side.
  const struct {
    Tuple low, high;
    bool outside;
    const char* what;
  } cases[] = {
      {{-1, -1, -11}, {1, 1, -9}, false, "straight ahead"},
      {{-100, -100, -50}, {100, 100, -40}, false, "larger than the view"},
      {{-1, -1, 2}, {1, 1, 4}, true, "behind the eye"},
      {{-1, -1, -0.9f}, {1, 1, 0.5f}, true, "nearer than the near plane"},
      {{-1, -1, -120}, {1, 1, -101}, true, "beyond the far plane"},
      {{4.3f, -1, -10}, {6, 1, -10}, true, "right of the view"},
      {{4.0f, -1, -10}, {6, 1, -10}, false, "across the right edge"},
      {{-6, -1, -10}, {-4.3f, 1, -10}, true, "left of the view"},
      {{-1, 4.3f, -10}, {1, 6, -10}, true, "above the view"},
      {{-1, -6, -10}, {1, -4.3f, -10}, true, "below the view"},
      // Outside two planes but not wholly beyond either: it may still show.
      {{3, 3, -10}, {20, 20, -5}, false, "across a corner"},
      {{NAN, 0, -10}, {1, 1, -9}, false, "not finite"},
  };
  for (const auto& c : cases) {
    const float low[3] = {c.low.x, c.low.y, c.low.z}, high[3] = {c.high.x, c.high.y, c.high.z};
    EXPECT_EQ(boxOutsideView(clip, low, high), c.outside) << c.what;
  }
}

}  // namespace
