// A display page through the mode's palette as a PNG file: the lab's pictures
// and the window's screenshots.
#pragma once

#include <string>

// Writes page 0 or 1 of the current mode to path, whole or not at all (through a
// temporary file beside it renamed over it); false with a one-line message
// naming the file when it cannot be written.
bool WritePagePng(const std::string& path, int page, std::string& message);
