// Model::draw: immediate-mode drawing of a model at the current transform.
#include <GL/gl.h>

#include <cstdio>

#include "assets/model.h"

namespace {

// Lighting tracks the current colour (GL_COLOR_MATERIAL), so the colour set
// here becomes each face's ambient and diffuse reflectance.
void setAppearance(const Model& m) {
  if (m.translucent) {
    glEnable(GL_BLEND);
    // With the depth test off, the triangles draw over whatever is already there and write no
    // depth.
    glDisable(GL_DEPTH_TEST);
    glColor4f(m.color.x, m.color.y, m.color.z, m.opacity);
    // Additive: the target keeps its full value and gains source times alpha, so a red of 0.4 at
    // alpha 0.25 adds 0.1.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  } else {
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glColor3f(m.color.x, m.color.y, m.color.z);
  }
}

// Every model shines alike, whatever its materials say.
const GLfloat kSpecular[4] = {0.71f, 0.71f, 0.71f, 1.0f};
constexpr GLfloat kShininess = 50.0f;

}  // namespace

// Restores the texturing switch on return, but leaves blending, depth test, colour, material and
// bound texture as last set.
void Model::draw() {
  const GLboolean texturing = glIsEnabled(GL_TEXTURE_2D);
  setAppearance(*this);
  for (const Mesh& mesh : meshes) {
    if (mesh.materialIndex >= 0) {
      const Material& mat = materials[mesh.materialIndex];
      glMaterialfv(GL_FRONT, GL_AMBIENT, mat.ambient);
      glMaterialfv(GL_FRONT, GL_DIFFUSE, mat.diffuse);
      glMaterialfv(GL_FRONT, GL_SPECULAR, mat.specular);
      glMaterialfv(GL_FRONT, GL_EMISSION, mat.emissive);
      glMaterialf(GL_FRONT, GL_SHININESS, mat.shininess);
      if (mat.texture != 0) {
        glBindTexture(GL_TEXTURE_2D, mat.texture);
        glEnable(GL_TEXTURE_2D);
      } else {
        glDisable(GL_TEXTURE_2D);
      }
    } else {
      glDisable(GL_TEXTURE_2D);
    }
    // Must follow the material calls: specular and shininess from the file are replaced here,
    // while its emission stays in force.
    setAppearance(*this);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, kSpecular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, kShininess);
    // Asked before glBegin, since glGetError is not allowed inside a begin/end pair. The error may
    // stem from earlier GL calls; drawing goes on regardless.
    if (glGetError() != GL_NO_ERROR) {
      std::fputs("error!\n", stdout);
    }
    glBegin(GL_TRIANGLES);
    for (int ti : mesh.triangleIndices) {
      const Triangle& tri = triangles[ti];
      for (int corner = 0; corner < 3; ++corner) {
        // Normal and texture coordinate come first because glVertex takes the values current at
        // its call.
        glNormal3fv(tri.vertexNormals[corner]);
        glTexCoord2f(tri.s[corner], tri.t[corner]);
        glVertex3fv(vertices[tri.vertexIndices[corner]].location);
      }
    }
    glEnd();
  }
  if (texturing) {
    glEnable(GL_TEXTURE_2D);
  } else {
    glDisable(GL_TEXTURE_2D);
  }
}
