// Whole-file writes and reads: a write is all or nothing under the real name,
// and leaves no temporary file behind, whatever fails, also when the writer is
// killed, and removes no file it did not make; links are followed, but never
// by a new file's write; a check tells what a write would meet; two spellings
// of one file, one folder under two names too, are seen to be one.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/testing.h"

namespace {

// A fresh directory for one test, removed with whatever is left in it.
struct ScratchDirectory {
  std::string path;
  ScratchDirectory() {
    char name[] = "/tmp/files-test-XXXXXX";
    path = mkdtemp(name);
  }
  ~ScratchDirectory() {
    chmod(path.c_str(), 0755);
    std::system(("rm -rf '" + path + "'").c_str());
  }
  std::string operator/(const std::string& name) const { return path + "/" + name; }
  std::vector<std::string> Entries(const std::string& under = "") const {
    std::vector<std::string> names;
    DIR* dir = opendir(under.empty() ? path.c_str() : (path + "/" + under).c_str());
    while (dirent* e = dir != nullptr ? readdir(dir) : nullptr)
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
    if (dir != nullptr) closedir(dir);
    std::sort(names.begin(), names.end());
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

[[nodiscard]] ::testing::AssertionResult MakeFile(const std::string& path, const char* text = "x") {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (f == nullptr) return ::testing::AssertionFailure() << "cannot make " << path;
  std::fputs(text, f);
  std::fclose(f);
  return ::testing::AssertionSuccess();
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

// For a death test: a write by another process, as the next run's save is.
[[noreturn]] void WriteInAnotherProcess(const std::string& path, bool named) {
  ForceNamedTemporaryFiles(named);
  std::string message;
  const bool written = WriteFileAtomically(path, Bytes(10, 9).data(), 10, message);
  std::fprintf(stderr, "%s\n", message.c_str());
  std::exit(written ? 0 : 1);
}

void LimitFileSize(rlim_t bytes) {
  const rlimit limit{bytes, bytes};
  setrlimit(RLIMIT_FSIZE, &limit);
}

}  // namespace

// Every write behaves the same on a file system with unnamed temporary files
// and, the second way, on one without.
class FileWrites : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override { ForceNamedTemporaryFiles(GetParam()); }
  void TearDown() override { ForceNamedTemporaryFiles(false); }
};

INSTANTIATE_TEST_SUITE_P(Ways, FileWrites, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& way) { return way.param ? "Named" : "Unnamed"; });

TEST_P(FileWrites, WritesTheWholeFileAndNothingBeside) {
  ScratchDirectory dir;
  const std::string path = dir / "world";
  std::string message;
  ASSERT_TRUE(WriteFileAtomically(path, Bytes(5000, 7).data(), 5000, message)) << message;
  EXPECT_EQ(Read(path), Bytes(5000, 7));
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"world"});
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);  // as any new file gets
}

TEST_P(FileWrites, ReplacesAnOlderFileWhole) {
  ScratchDirectory dir;
  const std::string path = dir / "world";
  std::string message;
  ASSERT_TRUE(WriteFileAtomically(path, Bytes(9000, 1).data(), 9000, message)) << message;
  ASSERT_TRUE(WriteFileAtomically(path, Bytes(100, 2).data(), 100, message)) << message;
  EXPECT_EQ(Read(path), Bytes(100, 2));
  EXPECT_EQ(dir.Entries().size(), 1u);
}

TEST_P(FileWrites, ReadOnlyDirectoryGetsNoFileAndOneLine) {
  ScratchDirectory dir;
  chmod(dir.path.c_str(), 0555);
  const std::string path = dir / "world";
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
TEST_P(FileWrites, FullDiskLeavesTheOldFileAndNoTemporary) {
  ScratchDirectory dir;
  const std::string path = dir / "world";
  std::string message;
  ASSERT_TRUE(WriteFileAtomically(path, Bytes(100, 3).data(), 100, message)) << message;
  EXPECT_EXIT(
      {
        std::signal(SIGXFSZ, SIG_IGN);  // report the write's failure rather than end the process
        LimitFileSize(4096);
        WriteExpectingFailure(path, 100000);
      },
      testing::ExitedWithCode(0), "^" + path + ": cannot write: File too large\n$");
  EXPECT_EQ(Read(path), Bytes(100, 3));
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"world"});
}

