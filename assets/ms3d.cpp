#include "assets/ms3d.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "assets/byte_reader.h"
#include "assets/file_bytes.h"

namespace {

constexpr char kIdentifier[10] = {'M', 'S', '3', 'D', '0', '0', '0', '0', '0', '0'};
constexpr size_t kHeaderBytes = 14;
constexpr size_t kVertexBytes = 15;
constexpr size_t kTriangleBytes = 70;
constexpr size_t kGroupFixedBytes = 36;  // flags, name, count, material index
constexpr size_t kGroupNameBytes = 32;
constexpr size_t kMaterialBytes = 361;
constexpr size_t kMaterialNameBytes = 32;
constexpr size_t kTextureNameBytes = 128;

std::string str(size_t n) { return std::to_string(n); }

// The section's count, and that many records of `recordBytes` must follow.
bool readCount(ByteReader& r, const char* section, const char* plural, size_t recordBytes,
               uint16_t& count, std::string& reason) {
  if (!r.u16(count)) {
    reason = std::string("cut short before the ") + section + " count";
    return false;
  }
  if (!r.has(size_t{count} * recordBytes)) {
    reason = std::string("cut short in the ") + section + " section (" + str(count) + " " +
             plural + " announced, " + str(r.remaining()) + " bytes remain)";
    return false;
  }
  return true;
}

bool cutShort(const char* section, std::string& reason) {
  reason = std::string("cut short in the ") + section + " section";
  return false;
}

bool readFloats(ByteReader& r, float* out, int n) {
  for (int i = 0; i < n; ++i) {
    if (!r.f32(out[i])) return false;
  }
  return true;
}

// The parsed sections, moved into the model only when the whole file is sound.
struct Parsed {
  std::vector<ModelGeometry::Vertex> vertices;
  std::vector<ModelGeometry::Triangle> triangles;
  std::vector<ModelGeometry::Mesh> meshes;
  std::vector<ModelGeometry::Material> materials;
};

// Reads the sections up to the materials, and nothing after them.
bool parse(ByteReader& r, Parsed& p, std::string& reason) {
  if (!r.has(kHeaderBytes)) {
    reason = "too short for an MS3D header (" + str(r.size()) + " bytes)";
    return false;
  }
  if (std::memcmp(r.peek(), kIdentifier, sizeof kIdentifier) != 0) {
    reason = "not an MS3D file (it does not begin with \"MS3D000000\")";
    return false;
  }
  r.skip(sizeof kIdentifier);
  int32_t version = 0;
  r.i32(version);
  if (version < 3 || version > 4) {
    reason = "unsupported MS3D version " + std::to_string(version) + " (3 and 4 are read)";
    return false;
  }

  // Every record read below lies inside the bytes that readCount checked,
  // so the reads cannot fail; their results are still combined for safety.
  uint16_t count = 0;
  if (!readCount(r, "vertex", "vertices", kVertexBytes, count, reason)) return false;
  p.vertices.resize(count);
  for (ModelGeometry::Vertex& v : p.vertices) {
    if (!(r.skip(1) && readFloats(r, v.location, 3) && r.i8(v.boneID) && r.skip(1))) {
      return cutShort("vertex", reason);
    }
  }

  if (!readCount(r, "triangle", "triangles", kTriangleBytes, count, reason)) return false;
  p.triangles.resize(count);
  for (size_t i = 0; i < p.triangles.size(); ++i) {
    ModelGeometry::Triangle& t = p.triangles[i];
    bool ok = r.skip(2);
    for (int& index : t.vertexIndices) {
      uint16_t v = 0;
      ok = ok && r.u16(v);
      index = v;
    }
    for (auto& normal : t.vertexNormals) ok = ok && readFloats(r, normal, 3);
    ok = ok && readFloats(r, t.s, 3) && readFloats(r, t.t, 3) && r.skip(2);
    if (!ok) return cutShort("triangle", reason);
    for (float& tc : t.t) tc = 1.0f - tc;  // the file's t runs from the top down
    for (int index : t.vertexIndices) {
      if (static_cast<size_t>(index) >= p.vertices.size()) {
        reason = "triangle " + str(i) + " names vertex " + str(index) + ", but there are only " +
                 str(p.vertices.size()) + " vertices";
        return false;
      }
    }
  }

  if (!readCount(r, "group", "groups", kGroupFixedBytes, count, reason)) return false;
  p.meshes.resize(count);
  for (size_t g = 0; g < p.meshes.size(); ++g) {
    ModelGeometry::Mesh& m = p.meshes[g];
    uint16_t n = 0;
    if (!r.skip(1 + kGroupNameBytes) || !r.u16(n) || !r.has(size_t{n} * 2 + 1)) {
      reason = "cut short in group " + str(g) + " (" + str(r.remaining()) + " bytes remain)";
      return false;
    }
    m.triangleIndices.resize(n);
    for (int& index : m.triangleIndices) {
      uint16_t t = 0;
      r.u16(t);
      index = t;
      if (static_cast<size_t>(index) >= p.triangles.size()) {
        reason = "group " + str(g) + " names triangle " + str(index) + ", but there are only " +
                 str(p.triangles.size()) + " triangles";
        return false;
      }
    }
    int8_t material = -1;
    r.i8(material);
    m.materialIndex = material;
  }

  if (!readCount(r, "material", "materials", kMaterialBytes, count, reason)) return false;
  p.materials.resize(count);
  for (ModelGeometry::Material& m : p.materials) {
    bool ok = r.skip(kMaterialNameBytes) && readFloats(r, m.ambient, 4) &&
              readFloats(r, m.diffuse, 4) && readFloats(r, m.specular, 4) &&
              readFloats(r, m.emissive, 4) && r.f32(m.shininess) && r.skip(4 + 1) &&
              r.has(kTextureNameBytes * 2);
    if (!ok) return cutShort("material", reason);
    // The name ends at its NUL, or at the end of its field when it fills it.
    const char* name = reinterpret_cast<const char*>(r.peek());
    m.textureFilename.assign(name, strnlen(name, kTextureNameBytes));
    m.texture = 0;
    r.skip(kTextureNameBytes * 2);  // the texture name and the alpha map name
  }

  // Materials come last, so the groups' material indices are checked now.
  for (size_t g = 0; g < p.meshes.size(); ++g) {
    const int material = p.meshes[g].materialIndex;
    if (material >= 0 && static_cast<size_t>(material) >= p.materials.size()) {
      reason = "group " + str(g) + " uses material " + std::to_string(material) +
               ", but there are only " + str(p.materials.size()) + " materials";
      return false;
    }
  }
  // What follows the materials (joints, animation, comments) is not ours.
  return true;
}

}  // namespace

bool MilkshapeModel::decodeModelData(std::span<const unsigned char> file, std::string& reason) {
  ByteReader r(file);
  return decode(r, reason);
}

bool MilkshapeModel::decode(ByteReader& r, std::string& reason) {
  Parsed p;
  if (!parse(r, p, reason)) return false;
  vertices = std::move(p.vertices);
  triangles = std::move(p.triangles);
  meshes = std::move(p.meshes);
  materials = std::move(p.materials);
  return true;
}

bool MilkshapeModel::readModelFile(const char* filename, std::string& reason) {
  FileSource file;
  if (file.open(filename, reason) != FileRead::ok) return false;
  ByteReader r(file);
  if (decode(r, reason)) return true;
  if (file.status() != FileRead::ok) reason = file.reason();
  return false;
}

bool MilkshapeModel::loadModelData(const char* filename) {
  std::string reason;
  if (readModelFile(filename, reason)) return true;
  // A world reads each file once for all its models; a problem with it is
  // said once however many worlds are built (the tests build many).
  static std::set<std::string> reported;
  if (reported.insert(filename).second) std::fprintf(stderr, "%s: %s\n", filename, reason.c_str());
  return false;
}
