#include "updater/installer.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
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

// The private directory and the installer inside it, removed when done.
class PrivateFile {
 public:
  ~PrivateFile() {
    if (!file_.empty()) ::unlink(file_.c_str());
    if (!directory_.empty()) ::rmdir(directory_.c_str());
  }

  Status write(std::span<const std::uint8_t> content) {
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "tarvane-admin-update-XXXXXX").string();
    if (error) return fail(install_failed("nincs ideiglenes mappa: " + error.message()));
    // mkdtemp makes the directory with mode 0700.
    if (::mkdtemp(pattern.data()) == nullptr) return fail(install_failed("ideiglenes mappa: " + errno_text(errno)));
    directory_ = pattern;
    const std::string path = directory_ + "/tarvane-admin-setup";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700);
    if (fd < 0) return fail(install_failed("a telepítő nem hozható létre: " + errno_text(errno)));
    file_ = path;
    std::size_t written = 0;
    while (written < content.size()) {
      const ssize_t count = ::write(fd, content.data() + written, content.size() - written);
      if (count < 0 && errno == EINTR) continue;
      if (count < 0) {
        const int error_number = errno;
        ::close(fd);
        return fail(install_failed("a telepítő nem írható: " + errno_text(error_number)));
      }
      written += static_cast<std::size_t>(count);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0)
      return fail(install_failed("a telepítő nem írható: " + errno_text(errno)));
    return {};
  }

  const std::string& path() const { return file_; }

 private:
  std::string directory_;
  std::string file_;
};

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

Result<InstallerEnd> run_and_wait(const std::string& path, const std::vector<std::string>& arguments,
                                  const Environment& environment) {
  std::vector<std::string> all{path};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv = argument_vector(all);
  Environment variables = environment;
  std::vector<char*> envp = argument_vector(variables);
  int error_pipe[2];
  if (::pipe2(error_pipe, O_CLOEXEC) != 0)
    return fail(install_failed("a telepítő nem indítható: " + errno_text(errno)));
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_adddup2(&actions, error_pipe[1], STDERR_FILENO);
  pid_t child = 0;
  const int spawned = ::posix_spawn(&child, path.c_str(), &actions, nullptr, argv.data(), envp.data());
  ::posix_spawn_file_actions_destroy(&actions);
  ::close(error_pipe[1]);
  if (spawned != 0) {
    ::close(error_pipe[0]);
    return fail(install_failed("a telepítő nem indítható: " + errno_text(spawned)));
  }
  std::string error_output;
  char buffer[4096];
  for (;;) {
    const ssize_t count = ::read(error_pipe[0], buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    error_output.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(error_pipe[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return fail(install_failed("a telepítőre várás sikertelen: " + errno_text(errno)));
  }
  if (!error_output.empty()) log::warn(log_target, "a telepítő hibakimenete", {{"output", error_output}});
  if (WIFEXITED(status)) return InstallerEnd{WEXITSTATUS(status), last_line(error_output)};
  return fail(install_failed(fmt::format("a telepítő jelzéssel állt le: {}", WTERMSIG(status))));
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

std::string home_directory(const Environment& environment) {
  for (const std::string& variable : environment) {
    if (variable.starts_with("HOME=")) return variable.substr(5);
  }
  const passwd* entry = ::getpwuid(::getuid());
  return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

// For the user whose home directory `environment` names (HOME, else the
// user's entry in the password file).
std::string installed_launcher(const Environment& environment) {
  return home_directory(environment) + "/.local/bin/tarvane-admin";
}

}  // namespace

Status run_installer(std::span<const std::uint8_t> package, const std::vector<std::string>& arguments,
                     const Environment& environment) {
  PrivateFile installer;
  if (auto written = installer.write(package); !written) return written;
  log::info(log_target, "frissítés telepítése", {{"args", fmt::format("{}", fmt::join(arguments, " "))}});
  auto ended = run_and_wait(installer.path(), arguments, environment);
  if (!ended) return fail(ended);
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
