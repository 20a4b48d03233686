// Keyboard state and the cursor through Xlib, on a display connection of our
// own (GLUT keeps its connection to itself). Cursor positions are relative to
// the game window, which is the drawable current when the camera asks: the
// camera is only used while a frame is drawn.
#include <GL/glx.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdio>

#include "platform/input.h"

namespace platform {
namespace {

Display* display() {
  static Display* d = [] {
    Display* opened = XOpenDisplay(nullptr);
    if (opened == nullptr) {
      std::fprintf(stderr,
                   "input: cannot open the X display %s; mouse look and the camera keys "
                   "do nothing\n",
                   XDisplayName(nullptr));
    }
    return opened;
  }();
  return d;
}

Window gameWindow() {
  return static_cast<Window>(glXGetCurrentDrawable());
}

}  // namespace

bool isKeyDown(int upperCaseLetter) {
  if (upperCaseLetter < 'A' || upperCaseLetter > 'Z') return false;
  Display* d = display();
  if (d == nullptr) return false;
  // Letter keys carry the lower-case keysym in their first column, whatever
  // Shift or Caps Lock do to the character typed.
  const KeyCode code = XKeysymToKeycode(d, XK_a + (upperCaseLetter - 'A'));
  if (code == 0) return false;
  char keys[32];
  XQueryKeymap(d, keys);
  return (keys[code / 8] & (1 << (code % 8))) != 0;
}

bool cursorPosition(int& x, int& y) {
  Display* d = display();
  const Window w = gameWindow();
  if (d == nullptr || w == 0) return false;
  Window root, child;
  int rootX, rootY, windowX, windowY;
  unsigned int buttons;
  // False when the pointer is on another screen than the window.
  if (!XQueryPointer(d, w, &root, &child, &rootX, &rootY, &windowX, &windowY, &buttons))
    return false;
  x = windowX;
  y = windowY;
  return true;
}

void moveCursor(int x, int y) {
  Display* d = display();
  const Window w = gameWindow();
  if (d == nullptr || w == 0) return;
  XWarpPointer(d, None, w, 0, 0, 0, 0, x, y);
  XFlush(d);
}

bool sendKeyRepeatsAsPresses() {
  Display* d = glXGetCurrentDisplay();
  if (d == nullptr) return false;
  Bool supported = False;
  XkbSetDetectableAutoRepeat(d, True, &supported);
  return supported == True;
}

}  // namespace platform
