// Starts a desktop entry the way the desktop does, through GLib: looks the
// id up in the XDG data directories, prints the file it found, runs its Exec
// line and exits with the started program's status.
#include <gio/gdesktopappinfo.h>
#include <stdio.h>
#include <sys/wait.h>

static void keep_pid(GDesktopAppInfo* info, GPid pid, gpointer data) {
  (void)info;
  *(GPid*)data = pid;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: desktop-entry-launch <desktop id>\n");
    return 64;
  }
  GDesktopAppInfo* info = g_desktop_app_info_new(argv[1]);
  if (info == NULL) {
    fprintf(stderr, "no loadable desktop entry %s\n", argv[1]);
    return 65;
  }
  printf("%s\n", g_desktop_app_info_get_filename(info));
  fflush(stdout);
  GPid pid = 0;
  GError* error = NULL;
  if (!g_desktop_app_info_launch_uris_as_manager(info, NULL, NULL, G_SPAWN_DO_NOT_REAP_CHILD, NULL, NULL, keep_pid,
                                                 &pid, &error)) {
    fprintf(stderr, "cannot start %s: %s\n", argv[1], error->message);
    return 66;
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return 67;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 68;
}
