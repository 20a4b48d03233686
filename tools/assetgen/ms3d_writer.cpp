/*
 * Collects materials and mesh parts in memory and serialises them as one MS3D binary model.
 * Materials come first, because addPart takes the index that addMaterial returns. Each part
 * appends to vertex and triangle lists shared by the whole model, while its group keeps indices
 * into that triangle list. Running out of 16-bit room only sets a flag as parts are added; encode
 * turns it into an error message and an empty result.
 */
#include "tools/assetgen/ms3d_writer.h"

#include <cstdio>

#include "tools/assetgen/bytes.h"

namespace assetgen {

int Ms3dBuilder::addMaterial(const Ms3dMaterial& material) {
  materials_.push_back(material);
  return static_cast<int>(materials_.size()) - 1;
}

void Ms3dBuilder::addPart(const std::string& group, const Mesh& mesh, int material) {
  size_t g = 0;
  while (g < groups_.size() && groups_[g].name != group) ++g;
  // Only the part that opens a group sets its material; later parts of the same name join it and
  // their `material` is not used.
  if (g == groups_.size()) groups_.push_back({group, {}, static_cast<int8_t>(material)});

  // Maps this part's vertices to model vertices, -1 until a triangle first uses one. Vertices no
  // triangle uses, as subsetByCentroid leaves behind, are therefore not written.
  std::vector<int> remap(mesh.positions.size(), -1);
  for (const auto& tri : mesh.triangles) {
    if (triangles_.size() >= 65535) {
      overflow_ = true;
      return;
    }
    Tri out{};
    for (int c = 0; c < 3; ++c) {
      int src = tri[c];
      if (remap[src] < 0) {
        if (vertices_.size() >= 65535) {
          overflow_ = true;
          return;
        }
        V3 p = mesh.positions[src];
        remap[src] = static_cast<int>(vertices_.size());
        vertices_.push_back({float(p.x), float(p.y), float(p.z)});
        references_.push_back(0);
      }
      out.v[c] = static_cast<uint16_t>(remap[src]);
      // One count per triangle corner, held at 255 because a wrap would restart it at 0.
      if (references_[remap[src]] < 255) ++references_[remap[src]];
      // Normals are stored per corner but read per vertex, so the mesh needs them filled before it
      // gets here.
      V3 n = mesh.normals[src];
      out.n[c][0] = float(n.x);
      out.n[c][1] = float(n.y);
      out.n[c][2] = float(n.z);
      out.s[c] = float(mesh.uvs[src][0]);
      // The format counts t from the top of the image.
      out.t[c] = float(1.0 - mesh.uvs[src][1]);
    }
    out.group = static_cast<uint8_t>(g);
    groups_[g].triangles.push_back(static_cast<uint16_t>(triangles_.size()));
    triangles_.push_back(out);
  }
}

std::vector<uint8_t> Ms3dBuilder::encode(const std::string& what) const {
  // Group indices are stored in an unsigned byte and material indices in a signed one, hence the
  // different limits.
  if (overflow_ || groups_.size() > 255 || materials_.size() > 127) {
    std::fprintf(stderr, "%s: too many vertices, triangles, groups or materials for the format\n",
                 what.c_str());
    return {};
  }
  ByteWriter w;
  w.text("MS3D000000");
  w.i32(4);
  w.u16(static_cast<uint16_t>(vertices_.size()));
  for (size_t i = 0; i < vertices_.size(); ++i) {
    w.u8(0);  // flags
    for (float c : vertices_[i]) w.f32(c);
    w.u8(0xff);  // bone id -1: no joint
    w.u8(references_[i]);
  }
  w.u16(static_cast<uint16_t>(triangles_.size()));
  for (const Tri& t : triangles_) {
    w.u16(0);  // flags
    for (uint16_t v : t.v) w.u16(v);
    for (const auto& n : t.n)
      for (float c : n) w.f32(c);
    for (float s : t.s) w.f32(s);
    for (float c : t.t) w.f32(c);
    w.u8(1);  // smoothing group
    w.u8(t.group);
  }
  w.u16(static_cast<uint16_t>(groups_.size()));
  for (const Group& g : groups_) {
    w.u8(0);
    w.fixedString(g.name, 32);
    w.u16(static_cast<uint16_t>(g.triangles.size()));
    for (uint16_t i : g.triangles) w.u16(i);
    w.u8(static_cast<uint8_t>(g.material));
  }
  // Same order as addMaterial received them, which keeps the groups' material indices valid.
  w.u16(static_cast<uint16_t>(materials_.size()));
  for (const Ms3dMaterial& m : materials_) {
    w.fixedString(m.name, 32);
    for (float c : m.ambient) w.f32(c);
    for (float c : m.diffuse) w.f32(c);
    for (float c : m.specular) w.f32(c);
    for (float c : m.emissive) w.f32(c);
    w.f32(m.shininess);
    w.f32(1.0f);             // transparency: opaque
    w.u8(0);                 // mode
    w.fixedString("", 128);  // texture
    w.fixedString("", 128);  // alpha map
  }
  // Animation: frames per second, current time, frame count, no joints.
  w.f32(24.0f);
  w.f32(0.0f);
  w.i32(1);
  w.u16(0);
  return std::move(w.bytes());
}

}  // namespace assetgen
