// wraithputt-assetgen: builds every texture, model and sound of the game from
// code and writes them into OUTDIR, the game's working directory, with the
// desktop icon at each size as wraithputt-SIZE.png.
//
//   wraithputt-assetgen OUTDIR
//
// The output is the same bytes on every run: all noise comes from integer
// hashes seeded by constants. Exit status 0 when every file was written.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/assetgen/bytes.h"
#include "tools/assetgen/models.h"
#include "tools/assetgen/sounds.h"
#include "tools/assetgen/textures.h"
#include "tools/assetgen/wav_writer.h"

namespace assetgen {
// icon.cpp: the desktop icon, `size` pixels square; empty for a size it
// does not draw.
std::vector<uint8_t> makeIconPng(int size);
}  // namespace assetgen

// The sizes of the desktop icon: the hicolor theme's usual ones, from a
// panel's 16 to a software centre's 256.
const int kIconSizes[] = {16, 32, 48, 64, 128, 256};

int main(int argc, char** argv) {
  using namespace assetgen;
  if (argc != 2) {
    std::fprintf(stderr, "usage: wraithputt-assetgen OUTDIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  bool ok = true;
  auto put = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
    ok = !bytes.empty() && writeFile(dir + "/" + name, bytes) && ok;
  };
  put("texture1.bmp", encodeBmp(makeStairStone()));
  put("sky.bmp", encodeBmp(makeNightSky()));
  put("brick.bmp", encodeBmp(makeBrick()));
  put("rock.bmp", encodeBmp(makeRock()));
  put("groundtile.bmp", encodeBmp(makeGroundTile()));
  put("skulltest.ms3d", makeSkull().encode("skulltest.ms3d"));
  put("goblin.ms3d", makeGoblin().encode("goblin.ms3d"));
  put("stones.ms3d", makeStones().encode("stones.ms3d"));
  put("paddle.ms3d", makePaddle().encode("paddle.ms3d"));
  put("ghostbig.ms3d", makeGhost().encode("ghostbig.ms3d"));
  put("whip.wav", encodeWav(makeWhip()));
  put("quack.wav", encodeWav(makeQuack()));
  put("ooh.wav", encodeWav(makeOoh()));
  for (int size : kIconSizes) {
    put("wraithputt-" + std::to_string(size) + ".png", makeIconPng(size));
  }
  return ok ? 0 : 1;
}
