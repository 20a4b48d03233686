/*
 * Multiplies the camera's view onto the current GL matrix without resetting it first.
 */
#include <GL/glu.h>

#include "camera/camera.h"

void CCamera::Look() const {
  gluLookAt(position.x, position.y, position.z, view.x, view.y, view.z, upVector.x, upVector.y,
            upVector.z);
}
