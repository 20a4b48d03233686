#pragma once
// The courtyard as solid boxes, for keeping the camera out of it: the faces
// of room_tables.h are only drawn, and an eye behind one of them sees through
// the whole courtyard. The yard is the space inside the walls and under the
// sky; the solids stand in it (the ground under both levels, the rock of the
// blocked doorway, the banisters and the steps). A sloping banister top or a
// step is taken as the box around it, which errs on the side of the eye.
// Kept free of GL.

namespace room {

struct Box {
  float lo[3], hi[3];  // x, y, z
};

// Inside the walls x -10..80, z -10..60, over the lower ground, under the sky.
inline constexpr Box kYard = {{-10, -5.01f, -10}, {80, 50, 60}};

// clang-format off
inline constexpr Box kRoomSolids[] = {
    // The terrace under the upper ground, around its open strip x 29..41, z 20..21.
    {{-10, -5.01f, -10}, {29, -0.01f, 21}},
    {{41, -5.01f, -10}, {80, -0.01f, 21}},
    {{29, -5.01f, -10}, {41, -0.01f, 20}},
    // Under the lower ground.
    {{-10, -100, -10}, {80, -5.01f, 60}},
    // The rock beam and the rock slab of the doorway.
    {{22, 17, -10}, {48, 20.01f, 0}},
    {{30, 0, -10}, {40, 15.01f, -8}},
    // The banisters and the four steps between them.
    {{4, -5.01f, 21}, {5, 1.01f, 26}},
    {{10, -5.01f, 21}, {11, 1.01f, 26}},
    {{5, -5.01f, 21}, {10, -1, 22}},
    {{5, -5.01f, 22}, {10, -2, 23}},
    {{5, -5.01f, 23}, {10, -3, 24}},
    {{5, -5.01f, 24}, {10, -4, 25}},
};
// clang-format on

}  // namespace room
