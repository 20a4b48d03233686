#pragma once
// Tuple: the game's one vector of three floats, used for every point,
// direction, velocity, spin, normal and colour of the simulation and the course.
//
// Plain single-precision arithmetic on values. Where a square root is taken it
// is evaluated in double precision and rounded to float, so the figures do not
// depend on which float square root the library offers.
#include <iosfwd>

class Tuple {
 public:
  float x = 0, y = 0, z = 0;

  Tuple() = default;
  Tuple(float x, float y, float z) : x(x), y(y), z(z) {}

  // Exact, component by component: a NaN component makes vectors unequal.
  bool operator==(const Tuple& toCompare) const;
  bool operator!=(const Tuple& toCompare) const { return !(*this == toCompare); }

  const Tuple operator+(const Tuple& toAdd) const;
  Tuple& operator+=(const Tuple& toAdd);
  const Tuple operator-(const Tuple& toSub) const;
  Tuple& operator-=(const Tuple& toSub);
  // Multiplies by -1, so a zero component becomes -0.
  const Tuple operator-() const;
  Tuple& operator*=(float scaleFactor);
  // Requires a non-zero factor (asserted).
  Tuple& operator/=(float scaleFactor);

  // Requires 0 <= i < 3 (asserted).
  float& operator[](int i);
  const float& operator[](int i) const;

  float dot(const Tuple& toDot) const;
  const Tuple cross(const Tuple& toCross) const;
  float length() const;
  // Divides by length(); the zero vector stays (0, 0, 0) instead of failing.
  Tuple& normalize();
  // The point (x, y, z, 1) transformed by the column-major 4x4 matrix m,
  // translation included; the fourth row is ignored (no division by w). For a
  // pure rotation the same call turns a direction.
  const Tuple matrixMultiply(const float m[16]) const;
};

const Tuple operator*(const Tuple& toMultiply, const float& factor);
const Tuple operator*(const float& factor, const Tuple& toMultiply);
const Tuple operator/(const Tuple& toDivide, const float& factor);

// Writes "x, y, z" with the stream's current number format; no brackets, no line end.
std::ostream& operator<<(std::ostream& out_file, const Tuple& theTuple);
