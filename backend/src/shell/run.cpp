/*
 * Takes the process from its arguments to a running event loop. The steps before the loop prepare
 * the environment, logging, the context and GTK; the window and the application state are made in
 * a callback that the loop runs first. Nothing returns to the caller: the process ends through
 * end_process, with 101 when start-up fails.
 */
#include "shell/run.hpp"

#include <gtk/gtk.h>
#include <pthread.h>

#include <cstdio>
#include <cstring>
#include <optional>

#include "commands/registry.hpp"
#include "config/app_config.hpp"
#include "core/task_runtime.hpp"
#include "lib.hpp"
#include "shell/context.hpp"
#include "shell/page_rendering.hpp"
#include "shell/plugins.hpp"
#include "shell/startup_mark.hpp"
#include "shell/window.hpp"

namespace tarvane {
namespace shell {
namespace {

constexpr std::size_t context_stack_size = 8 * 1024 * 1024;

[[noreturn]] void fatal(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  end_process(101);
}

// The context is built on a thread of its own with an 8 MiB stack while the
// main thread waits for it.
ShellContext build_context_on_large_stack() {
  // The job lives on this function's stack and the thread writes into it, which holds because the
  // join below comes before any use or return.
  struct Job {
    std::optional<Result<ShellContext>> result;
  } job;
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, context_stack_size);
  pthread_t thread;
  const int created = pthread_create(
      &thread, &attributes,
      [](void* data) -> void* {
        static_cast<Job*>(data)->result = build_context();
        return nullptr;
      },
      &job);
  pthread_attr_destroy(&attributes);
  if (created != 0) fatal(std::string("unable to create thread with 8MiB stack: ") + std::strerror(created));
  if (const int joined = pthread_join(thread, nullptr); joined != 0) {
    fatal(std::string("failed to join on thread: ") + std::strerror(joined));
  }
  // Two failures are told apart: an empty optional means the thread stored nothing, and a Result
  // without a value carries build_context's own error.
  if (!job.result || !*job.result) {
    fatal("the generated context failed during its creation: " +
          (job.result ? job.result->error().message() : std::string("no result")));
  }
  return std::move(**job.result);
}

// Counts only a whole argument equal to the flag, and skips argv[0], the program's name.
bool has_flag(int argc, char** argv, std::string_view flag) {
  for (int i = 1; i < argc; ++i) {
    if (argv[i] == flag) return true;
  }
  return false;
}

struct Startup {
  ShellContext context;
  Dispatcher* dispatcher;
  bool automation;
};

// Runs once the loop has started: the window first, then the set-up step, all
// before the loop hands over any call from the page.
gboolean on_loop_ready(gpointer data) {
  auto* startup = static_cast<Startup*>(data);
  auto data_dir = resolve_data_dir();
  // Without a data directory the window still opens, with no storage path; the error is reported
  // only afterwards, as a set-up failure.
  std::optional<std::filesystem::path> storage;
  if (data_dir) storage = *data_dir;
  auto window = open_main_window({startup->context, *startup->dispatcher, storage, startup->automation});
  if (!window) fatal("Failed to setup app: " + window.error().message());

  const std::string setup_failed = "Failed to setup app: error encountered during setup hook: ";
  if (!data_dir) fatal(setup_failed + data_dir.error().message());
  auto state = setup_app(*data_dir);
  if (!state) fatal(setup_failed + state.error().message());
  // The state is registered within the same callback that started the page load, so it is in place
  // before the loop can deliver a call that needs it.
  startup->dispatcher->register_state(std::move(*state));
  mark_startup("setup_done");
  return G_SOURCE_REMOVE;
}

}  // namespace

void run_with_commands(int argc, char** argv, CommandTable table) {
  const bool automation = has_flag(argc, argv, automation_flag);
  // The order matters: the environment is saved before choose_page_rendering adds its variables,
  // and those are set before the context's thread starts, since setenv must not run beside other
  // threads.
  remember_start(argc, argv);
  choose_page_rendering(automation);
  install_logging();
  // Lives as long as the process, which ends with workers still running.
  auto* startup = new Startup{build_context_on_large_stack(), new Dispatcher(std::move(table)), automation};
  name_program();
  if (!gtk_init_check(&argc, &argv)) fatal("az alkalmazás futtatása sikertelen: a kijelző nem nyitható meg");
  mark_startup("gtk_ready");
  // High priority puts the callback ahead of ordinary events and idle work in the loop's first
  // turns.
  g_idle_add_full(G_PRIORITY_HIGH, on_loop_ready, startup, nullptr);
  gtk_main();
  end_process(0);
}

}  // namespace shell

int run(int argc, char** argv) { shell::run_with_commands(argc, argv, build_command_table()); }

}  // namespace tarvane
