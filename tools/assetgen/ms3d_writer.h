#pragma once
// MilkShape 3D (version 4) output: header, vertices, triangles with
// per-corner normals and texture coordinates, groups, materials, and an empty
// animation section (no joints) so that other tools accept the file too.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/mesh.h"

namespace assetgen {

struct Ms3dMaterial {
  std::string name;
  float ambient[4] = {0.2f, 0.2f, 0.2f, 1};
  float diffuse[4] = {0.8f, 0.8f, 0.8f, 1};
  float specular[4] = {0, 0, 0, 1};
  float emissive[4] = {0, 0, 0, 1};
  float shininess = 0;
};

// Collects the parts of one model. Each part is one group under one material;
// its normals are its own (smooth within the part, not across parts).
class Ms3dBuilder {
 public:
  int addMaterial(const Ms3dMaterial& material);
  // Adds `mesh` (normals computed) as a group; a repeated group name extends
  // that group. Vertices no triangle uses are dropped.
  void addPart(const std::string& group, const Mesh& mesh, int material);
  size_t triangleCount() const { return triangles_.size(); }
  // The file bytes; empty, with the reason on standard error, when a count
  // does not fit the format's 16-bit fields.
  std::vector<uint8_t> encode(const std::string& what) const;

 private:
  struct Tri {
    uint16_t v[3];
    float n[3][3];
    float s[3], t[3];
    uint8_t group;
  };
  struct Group {
    std::string name;
    std::vector<uint16_t> triangles;
    int8_t material;
  };
  std::vector<std::array<float, 3>> vertices_;
  std::vector<uint8_t> references_;
  std::vector<Tri> triangles_;
  std::vector<Group> groups_;
  std::vector<Ms3dMaterial> materials_;
  bool overflow_ = false;
};

}  // namespace assetgen
