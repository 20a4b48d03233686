/*
 * Carries out the vector arithmetic component by component in float. The compound operators change
 * their object and return it, while the binary ones leave their operands alone and return a new
 * value. Scaling by a factor on either side ends in *=, and the free division in /=, so the
 * rounding and the zero check each have one home.
 */
#include "physics/geometry.h"

#include <cassert>
#include <cmath>
#include <ostream>

bool Tuple::operator==(const Tuple& o) const {
  return x == o.x && y == o.y && z == o.z;
}

const Tuple Tuple::operator+(const Tuple& o) const {
  return Tuple(x + o.x, y + o.y, z + o.z);
}

Tuple& Tuple::operator+=(const Tuple& o) {
  x += o.x;
  y += o.y;
  z += o.z;
  return *this;
}

const Tuple Tuple::operator-(const Tuple& o) const {
  return Tuple(x - o.x, y - o.y, z - o.z);
}

Tuple& Tuple::operator-=(const Tuple& o) {
  x -= o.x;
  y -= o.y;
  z -= o.z;
  return *this;
}

const Tuple Tuple::operator-() const {
  return *this * -1.0f;
}

Tuple& Tuple::operator*=(float f) {
  x *= f;
  y *= f;
  z *= f;
  return *this;
}

Tuple& Tuple::operator/=(float f) {
  assert(f != 0 && "scaleFactor !=0");
  // Divides each component directly; multiplying by 1 / f would round twice and could change the
  // last bits of the results.
  x /= f;
  y /= f;
  z /= f;
  return *this;
}

float& Tuple::operator[](int i) {
  assert(i >= 0 && i < 3 && "i>=0 && i < 3");
  return i == 0 ? x : (i == 1 ? y : z);
}

const float& Tuple::operator[](int i) const {
  assert(i >= 0 && i < 3 && "i>=0 && i < 3");
  return i == 0 ? x : (i == 1 ? y : z);
}

float Tuple::dot(const Tuple& o) const {
  return x * o.x + y * o.y + z * o.z;
}

const Tuple Tuple::cross(const Tuple& o) const {
  return Tuple(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x);
}

float Tuple::length() const {
  // The squares are summed in float before the root is taken in double, so components near 1e20
  // overflow to infinity and ones near 1e-23 vanish to a length of 0.
  float sum = x * x + y * y + z * z;
  return static_cast<float>(std::sqrt(static_cast<double>(sum)));
}

Tuple& Tuple::normalize() {
  float len = length();
  if (len == 0) len = 1;
  x /= len;
  y /= len;
  z /= len;
  return *this;
}

const Tuple Tuple::matrixMultiply(const float m[16]) const {
  Tuple r;
  for (int i = 0; i < 3; ++i) {
    float sum = 0;
    sum += m[i] * x;
    sum += m[i + 4] * y;
    sum += m[i + 8] * z;
    // The implied fourth coordinate of 1 adds the translation unscaled: the origin lands on
    // (m[12], m[13], m[14]).
    sum += m[i + 12];
    r[i] = sum;
  }
  return r;
}

const Tuple operator*(const Tuple& toMultiply, const float& factor) {
  Tuple r(toMultiply);
  r *= factor;
  return r;
}

const Tuple operator*(const float& factor, const Tuple& toMultiply) {
  return toMultiply * factor;
}

const Tuple operator/(const Tuple& toDivide, const float& factor) {
  Tuple r(toDivide);
  r /= factor;
  return r;
}

std::ostream& operator<<(std::ostream& out, const Tuple& t) {
  return out << t.x << ", " << t.y << ", " << t.z;
}
