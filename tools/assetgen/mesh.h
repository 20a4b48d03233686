#pragma once
// Triangle meshes for the generated models: shared vertices with texture
// coordinates, smooth normals averaged over the faces around each vertex,
// and a few procedural shapes to build the models from.
#include <array>
#include <functional>
#include <vector>

#include "tools/assetgen/vec.h"

namespace assetgen {

struct Mesh {
  std::vector<V3> positions;
  std::vector<std::array<double, 2>> uvs;     // (s, t), t = 0 at the bottom of the image
  std::vector<std::array<int, 3>> triangles;  // counter-clockwise seen from outside
  std::vector<V3> normals;                    // one per vertex, filled by computeNormals

  int addVertex(V3 p, double s, double t);
  void addTriangle(int a, int b, int c) { triangles.push_back({a, b, c}); }
  // Area-weighted average of the face normals around each vertex, so a shape
  // built from shared vertices shades smoothly. A vertex whose faces have no
  // area takes `fallback(p)` (the zero vector is never left behind).
  void computeNormals(const std::function<V3(V3)>& fallback = nullptr);
  void transform(const std::function<V3(V3)>& f);
  void append(const Mesh& other);
};

// The mesh simplified to at most `targetTriangles` by collapsing edges, the
// cheapest first under the quadric error (the summed squared distances to the
// planes of the faces around each vertex; Garland and Heckbert, 1997). A
// collapse is refused where it would join two sheets (the edge's ends share
// other neighbours than the two faces' third corners), turn a face by more
// than 45 degrees, leave it without area or make it face away from a corner's
// normal, so a closed surface stays closed; vertices on an open rim stay put.
// Each vertex keeps the fine mesh's smooth normal (a collapse to an edge's
// midpoint averages its ends'); a sliver left facing away from them gets its
// own corners with its face's normal. Deterministic: ties go to the lower vertex
// numbers.
Mesh decimate(const Mesh& mesh, int targetTriangles);

// A closed surface of revolution about +y through `centre`: profile points
// (radius, height) from the bottom pole to the top pole, radius 0 at both
// ends, `segments` steps around.
Mesh lathe(V3 centre, const std::vector<std::array<double, 2>>& profile, int segments);

// A unit-sphere grid (rings x segments) whose points are then mapped by
// `shape(direction)`: ellipsoids, rounded boxes, lumpy stones.
Mesh sphereMapped(int rings, int segments, const std::function<V3(V3)>& shape);

// A subdivided icosahedron (level 0: 20 faces) mapped the same way; evenly
// spread vertices suit noise displacement better than a latitude grid.
Mesh icosphereMapped(int level, const std::function<V3(V3)>& shape);

}  // namespace assetgen
