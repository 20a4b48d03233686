#pragma once
// A polygon model in two parts. ModelGeometry is what a file holds: shared
// vertices, triangles with per-corner normals and texture coordinates, meshes
// grouping triangles under one material, and the materials. Model is one
// placed instance of it: where it stands, how it is turned, its colour and
// opacity. Several instances draw one geometry by holding the same
// shared_ptr; the geometry lives as long as the last of them.
//
// The caller places the model (translate by position, rotate by yaw about +y);
// drawHere() sends its triangles at the current transform. Filling a geometry
// from a file is the job of a subclass (MilkshapeModel). Loading never
// touches GL.
//
// The fast path sends each mesh's triangles from a display list, compiled at
// the geometry's first fast draw (it is read and its textures bound by then,
// and a GL context is current) and shared by every instance. A display list
// replays the same commands, so the picture and the current normal, colour
// and texture coordinate left behind are those of the plain immediate-mode
// loop. The geometry must not change after the first draw.
//
// Invariant that drawHere() relies on and every loader guarantees: each vertex
// index is below vertices.size(), each triangle index below triangles.size(),
// and each non-negative material index below materials.size().
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "course/draw_path.h"
#include "physics/geometry.h"

struct ModelGeometry {
  struct Vertex {
    int8_t boneID = 0;
    float location[3] = {0, 0, 0};
  };
  struct Triangle {
    float vertexNormals[3][3] = {};
    float s[3] = {};
    float t[3] = {};
    int vertexIndices[3] = {};
  };
  struct Mesh {
    int materialIndex = -1;  // negative: no material
    std::vector<int> triangleIndices;
  };
  struct Material {
    float ambient[4] = {};
    float diffuse[4] = {};
    float specular[4] = {};
    float emissive[4] = {};
    float shininess = 0;
    uint32_t texture = 0;  // GL texture name; 0 means untextured
    std::string textureFilename;
  };

  std::vector<Mesh> meshes;
  std::vector<Material> materials;
  std::vector<Triangle> triangles;
  std::vector<Vertex> vertices;

  // The meshes' display lists, one each in mesh order. The drawing code makes
  // them together with the deleter that frees them, so the file decoders
  // stay free of GL. A cache of what the arrays above say, so it may be
  // filled in through a const geometry.
  struct MeshLists {
    uint32_t first = 0;
    int count = 0;
  };
  mutable std::unique_ptr<MeshLists, void (*)(MeshLists*)> lists{nullptr, nullptr};

  virtual ~ModelGeometry() = default;
};

class Model {
 public:
  // An instance of `geometry` at the origin, unturned, opaque grey.
  explicit Model(std::shared_ptr<const ModelGeometry> geometry) : geometry(std::move(geometry)) {}

  std::shared_ptr<const ModelGeometry> geometry;  // never null
  Tuple position{0, 0, 0};
  float yaw = 0;  // degrees about +y, applied by the caller
  Tuple color{0.4f, 0.4f, 0.4f};
  float opacity = 1.0f;  // alpha when translucent
  bool translucent = false;

  // Sends every mesh's triangles to GL at the current transform; defined with
  // the drawing code. On the fast path a translucent model at opacity 0, which
  // adds nothing under its additive blend, has its triangles left out, and the
  // normal and texture coordinate of its last corner are set in their place,
  // so the state it leaves is the same.
  void drawHere(DrawPath path) const;
};
