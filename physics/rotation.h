#pragma once
// 4x4 column-major matrices as the GL matrix stack would build them, computed
// directly so that the physics and the course builders need no GL context.
// Element (row r, column c) is m[r + 4c].

namespace rotation {

void identity(float out[16]);

// The matrix glRotatef(angleDegrees, x, y, z) multiplies in: a right-handed
// rotation about the normalised axis. A zero axis gives the identity (GL leaves
// that case undefined; the callers guard against it where it matters).
void rotate(float angleDegrees, float x, float y, float z, float out[16]);

// The matrix glTranslatef(x, y, z) multiplies in.
void translate(float x, float y, float z, float out[16]);

// out = a * b, in float, as the matrix stack composes a glMultMatrix or a
// glRotate on top of the current matrix. out may alias a or b.
void multiply(const float a[16], const float b[16], float out[16]);

}  // namespace rotation
