#pragma once
// The benchmarks' terrain: a rolling height field of square cells centred on
// the origin, every cell split alike, no hole, built by the soak's course
// recipe. The collision benchmark rolls a ball on it in unit cells (the same
// ground under the ball at every size, only more of it around);
// terrain_course writes it over 400 by 400 units for the game to play.
#include <cmath>
#include <string>

#include "tools/random_course.h"

namespace terrain {

// Cells along each side for about `triangles` triangles.
inline int cellsFor(long triangles) {
  return static_cast<int>(std::lround(std::sqrt(triangles / 2.0)));
}

// The collision benchmark's ripple, in unit cells.
inline float heightAt(float x, float z) {
  return 0.4f * std::sin(0.21f * x) + 0.3f * std::cos(0.17f * z);
}

// The terrain of about `triangles` triangles in cells `cell` units a side, as
// a course file's text.
inline std::string text(long triangles, float cell, float (*relief)(float x, float z)) {
  const int cells = cellsFor(triangles);
  soak::CourseRecipe recipe;
  recipe.name = "terrain";
  recipe.cells = cells;
  recipe.cell = cell;
  recipe.x0 = recipe.z0 = static_cast<float>(-(cells / 2)) * cell;
  recipe.relief = relief;
  recipe.randomDiagonals = false;
  recipe.hole = false;
  soak::Random random(1);
  return soak::buildCourse(recipe, random).text;
}

}  // namespace terrain
