#pragma once
// Comparing vectors component by component within a tolerance.
#include <gtest/gtest.h>

#include "physics/geometry.h"

inline void expectNear(const Tuple& got, const Tuple& want, float tol = 1e-5f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}
