#pragma once
// The walled courtyard around every course, as literal faces: the sky, the
// rock beam and slab of the blocked doorway, the two ground levels, the
// terrace's front wall, the courtyard walls, and the stairs with their
// banisters. Scenery only: nothing here stops the ball.
//
// Kept free of GL so the tables can be checked without a display. Where one
// corner of a face stands 0.01 above the plane of the other three, that is
// how the courtyard has always been drawn; it is kept as it is.
#include <cstddef>

namespace room {

struct Corner {
  float x, y, z;  // world coordinates
  float s, t;     // texture coordinates; above 1 the texture repeats
};

enum class Texture { Sky, Rock, Ground, Brick, H };

struct Face {
  int cornerCount;  // 4: a quad, 3: a triangle
  Corner corners[4];
};

struct StairFace {
  Face face;
  float grey;  // the colour (grey, grey, grey)
  Texture texture;
};

// One face per line reads as the table it is.
// clang-format off

// Drawn as GL_QUADS in this order; room.cpp sets colour, lighting and texture
// between the groups noted on the right.
inline constexpr Face kRoomFaces[] = {
    // Sky at y 50: unlit, white, skyTexture.
    {4, {{-100, 50, -10, 0, 10}, {-100, 50, 90, 0, 0}, {200, 50, 90, 20, 0}, {200, 50.01f, -10, 20, 10}}},
    // Rock beam, x 22..48, y 17..20, z -10..0: grey 0.2, rockTexture.
    {4, {{22, 20, 0, 0, 0.25f}, {22, 20, -10, 0, 0}, {48, 20, -10, 4, 0}, {48, 20.01f, 0, 4, 0.25f}}},
    {4, {{22, 20, 0, 0, 0.25f}, {22, 17, 0, 0, 0}, {22, 17, -10, 2, 0}, {22, 20, -10, 2, 0.25f}}},
    {4, {{22, 20, 0, 0, 0.5f}, {22, 17, 0, 0, 0.25f}, {48, 17, 0, 3, 0.25f}, {48, 20.01f, 0, 3, 0.5f}}},
    {4, {{48, 20, 0, 0, 1}, {48, 17, 0, 0, 0}, {48, 17, -10, 1, 0}, {48, 20.01f, -10, 1, 1}}},
    {4, {{22, 17, 0, 0, 1}, {22, 17, -10, 0, 0}, {48, 17, -10, 3, 0}, {48, 17.01f, 0, 3, 1}}},
    // Rock slab, x 30..40, y 0..15, z -10..-8: grey 0.3, rockTexture.
    {4, {{30, 15, -8, 0, 3}, {30, 0, -8, 0, 0}, {40, 0, -8, 1, 0}, {40, 15, -8, 1, 3}}},
    {4, {{30, 15, -10, 0, 3}, {30, 0, -10, 0, 0}, {30, 0, -8, 0.25f, 0}, {30, 15, -8, 0.25f, 3}}},
    {4, {{30, 15, -10, 0, 1}, {30, 15, -8, 0, 0}, {40, 15, -8, 1, 0}, {40, 15.01f, -10, 1, 1}}},
    {4, {{40, 15, -8, 0, 3}, {40, 0, -8, 0, 0}, {40, 0, -10, 0.25f, 0}, {40, 15, -10, 0.25f, 3}}},
    // Upper ground at y -0.01, open over x 29..41, z 20..21: white, groundTexture.
    {4, {{29, -0.01f, -10, 0, 4}, {29, -0.01f, 21, 0, 0}, {-10, -0.01f, 21, 10, 0}, {-10, -0.01f, -10, 10, 4}}},
    {4, {{29, -0.01f, -10, 0, 4}, {29, -0.01f, 20, 0, 0}, {41, -0.01f, 20, 3, 0}, {41, -0.01f, -10, 3, 4}}},
    {4, {{41, -0.01f, -10, 0, 4}, {41, -0.01f, 21, 0, 0}, {80, -0.01f, 21, 10, 0}, {80, -0.01f, -10, 10, 4}}},
    // Terrace front wall at z 21, open over x 29..41: grey 0.7, brickTexture.
    {4, {{-10, -0.01f, 21, 0, 0.83f}, {-10, -5.01f, 21, 0, 0}, {29, -5.01f, 21, 5, 0}, {29, -0.01f, 21, 5, 0.83f}}},
    {4, {{41, -0.01f, 21, 0, 0.83f}, {41, -5.01f, 21, 0, 0}, {80, -5.01f, 21, 4, 0}, {80, -0.01f, 21, 4, 0.83f}}},
    // Lower ground at y -5.01, open over x 30..40, z 20..30: white, groundTexture.
    {4, {{-10, -5.01f, 20, 0, 4}, {-10, -5.01f, 60, 0, 0}, {30, -5.01f, 60, 4, 0}, {30, -5.01f, 20, 4, 4}}},
    {4, {{30, -5.01f, 30, 0, 3}, {30, -5.01f, 60, 0, 0}, {40, -5.01f, 60, 1, 0}, {40, -5.01f, 30, 1, 3}}},
    {4, {{40, -5.01f, 20, 0, 4}, {40, -5.01f, 60, 0, 0}, {80, -5.01f, 60, 4, 0}, {80, -5.01f, 20, 4, 4}}},
    // Courtyard walls, x -10..80, z -10..60, y -5..50: grey 0.5, brickTexture.
    {4, {{-10, 50, -10, 0, 10}, {-10, -5, -10, 0, 0}, {80, -5, -10, 10, 0}, {80, 50, -10, 10, 10}}},
    {4, {{-10, 50, 60, 0, 10}, {-10, -5, 60, 0, 0}, {-10, -5, -10, 7, 0}, {-10, 50, -10, 7, 10}}},
    {4, {{80, 50, 60, 0, 10}, {80, -5, 60, 0, 0}, {-10, -5, 60, 10, 0}, {-10, 50, 60, 10, 10}}},
    {4, {{80, 50, 60, 0, 10}, {80, -5, 60, 0, 0}, {80, -5, -10, 7, 0}, {80, 50, -10, 7, 10}}},
};

// Index ranges of the groups above, [first, last).
inline constexpr size_t kSkyEnd = 1, kBeamEnd = 6, kSlabEnd = 10, kUpperGroundEnd = 13,
                        kTerraceWallEnd = 15, kLowerGroundEnd = 18, kWallsEnd = 22;

// Four steps between two banisters (x 4..5 and 10..11), from the terrace at
// z 21 down to the lower ground. Faces turned toward the steps are at 0.7.
inline constexpr StairFace kStairFaces[] = {
    // Left banister: outer side, inner side, top end, sloping top.
    {{3, {{4, 1, 21, 0, 1}, {4, -5.01f, 21, 0, 0}, {4, -5.01f, 26, 1, 0}}}, 1.0f, Texture::Brick},
    {{3, {{5, 1, 21, 0, 1}, {5, -5.01f, 21, 0, 0}, {5, -5.01f, 26, 1, 0}}}, 0.7f, Texture::Brick},
    {{4, {{4, 1.01f, 21, 0, 1}, {5, 1.01f, 21, 0, 0}, {5, 0.01f, 21, 1, 0}, {4, 0.01f, 21, 1, 1}}}, 1.0f, Texture::H},
    {{4, {{4, 1.01f, 21, 0, 5}, {4, -5.01f, 26, 0, 0}, {5, -5.01f, 26, 1, 0}, {5, 1.01f, 21, 1, 5}}}, 1.0f, Texture::H},
    // Right banister: inner side, outer side, top end, sloping top.
    {{3, {{10, 1, 21, 0, 1}, {10, -5.01f, 21, 0, 0}, {10, -5.01f, 26, 1, 0}}}, 0.7f, Texture::Brick},
    {{3, {{11, 1, 21, 0, 1}, {11, -5.01f, 21, 0, 0}, {11, -5.01f, 26, 1, 0}}}, 1.0f, Texture::Brick},
    {{4, {{10, 1.01f, 21, 0, 1}, {11, 1.01f, 21, 0, 0}, {11, 0.01f, 21, 1, 0}, {10, 0.01f, 21, 1, 1}}}, 1.0f, Texture::H},
    {{4, {{10, 1.01f, 21, 0, 5}, {10, -5.01f, 26, 0, 0}, {11, -5.01f, 26, 1, 0}, {11, 1.01f, 21, 1, 5}}}, 1.0f, Texture::H},
    // Treads and risers, each step 1 deep and 1 high.
    {{4, {{5, -1, 21, 0, 1}, {5, -1.01f, 22, 0, 0}, {10, -1.01f, 22, 4, 0}, {10, -1.01f, 21, 4, 1}}}, 1.0f, Texture::H},
    {{4, {{5, -1.01f, 22, 0, 1}, {5, -2.01f, 22, 0, 0}, {10, -2.01f, 22, 4, 0}, {10, -1.01f, 22, 4, 1}}}, 0.7f, Texture::H},
    {{4, {{5, -2, 22, 0, 1}, {5, -2.01f, 23, 0, 0}, {10, -2.01f, 23, 4, 0}, {10, -2.01f, 22, 4, 1}}}, 1.0f, Texture::H},
    {{4, {{5, -2.01f, 23, 0, 1}, {5, -3.01f, 23, 0, 0}, {10, -3.01f, 23, 4, 0}, {10, -2.01f, 23, 4, 1}}}, 0.7f, Texture::H},
    {{4, {{5, -3, 23, 0, 1}, {5, -3.01f, 24, 0, 0}, {10, -3.01f, 24, 4, 0}, {10, -3.01f, 23, 4, 1}}}, 1.0f, Texture::H},
    {{4, {{5, -3.01f, 24, 0, 1}, {5, -4.01f, 24, 0, 0}, {10, -4.01f, 24, 4, 0}, {10, -3.01f, 24, 4, 1}}}, 0.7f, Texture::H},
    {{4, {{5, -4, 24, 0, 1}, {5, -4.01f, 25, 0, 0}, {10, -4.01f, 25, 4, 0}, {10, -4.01f, 24, 4, 1}}}, 1.0f, Texture::H},
    {{4, {{5, -4.01f, 25, 0, 1}, {5, -5.01f, 25, 0, 0}, {10, -5.01f, 25, 4, 0}, {10, -4.01f, 25, 4, 1}}}, 0.7f, Texture::H},
};

// clang-format on

}  // namespace room
