/*
 * Builds rotation and translation matrices and multiplies them, writing each result into the
 * caller's array of 16 floats. The builders start from identity and overwrite only the elements
 * they need, so the others keep their identity values.
 */
#include "physics/rotation.h"

#include <cmath>
#include <cstring>

namespace rotation {

void identity(float out[16]) {
  std::memset(out, 0, 16 * sizeof(float));
  out[0] = out[5] = out[10] = out[15] = 1;
}

void rotate(float angleDegrees, float x, float y, float z, float out[16]) {
  identity(out);
  float len = static_cast<float>(std::sqrt(static_cast<double>(x * x + y * y + z * z)));
  if (len == 0) return;
  x /= len;
  y /= len;
  z /= len;
  double radians = static_cast<double>(angleDegrees) * M_PI / 180.0;
  float s = static_cast<float>(std::sin(radians));
  float c = static_cast<float>(std::cos(radians));
  float k = 1 - c;
  // Rodrigues' formula: c*I + s*[axis]x + (1-c)*axis*axis^T.
  out[0] = x * x * k + c;
  out[1] = y * x * k + z * s;
  // This sign makes the turn right-handed: 90 degrees about +y gives -1 here, taking +x to -z.
  out[2] = x * z * k - y * s;
  out[4] = x * y * k - z * s;
  out[5] = y * y * k + c;
  out[6] = y * z * k + x * s;
  out[8] = x * z * k + y * s;
  out[9] = y * z * k - x * s;
  out[10] = z * z * k + c;
}

void translate(float x, float y, float z, float out[16]) {
  identity(out);
  out[12] = x;
  out[13] = y;
  out[14] = z;
}

void multiply(const float a[16], const float b[16], float out[16]) {
  // GolfBall::move passes its orientation as both a and out; writing there directly would destroy
  // elements that later sums still read.
  float r[16];
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a[row + 4 * k] * b[k + 4 * col];
      r[row + 4 * col] = sum;
    }
  }
  std::memcpy(out, r, sizeof r);
}

}  // namespace rotation
