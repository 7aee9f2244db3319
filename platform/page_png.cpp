// A page written as an 8-bit RGB PNG, row by row, through the palette.
#include "platform/page_png.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "platform/platform_local.h"
#include "platform/video.h"

bool WritePagePng(const std::string& path, int page, std::string& message) {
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
  const int width = surface::width, height = surface::height;
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const std::uint8_t* pixels = PagePixels(page);
  std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t rgb = surface::palette[pixels[y * width + x]];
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
