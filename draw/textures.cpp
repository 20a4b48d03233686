/*
 * Turns bitmap files into repeating, linearly filtered GL textures. Each initializer hands a file
 * name and one of the globals to makeTexture, which creates and binds a texture object, then fills
 * it from the decoded pixels or, when there are none, from a generated checker. Drawing code
 * reaches the textures through those globals alone.
 */
#include "draw/textures.h"

#include <GL/gl.h>

#include "assets/bitmap.h"

// Zero until loaded; GL takes name 0 as its default texture.
uint32_t hTexture = 0;
uint32_t skyTexture = 0;
uint32_t brickTexture = 0;
uint32_t rockTexture = 0;
uint32_t groundTexture = 0;

namespace {

// 8 x 8 texels of magenta and black in 2 x 2 squares; a row is 24 bytes, a
// multiple of the default unpack alignment of 4.
constexpr int kPlaceholderSide = 8;

// Fills whichever texture is bound, so the caller binds first.
void uploadPlaceholder() {
  unsigned char texels[kPlaceholderSide * kPlaceholderSide * 3];
  for (int y = 0; y < kPlaceholderSide; ++y) {
    for (int x = 0; x < kPlaceholderSide; ++x) {
      // Texel (2, 0) gives 1 + 0, odd, so black; (2, 2) gives 1 + 1, even, so magenta.
      const bool magenta = ((x / 2) + (y / 2)) % 2 == 0;
      unsigned char* t = texels + (y * kPlaceholderSide + x) * 3;
      t[0] = magenta ? 255 : 0;
      t[1] = 0;
      t[2] = magenta ? 255 : 0;
    }
  }
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kPlaceholderSide, kPlaceholderSide, 0, GL_RGB,
               GL_UNSIGNED_BYTE, texels);
}

void makeTexture(const char* filename, uint32_t& name) {
  BITMAPINFOHEADER info;
  std::unique_ptr<unsigned char[]> pixels = LoadBitmapFile(filename, &info);
  GLuint id = 0;
  glGenTextures(1, &id);
  name = id;
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, id);
  // GL's default minifying filter needs mipmaps; with only level 0 uploaded, the texture would be
  // incomplete without this.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  // info is read only when pixels came back.
  if (pixels) {
    // Rows come bottom first and padded to 4 bytes, as the default unpack
    // alignment expects.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, info.biWidth, info.biHeight, 0, GL_RGB,
                 GL_UNSIGNED_BYTE, pixels.get());
  } else {
    uploadPlaceholder();
  }
  glDisable(GL_TEXTURE_2D);
  // The new texture stays bound.
}

}  // namespace

void initializeTexture1() { makeTexture("texture1.bmp", hTexture); }
void initializeTextureSky() { makeTexture("sky.bmp", skyTexture); }
void initializeTextureBrick() { makeTexture("brick.bmp", brickTexture); }
void initializeTextureRock() { makeTexture("rock.bmp", rockTexture); }
void initializeTextureGroundTile() { makeTexture("groundtile.bmp", groundTexture); }

void loadAllTextures() {
  initializeTexture1();
  initializeTextureBrick();
  initializeTextureRock();
  initializeTextureGroundTile();
  initializeTextureSky();
}
