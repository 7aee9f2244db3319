// Page 0 written as a PNG through the mode's palette, once or as numbered frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Written whole or not at all (through a temporary file beside path); false
// with a one-line message on failure.
bool WritePng(const std::string& path, std::string& message);
// Whether name is one FrameWriter gives a frame: "frame-", the index in six
// digits or more, ".png".
bool IsFrameName(const std::string& name);
// The index in such a name; false for another name.
bool FrameIndex(const std::string& name, std::uint64_t& index);
// Creates dir and any missing parents; false with a message on failure.
bool MakeFrameDirectory(const std::string& dir, std::string& message);

// Numbered snapshots dir/frame-000000.png, frame-000001.png, ... that a film
// can be made of, each a new file: a frame whose name is taken already fails.
// The name is built in one buffer, kept from frame to frame.
class FrameWriter {
 public:
  explicit FrameWriter(const std::string& dir);
  bool Write(long long index, std::string& message);

 private:
  std::string path_;
  std::size_t stem_;
};
