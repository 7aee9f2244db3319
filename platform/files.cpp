// Whole files with the operating system's own calls: a safe replace needs
// fsync, rename, unnamed files and locks, which the standard streams do not offer.
//
// A replace never shows half a file under the final name: the data goes into
// a file without a name where the file system makes one (O_TMPFILE), is
// flushed, and only then gets a name: the final one straight away when it is
// new, else a temporary one beside it that is renamed over the old file. A
// process killed at any moment leaves nothing, or (between that link and the
// rename, or on a file system without unnamed files) a whole or partial file
// under a temporary name "NAME.saving.XXXXXX". Every writer holds a lock on its
// temporary file until it is renamed or removed, and a named one carries a
// mark in its first bytes until the whole file is in it, so the first write of
// a process into a directory can remove the temporary files there that a
// killed writer of this program left: of that name, marked, held by no one,
// and none of the files the program was told to keep. Anything else of such a
// name (a copy, a user's file, a whole file cut off just before its rename) is
// left as it is.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#include "platform/testing.h"

namespace {

constexpr int kMaxLinks = 40;      // as the kernel follows them
constexpr int kNameAttempts = 100;  // random names tried before giving up
constexpr char kTemporaryMark[] = ".saving.";
constexpr std::size_t kNameMarkLength = sizeof kTemporaryMark - 1;
constexpr std::size_t kSuffixLength = 6;
constexpr char kSuffixLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// A named temporary file's first bytes until the whole file is in it: these
// sixteen, the file's length in 64 bits, little-endian, and the six
// characters that end its name.
constexpr char kMarkMagic[] = "\0vantrel saving";
constexpr std::size_t kMagicLength = sizeof kMarkMagic;  // the closing NUL counts
constexpr std::size_t kMarkLength = kMagicLength + 8 + kSuffixLength;
static_assert(kMagicLength == 16);

bool namedTemporariesOnly = false;  // a test's stand-in for a file system without unnamed files

bool Fail(std::string& message, const std::string& path, const char* what, int error) {
  message = path + ": " + what + ": " + std::strerror(error);
  return false;
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size, off_t at = 0) {
  while (size > 0) {
    const ssize_t n = pwrite(fd, data, size, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {  // no progress and no reason: report it as a full disk
      errno = ENOSPC;
      return false;
    }
    data += n;
    at += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a chain of symbolic links ends at, as open(2) would reach it (path
// itself when it is no link); a link that leads nowhere yet gives the name it
// would create. False with errno's reason when the chain cannot be followed.
bool FollowLinks(const std::string& path, std::string& target, int& error) {
  target = path;
  for (int hops = 0; hops <= kMaxLinks; ++hops) {
    char link[PATH_MAX];
    const ssize_t n = readlink(target.c_str(), link, sizeof link);
    if (n < 0) return true;  // no link, or nothing there: target is the file
    if (n == static_cast<ssize_t>(sizeof link)) {
      error = ENAMETOOLONG;
      return false;
    }
    const std::string to(link, static_cast<std::size_t>(n));
    target = to[0] == '/' || target.find('/') == std::string::npos ? to : DirectoryOf(target) + "/" + to;
  }
  error = ELOOP;
  return false;
}

bool FollowLinksOf(const std::string& path, std::string& target, std::string& message) {
  int error = 0;
  return FollowLinks(path, target, error) || Fail(message, path, "cannot follow its links", error);
}

// A replace would put a file in the place of a directory or a device, not
// write into it.
bool IsReplaceable(const std::string& path, const std::string& target, std::string& message) {
  struct stat info;
  if (stat(target.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return true;
  message = path + (S_ISDIR(info.st_mode) ? ": is a directory" : ": not a regular file");
  return false;
}

// A directory this process may make files in; false with errno set.
bool TakesNewFiles(const std::string& dir) {
  struct stat info;
  if (stat(dir.c_str(), &info) != 0) return false;
  if (!S_ISDIR(info.st_mode)) {
    errno = ENOTDIR;
    return false;
  }
  return access(dir.c_str(), W_OK | X_OK) == 0;
}

void Lock(int fd) {
  // A file system without locks leaves the file unguarded; the cleanup then never removes it.
  while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
}

void RandomSuffix(char* out) {
  unsigned char bytes[kSuffixLength];
  if (getentropy(bytes, sizeof bytes) != 0) {
    // No entropy to be had: the clock and the process make a clash rare, and a clash is only tried again.
    static unsigned counter = 0;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::uint64_t mix = (static_cast<std::uint64_t>(now.tv_nsec) ^ (static_cast<std::uint64_t>(getpid()) << 32)) +
                        ++counter * 0x9E3779B97F4A7C15u;
    for (unsigned char& b : bytes) {
      mix = mix * 6364136223846793005u + 1442695040888963407u;
      b = static_cast<unsigned char>(mix >> 56);
    }
  }
  for (std::size_t i = 0; i < kSuffixLength; ++i) out[i] = kSuffixLetters[bytes[i] % (sizeof kSuffixLetters - 1)];
}

void TemporaryName(const std::string& name, std::string& temporary) {
  temporary = name;
  temporary += kTemporaryMark;
  char suffix[kSuffixLength];
  RandomSuffix(suffix);
  temporary.append(suffix, kSuffixLength);
}

bool IsTemporaryName(const char* name) {
  const std::size_t length = std::strlen(name);
  if (length <= kNameMarkLength + kSuffixLength) return false;
  const char* suffix = name + length - kSuffixLength;
  if (std::memcmp(suffix - kNameMarkLength, kTemporaryMark, kNameMarkLength) != 0) return false;
  for (std::size_t i = 0; i < kSuffixLength; ++i) {
    const char c = suffix[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// The mark of a named temporary file whose name ends in suffix and which is to
// hold size bytes.
void MakeMark(const char* suffix, std::uint64_t size, std::uint8_t* mark) {
  std::memcpy(mark, kMarkMagic, kMagicLength);
  for (std::size_t i = 0; i < 8; ++i) mark[kMagicLength + i] = static_cast<std::uint8_t>(size >> (8 * i));
  std::memcpy(mark + kMagicLength + 8, suffix, kSuffixLength);
}

// Whether the open file fd, of that name and length, is a named temporary file
// as this program writes one, cut off before it was whole.
bool CarriesOwnMark(int fd, const char* name, off_t length) {
  std::uint8_t mark[kMarkLength], found[kMarkLength];
  if (length < static_cast<off_t>(kMarkLength) || pread(fd, found, kMarkLength, 0) != static_cast<ssize_t>(kMarkLength))
    return false;
  std::uint64_t size = 0;
  for (std::size_t i = 0; i < 8; ++i) size |= static_cast<std::uint64_t>(found[kMagicLength + i]) << (8 * i);
  MakeMark(name + std::strlen(name) - kSuffixLength, size, mark);
  return std::memcmp(mark, found, kMarkLength) == 0 &&
         static_cast<std::uint64_t>(length) <= std::max<std::uint64_t>(size, kMarkLength);
}

// The files a program reads or writes by name, kept from any cleanup: by the
// file when it exists, and by its folder and name for one made later.
struct Kept {
  bool exists = false, placed = false;
  dev_t device = 0, folderDevice = 0;
  ino_t inode = 0, folderInode = 0;
  std::string name;
};
std::vector<Kept> kept;

bool IsKept(const struct stat& folder, const char* name, const struct stat& file) {
  for (const Kept& k : kept)
    if ((k.exists && k.device == file.st_dev && k.inode == file.st_ino) ||
        (k.placed && k.folderDevice == folder.st_dev && k.folderInode == folder.st_ino && k.name == name))
      return true;
  return false;
}

// A temporary file whose writer is gone: of this program's making, no one
// holds its lock, and no file the program keeps. It is removed only while
// this process holds the lock and the name is still that file. What is no
// regular file is not even opened: opening a device can do things.
void RemoveIfAbandoned(int dirfd, const struct stat& folder, const char* name) {
  struct stat named, held;
  if (fstatat(dirfd, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode)) return;
  const int fd = openat(dirfd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_dev == named.st_dev && held.st_ino == named.st_ino &&
      !IsKept(folder, name, held) && flock(fd, LOCK_EX | LOCK_NB) == 0 && CarriesOwnMark(fd, name, held.st_size) &&
      fstatat(dirfd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == held.st_dev &&
      named.st_ino == held.st_ino)
    (void)unlinkat(dirfd, name, 0);
  close(fd);
}

// The directories this process has cleaned already: a process leaves nothing
// behind that it could come back for, so one look at each is enough, and a
// series of saves into a large directory does not list it every time.
struct Cleaned {
  dev_t device = 0;
  ino_t inode = 0;
  std::string dir;
};
Cleaned cleaned[8];
unsigned cleanedCount = 0;

bool CleanedBefore(const struct stat& info, const std::string& dir) {
  for (const Cleaned& c : cleaned)
    if (c.device == info.st_dev && c.inode == info.st_ino && c.dir == dir) return true;
  cleaned[cleanedCount++ % (sizeof cleaned / sizeof cleaned[0])] = {info.st_dev, info.st_ino, dir};
  return false;
}

void RemoveAbandonedTemporaries(int dirfd, const std::string& dir) {
  struct stat folder;
  if (fstat(dirfd, &folder) != 0 || CleanedBefore(folder, dir)) return;  // which directory, unknown: left alone
  const int listing = openat(dirfd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* entries = listing >= 0 ? fdopendir(listing) : nullptr;
  if (entries == nullptr) {
    if (listing >= 0) close(listing);
    return;
  }
  while (const dirent* e = readdir(entries))
    if (IsTemporaryName(e->d_name)) RemoveIfAbandoned(dirfd, folder, e->d_name);
  closedir(entries);
}

// How the finished file takes its name: over whatever is there, or only as a new name.
enum class Placing { kReplace, kNew };
enum class Outcome { kDone, kFailed, kUnsupported };

bool Rename(int dirfd, const std::string& temporary, const std::string& name, const std::string& path,
            std::string& message) {
  return renameat(dirfd, temporary.c_str(), dirfd, name.c_str()) == 0 || Fail(message, path, "cannot replace", errno);
}

bool Taken(const std::string& path, std::string& message) {
  message = path + ": exists already";
  return false;
}

// Gives the unnamed file a name; false with errno set.
bool LinkUnnamed(int fd, int dirfd, const char* name) {
  char self[32];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
  if (linkat(AT_FDCWD, self, dirfd, name, AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno != ENOENT) return false;
  return linkat(fd, "", dirfd, name, AT_EMPTY_PATH) == 0;  // no /proc: the privileged way
}

Outcome LinkFailed(int error, const std::string& path, std::string& message) {
  // No /proc and no privilege: the file cannot get a name, and the named way is taken instead.
  if (error == ENOENT || error == EPERM) return Outcome::kUnsupported;
  Fail(message, path, "cannot create a file beside it", error);
  return Outcome::kFailed;
}

// A new name is linked straight to the whole file; an existing one is replaced
// by a rename from a temporary name, the one moment the file has that name,
// or, for a file that must be new, left as it is.
Outcome NameUnnamed(int fd, int dirfd, const std::string& name, Placing placing, const std::string& path,
                    std::string& message) {
  if (LinkUnnamed(fd, dirfd, name.c_str())) return Outcome::kDone;
  if (errno != EEXIST) return LinkFailed(errno, path, message);
  if (placing == Placing::kNew) {
    Taken(path, message);
    return Outcome::kFailed;
  }
  std::string temporary;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    TemporaryName(name, temporary);
    if (LinkUnnamed(fd, dirfd, temporary.c_str())) {
      if (Rename(dirfd, temporary, name, path, message)) return Outcome::kDone;
      (void)unlinkat(dirfd, temporary.c_str(), 0);
      return Outcome::kFailed;
    }
    if (errno != EEXIST) return LinkFailed(errno, path, message);
  }
  return LinkFailed(EEXIST, path, message);
}

bool Unsupported(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOSYS; }

// Written and flushed before it has a name, so that a kill leaves nothing.
Outcome WriteUnnamed(int dirfd, const std::string& name, const std::uint8_t* data, std::size_t size,
                     Placing placing, const std::string& path, std::string& message) {
  if (namedTemporariesOnly) return Outcome::kUnsupported;
  const int fd = openat(dirfd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0 && Unsupported(errno)) return Outcome::kUnsupported;
  if (fd < 0) {
    Fail(message, path, "cannot create a file beside it", errno);
    return Outcome::kFailed;
  }
  Lock(fd);  // before it has a name, so that no cleanup takes it for abandoned
  Outcome outcome = Outcome::kFailed;
  if (!WriteAll(fd, data, size) || fsync(fd) != 0) Fail(message, path, "cannot write", errno);
  else outcome = NameUnnamed(fd, dirfd, name, placing, path, message);
  close(fd);
  return outcome;
}

// A new temporary file beside name, locked; -1 with errno set. One that a
// cleanup removed before the lock was taken is given up for another name.
int CreateNamed(int dirfd, const std::string& name, std::string& temporary) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    TemporaryName(name, temporary);
    const int fd = openat(dirfd, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return -1;
    Lock(fd);
    struct stat info;
    if (fstat(fd, &info) == 0 && info.st_nlink > 0) return fd;
    close(fd);
  }
  errno = EEXIST;
  return -1;
}

// The mark goes first and the file's own first bytes last, over it, so that a
// file cut off anywhere before it is whole carries the mark.
bool WriteMarked(int fd, const std::string& temporary, const std::uint8_t* data, std::size_t size) {
  std::uint8_t mark[kMarkLength];
  MakeMark(temporary.c_str() + temporary.size() - kSuffixLength, size, mark);
  const std::size_t head = std::min(size, kMarkLength);
  return WriteAll(fd, mark, kMarkLength) && WriteAll(fd, data + head, size - head, static_cast<off_t>(head)) &&
         WriteAll(fd, data, head) && (size >= kMarkLength || ftruncate(fd, static_cast<off_t>(size)) == 0);
}

// A rename that never replaces; false with errno set.
bool RenameNoReplace(int dirfd, const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  return renameat2(dirfd, from.c_str(), dirfd, to.c_str(), RENAME_NOREPLACE) == 0;
#else
  (void)dirfd, (void)from, (void)to;
  errno = ENOSYS;  // a C library without the call (the web edition's)
  return false;
#endif
}

// The whole temporary file takes a name no file has: renamed where the file
// system can refuse to replace, else linked and its temporary name removed.
bool PlaceNew(int dirfd, const std::string& temporary, const std::string& name, const std::string& path,
              std::string& message) {
  if (RenameNoReplace(dirfd, temporary, name)) return true;
  if (errno == EEXIST) return Taken(path, message);
  if (!Unsupported(errno)) return Fail(message, path, "cannot create", errno);
  if (linkat(dirfd, temporary.c_str(), dirfd, name.c_str(), 0) != 0)
    return errno == EEXIST ? Taken(path, message) : Fail(message, path, "cannot create", errno);
  (void)unlinkat(dirfd, temporary.c_str(), 0);
  return true;
}

// For file systems without unnamed files: a named temporary file, removed
// again whatever fails, and renamed to name only when whole and flushed.
bool WriteNamed(int dirfd, const std::string& name, const std::uint8_t* data, std::size_t size, Placing placing,
                const std::string& path, std::string& message) {
  std::string temporary;
  const int fd = CreateNamed(dirfd, name, temporary);
  if (fd < 0) return Fail(message, path, "cannot create a file beside it", errno);
  bool done = WriteMarked(fd, temporary, data, size) && fsync(fd) == 0;
  if (!done) Fail(message, path, "cannot write", errno);
  else if (placing == Placing::kNew) done = PlaceNew(dirfd, temporary, name, path, message);
  else done = Rename(dirfd, temporary, name, path, message);
  if (!done) (void)unlinkat(dirfd, temporary.c_str(), 0);
  close(fd);  // only now, so that the lock guards the name until it is gone
  return done;
}

// Writes name in the directory dir, as placing says.
bool WriteInto(const std::string& dir, const std::string& name, const std::uint8_t* data, std::size_t size,
               Placing placing, const std::string& path, std::string& message) {
  const int dirfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirfd < 0) return Fail(message, path, "cannot create a file beside it", errno);
  RemoveAbandonedTemporaries(dirfd, dir);
  Outcome outcome = WriteUnnamed(dirfd, name, data, size, placing, path, message);
  if (outcome == Outcome::kUnsupported)
    outcome = WriteNamed(dirfd, name, data, size, placing, path, message) ? Outcome::kDone : Outcome::kFailed;
  // The new name lives in the directory; flushing it keeps the name across a
  // power cut. A directory that cannot be flushed is no reason to fail a
  // write that is already whole.
  if (outcome == Outcome::kDone) (void)fsync(dirfd);
  close(dirfd);
  return outcome == Outcome::kDone;
}

}  // namespace

void ForceNamedTemporaryFiles(bool on) { namedTemporariesOnly = on; }

bool WriteFileAtomically(const std::string& path, const std::uint8_t* data, std::size_t size, std::string& message) {
  std::string target;
  if (!FollowLinksOf(path, target, message) || !IsReplaceable(path, target, message)) return false;
  return WriteInto(DirectoryOf(target), NameOf(target), data, size, Placing::kReplace, path, message);
}

#ifdef __EMSCRIPTEN__
namespace {

// The page's file system is the page's own memory, which has no links to name
// a finished file by: no other program writes there, and nothing kills the
// page between two calls, so a file made exclusively (never over a name
// taken, a link too) and written whole before the page's turn ends is new and whole.
bool WriteNewInPlace(const std::string& path, const std::uint8_t* data, std::size_t size, std::string& message) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return errno == EEXIST ? Taken(path, message) : Fail(message, path, "cannot create", errno);
  const bool written = WriteAll(fd, data, size);
  const int error = errno;
  close(fd);
  if (written) return true;
  (void)unlink(path.c_str());
  return Fail(message, path, "cannot write", error);
}

}  // namespace
#endif

bool WriteNewFile(const std::string& path, const std::uint8_t* data, std::size_t size, std::string& message) {
#ifdef __EMSCRIPTEN__
  return WriteNewInPlace(path, data, size, message);
#else
  return WriteInto(DirectoryOf(path), NameOf(path), data, size, Placing::kNew, path, message);
#endif
}

bool PathTaken(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

void KeepFromCleanup(const std::string& path) {
  std::string target;
  int error = 0;
  if (!FollowLinks(path, target, error)) target = path;
  Kept k;
  struct stat info;
  if (stat(target.c_str(), &info) == 0) {
    k.exists = true;
    k.device = info.st_dev;
    k.inode = info.st_ino;
  }
  if (stat(DirectoryOf(target).c_str(), &info) == 0) {
    k.placed = true;
    k.folderDevice = info.st_dev;
    k.folderInode = info.st_ino;
    k.name = NameOf(target);
  }
  kept.push_back(k);
}

bool CanWriteFile(const std::string& path, FileWrite how, std::string& message) {
  std::string target;
  if (!FollowLinksOf(path, target, message)) return false;
  struct stat info;
  if (stat(target.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode) || how == FileWrite::kReplace) {
      if (!IsReplaceable(path, target, message)) return false;
    } else {
      return access(target.c_str(), W_OK) == 0 || Fail(message, path, "cannot write", errno);
    }
  }
  // A replace makes a new file beside the old one, so only the directory counts.
  if (TakesNewFiles(DirectoryOf(target))) return true;
  return Fail(message, path, how == FileWrite::kReplace ? "cannot create a file beside it" : "cannot create", errno);
}

bool ReadWholeFile(const std::string& path, std::uint8_t* buffer, std::size_t capacity, std::size_t& size,
                   std::string& message) {
  // Without O_NONBLOCK the open of a FIFO would wait for a writer that may never come.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Fail(message, path, "cannot open", errno);
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    message = path + ": not a regular file";
    return false;
  }
  (void)fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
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

FileIdentity IdentifyFile(const std::string& path) {
  FileIdentity identity;
  std::string at;
  int error = 0;
  if (!FollowLinks(path, at, error)) at = path;
  // Up from the end of the way to the first place that exists, which the
  // kernel then tells by device and inode, links and `..` as it takes them.
  std::string rest;
  struct stat info;
  for (;;) {
    while (at.size() > 1 && at.back() == '/') at.pop_back();
    if (stat(at.c_str(), &info) == 0) break;
    if (at.empty() || at == "." || at == "/") {
      identity.rest = path;  // not even the start of the way is there
      return identity;
    }
    const std::string name = NameOf(at);
    rest = rest.empty() ? name : name + "/" + rest;
    at = DirectoryOf(at);
  }
  identity.exists = rest.empty();
  identity.device = info.st_dev;
  identity.inode = info.st_ino;
  if (!rest.empty()) identity.rest = std::filesystem::path(rest).lexically_normal().string();
  return identity;
}

FileIdentity IdentifyFolderOf(const std::string& path, std::string& name) {
  std::string target;
  int error = 0;
  if (!FollowLinks(path, target, error)) target = path;
  while (target.size() > 1 && target.back() == '/') target.pop_back();
  name = NameOf(target);
  return IdentifyFile(DirectoryOf(target));
}

bool SameFile(const FileIdentity& a, const FileIdentity& b) {
  return a.exists == b.exists && a.device == b.device && a.inode == b.inode && a.rest == b.rest;
}
