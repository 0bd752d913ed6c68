// Counts the frames a program shows: loaded with LD_PRELOAD, it wraps SDL_RenderPresent and
// SDL_GL_SwapWindow and rewrites the count into the file named by PRESENT_COUNT_FILE after each.
// window_frame.sh reads it together with the process's CPU time from /proc.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

static long frames;

static void count(void) {
  ++frames;
  const char* path = getenv("PRESENT_COUNT_FILE");
  if (!path) return;
  FILE* f = fopen(path, "w");
  if (!f) return;
  fprintf(f, "%ld\n", frames);
  fclose(f);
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
