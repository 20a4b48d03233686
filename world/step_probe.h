#pragma once
// StepProbe: what the tests and the benchmarks may see and set of the world's
// step beyond its public members: the all-triangles way of stepping, and a
// log of every sub-step's contacts.
#include <vector>

#include "world/golf_world.h"

struct StepProbe {
  using Contact = GolfWorld::LoggedContact;

  // Test every triangle in every sub-step instead of asking the index.
  static void testEveryTriangle(GolfWorld& world, bool on) { world.testEveryTriangle = on; }
  // Append every sub-step's contacts (fraction below 1) to `log`, in triangle
  // order within a sub-step; null stops logging.
  static void logContacts(GolfWorld& world, std::vector<Contact>* log) { world.contactLog = log; }
  static const TriangleIndex& index(const GolfWorld& world) { return world.triangleIndex; }
};
