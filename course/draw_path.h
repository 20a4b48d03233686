#pragma once
// How the course and the scenery reach GL. The game draws the fast way: one
// display list per model mesh, the glowing models left out while they cannot
// be seen, and the course's shared state given once for all its triangles.
// Every pixel and the GL state left behind are those of the plain way, in
// immediate mode with every call made for every triangle, which stays so
// that a frame can be drawn both ways and compared.
#include <vector>

enum class DrawPath {
  Fast,   // what the game draws every frame
  Plain,  // immediate mode, every call for every triangle and model
};

class Triangle;
struct CourseMesh;

// Every course triangle in list order, as Triangle::drawAlone would one by
// one: the invisible (black) ones change nothing; after the last visible one
// blending is off, the depth test on, the material set, and the current
// colour and normal are its colour and face normal. The fast path draws from
// `mesh`, built from the triangles when it was not built from them, and
// leaves out its chunks that lie wholly outside the view.
void drawCourse(const std::vector<Triangle>& triangles, DrawPath path, CourseMesh& mesh);

// The projection times the model-view matrix as GL holds them now,
// column-major: what takes the course's corners to clip coordinates.
void currentClipMatrix(float clip[16]);
