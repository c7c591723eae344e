#include "updater/installer.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>

#include "core/logging.hpp"

namespace tarvane::updater {
namespace {

constexpr std::string_view log_target = "tarvane_admin_lib::updater";

AppError install_failed(std::string what) { return AppError::internal("a frissítés telepítése sikertelen: " + what); }

std::string errno_text(int error) { return std::strerror(error); }

// The texts as the null-ended vector of pointers the exec calls take.
std::vector<char*> argument_vector(std::vector<std::string>& arguments) {
  std::vector<char*> vector;
  for (std::string& argument : arguments) vector.push_back(argument.data());
  vector.push_back(nullptr);
  return vector;
}

// How the installer ended, and the last line it wrote to its error output:
// an installer that fails says there why (a missing library, a full disk).
struct InstallerEnd {
  int exit_status = 0;
  std::string last_error_line;
};

std::string last_line(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
  const std::size_t start = text.rfind('\n');
  return std::string(start == std::string_view::npos ? text : text.substr(start + 1));
}

// The environment with TMPDIR set to `folder`: every temporary file the
// package makes stays in the private folder (it unpacks itself beside the
// install, never in TMPDIR).
Environment with_temporary_folder(const Environment& environment, const std::string& folder) {
  Environment variables;
  for (const std::string& variable : environment) {
    if (!variable.starts_with("TMPDIR=")) variables.push_back(variable);
  }
  variables.push_back("TMPDIR=" + folder);
  return variables;
}

// Closes the descriptor when it goes.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// Of a chatty installer only the end is kept: it says why it failed.
constexpr std::size_t kept_output = 64 * 1024;

// Reads what is there to read now; false once the writing ends are closed.
bool drain(int fd, std::string& output) {
  char buffer[4096];
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count > 0) {
      output.append(buffer, static_cast<std::size_t>(count));
      if (output.size() > kept_output) output.erase(0, output.size() - kept_output);
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    return count < 0 && errno == EAGAIN;
  }
}

Result<int> wait_for(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return fail(install_failed("a telepítőre várás sikertelen: " + errno_text(errno)));
  }
  return status;
}

