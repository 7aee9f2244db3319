// Whole-file writes and reads: a write is all or nothing under the real name,
// and leaves no temporary file behind, whatever fails.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "snapshot/snapshot_file.h"

namespace {

// A fresh directory for one test, removed with whatever is left in it.
struct ScratchDirectory {
  std::string path;
  ScratchDirectory() {
    char name[] = "/tmp/snapshot-file-test-XXXXXX";
    path = mkdtemp(name);
  }
  ~ScratchDirectory() {
    chmod(path.c_str(), 0755);
    for (const std::string& entry : Entries()) std::remove((path + "/" + entry).c_str());
    rmdir(path.c_str());
  }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    DIR* dir = opendir(path.c_str());
    while (dirent* e = dir != nullptr ? readdir(dir) : nullptr)
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
    if (dir != nullptr) closedir(dir);
    return names;
  }
};

std::vector<std::uint8_t> Bytes(std::size_t n, std::uint8_t fill) { return std::vector<std::uint8_t>(n, fill); }

std::vector<std::uint8_t> Read(const std::string& path) {
  std::vector<std::uint8_t> buffer(1 << 20);
  std::size_t size = 0;
  std::string message;
  if (!ReadWholeFile(path, buffer.data(), buffer.size() - 1, size, message)) return {};
  buffer.resize(size);
  return buffer;
}

// Root may write anywhere; a test of a refused write runs as nobody instead.
void DropRoot() {
  if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) std::_Exit(99);
}

// For a death test: writes size bytes, prints the message and exits 0 when the
// write was refused.
[[noreturn]] void WriteExpectingFailure(const std::string& path, std::size_t size) {
  std::string message;
  const bool written = WriteFileAtomically(path, Bytes(size, 4).data(), size, message);
  std::fprintf(stderr, "%s\n", message.c_str());
  std::exit(written ? 1 : 0);
}

void LimitFileSize(rlim_t bytes) {
  std::signal(SIGXFSZ, SIG_IGN);  // report the write's failure rather than end the process
  const rlimit limit{bytes, bytes};
  setrlimit(RLIMIT_FSIZE, &limit);
}

}  // namespace

TEST(SnapshotFile, WritesTheWholeFileAndNothingBeside) {
  ScratchDirectory dir;
  const std::string path = dir.path + "/world";
  std::string message;
  ASSERT_TRUE(WriteFileAtomically(path, Bytes(5000, 7).data(), 5000, message)) << message;
  EXPECT_EQ(Read(path), Bytes(5000, 7));
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"world"});
}

TEST(SnapshotFile, ReplacesAnOlderFileWhole) {
  ScratchDirectory dir;
  const std::string path = dir.path + "/world";
  std::string message;
  ASSERT_TRUE(WriteFileAtomically(path, Bytes(9000, 1).data(), 9000, message)) << message;
  ASSERT_TRUE(WriteFileAtomically(path, Bytes(100, 2).data(), 100, message)) << message;
  EXPECT_EQ(Read(path), Bytes(100, 2));
  EXPECT_EQ(dir.Entries().size(), 1u);
}

TEST(SnapshotFile, ReadOnlyDirectoryGetsNoFileAndOneLine) {
  ScratchDirectory dir;
  chmod(dir.path.c_str(), 0555);
  const std::string path = dir.path + "/world";
  EXPECT_EXIT(
      {
        DropRoot();
        WriteExpectingFailure(path, 10);
      },
      testing::ExitedWithCode(0), "^" + path + ": cannot create a file beside it: Permission denied\n$");
  EXPECT_TRUE(dir.Entries().empty());
}

// A file-size limit fails the write part way, as a full disk does: the old
// file stays whole under its name and the temporary file is gone.
TEST(SnapshotFile, FullDiskLeavesTheOldFileAndNoTemporary) {
  ScratchDirectory dir;
  const std::string path = dir.path + "/world";
  std::string message;
  ASSERT_TRUE(WriteFileAtomically(path, Bytes(100, 3).data(), 100, message)) << message;
  EXPECT_EXIT(
      {
        LimitFileSize(4096);
        WriteExpectingFailure(path, 100000);
      },
      testing::ExitedWithCode(0), "^" + path + ": cannot write: File too large\n$");
  EXPECT_EQ(Read(path), Bytes(100, 3));
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"world"});
}

TEST(SnapshotFile, DeviceIsNotReplaced) {
  std::string message;
  EXPECT_FALSE(WriteFileAtomically("/dev/full", Bytes(10, 1).data(), 10, message));
  EXPECT_EQ(message, "/dev/full: not a regular file; a world is saved only as one");
  struct stat info;
  ASSERT_EQ(stat("/dev/full", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
}

TEST(SnapshotFile, ReadNamesTheFileThatIsMissingOrNoFile) {
  ScratchDirectory dir;
  std::uint8_t buffer[16];
  std::size_t size = 0;
  std::string message;
  EXPECT_FALSE(ReadWholeFile(dir.path + "/none", buffer, 15, size, message));
  EXPECT_EQ(message, dir.path + "/none: cannot open: No such file or directory");
  EXPECT_FALSE(ReadWholeFile(dir.path, buffer, 15, size, message));
  EXPECT_EQ(message, dir.path + ": not a regular file");
}

TEST(SnapshotFile, ReadSeesAFileLongerThanTheRoom) {
  ScratchDirectory dir;
  const std::string path = dir.path + "/long";
  std::string message;
  ASSERT_TRUE(WriteFileAtomically(path, Bytes(100, 5).data(), 100, message));
  std::uint8_t buffer[11];
  std::size_t size = 0;
  ASSERT_TRUE(ReadWholeFile(path, buffer, 10, size, message));
  EXPECT_EQ(size, 11u);
}
