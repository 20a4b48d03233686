/* A preloaded shim that stamps every buffer swap: for each glXSwapBuffers (or
 * SDL_GL_SwapWindow, which SDL programs reach through a pointer of their own)
 * it appends the monotonic clock, in nanoseconds as a little-endian 64-bit
 * integer, to the file named by WP_SWAP_LOG. tools/frame_rate.py builds it,
 * preloads it and reads the stamps. Without WP_SWAP_LOG it only forwards. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static int log_fd = -2; /* -2: not opened yet, -1: no log */

static void stamp(void) {
  if (log_fd == -2) {
    const char* path = getenv("WP_SWAP_LOG");
    log_fd = path ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
  }
  if (log_fd < 0) return;
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  int64_t ns = (int64_t)t.tv_sec * 1000000000 + t.tv_nsec;
  unsigned char b[8];
  for (int i = 0; i < 8; ++i) b[i] = (unsigned char)(ns >> (8 * i));
  if (write(log_fd, b, sizeof b) != (ssize_t)sizeof b) log_fd = -1;
}

void glXSwapBuffers(void* display, unsigned long drawable) {
  static void (*real)(void*, unsigned long);
  if (!real) real = (void (*)(void*, unsigned long))dlsym(RTLD_NEXT, "glXSwapBuffers");
  stamp();
  if (real) real(display, drawable);
}

void SDL_GL_SwapWindow(void* window) {
  static void (*real)(void*);
  if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
  stamp();
  if (real) real(window);
}