// A writer killed part way (here by the file-size limit's own signal) leaves
// the old file whole under its name. With unnamed files nothing else is left;
// without, the temporary file it left is removed by the next write into that
// directory, a later run's.
TEST_P(FileWrites, KilledWriterLeavesNothingTheNextWriteDoesNotRemove) {
  ScratchDirectory dir;
  const std::string path = dir / "world";
  ASSERT_TRUE(MakeFile(path, "old"));  // not written here: this process's own first write would look for leftovers
  EXPECT_EXIT(
      {
        ForceNamedTemporaryFiles(GetParam());
        std::signal(SIGXFSZ, SIG_DFL);
        LimitFileSize(65536);
        WriteExpectingFailure(path, 1 << 20);
      },
      testing::KilledBySignal(SIGXFSZ), "");
  EXPECT_EQ(Read(path), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
  const std::vector<std::string> left = dir.Entries();
  if (GetParam()) {
    ASSERT_EQ(left.size(), 2u);  // the killed writer's temporary file, a name beside the world's
    EXPECT_EQ(left[1].rfind("world.saving.", 0), 0u) << left[1];
  } else {
    EXPECT_EQ(left, std::vector<std::string>{"world"});
  }
  EXPECT_EXIT(WriteInAnotherProcess(dir / "other", GetParam()), testing::ExitedWithCode(0), "");
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"other", "world"}));
}

