#pragma once
// The course's drawing, the fast way from its arrays or the plain way one
// triangle at a time (course/draw_path.h).
#include <vector>

#include "course/draw_path.h"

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
