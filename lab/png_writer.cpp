// Page 0 written as a PNG through the mode's palette, once or as numbered frames.
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "lab/png_writer.h"

#include "control/globals.h"
#include "platform/video.h"

bool WritePng(const std::string& path, std::string& message) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    message = "cannot write " + path;
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    message = "cannot encode " + path;
    return false;
  }
  const int width = maxX + 1, height = maxY + 1;
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const std::uint8_t* page = PagePixels(0);
  std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t rgb = PaletteColour(page[y * width + x]);
      row[3 * x] = static_cast<png_byte>(rgb >> 16);
      row[3 * x + 1] = static_cast<png_byte>(rgb >> 8);
      row[3 * x + 2] = static_cast<png_byte>(rgb);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  const bool closed = std::fclose(file) == 0;
  if (!closed) message = "cannot write " + path;
  return closed;
}

bool MakeFrameDirectory(const std::string& dir, std::string& message) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (!error && std::filesystem::is_directory(dir, error)) return true;
  message = "cannot create directory " + dir + (error ? ": " + error.message() : ": not a directory");
  return false;
}

FrameWriter::FrameWriter(const std::string& dir) : path_((std::filesystem::path(dir) / "frame-").string()) {
  stem_ = path_.size();
  path_.reserve(stem_ + 32);
}

bool FrameWriter::Write(long long index, std::string& message) {
  char name[32];
  std::snprintf(name, sizeof name, "%06lld.png", index);
  path_.resize(stem_);
  path_ += name;
  return WritePng(path_, message);
}
