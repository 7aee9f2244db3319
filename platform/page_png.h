// A display page through the mode's palette as a PNG file: the lab's pictures
// and the window's screenshots; and any RGB picture, such as the panel's charts.
#pragma once

#include <cstdint>
#include <string>

// Writes page 0 or 1 of the current mode to path, whole or not at all (through a
// temporary file beside it renamed over it); false with a one-line message
// naming the file when it cannot be written.
bool WritePagePng(const std::string& path, int page, std::string& message);
// Writes it the same way as a new file only: a name already there (a link too)
// is left as it is, and the write fails with one line naming path.
bool WriteNewPagePng(const std::string& path, int page, std::string& message);
// An image of width x height RGB bytes, row by row, written the same way,
// over path or as a new file only.
bool WriteRgbPng(const std::string& path, int width, int height, const std::uint8_t* rgb, std::string& message);
bool WriteNewRgbPng(const std::string& path, int width, int height, const std::uint8_t* rgb, std::string& message);
