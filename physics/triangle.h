#pragma once
// Triangle: one course surface, both drawn and collided with.
//
// The face is one-sided: its front is the side from which the corners appear
// counter-clockwise, the side its normal (v1 - v0) x (v2 - v0) points to.
//
// At construction each triangle builds three edge frames, one per edge, so
// that the per-step collision test only transforms points and compares
// coordinates. Edge frame i is the right-handed orthonormal frame with
//   origin at corner i,
//   +x along the edge from corner i to corner (i+2) mod 3,
//   +y along the unit face normal (the front is y > 0),
//   +z in the face, towards corner (i+1) mod 3.
// The axes are worked out from the corners in double and rounded once, so
// the invariants below hold to within one float rounding of the corners'
// coordinates. The collision test relies on them, for a triangle with a
// non-zero normal:
//   frameVertices[i][0] = (0, 0, 0)
//   frameVertices[i][2] = (L, 0, 0), L > 0, y and z stored as exactly 0
//   frameVertices[i][1] = (a, 0, c), c > 0, y stored as exactly 0
//   toEdgeFrame[i] takes corner k to frameVertices[i][(k - i) mod 3]
//   fromEdgeFrame(i, d) turns d back by the inverse (the transpose) of the
//   rotation part of toEdgeFrame[i]
// A triangle with coincident or collinear corners has a zero normal and no
// usable frames; the collision test treats it as absent.
#include <iosfwd>

#include "physics/geometry.h"

class Triangle {
 public:
  Tuple vertices[3];
  Tuple color;          // (0, 0, 0): solid but not drawn
  Tuple contactNormal;  // the face normal, until a collision test writes its contact's normal
  Tuple frameVertices[3][3];
  float toEdgeFrame[3][16];

  // Corners (0, 0, 0), (0, 0, 1), (1, 0, 0): facing up.
  Triangle();
  Triangle(const Tuple& v0, const Tuple& v1, const Tuple& v3);
  // Copies corners, frames and colour; contactNormal is recomputed from the
  // corners, so a copy of a struck triangle has its face normal again.
  Triangle(const Triangle& old);
  // Copies everything, contactNormal included.
  Triangle& operator=(const Triangle& other);

  const Tuple normal() const;
  // A direction in edge frame i turned back to world axes. The inverse
  // rotation is read from toEdgeFrame's rows rather than kept beside it: a
  // course of a million triangles would keep 192 MB twice. Rounds exactly as
  // a product with the transposed matrix (zero translation) would.
  Tuple fromEdgeFrame(int i, const Tuple& d) const {
    const float* m = toEdgeFrame[i];
    Tuple r;
    for (int row = 0; row < 3; ++row) {
      float sum = 0;
      sum += m[4 * row] * d.x;
      sum += m[4 * row + 1] * d.y;
      sum += m[4 * row + 2] * d.z;
      sum += 0.0f;
      r[row] = sum;
    }
    return r;
  }
  void stTransform();
  void setVisual(const Tuple& newColor) { color = newColor; }
  // Black: a wall that stops the ball but is never drawn.
  bool invisible() const { return color.x == 0 && color.y == 0 && color.z == 0; }

  // Draws the triangle on its own, lit in its colour (nothing when it is
  // black), setting every state it needs. Defined with the drawing code; the
  // headless programs never call it.
  void drawAlone() const;
};

// "V: [v0], [v1], [v2];" and a line end, then a flush.
std::ostream& operator<<(std::ostream& out_file, const Triangle& t);
