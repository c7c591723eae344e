#pragma once
// Exports run in a child process, so that what they need of the system (a
// temporary directory on a file system of its own, no /proc, few
// descriptors) stays there: the child runs its body alone and hands back the
// text it returns.

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

namespace tarvane::report_test {

// What `body` returned in a child process, followed by how the child ended
// when it did not end by itself.
inline std::string in_child(const std::function<std::string()>& body) {
  int ends[2];
  if (::pipe(ends) != 0) return std::string("pipe: ") + std::strerror(errno);
  const pid_t child = ::fork();
  if (child < 0) return std::string("fork: ") + std::strerror(errno);
  if (child == 0) {
    ::close(ends[0]);
    const std::string told = body();
    std::size_t done = 0;
    while (done < told.size()) {
      const ssize_t count = ::write(ends[1], told.data() + done, told.size() - done);
      if (count <= 0) ::_exit(2);
      done += static_cast<std::size_t>(count);
    }
    ::_exit(0);
  }
  ::close(ends[1]);
  std::string told;
  char buffer[4096];
  for (ssize_t count; (count = ::read(ends[0], buffer, sizeof buffer)) != 0;) {
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) break;
    told.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(ends[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    told += " (child ended with status " + std::to_string(status) + ")";
  return told;
}

// Marks a child's answer that the system refused what the test needs.
inline const std::string refused_mark = "refused: ";

// In a child: a mount namespace of its own with an empty tmpfs of `size`
// (as mount(8) reads it) over `directory`. "" once done, else the refusal.
inline std::string private_tmpfs(const std::filesystem::path& directory, const std::string& size) {
  if (::unshare(CLONE_NEWNS) != 0) return refused_mark + "unshare: " + std::strerror(errno);
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    return refused_mark + "private mounts: " + std::strerror(errno);
  }
  if (::mount("tmpfs", directory.c_str(), "tmpfs", 0, ("size=" + size).c_str()) != 0) {
    return refused_mark + "tmpfs: " + std::strerror(errno);
  }
  return "";
}

// The descriptors open below `bound`.
inline int open_descriptors_below(int bound) {
  int open = 0;
  for (int descriptor = 0; descriptor < bound; ++descriptor) open += ::fcntl(descriptor, F_GETFD) != -1 ? 1 : 0;
  return open;
}

// In a child: a descriptor limit that leaves exactly `free` descriptors to
// open. "" once set, else the refusal.
inline std::string leave_descriptors(int free) {
  int limit = 0;
  for (int found = 0; found < free; ++limit) found += ::fcntl(limit, F_GETFD) == -1 ? 1 : 0;
  const rlimit lowered{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
  if (::setrlimit(RLIMIT_NOFILE, &lowered) != 0) return refused_mark + "setrlimit: " + std::strerror(errno);
  return "";
}

}  // namespace tarvane::report_test
