/*
 * Prints the message as "caption: text" and returns without waiting.
 */
#include <cstdio>

#include "platform/message_box.h"

namespace platform {

void showMessageBox(const char* text, const char* caption) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
}

}  // namespace platform
