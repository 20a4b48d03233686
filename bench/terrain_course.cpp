// terrain_course TRIANGLES FILE: writes the benchmarks' terrain as a course
// file of about TRIANGLES triangles over 400 by 400 units, centred on the
// origin, gently undulating (some 0.5 units up and down over 100), with the
// ball at rest 150 units west of the centre and a camera behind it looking
// east over the ground a full-power shot along +x rolls across.
// tools/course_sizes.py plays it at sizes from a thousand to a million.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "bench/terrain.h"
#include "physics/golf_ball.h"

namespace {

constexpr float kSide = 400;

float gentle(float x, float z) {
  return 0.3f * std::sin(0.06f * x) + 0.2f * std::cos(0.05f * z);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: terrain_course TRIANGLES FILE\n");
    return 2;
  }
  const long count = std::strtol(argv[1], nullptr, 10);
  if (count < 2 || count > 100'000'000) {
    std::fprintf(stderr, "terrain_course: TRIANGLES must be from 2 to 100000000\n");
    return 2;
  }
  const float cell = kSide / static_cast<float>(terrain::cellsFor(count));
  std::string text = terrain::text(count, cell, gentle);
  // A later ball record wins: the ball on the floor, and the camera behind it.
  const float x = -150, z = 0, y = gentle(x, z);
  char tail[256];
  std::snprintf(tail, sizeof tail,
                "ballposition %.9g %.9g %.9g\ncamera %.9g %.9g %.9g %.9g %.9g %.9g\n", x,
                y + BALL_RADIUS + 0.05f, z, x - 10, y + 5, z, x + 20, y, z);
  std::ofstream out(argv[2], std::ios::binary);
  out << text << tail;
  out.close();
  if (!out) {
    std::fprintf(stderr, "terrain_course: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
