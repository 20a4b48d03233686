#pragma once
// The course as the game draws it: one array of corners (colour, face normal,
// position, as the plain drawing sends them) for every visible triangle in
// course order, cut into chunks of consecutive triangles that lie close
// together. A chunk whose box lies wholly outside the view volume can draw no
// pixel, so the frame leaves it out; the chunks drawn keep the course's
// order, so triangles at equal depth cover each other as before. No GL here:
// the drawing code hands the arrays to GL.
#include <cstdint>
#include <vector>

#include "physics/geometry.h"

class Triangle;

struct CourseChunk {
  uint32_t first = 0;                             // its first corner in the array
  uint32_t count = 0;                             // corners: three per triangle
  float low[3] = {0, 0, 0}, high[3] = {0, 0, 0};  // the box around its corners
};

struct CourseMesh {
  // Nine floats per corner: colour r g b, normal x y z, position x y z.
  static constexpr int kFloatsPerCorner = 9;
  std::vector<float> corners;
  std::vector<CourseChunk> chunks;
  // What the plain drawing leaves current: the last visible triangle's
  // colour and face normal. Only set when there is a visible triangle.
  bool anyVisible = false;
  Tuple lastColor, lastNormal;
  // The course it was built from: its triangle count, to catch a course
  // changed behind the world's back; kNotBuilt once the course has changed.
  static constexpr size_t kNotBuilt = static_cast<size_t>(-1);
  size_t builtFrom = kNotBuilt;
};

// A chunk is closed once it holds this many triangles, or when the next
// triangle would stretch its box beyond kChunkExtent along an axis.
inline constexpr uint32_t kChunkTriangles = 1024;
inline constexpr float kChunkExtent = 16.0f;

CourseMesh buildCourseMesh(const std::vector<Triangle>& triangles);

// Whether a box lies wholly outside the view volume of `clip` (projection
// times model-view, column-major as GL keeps it): all eight corners beyond
// the same clip plane, by more than GL's single-precision transform could
// be off. A box the test cannot settle (corners not finite) counts as seen.
bool boxOutsideView(const float clip[16], const float low[3], const float high[3]);
