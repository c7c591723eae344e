#include "updater/installer.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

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

Result<int> run_and_wait(const std::string& path, const std::vector<std::string>& arguments,
                         const Environment& environment) {
  std::vector<std::string> all{path};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv = argument_vector(all);
  Environment variables = environment;
  std::vector<char*> envp = argument_vector(variables);
  pid_t child = 0;
  if (const int error = ::posix_spawn(&child, path.c_str(), nullptr, nullptr, argv.data(), envp.data()); error != 0) {
    return fail(install_failed("a telepítő nem indítható: " + errno_text(error)));
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return fail(install_failed("a telepítőre várás sikertelen: " + errno_text(errno)));
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return fail(install_failed(fmt::format("a telepítő jelzéssel állt le: {}", WTERMSIG(status))));
}

}  // namespace

Status run_installer(std::span<const std::uint8_t> package, const std::vector<std::string>& arguments,
                     const Environment& environment) {
  PrivateFile installer;
  if (auto written = installer.write(package); !written) return written;
  log::info(log_target, "frissítés telepítése", {{"args", fmt::format("{}", fmt::join(arguments, " "))}});
  auto exit_status = run_and_wait(installer.path(), arguments, environment);
  if (!exit_status) return fail(exit_status);
  if (*exit_status != 0) return fail(install_failed(fmt::format("a telepítő kilépési kódja {}", *exit_status)));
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
  ::execve("/proc/self/exe", argv.data(), envp.data());
  return fail(AppError::internal("az újraindítás sikertelen: " + errno_text(errno)));
}

}  // namespace tarvane::updater
