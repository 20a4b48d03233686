/*
 * Pins down the arithmetic of Tuple and of the 4x4 matrices that the rotation functions fill. The
 * table test computes its results while the array is built, then compares got with want row by
 * row. The matrix tests fill a float[16], send points through matrixMultiply and look at where
 * they land. Results that must match to the last bit use EXPECT_EQ, and quarter turns, which go
 * through rounded sines and cosines, use expectNear.
 */
#include "physics/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "physics/rotation.h"
#include "tests/tuple_expect.h"

namespace {

struct VectorCase {
  const char* name;
  Tuple got;
  Tuple want;
};

TEST(Tuple, OperationsTable) {
  const Tuple a(1, 2, 3), b(-4, 0.5f, 2);
  const VectorCase cases[] = {
      {"sum", a + b, {-3, 2.5f, 5}},
      {"difference", a - b, {5, 1.5f, 1}},
      {"scale right", a * 2.0f, {2, 4, 6}},
      {"scale left", 2.0f * a, {2, 4, 6}},
      {"divide", a / 2.0f, {0.5f, 1, 1.5f}},
      {"cross x y", Tuple(1, 0, 0).cross(Tuple(0, 1, 0)), {0, 0, 1}},
      {"cross y x", Tuple(0, 1, 0).cross(Tuple(1, 0, 0)), {0, 0, -1}},
      {"normalize", Tuple(3, 0, 4).normalize(), {0.6f, 0, 0.8f}},
      {"normalize zero", Tuple(0, 0, 0).normalize(), {0, 0, 0}},
      {"negate", -Tuple(0, 1, 2), {0, -1, -2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.got, c.want);
  }
  EXPECT_EQ(a.dot(b), -4 + 1 + 6);
  EXPECT_EQ(Tuple(3, 4, 12).length(), 13);
}

TEST(Tuple, CompoundOperatorsChangeTheLeftOperand) {
  // The sum (2, 3, 4) less (0, 1, 0) gives (2, 2, 4). This works only if += returns t itself,
  // since a returned copy would take the subtraction and leave t at (2, 3, 4).
  Tuple t(1, 1, 1);
  (t += Tuple(1, 2, 3)) -= Tuple(0, 1, 0);
  EXPECT_EQ(t, Tuple(2, 2, 4));
  t *= 0.5f;
  EXPECT_EQ(t, Tuple(1, 1, 2));
  t /= 2;
  EXPECT_EQ(t, Tuple(0.5f, 0.5f, 1));
  t[1] = 7;
  EXPECT_EQ(t.y, 7);
  t = t;
  EXPECT_EQ(t, Tuple(0.5f, 7, 1));
}

TEST(Tuple, EqualityIsExact) {
  // Negating 0 gives -0, which still compares equal to 0, so the negate row in the table cannot
  // see this sign.
  EXPECT_TRUE(std::signbit((-Tuple(0, 1, 2)).x));
  EXPECT_NE(Tuple(0.1f, 0, 0) + Tuple(0.6f, 0, 0), Tuple(0.7f, 0, 0));
  EXPECT_NE(Tuple(NAN, 0, 0), Tuple(NAN, 0, 0));
}

TEST(Tuple, MatrixMultiplyAppliesRotationAndTranslationOnly) {
  float m[16];
  rotation::identity(m);
  EXPECT_EQ(Tuple(1, -2, 3).matrixMultiply(m), Tuple(1, -2, 3));
  // Elements 12 to 14 hold the translation, so (1, 1, 1) moves to (2, 3, 4).
  m[12] = 1, m[13] = 2, m[14] = 3;
  m[3] = 9, m[7] = 9, m[11] = 9, m[15] = 9;  // the fourth row plays no part
  EXPECT_EQ(Tuple(1, 1, 1).matrixMultiply(m), Tuple(2, 3, 4));
}

TEST(Rotation, MatchesTheRightHandRule) {
  float m[16];
  rotation::rotate(90, 0, 0, 2, m);  // the axis need not be of unit length
  expectNear(Tuple(1, 0, 0).matrixMultiply(m), Tuple(0, 1, 0));
  rotation::rotate(90, 0, 1, 0, m);
  expectNear(Tuple(1, 0, 0).matrixMultiply(m), Tuple(0, 0, -1));
  rotation::rotate(-90, 0, 1, 0, m);
  expectNear(Tuple(0, 0, 1).matrixMultiply(m), Tuple(-1, 0, 0));
  rotation::rotate(45, 0, 0, 0, m);  // a zero axis leaves points alone
  EXPECT_EQ(Tuple(1, 2, 3).matrixMultiply(m), Tuple(1, 2, 3));
}

TEST(Rotation, MultiplyComposesRightToLeft) {
  float r[16], t[16], rt[16];
  rotation::rotate(90, 0, 0, 1, r);
  rotation::translate(1, 0, 0, t);
  rotation::multiply(r, t, rt);  // translate first, then rotate
  // The origin moves to (1, 0, 0) and then turns to (0, 1, 0). The other order would leave it at
  // (1, 0, 0).
  expectNear(Tuple(0, 0, 0).matrixMultiply(rt), Tuple(0, 1, 0));
}

TEST(Tuple, PrintsCommaSeparatedWithStreamFormat) {
  std::ostringstream out;
  out << Tuple(1, 0.5f, -2);
  EXPECT_EQ(out.str(), "1, 0.5, -2");
}

TEST(TupleDeathTest, PreconditionsAreChecked) {
  Tuple t(1, 2, 3);
  EXPECT_DEATH(t /= 0.0f, "scaleFactor !=0");
  EXPECT_DEATH((void)t[3], "i>=0 && i < 3");
}

}  // namespace
