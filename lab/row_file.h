// The --csv file of a lab run, written a whole row at a time: each row goes out
// in one write(2), so a killed run leaves at most its last row missing, and a
// row the disk has no room for is cut off again, never left half written.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

class RowFile {
 public:
  RowFile() = default;
  RowFile(const RowFile&) = delete;
  RowFile& operator=(const RowFile&) = delete;
  ~RowFile();

  // Creates path or empties it; false with a message naming it.
  bool Open(const std::string& path, std::string& message);
  bool Append(const char* text, std::size_t size, std::string& message);
  bool Close(std::string& message);
  bool IsOpen() const { return fd_ >= 0; }

 private:
  bool Failed(int error, std::string& message);

  int fd_ = -1;
  off_t size_ = 0;  // the bytes of the whole rows written so far
  std::string path_;
};
