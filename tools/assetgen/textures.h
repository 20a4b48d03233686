#pragma once
// The five courtyard textures. Each is 256 x 256 and tiles seamlessly in both
// directions: every noise layer and every block pattern repeats exactly once
// or a whole number of times across the image.
#include "tools/assetgen/bmp_writer.h"

namespace assetgen {

Image makeStairStone();  // texture1.bmp: light weathered stone blocks
Image makeNightSky();    // sky.bmp
Image makeBrick();       // brick.bmp
Image makeRock();        // rock.bmp
Image makeGroundTile();  // groundtile.bmp: paving flags

}  // namespace assetgen
