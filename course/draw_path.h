#pragma once
// How the course and the scenery reach GL. The game draws the fast way: one
// display list per model mesh, the glowing models left out while they cannot
// be seen, and the course's shared state given once for all its triangles.
// Every pixel and the GL state left behind are those of the plain way, in
// immediate mode with every call made for every triangle, which stays so
// that a frame can be drawn both ways and compared.
enum class DrawPath {
  Fast,   // what the game draws every frame
  Plain,  // immediate mode, every call for every triangle and model
};
