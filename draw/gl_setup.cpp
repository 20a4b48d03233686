// The GL state the game sets once, after the window is made and before the
// first frame: the projection, the lights, fog and the course's shine.
#include "draw/gl_setup.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "camera/views.h"

namespace {

const GLfloat ambienceOne[] = {0.1f, 0.1f, 0.1f, 1.0f};
const GLfloat diffuseOne[] = {0.5f, 0.4f, 0.0f, 1.0f};
const GLfloat light_specularOne[] = {0.0f, 0.0f, 0.0f, 1.0f};
const GLfloat LightPositionOne[] = {35.0f, 20.0f, -5.0f, 1.0f};

const GLfloat ambienceTwo[] = {0.0f, 0.0f, 0.0f, 1.0f};
const GLfloat diffuseTwo[] = {0.3f, 0.3f, 0.0f, 1.0f};
const GLfloat light_specularTwo[] = {1.0f, 1.0f, 0.0f, 1.0f};
const GLfloat LightPositionTwo[] = {5.0f, 5.0f, -20.0f, 20.0f};  // the point (0.25, 0.25, -1)

const GLfloat ambienceThree[] = {0.0f, 0.0f, 0.0f, 1.0f};
const GLfloat diffuseThree[] = {0.3f, 0.0f, 0.0f, 1.0f};
const GLfloat light_specularThree[] = {1.0f, 0.0f, 0.0f, 1.0f};
const GLfloat LightPositionThree[] = {-5.0f, -5.0f, 0.0f, 1.0f};

const GLint fogMode[] = {GL_EXP, GL_EXP2, GL_LINEAR};
const GLint fogfilter = 1;  // GL_EXP2
const GLfloat fogColor[] = {0.25f, 0.25f, 0.25f, 0.0f};
const GLfloat g_Shine = 50.0f;

void setLight(GLenum light, const GLfloat* ambient, const GLfloat* diffuse, const GLfloat* position,
              const GLfloat* specular) {
  glLightfv(light, GL_AMBIENT, ambient);
  glLightfv(light, GL_DIFFUSE, diffuse);
  glLightfv(light, GL_POSITION, position);
  glLightfv(light, GL_SPECULAR, specular);
  glEnable(light);
}

}  // namespace

void setFixedGlState() {
  // The projection is never set again; reshape keeps the viewport square so
  // the aspect of 1 stays right.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, 1.0, 1.0, 100.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();

  glClearColor(0.2f, 0.2f, 0.2f, 0.0f);
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glEnable(GL_TEXTURE_2D);
  glShadeModel(GL_SMOOTH);

  // Given while the model-view matrix is the identity and never again, so the
  // lights stay fixed to the viewer whatever the camera does.
  setLight(GL_LIGHT0, ambienceOne, diffuseOne, LightPositionOne, light_specularOne);
  setLight(GL_LIGHT1, ambienceTwo, diffuseTwo, LightPositionTwo, light_specularTwo);
  setLight(GL_LIGHT2, ambienceThree, diffuseThree, LightPositionThree, light_specularThree);
  glEnable(GL_LIGHTING);
  glEnable(GL_COLOR_MATERIAL);

  glFogi(GL_FOG_MODE, fogMode[fogfilter]);
  glFogfv(GL_FOG_COLOR, fogColor);
  glFogf(GL_FOG_DENSITY, kFogDensity);
  glHint(GL_FOG_HINT, GL_DONT_CARE);
  glFogf(GL_FOG_START, 4.0f);  // start and end matter only to GL_LINEAR
  glFogf(GL_FOG_END, 5.0f);
  glEnable(GL_FOG);

  const GLfloat specular[] = {0.71f, 0.71f, 0.71f, 1.0f};
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, g_Shine);
}
