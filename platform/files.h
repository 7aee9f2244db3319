// Files read whole and written whole with the operating system's own calls: a
// world file or a picture is under its name complete or not at all, a path is
// checked before a long run comes to need it, and two paths can be told to
// name the same file.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

// Writes size bytes to path: into a temporary file in the same directory,
// flushed to the disk, renamed over path, then the directory flushed. A
// symbolic link is followed, as editors do: the file it leads to is replaced
// in that file's directory, and the link stays. A write cut off by a kill
// leaves no file behind, and where the file system cannot make unnamed files,
// the next write into that directory removes what one left (see KeepFromCleanup
// for what it never removes). On failure the file under path is the one that
// was there before, nothing new is left beside it, and message says why,
// naming path. Called by the world files (snapshot/) and the pictures (page_png.cpp).
bool WriteFileAtomically(const std::string& path, const std::uint8_t* data, std::size_t size, std::string& message);

// Writes size bytes to path as WriteFileAtomically does, but only as a new
// file: a name already there, a symbolic link too, is neither replaced nor
// written through, and the write fails with "PATH: exists already". Called for
// numbered files (the lab's series) and the panel's saves, which never
// overwrite anything.
bool WriteNewFile(const std::string& path, const std::uint8_t* data, std::size_t size, std::string& message);
// Whether anything has the name path: a file, a folder, or a link (also one
// that leads nowhere). For a writer of new files that tries the next name
// when one is taken.
bool PathTaken(const std::string& path);

// Keeps the file path names, and whatever file comes to that name, from the
// removal of abandoned temporary files, whatever it is called. That removal
// takes only a file of a temporary's name that no writer holds and whose first
// bytes carry the mark a writer of this program keeps there until the file is
// whole; a program also names here every file it reads or writes by name
// (the lab's --load, --csv, --png, --save), before it writes any.
void KeepFromCleanup(const std::string& path);

// How a file is written: replaced whole by WriteFileAtomically, or opened and
// written where it is (the lab's CSV rows, which may go to a device or a pipe).
enum class FileWrite { kReplace, kInPlace };
// Whether path could be written that way now: it is no directory, and for
// kReplace no device either, and the file or its directory lets this process
// write. False with a message naming path. Called as a program starts, so
// that a long run does not end in a file it cannot write.
bool CanWriteFile(const std::string& path, FileWrite how, std::string& message);

// Reads all of path into buffer, which holds capacity + 1 bytes so that a file
// longer than capacity is seen to be. Only a regular file is read: a FIFO or a
// device is refused at once instead of waited on. False with a message naming path.
bool ReadWholeFile(const std::string& path, std::uint8_t* buffer, std::size_t capacity, std::size_t& size,
                   std::string& message);

// The file a path names, symbolic links followed: one that exists by its
// device and inode; one that does not exist yet by the device and inode of the
// deepest folder on its way that does, and the rest of the way from there (its
// name, or the folders still to be made and its name). So `x`, `./x`,
// `dir/../x`, a link to x and x in one folder reached by two names (a linked
// folder, a bind mount) are all one file, whether it exists yet or not.
struct FileIdentity {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  std::string rest;  // empty for a file that exists
};
FileIdentity IdentifyFile(const std::string& path);
// The folder that holds the file path names (its links followed), and the
// file's name in that folder.
FileIdentity IdentifyFolderOf(const std::string& path, std::string& name);
// Whether two identities are one file.
bool SameFile(const FileIdentity& a, const FileIdentity& b);
