// Rows appended with the operating system's own calls: the standard streams
// may split a row over two writes and keep half of it after a failure.
#include "lab/row_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

RowFile::~RowFile() {
  if (fd_ >= 0) close(fd_);
}

bool RowFile::Open(const std::string& path, std::string& message) {
  path_ = path;
  fd_ = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ >= 0) return true;
  message = path + ": cannot write: " + std::strerror(errno);
  return false;
}

bool RowFile::Append(const char* text, std::size_t size, std::string& message) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = write(fd_, text + done, size - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      // No progress and no reason is a full disk too.
      return Failed(n < 0 ? errno : ENOSPC, message);
    }
  }
  size_ += static_cast<off_t>(size);
  return true;
}

bool RowFile::Failed(int error, std::string& message) {
  // Whole rows only: what went out of this one goes again. A pipe cannot be cut, nor needs to.
  (void)ftruncate(fd_, size_);
  message = path_ + ": cannot write: " + std::strerror(error);
  return false;
}

bool RowFile::Close(std::string& message) {
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) == 0) return true;
  message = path_ + ": cannot write: " + std::strerror(errno);
  return false;
}
