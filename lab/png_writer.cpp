// Page 0 written as a PNG through the mode's palette, once or as numbered frames.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "lab/png_writer.h"

#include "lab/numbered_name.h"

#include "platform/page_png.h"

bool WritePng(const std::string& path, std::string& message) { return WritePagePng(path, 0, message); }

bool MakeFrameDirectory(const std::string& dir, std::string& message) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  // A directory that already exists sets no error, so both a new and an old one pass here.
  if (!error && std::filesystem::is_directory(dir, error)) {
    // Creating a file in a directory takes both write and search permission.
    if (access(dir.c_str(), W_OK | X_OK) == 0) return true;
    message = "cannot write in directory " + dir + ": " + std::strerror(errno);
    return false;
  }
  message = "cannot create directory " + dir + (error ? ": " + error.message() : ": not a directory");
  return false;
}

bool IsFrameName(const std::string& name) { return IsNumberedName(name, "frame-", 6, ".png"); }

bool FrameIndex(const std::string& name, std::uint64_t& index) { return NumberOfName(name, "frame-", 6, ".png", index); }

// path_ holds "dir/frame-" and stem_ its length; the 32 extra characters let Write add each name
// without reallocating.
FrameWriter::FrameWriter(const std::string& dir) : path_((std::filesystem::path(dir) / "frame-").string()) {
  stem_ = path_.size();
  path_.reserve(stem_ + 32);
}

bool FrameWriter::Write(long long index, std::string& message) {
  char name[32];
  // 42 gives "000042.png"; 1234567 keeps all seven digits, as IsFrameName accepts.
  std::snprintf(name, sizeof name, "%06lld.png", index);
  // Cuts off the previous frame's number and tail before the new ones are added.
  path_.resize(stem_);
  path_ += name;
  return WriteNewPagePng(path_, 0, message);
}
