#pragma once
// The courtyard's five textures: each initializer reads its bitmap from the
// working directory into a new GL texture object and keeps the object's name
// in its global, which the room and stairs bind. They need a current GL
// context. A bitmap that cannot be read is reported on standard error and its
// texture gets a small magenta and black checker, so the gap shows.
#include <cstdint>

extern uint32_t hTexture;      // texture1.bmp
extern uint32_t skyTexture;    // sky.bmp
extern uint32_t brickTexture;  // brick.bmp
extern uint32_t rockTexture;   // rock.bmp
extern uint32_t groundTexture; // groundtile.bmp

void initializeTexture1();
void initializeTextureSky();
void initializeTextureBrick();
void initializeTextureRock();
void initializeTextureGroundTile();

// All five, in the order the course reader loads them: 1, brick, rock,
// ground tile, sky (so the sky's texture is left bound).
void loadAllTextures();
