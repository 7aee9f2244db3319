/* A library that save_order_test.sh preloads into the lab: it notes, in the
 * file SAVE_CALLS_LOG names, every flush of a file or a folder and every name
 * given to a file, by inode, in the order they happen; with SAVE_CALLS_NAMED
 * set it refuses unnamed files (O_TMPFILE), as a file system without them does.
 * Written in C: the C library's C++ declarations carry noexcept marks (throw())
 * that a replacement would have to repeat exactly. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static int log_fd = -2;

static void note(const char *format, ...) {
  if (log_fd == -2) {
    const char *path = getenv("SAVE_CALLS_LOG");
    log_fd = path != NULL ? open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644) : -1;
  }
  if (log_fd < 0) return;
  char line[1024];
  va_list values;
  va_start(values, format);
  const int n = vsnprintf(line, sizeof line, format, values);
  va_end(values);
  if (n > 0 && (size_t)n < sizeof line) (void)!write(log_fd, line, (size_t)n);
}

static void note_flush(int fd) {
  struct stat info;
  if (fstat(fd, &info) == 0)
    note("fsync %s %llu\n", S_ISDIR(info.st_mode) ? "folder" : "file", (unsigned long long)info.st_ino);
}

/* The file now under name (relative to dirfd), its folder and its last part. */
static void note_placed(int dirfd, const char *name) {
  char folder[4096];
  const char *slash = strrchr(name, '/');
  if (slash == NULL) snprintf(folder, sizeof folder, ".");
  else snprintf(folder, sizeof folder, "%.*s", slash == name ? 1 : (int)(slash - name), name);
  struct stat file, dir;
  if (fstatat(dirfd, name, &file, AT_SYMLINK_NOFOLLOW) == 0 && fstatat(dirfd, folder, &dir, 0) == 0)
    note("place %llu %llu %s\n", (unsigned long long)file.st_ino, (unsigned long long)dir.st_ino,
         slash == NULL ? name : slash + 1);
}

#define REAL(name, type) ((type)dlsym(RTLD_NEXT, name))

int fsync(int fd) {
  const int done = REAL("fsync", int (*)(int))(fd);
  if (done == 0) note_flush(fd);
  return done;
}

int fdatasync(int fd) {
  const int done = REAL("fdatasync", int (*)(int))(fd);
  if (done == 0) note_flush(fd);
  return done;
}

int linkat(int olddirfd, const char *oldpath, int newdirfd, const char *newpath, int flags) {
  const int done = REAL("linkat", int (*)(int, const char *, int, const char *, int))(olddirfd, oldpath, newdirfd,
                                                                                        newpath, flags);
  if (done == 0) note_placed(newdirfd, newpath);
  return done;
}

int link(const char *oldpath, const char *newpath) {
  const int done = REAL("link", int (*)(const char *, const char *))(oldpath, newpath);
  if (done == 0) note_placed(AT_FDCWD, newpath);
  return done;
}

int renameat(int olddirfd, const char *oldpath, int newdirfd, const char *newpath) {
  const int done =
      REAL("renameat", int (*)(int, const char *, int, const char *))(olddirfd, oldpath, newdirfd, newpath);
  if (done == 0) note_placed(newdirfd, newpath);
  return done;
}

int renameat2(int olddirfd, const char *oldpath, int newdirfd, const char *newpath, unsigned flags) {
  const int done = REAL("renameat2", int (*)(int, const char *, int, const char *, unsigned))(
      olddirfd, oldpath, newdirfd, newpath, flags);
  if (done == 0) note_placed(newdirfd, newpath);
  return done;
}

int rename(const char *oldpath, const char *newpath) {
  const int done = REAL("rename", int (*)(const char *, const char *))(oldpath, newpath);
  if (done == 0) note_placed(AT_FDCWD, newpath);
  return done;
}

static int open_at(const char *real, int dirfd, const char *path, int flags, mode_t mode) {
  if ((flags & O_TMPFILE) == O_TMPFILE && getenv("SAVE_CALLS_NAMED") != NULL) {
    note("unnamed refused\n");
    errno = EOPNOTSUPP;
    return -1;
  }
  return REAL(real, int (*)(int, const char *, int, ...))(dirfd, path, flags, mode);
}

int openat(int dirfd, const char *path, int flags, ...) {
  va_list rest;
  va_start(rest, flags);
  const mode_t mode = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(rest, mode_t) : 0;
  va_end(rest);
  return open_at("openat", dirfd, path, flags, mode);
}

int openat64(int dirfd, const char *path, int flags, ...) {
  va_list rest;
  va_start(rest, flags);
  const mode_t mode = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(rest, mode_t) : 0;
  va_end(rest);
  return open_at("openat64", dirfd, path, flags, mode);
}