// The installer runs in a process group of its own, so that one stuck past
// the limit is stopped with whatever it started. Its own exit ends the wait:
// a process it left behind holding its error output does not.
Result<InstallerEnd> run_and_wait(const std::string& path, const std::string& folder,
                                  const std::vector<std::string>& arguments, const Environment& environment,
                                  std::chrono::milliseconds time_limit) {
  std::vector<std::string> all{path};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv = argument_vector(all);
  Environment variables = with_temporary_folder(environment, folder);
  std::vector<char*> envp = argument_vector(variables);
  int error_pipe[2];
  if (::pipe2(error_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
    return fail(install_failed("a telepítő nem indítható: " + errno_text(errno)));
  Descriptor error_output_end{error_pipe[0]};
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  // Its standard output is the program's log: an installer has nothing to put there.
  ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  ::posix_spawn_file_actions_adddup2(&actions, error_pipe[1], STDERR_FILENO);
  ::posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawnattr_t attributes;
  ::posix_spawnattr_init(&attributes);
  ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  ::posix_spawnattr_setpgroup(&attributes, 0);
  pid_t child = 0;
  const int spawned = ::posix_spawn(&child, path.c_str(), &actions, &attributes, argv.data(), envp.data());
  ::posix_spawnattr_destroy(&attributes);
  ::posix_spawn_file_actions_destroy(&actions);
  ::close(error_pipe[1]);
  if (spawned != 0) return fail(install_failed("a telepítő nem indítható: " + errno_text(spawned)));
  Descriptor exited{static_cast<int>(::syscall(SYS_pidfd_open, child, 0))};
  if (exited.fd < 0) {
    const int error_number = errno;
    ::kill(-child, SIGKILL);
    (void)wait_for(child);
    return fail(install_failed("a telepítőre várás sikertelen: " + errno_text(error_number)));
  }

  std::string error_output;
  bool output_open = true;
  bool ended = false;
  const auto deadline = std::chrono::steady_clock::now() + time_limit;
  while (!ended) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      ::kill(-child, SIGKILL);
      (void)wait_for(child);
      log::warn(log_target, "a telepítő túllépte az időkorlátot", {{"output", error_output}});
      return fail(install_failed(fmt::format("a telepítő {} másodperc alatt sem végzett, leállítva",
                                             std::chrono::ceil<std::chrono::seconds>(time_limit).count())));
    }
    pollfd watched[2] = {{.fd = exited.fd, .events = POLLIN, .revents = 0},
                         {.fd = error_output_end.fd, .events = POLLIN, .revents = 0}};
    const int ready = ::poll(watched, output_open ? 2 : 1, static_cast<int>(std::min<long long>(left.count(), 60'000)));
    if (ready < 0 && errno != EINTR) {
      const int error_number = errno;
      ::kill(-child, SIGKILL);
      (void)wait_for(child);
      return fail(install_failed("a telepítőre várás sikertelen: " + errno_text(error_number)));
    }
    if (output_open && watched[1].revents != 0) output_open = drain(error_output_end.fd, error_output);
    ended = (watched[0].revents & POLLIN) != 0;
  }
  if (output_open) drain(error_output_end.fd, error_output);
  auto status = wait_for(child);
  if (!status) return fail(status);
  if (!error_output.empty()) log::warn(log_target, "a telepítő hibakimenete", {{"output", error_output}});
  if (WIFEXITED(*status)) return InstallerEnd{WEXITSTATUS(*status), last_line(error_output)};
  return fail(install_failed(fmt::format("a telepítő jelzéssel állt le: {}", WTERMSIG(*status))));
}

// The program a successful install put in place: the file the file system
// names /proc/self/exe still is the one this process started from, which an
// install does not change.
struct InstalledProgram {
  std::mutex mutex;
  std::optional<std::string> launcher;
};

InstalledProgram& installed_program() {
  static auto* installed = new InstalledProgram;
  return *installed;
}

// For the user whose home directory `environment` names (HOME, else the
// user's entry in the password file).
std::string installed_launcher(const Environment& environment) {
  return home_directory(environment) + "/.local/bin/tarvane-admin";
}

}  // namespace

Status run_installer(const UpdateFolder& folder, const std::vector<std::string>& arguments,
                     const Environment& environment, std::chrono::milliseconds time_limit) {
  log::info(log_target, "frissítés telepítése", {{"args", fmt::format("{}", fmt::join(arguments, " "))}});
  auto ended = run_and_wait(folder.package_path(), folder.path(), arguments, environment, time_limit);
  if (!ended) return fail(ended);
  // The installer names the disk and the room it lacks.
  if (ended->exit_status == installer_disk_full_status) {
    return fail(disk_failure(ended->last_error_line.empty() ? folder.path() : ended->last_error_line, ENOSPC));
  }
  if (ended->exit_status != 0) {
    std::string what = fmt::format("a telepítő kilépési kódja {}", ended->exit_status);
    if (!ended->last_error_line.empty()) what += ": " + ended->last_error_line;
    return fail(install_failed(std::move(what)));
  }
  InstalledProgram& installed = installed_program();
  std::lock_guard guard(installed.mutex);
  installed.launcher = installed_launcher(environment);
  return {};
}

Status restart_program(const std::vector<std::string>& arguments, const Environment& environment) {
  log::flush();
  std::fflush(stdout);
  std::fflush(stderr);
  std::vector<std::string> copy = arguments;
  if (copy.empty()) copy.emplace_back("tarvane-admin");
  std::vector<char*> argv = argument_vector(copy);
  Environment variables = environment;
  std::vector<char*> envp = argument_vector(variables);
  std::string program = "/proc/self/exe";
  {
    InstalledProgram& installed = installed_program();
    std::lock_guard guard(installed.mutex);
    if (installed.launcher) program = *installed.launcher;
  }
  ::execve(program.c_str(), argv.data(), envp.data());
  return fail(AppError::internal("az újraindítás sikertelen: " + program + ": " + errno_text(errno)));
}

}  // namespace tarvane::updater
