// The message box through SDL2: a warning box with the caption as its title,
// the text and an OK button, closed by OK, Return, Escape or the window
// manager. SDL needs no initialisation for it and opens its own connection to
// the display. Where it cannot show a box (no display) the caption and text
// go to standard error instead.
#include <SDL.h>

#include <cstdio>

#include "platform/message_box.h"

namespace platform {

void showMessageBox(const char* text, const char* caption) {
  if (text == nullptr) text = "";
  if (caption == nullptr) caption = "";
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, caption, text, nullptr) != 0) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
  }
}

}  // namespace platform
