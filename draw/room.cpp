#include <GL/gl.h>

#include "draw/room_tables.h"
#include "draw/textures.h"
#include "world/golf_world.h"

namespace {

GLuint textureName(room::Texture t) {
  switch (t) {
    case room::Texture::Sky:
      return skyTexture;
    case room::Texture::Rock:
      return rockTexture;
    case room::Texture::Ground:
      return groundTexture;
    case room::Texture::Brick:
      return brickTexture;
    case room::Texture::H:
      return hTexture;
  }
  return 0;
}

// One primitive per face; texture coordinate before position for each corner.
// No normal is sent: the faces are lit with whatever normal the frame left.
void drawFace(const room::Face& f) {
  glBegin(f.cornerCount == 3 ? GL_TRIANGLES : GL_QUADS);
  for (int i = 0; i < f.cornerCount; ++i) {
    const room::Corner& c = f.corners[i];
    glTexCoord2f(c.s, c.t);
    glVertex3f(c.x, c.y, c.z);
  }
  glEnd();
}

void drawRoomFaces(size_t first, size_t end) {
  for (size_t i = first; i < end; ++i) drawFace(room::kRoomFaces[i]);
}

}  // namespace

// Leaves lighting on, texturing off, colour (0.5, 0.5, 0.5) and brickTexture
// bound; the course triangles of the next frame rely on texturing being off.
void GolfWorld::drawRoom() {
  using namespace room;
  // The sky is unlit, so its brightness does not depend on the lights.
  glColor4f(1, 1, 1, 1);
  glDisable(GL_LIGHTING);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, skyTexture);
  drawRoomFaces(0, kSkyEnd);

  glEnable(GL_LIGHTING);
  glColor3f(0.2f, 0.2f, 0.2f);
  glBindTexture(GL_TEXTURE_2D, rockTexture);
  drawRoomFaces(kSkyEnd, kBeamEnd);

  glColor3f(0.3f, 0.3f, 0.3f);
  drawRoomFaces(kBeamEnd, kSlabEnd);

  glColor3f(1, 1, 1);
  glBindTexture(GL_TEXTURE_2D, groundTexture);
  drawRoomFaces(kSlabEnd, kUpperGroundEnd);

  glColor3f(0.7f, 0.7f, 0.7f);
  glBindTexture(GL_TEXTURE_2D, brickTexture);
  drawRoomFaces(kUpperGroundEnd, kTerraceWallEnd);

  glColor3f(1, 1, 1);
  glBindTexture(GL_TEXTURE_2D, groundTexture);
  drawRoomFaces(kTerraceWallEnd, kLowerGroundEnd);

  glColor3f(0.5f, 0.5f, 0.5f);
  glBindTexture(GL_TEXTURE_2D, brickTexture);
  drawRoomFaces(kLowerGroundEnd, kWallsEnd);

  glDisable(GL_TEXTURE_2D);
}

// Leaves texturing off, colour (1, 1, 1), hTexture bound, lighting as it was.
void GolfWorld::drawStairs() {
  glEnable(GL_TEXTURE_2D);
  float grey = -1;
  bool bound = false;
  room::Texture texture = room::Texture::H;
  for (const room::StairFace& f : room::kStairFaces) {
    if (f.grey != grey) {
      grey = f.grey;
      glColor3f(grey, grey, grey);
    }
    if (!bound || f.texture != texture) {
      texture = f.texture;
      bound = true;
      glBindTexture(GL_TEXTURE_2D, textureName(texture));
    }
    drawFace(f.face);
  }
  glColor3f(1, 1, 1);
  glDisable(GL_TEXTURE_2D);
}
