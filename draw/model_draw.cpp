// Model::drawHere: a model's triangles at the current transform, on the fast
// path from one display list per mesh, on the plain path command by command.
#include <GL/gl.h>

#include <cstdio>

#include "assets/model.h"

namespace {

// Lighting tracks the current colour (GL_COLOR_MATERIAL), so the colour set
// here becomes each face's ambient and diffuse reflectance.
void setAppearance(const Model& m) {
  if (m.translucent) {
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glColor4f(m.color.x, m.color.y, m.color.z, m.opacity);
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

// One normal, one texture coordinate and one vertex per corner, in mesh order.
void sendTriangles(const ModelGeometry& m, const ModelGeometry::Mesh& mesh) {
  glBegin(GL_TRIANGLES);
  for (int ti : mesh.triangleIndices) {
    const ModelGeometry::Triangle& tri = m.triangles[ti];
    for (int corner = 0; corner < 3; ++corner) {
      glNormal3fv(tri.vertexNormals[corner]);
      glTexCoord2f(tri.s[corner], tri.t[corner]);
      glVertex3fv(m.vertices[tri.vertexIndices[corner]].location);
    }
  }
  glEnd();
}

void deleteLists(ModelGeometry::MeshLists* lists) {
  glDeleteLists(lists->first, lists->count);
  delete lists;
}

}  // namespace

void Model::drawHere(DrawPath path) const {
  const bool immediate = path == DrawPath::Plain;
  // Every instance of a geometry draws from its lists, compiled by whichever
  // of them is drawn first.
  const ModelGeometry& g = *geometry;
  // Under the additive blend (source alpha, one) with the depth test off, a
  // fragment of alpha 0 leaves the colour buffer as it was and writes no
  // depth: only the state changes below are needed.
  const bool unseen = !immediate && translucent && opacity <= 0;
  if (!immediate && !g.lists && !g.meshes.empty()) {
    // Compiled only, not run: the first frame draws from the lists too.
    const GLuint first = glGenLists(static_cast<GLsizei>(g.meshes.size()));
    if (first != 0) {
      g.lists = decltype(g.lists)(
          new ModelGeometry::MeshLists{first, static_cast<int>(g.meshes.size())}, deleteLists);
      for (int i = 0; i < g.lists->count; ++i) {
        glNewList(first + i, GL_COMPILE);
        sendTriangles(g, g.meshes[i]);
        glEndList();
      }
    }
  }

  const GLboolean texturing = glIsEnabled(GL_TEXTURE_2D);
  setAppearance(*this);
  for (size_t i = 0; i < g.meshes.size(); ++i) {
    const ModelGeometry::Mesh& mesh = g.meshes[i];
    if (mesh.materialIndex >= 0) {
      const ModelGeometry::Material& mat = g.materials[mesh.materialIndex];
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
    setAppearance(*this);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, kSpecular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, kShininess);
    if (glGetError() != GL_NO_ERROR) {
      std::fputs("error!\n", stdout);
    }
    if (unseen) {
      // What the last corner would have left behind; a vertex sets no
      // current value of its own.
      if (!mesh.triangleIndices.empty()) {
        const ModelGeometry::Triangle& last = g.triangles[mesh.triangleIndices.back()];
        glNormal3fv(last.vertexNormals[2]);
        glTexCoord2f(last.s[2], last.t[2]);
      }
    } else if (immediate || !g.lists) {
      sendTriangles(g, mesh);
    } else {
      glCallList(g.lists->first + static_cast<GLuint>(i));
    }
  }
  if (texturing) {
    glEnable(GL_TEXTURE_2D);
  } else {
    glDisable(GL_TEXTURE_2D);
  }
}
