#pragma once
// TriangleIndex: a bounding-volume hierarchy over the course triangles, so that
// a sub-step sweep-tests only the triangles its ball can reach.
//
// What it promises: every triangle a query leaves out would have given the
// sweep exactly no contact (alphaCollide returns 1 and writes nothing), so a
// step that tests only the returned triangles ends bit for bit where a step
// that tests every triangle ends.
//
// How: each triangle gets a reach box that holds every centre position at
// which alphaCollide could report a contact, less the ball's radius. The box
// is not taken from the corners but from the triangle's stored edge frames,
// mapped back to the world with each frame matrix's inverse (in double),
// because the collision test sees only those frames: the face region the face
// test accepts in frame 0 (including what its float comparisons let through),
// every edge segment on its frame's x axis and every corner at its frame's
// origin. A sweep's query box is its segment's box grown by the ball's radius
// and a margin for the rounding of the point transforms and of the edge and
// corner quadratics. Both margins grow with the magnitudes involved, so they
// hold far from the origin as well as near it.
//
// Triangles that cannot touch anything (zero normal) are left out; triangles
// whose frames give no trustworthy bound (not finite, not orthonormal, slivers
// too thin for the face test's rounding to be bounded, coordinates beyond
// kCoordinateLimit) are returned by every query. A sweep that is not finite or
// reaches beyond kCoordinateLimit gets no answer, and the caller tests every
// triangle.
//
// No GL: the index reads only the triangles' data.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "physics/geometry.h"
#include "physics/triangle.h"

struct IndexBox {
  float lo[3], hi[3];
};

class TriangleIndex {
 public:
  // Beyond this magnitude the quadratics of the edge and corner tests may
  // overflow, and no rounding margin is claimed.
  static constexpr float kCoordinateLimit = 1e8f;

  enum class Reach {
    Never,      // zero normal: the collision test treats it as absent
    Bounded,    // the box holds every contact position, less the ball's radius
    Unbounded,  // no bound claimed: tested on every sweep
  };

  // The reach of one triangle, as described above; `box` is set for Bounded.
  static Reach reach(const Triangle& t, IndexBox& box);

  // The box a sweep of the ball's centre from p0 to p1 must overlap; false
  // when the sweep is not finite or reaches beyond kCoordinateLimit.
  static bool sweepBox(const Tuple& p0, const Tuple& p1, IndexBox& box);

  // Replaces the index with one over `triangles`, referring to them by their
  // position in the list.
  void build(const std::vector<Triangle>& triangles);
  void clear();

  // Appends to `out` the position of every triangle the sweep may touch, in
  // no particular order, each once. False (and `out` untouched) when the
  // sweep has no box: the caller must test every triangle.
  bool query(const Tuple& p0, const Tuple& p1, std::vector<uint32_t>& out) const;

  size_t boundedCount() const { return ids.size(); }
  size_t unboundedCount() const { return always.size(); }

 private:
  // Inner nodes have count 0; their left child follows them, `right` names
  // the other. Leaves hold boxes[first .. first + count).
  struct Node {
    float lo[3], hi[3];
    uint32_t first, count, right;
  };
  std::vector<Node> nodes;
  std::vector<IndexBox> boxes;  // the reach boxes, in leaf order
  std::vector<uint32_t> ids;    // the triangle of each box
  std::vector<uint32_t> always;

  uint32_t buildNode(uint32_t begin, uint32_t end, std::vector<uint32_t>& order,
                     const std::vector<IndexBox>& reachBoxes, const std::vector<float>& centres);
};
