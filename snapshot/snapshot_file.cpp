// Reading and writing world files with the operating system's own calls, since
// a safe replace needs fsync and rename, which the standard streams do not offer.
#include "snapshot/snapshot_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

bool Fail(std::string& message, const std::string& path, const std::string& what, int error) {
  message = path + ": " + what + ": " + std::strerror(error);
  return false;
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {  // no progress and no reason: report it as a full disk
      errno = ENOSPC;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Once renamed, the new name lives in the directory; flushing it keeps the
// rename across a power cut. A directory that cannot be flushed is no reason
// to fail a write that is already whole.
void SyncDirectory(const std::string& path) {
  const int fd = open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)fsync(fd);
  close(fd);
}

// The mode a newly created file gets, as open(2) would give it.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Renaming over a device or a directory would replace it, not write into it.
bool IsReplaceable(const std::string& path, std::string& message) {
  struct stat target;
  if (stat(path.c_str(), &target) != 0 || S_ISREG(target.st_mode)) return true;
  message = path + ": not a regular file; a world is saved only as one";
  return false;
}

}  // namespace

bool CanWriteFileAtomically(const std::string& path, std::string& message) {
  if (!IsReplaceable(path, message)) return false;
  if (access(DirectoryOf(path).c_str(), W_OK | X_OK) != 0) return Fail(message, path, "cannot create a file beside it", errno);
  return true;
}

bool WriteFileAtomically(const std::string& path, const std::uint8_t* data, std::size_t size, std::string& message) {
  if (!IsReplaceable(path, message)) return false;
  std::string temporary = path + ".XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return Fail(message, path, "cannot create a file beside it", errno);
  const bool written = fchmod(fd, NewFileMode()) == 0 && WriteAll(fd, data, size) && fsync(fd) == 0;
  const int writeError = errno;
  const bool closed = close(fd) == 0;
  const int closeError = errno;
  if (!written || !closed) {
    unlink(temporary.c_str());
    return Fail(message, path, "cannot write", written ? closeError : writeError);
  }
  if (rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    unlink(temporary.c_str());
    return Fail(message, path, "cannot replace", error);
  }
  SyncDirectory(path);
  return true;
}

bool ReadWholeFile(const std::string& path, std::uint8_t* buffer, std::size_t capacity, std::size_t& size,
                   std::string& message) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Fail(message, path, "cannot open", errno);
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    message = path + ": not a regular file";
    return false;
  }
  size = 0;
  while (size <= capacity) {
    const ssize_t n = read(fd, buffer + size, capacity + 1 - size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      close(fd);
      return Fail(message, path, "cannot read", error);
    }
    if (n == 0) break;
    size += static_cast<std::size_t>(n);
  }
  close(fd);
  return true;
}
