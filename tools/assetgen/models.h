#pragma once
// The five scenery models. Model space: +y up, the origin where the game
// places the model (see each function for how it is oriented).
#include "tools/assetgen/ms3d_writer.h"

namespace assetgen {

Ms3dBuilder makeSkull();   // skulltest.ms3d
Ms3dBuilder makeGoblin();  // goblin.ms3d
Ms3dBuilder makeGhost();   // ghostbig.ms3d
Ms3dBuilder makeStones();  // stones.ms3d
Ms3dBuilder makePaddle();  // paddle.ms3d

// The triangles of `mesh` for which `keep(centroid)` holds, with the same
// vertices and normals (so a part split off keeps shading smoothly into the rest).
Mesh subsetByCentroid(const Mesh& mesh, const std::function<bool(V3)>& keep);

}  // namespace assetgen
