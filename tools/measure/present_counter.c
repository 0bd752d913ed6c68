// Counts the frames a program shows: loaded with LD_PRELOAD, it wraps SDL_RenderPresent and
// SDL_GL_SwapWindow and keeps the count, as 20 digits and a newline, in the file named by
// PRESENT_COUNT_FILE. The file is mapped into memory once, so counting costs no system call per
// frame (rewriting the file each frame would add to the very CPU time being measured).
// window_frame.sh reads it together with the process's CPU time from /proc.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

enum { kDigits = 20 };
static long frames;
static char* shown;  // the mapped file, or null when it cannot be had

static void count(void) {
  static int opened;
  if (!opened) {
    opened = 1;
    const char* path = getenv("PRESENT_COUNT_FILE");
    int fd = path ? open(path, O_RDWR | O_CREAT | O_TRUNC, 0644) : -1;
    if (fd >= 0 && ftruncate(fd, kDigits + 1) == 0) {
      void* m = mmap(NULL, kDigits + 1, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
      if (m != MAP_FAILED) shown = m;
    }
    if (fd >= 0) close(fd);
  }
  ++frames;
  if (!shown) return;
  long n = frames;
  for (int i = kDigits - 1; i >= 0; --i, n /= 10) shown[i] = (char)('0' + n % 10);
  shown[kDigits] = '\n';
}

void SDL_RenderPresent(void* renderer) {
  static void (*real)(void*);
  if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  real(renderer);
  count();
}

void SDL_GL_SwapWindow(void* window) {
  static void (*real)(void*);
  if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
  real(window);
  count();
}
