// The courtyard's tables: faces lie where the courtyard's plan puts them, and
// the openings the courses use are left open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "draw/room_tables.h"

namespace {

// The largest spread of each coordinate over a face's corners; a face lies in
// an axis plane when one spread is (nearly) zero.
void spreads(const room::Face& f, float out[3]) {
  for (int axis = 0; axis < 3; ++axis) {
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < f.cornerCount; ++i) {
      const room::Corner& c = f.corners[i];
      const float v = axis == 0 ? c.x : axis == 1 ? c.y : c.z;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    out[axis] = hi - lo;
  }
}

bool covers(const room::Face& f, float x, float z) {
  float lx = 1e9f, hx = -1e9f, lz = 1e9f, hz = -1e9f;
  for (int i = 0; i < f.cornerCount; ++i) {
    lx = std::min(lx, f.corners[i].x);
    hx = std::max(hx, f.corners[i].x);
    lz = std::min(lz, f.corners[i].z);
    hz = std::max(hz, f.corners[i].z);
  }
  return lx < x && x < hx && lz < z && z < hz;
}

}  // namespace

TEST(RoomTables, HaveTheirFaces) {
  EXPECT_EQ(std::size(room::kRoomFaces), room::kWallsEnd);
  EXPECT_EQ(std::size(room::kStairFaces), 16u);
  for (const room::Face& f : room::kRoomFaces) EXPECT_EQ(f.cornerCount, 4);
  int triangles = 0;
  for (const room::StairFace& f : room::kStairFaces) triangles += f.face.cornerCount == 3;
  EXPECT_EQ(triangles, 4);  // the banisters' sides
}

// Every room face is a rectangle in an axis plane, give or take the 0.01 by
// which one corner of some faces stands higher: a mistyped coordinate shows
// as a face out of its plane.
TEST(RoomTables, FacesLieInAxisPlanes) {
  for (size_t i = 0; i < std::size(room::kRoomFaces); ++i) {
    float s[3];
    spreads(room::kRoomFaces[i], s);
    const float flattest = std::min({s[0], s[1], s[2]});
    EXPECT_LE(flattest, 0.0101f) << "room face " << i + 1;
  }
  for (size_t i = 0; i < std::size(room::kStairFaces); ++i) {
    const room::Face& f = room::kStairFaces[i].face;
    float s[3];
    spreads(f, s);
    // Banister sides stand in x planes; ends in z planes; treads and risers
    // step down by 1 per step; the banisters' tops slope.
    const bool slope = f.cornerCount == 4 && s[1] > 5;
    if (!slope) {
      EXPECT_LE(std::min({s[0], s[1], s[2]}), 0.0101f) << "stair face " << i + 1;
    }
  }
}

TEST(RoomTables, EverythingStaysInsideTheCourtyard) {
  for (size_t i = room::kSkyEnd; i < std::size(room::kRoomFaces); ++i) {
    for (const room::Corner& c : room::kRoomFaces[i].corners) {
      EXPECT_TRUE(c.x >= -10 && c.x <= 80 && c.z >= -10 && c.z <= 60 && c.y >= -5.01f && c.y <= 50)
          << "room face " << i + 1;
      EXPECT_GE(c.s, 0);
      EXPECT_GE(c.t, 0);
    }
  }
}

TEST(RoomTables, GroundsLeaveTheirOpeningsOpen) {
  using namespace room;
  // The terrace is open over x 29..41, z 20..21 and the lower ground over
  // x 30..40, z 20..30, where the courses lay their own ramps.
  for (size_t i = kSlabEnd; i < kUpperGroundEnd; ++i) {
    EXPECT_FALSE(covers(kRoomFaces[i], 35, 20.5f)) << "upper ground face " << i + 1;
    EXPECT_TRUE(covers(kRoomFaces[i], 35, 10) || covers(kRoomFaces[i], 0, 10) ||
                covers(kRoomFaces[i], 60, 10));
  }
  for (size_t i = kTerraceWallEnd; i < kLowerGroundEnd; ++i) {
    EXPECT_FALSE(covers(kRoomFaces[i], 35, 25)) << "lower ground face " << i + 1;
  }
  bool terraceCovered = false, lowerCovered = false;
  for (size_t i = kSlabEnd; i < kUpperGroundEnd; ++i)
    terraceCovered |= covers(kRoomFaces[i], 35, 19);
  for (size_t i = kTerraceWallEnd; i < kLowerGroundEnd; ++i)
    lowerCovered |= covers(kRoomFaces[i], 35, 31);
  EXPECT_TRUE(terraceCovered);
  EXPECT_TRUE(lowerCovered);
}

TEST(RoomTables, StepsGoDownOneByOne) {
  // Treads are rows 9, 11, 13, 15; risers 10, 12, 14, 16. Tread k lies at
  // y -k from z 20 + k to 21 + k; riser k stands at z 21 + k.
  for (int k = 1; k <= 4; ++k) {
    const room::StairFace& tread = room::kStairFaces[8 + 2 * (k - 1)];
    const room::StairFace& riser = room::kStairFaces[9 + 2 * (k - 1)];
    EXPECT_FLOAT_EQ(tread.face.corners[1].y, -k - 0.01f) << "tread " << k;
    EXPECT_FLOAT_EQ(tread.face.corners[0].z, 20 + k);
    EXPECT_FLOAT_EQ(tread.face.corners[1].z, 21 + k);
    for (const room::Corner& c : riser.face.corners) EXPECT_FLOAT_EQ(c.z, 21 + k) << "riser " << k;
    // Risers face the steps and are shaded; treads are not.
    EXPECT_FLOAT_EQ(riser.grey, 0.7f);
    EXPECT_FLOAT_EQ(tread.grey, 1.0f);
  }
}
