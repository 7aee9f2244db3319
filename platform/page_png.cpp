// A page written as an 8-bit RGB PNG through the palette, whole or not at all.
#include "platform/page_png.h"

#include <png.h>

#include <cstdint>
#include <vector>

#include "platform/files.h"
#include "platform/platform_local.h"
#include "platform/video.h"

namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t size) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  bytes->insert(bytes->end(), data, data + size);
}

void NoFlush(png_structp) {}

// The page through the palette as PNG bytes; false when libpng fails.
bool EncodePage(int page, std::vector<std::uint8_t>& bytes) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  const int width = surface::width, height = surface::height;
  png_set_write_fn(png, &bytes, AppendBytes, NoFlush);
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
  return true;
}

}  // namespace

// Encoded in memory and written as a world file is, so that a full disk or a
// kill never leaves half a picture under the name, nor a temporary file beside it.
bool WritePagePng(const std::string& path, int page, std::string& message) {
  std::vector<std::uint8_t> bytes;
  if (!EncodePage(page, bytes)) {
    message = path + ": cannot encode the picture";
    return false;
  }
  return WriteFileAtomically(path, bytes.data(), bytes.size(), message);
}
