// Whole-file reads and writes for world files: a file is read in one piece and
// written through a temporary file beside it, so no reader ever sees half of one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Writes size bytes to path: into a new temporary file in the same directory,
// flushed to the disk, then renamed over path. On failure nothing is left
// under either name and message says why, naming path.
bool WriteFileAtomically(const std::string& path, const std::uint8_t* data, std::size_t size, std::string& message);
// Whether WriteFileAtomically could write path now: its directory takes a new
// file and path is no device or directory. False with the message it would give.
bool CanWriteFileAtomically(const std::string& path, std::string& message);
// Reads all of path into buffer, which holds capacity + 1 bytes so that a file
// longer than capacity is seen to be; false with a message naming path.
bool ReadWholeFile(const std::string& path, std::uint8_t* buffer, std::size_t capacity, std::size_t& size,
                   std::string& message);
