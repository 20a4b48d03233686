// Any bytes as an MS3D file: decoding must not crash or overrun, a refused
// file leaves the model empty, and a loaded one keeps every index in range
// (the drawing code relies on it).
#include <cstdlib>

#include "assets/ms3d.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  MilkshapeModel model;
  std::string reason;
  if (!model.decodeModelData({data, size}, reason)) {
    if (reason.empty() || !model.vertices.empty() || !model.triangles.empty() ||
        !model.meshes.empty() || !model.materials.empty()) {
      std::abort();
    }
    return 0;
  }
  for (const ModelGeometry::Triangle& t : model.triangles) {
    for (int v : t.vertexIndices) {
      if (v < 0 || static_cast<size_t>(v) >= model.vertices.size()) std::abort();
    }
  }
  for (const ModelGeometry::Mesh& m : model.meshes) {
    for (int t : m.triangleIndices) {
      if (t < 0 || static_cast<size_t>(t) >= model.triangles.size()) std::abort();
    }
    if (m.materialIndex >= 0 && static_cast<size_t>(m.materialIndex) >= model.materials.size()) {
      std::abort();
    }
  }
  for (const ModelGeometry::Material& m : model.materials) {
    if (m.textureFilename.size() > 128) std::abort();
  }
  return 0;
}