// A link is followed as editors follow it: the file it leads to is replaced in
// its own directory, and the link is left as it was; one that leads nowhere yet
// makes the file it names.
TEST_P(FileWrites, LinkIsFollowedAndKept) {
  ScratchDirectory dir;
  ASSERT_EQ(mkdir((dir / "kept").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((dir / "links").c_str(), 0755), 0);
  ASSERT_TRUE(MakeFile(dir / "kept/world", "old"));
  ASSERT_EQ(symlink("../kept/world", (dir / "links/to-world").c_str()), 0);
  ASSERT_EQ(symlink("to-world", (dir / "links/to-link").c_str()), 0);
  ASSERT_EQ(symlink("../kept/new", (dir / "links/to-new").c_str()), 0);
  std::string message;
  ASSERT_TRUE(WriteFileAtomically(dir / "links/to-link", Bytes(50, 6).data(), 50, message)) << message;
  ASSERT_TRUE(WriteFileAtomically(dir / "links/to-new", Bytes(60, 8).data(), 60, message)) << message;
  EXPECT_EQ(Read(dir / "kept/world"), Bytes(50, 6));
  EXPECT_EQ(Read(dir / "kept/new"), Bytes(60, 8));
  EXPECT_EQ(dir.Entries("kept"), (std::vector<std::string>{"new", "world"}));
  EXPECT_EQ(dir.Entries("links"), (std::vector<std::string>{"to-link", "to-new", "to-world"}));
  char link[64] = {};
  ASSERT_GT(readlink((dir / "links/to-link").c_str(), link, sizeof link - 1), 0);
  EXPECT_STREQ(link, "to-world");
}

TEST(Files, DeviceIsNotReplaced) {
  std::string message;
  EXPECT_FALSE(WriteFileAtomically("/dev/full", Bytes(10, 1).data(), 10, message));
  EXPECT_EQ(message, "/dev/full: not a regular file");
  struct stat info;
  ASSERT_EQ(stat("/dev/full", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
}

namespace {

// A temporary file as a writer killed part way leaves it on a file system
// without unnamed files, moved into dir from a directory of its own (where
// the next writer's first look cannot take it); its name.
std::string LeaveTemporaryFile(const ScratchDirectory& dir, const std::string& name) {
  const ScratchDirectory workshop;
  EXPECT_EXIT(
      {
        ForceNamedTemporaryFiles(true);
        std::signal(SIGXFSZ, SIG_DFL);
        LimitFileSize(65536);
        WriteExpectingFailure(workshop / name, 1 << 20);
      },
      testing::KilledBySignal(SIGXFSZ), "");
  const std::vector<std::string> left = workshop.Entries();
  if (left.size() != 1 || left[0].rfind(name + ".saving.", 0) != 0) {
    ADD_FAILURE() << "the killed writer of " << name << " left " << left.size() << " files";
    return "";
  }
  EXPECT_EQ(rename((workshop / left[0]).c_str(), (dir / left[0]).c_str()), 0);
  return left[0];
}

void Copy(const std::string& from, const std::string& to) {
  const std::vector<std::uint8_t> bytes = Read(from);
  std::FILE* f = std::fopen(to.c_str(), "wb");
  ASSERT_NE(f, nullptr) << to;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

}  // namespace

// The first write of a process into a directory removes the temporary files
// there that a killed writer left, and nothing else: not one whose writer
// still writes, not one the program keeps (by the file, or by a name the file
// came to later), not a copy of one under another such name, not a file that
// merely has such a name (a backup, notes), not a link of that name.
TEST(Files, OnlyAbandonedTemporaryFilesAreRemoved) {
  ScratchDirectory dir;
  const std::string abandoned = LeaveTemporaryFile(dir, "a.world");
  const std::string live = LeaveTemporaryFile(dir, "b.world");
  const std::string keptFile = LeaveTemporaryFile(dir, "c.world");
  const std::string keptLater = LeaveTemporaryFile(dir, "d.world");
  ASSERT_FALSE(abandoned.empty() || live.empty() || keptFile.empty() || keptLater.empty());
  const int held = open((dir / live).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);  // as its writer holds it
  Copy(dir / abandoned, dir / "copy.world.saving.Ab3dE9");
  const std::vector<std::string> others = {"e.world.saving.short", "f.world.saving.not-ok", "g.world.backup",
                                           ".saving.Ab3dE9",       "h.world.saving.Ab3dE9x", "day1.saving.backup",
                                           "thesis.saving.draft1"};
  for (const std::string& name : others) ASSERT_TRUE(MakeFile(dir / name));
  ASSERT_TRUE(MakeFile(dir / "outside"));
  ASSERT_EQ(symlink("outside", (dir / "i.world.saving.Link01").c_str()), 0);
  // Free when it is kept, the name gets a killed writer's file before the look.
  const std::string later = "run.csv.saving." + keptLater.substr(keptLater.size() - 6);
  EXPECT_EXIT(
      {
        KeepFromCleanup(dir / keptFile);
        KeepFromCleanup(dir / later);
        if (rename((dir / keptLater).c_str(), (dir / later).c_str()) != 0) std::exit(2);
        WriteInAnotherProcess(dir / "new.world", false);
      },
      testing::ExitedWithCode(0), "");
  close(held);
  std::vector<std::string> expected = others;
  expected.insert(expected.end(), {live, keptFile, later, "copy.world.saving.Ab3dE9", "i.world.saving.Link01",
                                   "new.world", "outside"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(dir.Entries(), expected);
  EXPECT_EQ(Read(dir / "outside"), (std::vector<std::uint8_t>{'x'}));
}

// A new file only: a name already there (a file, a directory, a link that
// leads to a file or nowhere) is neither replaced nor written through, and the
// write is refused in one line with nothing left beside it.
TEST_P(FileWrites, NewFileNeverReplacesNorFollowsALink) {
  ScratchDirectory dir;
  ASSERT_TRUE(MakeFile(dir / "old", "old"));
  ASSERT_TRUE(MakeFile(dir / "target", "target"));
  ASSERT_EQ(symlink("target", (dir / "to-target").c_str()), 0);
  ASSERT_EQ(symlink("nowhere", (dir / "to-nowhere").c_str()), 0);
  ASSERT_EQ(mkdir((dir / "sub").c_str(), 0755), 0);
  std::string message;
  ASSERT_TRUE(WriteNewFile(dir / "new", Bytes(3000, 5).data(), 3000, message)) << message;
  EXPECT_EQ(Read(dir / "new"), Bytes(3000, 5));
  for (const char* name : {"old", "target", "to-target", "to-nowhere", "sub", "new"}) {
    EXPECT_FALSE(WriteNewFile(dir / name, Bytes(10, 1).data(), 10, message)) << name;
    EXPECT_EQ(message, dir / name + ": exists already");
  }
  EXPECT_EQ(Read(dir / "old"), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
  EXPECT_EQ(Read(dir / "target").size(), 6u);
  EXPECT_EQ(Read(dir / "new"), Bytes(3000, 5));
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"new", "old", "sub", "target", "to-nowhere", "to-target"}));
  EXPECT_TRUE(dir.Entries("sub").empty());
}

TEST(Files, LinkLoopIsRefusedWithOneLine) {
  ScratchDirectory dir;
  ASSERT_EQ(symlink("b", (dir / "a").c_str()), 0);
  ASSERT_EQ(symlink("a", (dir / "b").c_str()), 0);
  std::string message;
  EXPECT_FALSE(WriteFileAtomically(dir / "a", Bytes(10, 1).data(), 10, message));
  EXPECT_EQ(message, dir / "a" + ": cannot follow its links: Too many levels of symbolic links");
  EXPECT_FALSE(CanWriteFile(dir / "a", FileWrite::kReplace, message));
  EXPECT_EQ(message, dir / "a" + ": cannot follow its links: Too many levels of symbolic links");
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"a", "b"}));
}

// What the check says is what the write would meet.
TEST(Files, CheckTellsWhatAWriteWouldMeet) {
  ScratchDirectory dir;
  ASSERT_TRUE(MakeFile(dir / "file"));
  ASSERT_EQ(mkdir((dir / "sub").c_str(), 0755), 0);
  ASSERT_EQ(symlink("sub", (dir / "to-sub").c_str()), 0);
  ASSERT_EQ(symlink("gone/x", (dir / "to-gone").c_str()), 0);
  ASSERT_EQ(symlink("file", (dir / "to-file").c_str()), 0);
  const struct {
    std::string path;
    FileWrite how;
    std::string message;  // empty: writable
  } cases[] = {
      {dir / "file", FileWrite::kReplace, ""},
      {dir / "file", FileWrite::kInPlace, ""},
      {dir / "to-file", FileWrite::kReplace, ""},
      {dir / "new", FileWrite::kReplace, ""},
      {dir / "new", FileWrite::kInPlace, ""},
      {dir / "sub", FileWrite::kReplace, dir / "sub: is a directory"},
      {dir / "sub", FileWrite::kInPlace, dir / "sub: is a directory"},
      {dir / "to-sub", FileWrite::kReplace, dir / "to-sub: is a directory"},
      {"/dev/null", FileWrite::kReplace, "/dev/null: not a regular file"},
      {"/dev/null", FileWrite::kInPlace, ""},
      {dir / "gone/x", FileWrite::kReplace, dir / "gone/x: cannot create a file beside it: No such file or directory"},
      {dir / "gone/x", FileWrite::kInPlace, dir / "gone/x: cannot create: No such file or directory"},
      {dir / "to-gone", FileWrite::kReplace,
       dir / "to-gone: cannot create a file beside it: No such file or directory"},
      {dir / "file/x", FileWrite::kReplace, dir / "file/x: cannot create a file beside it: Not a directory"},
  };
  for (const auto& c : cases) {
    std::string message;
    EXPECT_EQ(CanWriteFile(c.path, c.how, message), c.message.empty()) << c.path;
    EXPECT_EQ(message, c.message) << c.path;
  }
}

TEST(Files, ReadNamesTheFileThatIsMissingOrNoFile) {
  ScratchDirectory dir;
  std::uint8_t buffer[16];
  std::size_t size = 0;
  std::string message;
  EXPECT_FALSE(ReadWholeFile(dir / "none", buffer, 15, size, message));
  EXPECT_EQ(message, dir / "none: cannot open: No such file or directory");
  EXPECT_FALSE(ReadWholeFile(dir.path, buffer, 15, size, message));
  EXPECT_EQ(message, dir.path + ": not a regular file");
}

// A FIFO with no writer is refused at once; waiting on it would hang the
// program. The alarm bounds the wait should the read block.
TEST(Files, ReadRefusesAFifoWithoutWaiting) {
  ScratchDirectory dir;
  const std::string fifo = dir / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  EXPECT_EXIT(
      {
        alarm(10);
        std::uint8_t buffer[16];
        std::size_t size = 0;
        std::string message;
        const bool read = ReadWholeFile(fifo, buffer, 15, size, message);
        std::fprintf(stderr, "%s\n", message.c_str());
        std::exit(read ? 1 : 0);
      },
      testing::ExitedWithCode(0), "^" + fifo + ": not a regular file\n$");
}

TEST(Files, ReadSeesAFileLongerThanTheRoom) {
  ScratchDirectory dir;
  const std::string path = dir / "long";
  std::string message;
  ASSERT_TRUE(WriteFileAtomically(path, Bytes(100, 5).data(), 100, message));
  std::uint8_t buffer[11];
  std::size_t size = 0;
  ASSERT_TRUE(ReadWholeFile(path, buffer, 10, size, message));
  EXPECT_EQ(size, 11u);
}

// One file by every spelling, whether it exists yet or not; two files never.
TEST(Files, IdentityIsTheFileNotItsSpelling) {
  ScratchDirectory dir;
  ASSERT_TRUE(MakeFile(dir / "x"));
  ASSERT_TRUE(MakeFile(dir / "y"));
  ASSERT_EQ(mkdir((dir / "d").c_str(), 0755), 0);
  ASSERT_EQ(symlink("d", (dir / "to-d").c_str()), 0);
  ASSERT_EQ(symlink("x", (dir / "to-x").c_str()), 0);
  ASSERT_EQ(symlink("d/m", (dir / "to-m").c_str()), 0);
  ASSERT_EQ(link((dir / "x").c_str(), (dir / "d/hard-x").c_str()), 0);
  const struct {
    std::string a, b;
    bool same;
  } cases[] = {
      {dir / "x", dir / "./x", true},
      {dir / "x", dir / "d/../x", true},
      {dir / "x", dir / "to-x", true},
      {dir / "x", dir / "d/hard-x", true},
      {dir / "x", dir / "to-d/../x", true},  // the kernel's `..`, of d, not of the link's name
      {dir / "d/m", dir / "to-d/m", true},   // neither exists yet
      {dir / "d/new/m", dir / "to-d/new/m", true},
      {dir / "to-d/new/../m", dir / "d/m", true},
      {dir / "d/m", dir / "d/./m", true},
      {dir / "d/m", dir / "to-m", true},
      {dir / "new/m", dir / "new/../new/m", true},
      {dir / "d", dir / "d/", true},
      {dir / "x", dir / "y", false},
      {dir / "x", dir / "d/x", false},
      {dir / "d/m", dir / "d/n", false},
      {dir / "d/m", dir / "m", false},
      {dir / "d/new/m", dir / "new/m", false},
      {dir / "x/m", dir / "y/m", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SameFile(IdentifyFile(c.a), IdentifyFile(c.b)), c.same) << c.a << " and " << c.b;
  // Relative to the working directory as well.
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir((dir / "d").c_str()), 0);
  const bool relative = SameFile(IdentifyFile("../x"), IdentifyFile(dir / "x")) &&
                        SameFile(IdentifyFile("m"), IdentifyFile(dir / "d/m"));
  ASSERT_EQ(chdir(here), 0);
  EXPECT_TRUE(relative);
}

// One folder under two names by a bind mount (in a mount namespace of the
// test's own, which takes root): files there are one, whether they exist yet
// or not, as the kernel tells them by device and inode.
TEST(Files, IdentityHoldsAcrossABindMount) {
  ScratchDirectory dir;
  ASSERT_EQ(mkdir((dir / "d1").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((dir / "d2").c_str(), 0755), 0);
  ASSERT_TRUE(MakeFile(dir / "d1/x"));
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount((dir / "d1").c_str(), (dir / "d2").c_str(), nullptr, MS_BIND, nullptr) != 0)
      _exit(77);
    const auto same = [&](const char* a, const char* b) { return SameFile(IdentifyFile(dir / a), IdentifyFile(dir / b)); };
    const bool held = same("d1/x", "d2/x") && same("d1/new", "d2/new") && same("d1/new/m", "d2/new/m") &&
                      !same("d1/new", "d2/other") && !same("d1/x", "d2/new");
    _exit(held ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no bind mount in a mount namespace here (it takes root)";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a file under one mount is not the same file under the other";
}
