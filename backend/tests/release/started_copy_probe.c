// A program packaged in place of the real one, to see which installed copy
// a launcher or a desktop entry starts: it appends the file it runs from and
// its arguments, each ended by a NUL (a path may hold a newline), to the file named by TARVANE_PROBE_OUT.
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

int main(int argc, char** argv) {
  const char* out_path = getenv("TARVANE_PROBE_OUT");
  char self[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (out_path == NULL || length < 0) return 2;
  self[length] = '\0';
  FILE* out = fopen(out_path, "a");
  if (out == NULL) return 2;
  fprintf(out, "%s%c", self, 0);
  for (int i = 1; i < argc; ++i) fprintf(out, "%s%c", argv[i], 0);
  // A second build of the same version differs in this text only.
  fprintf(out, "%s%c", PROBE_BUILD, 0);
  return fclose(out) == 0 ? 0 : 2;
}
