#pragma once
// A small double-precision vector for the asset generators. Kept apart from
// the game's Tuple on purpose: the generators work in double and round to
// float only when writing, so the files do not depend on float rounding of
// intermediate steps.
#include <cmath>

namespace assetgen {

struct V3 {
  double x = 0, y = 0, z = 0;
};

inline V3 operator+(V3 a, V3 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline V3 operator-(V3 a, V3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline V3 operator-(V3 a) {
  return {-a.x, -a.y, -a.z};
}
inline V3 operator*(V3 a, double s) {
  return {a.x * s, a.y * s, a.z * s};
}
inline V3 operator*(double s, V3 a) {
  return a * s;
}
inline V3 mul(V3 a, V3 b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline V3 div(V3 a, V3 b) {
  return {a.x / b.x, a.y / b.y, a.z / b.z};
}
inline double dot(V3 a, V3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline V3 cross(V3 a, V3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(V3 a) {
  return std::sqrt(dot(a, a));
}
// The zero vector stays zero: callers treat it as "no direction".
inline V3 normalize(V3 a) {
  double l = length(a);
  return l > 0 ? a * (1.0 / l) : V3{};
}
inline double clamp01(double v) {
  return v < 0 ? 0 : (v > 1 ? 1 : v);
}
inline double mix(double a, double b, double t) {
  return a + (b - a) * t;
}
inline double smoothstep(double e0, double e1, double v) {
  double t = clamp01((v - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

constexpr double kPi = 3.14159265358979323846;

}  // namespace assetgen
