#pragma once
// Signed distance shapes and their conversion to a mesh. A model's organic
// parts (the goblin, the ghost's sheet, the skull) are written as one distance
// function: negative inside, positive outside, smoothly blended where parts
// meet, and then turned into a closed mesh by surface nets.
#include <functional>

#include "tools/assetgen/mesh.h"

namespace assetgen {

using Sdf = std::function<double(V3)>;

double sdSphere(V3 p, V3 c, double r);
// Approximate distance to an axis-aligned ellipsoid (exact on the axes).
double sdEllipsoid(V3 p, V3 c, V3 radii);
// A capsule from a to b whose radius goes linearly from ra to rb.
double sdTaper(V3 p, V3 a, V3 b, double ra, double rb);
// A box with half-sizes `half` and edges rounded by `round`.
double sdRoundBox(V3 p, V3 c, V3 half, double round);

// Smooth union / subtraction with blend width k (polynomial smooth minimum).
double smin(double a, double b, double k);
double ssub(double from, double cut, double k);  // `from` with `cut` removed

// The zero surface of `f` inside the box [lo, hi] on a grid of cell size h.
// One vertex per cell that the surface crosses, placed at the mean of the
// crossings on the cell's edges and pulled onto the surface; one quad per
// crossed grid edge. The box must enclose the shape with a margin, so the
// mesh is closed. Texture coordinates: the model's x and y over the box.
Mesh surfaceNets(const Sdf& f, V3 lo, V3 hi, double h);

// Gradient of f by central differences, for normals where faces give none.
V3 sdfGradient(const Sdf& f, V3 p, double eps);

}  // namespace assetgen
