#pragma once
// In the sanitizer build ASan's leak check runs at the very end of the
// process, after GLUT's exit handler has closed the display, and closing it
// unloads Mesa's driver: what Mesa keeps to the end then shows as leaks of an
// unknown module, which no suppression can name (tests/lsan.supp), and the
// game's own would hide among them. So the game runs the check itself while
// the display is still open: when the window manager closes the window
// (GLUT closes the display before it ends the game), and at exit before
// GLUT's handler. A check, once run, is not run again. In other builds this
// does nothing.
#if defined(__SANITIZE_ADDRESS__)
#define WP_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WP_LEAK_CHECK 1
#endif
#endif

#ifdef WP_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

inline void checkLeaksNow() {
#ifdef WP_LEAK_CHECK
  __lsan_do_leak_check();
#endif
}
