// A page written as an 8-bit RGB PNG through the palette, whole or not at all.
#include "platform/page_png.h"

#include <png.h>

#include <cstdint>
#include <cstring>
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

// An image of width x height as PNG bytes, its rows of RGB bytes filled by
// row(y, bytes); false when libpng fails.
template <typename Row>
bool EncodeRgb(int width, int height, Row row, std::vector<std::uint8_t>& bytes) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &bytes, AppendBytes, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> line(static_cast<std::size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    row(y, line.data());
    png_write_row(png, line.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// The page through the palette as PNG bytes; false when libpng fails.
bool EncodePage(int page, std::vector<std::uint8_t>& bytes) {
  const int width = surface::width;
  const std::uint8_t* pixels = PagePixels(page);
  return EncodeRgb(width, surface::height, [&](int y, png_byte* line) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t rgb = surface::palette[pixels[y * width + x]];
      line[3 * x] = static_cast<png_byte>(rgb >> 16);
      line[3 * x + 1] = static_cast<png_byte>(rgb >> 8);
      line[3 * x + 2] = static_cast<png_byte>(rgb);
    }
  }, bytes);
}

// WriteFileAtomically or WriteNewFile.
using WholeFileWriter = bool (*)(const std::string& path, const std::uint8_t* data, std::size_t size,
                                 std::string& message);

// Encoded in memory and written as a world file is, so that a full disk or a
// kill never leaves half a picture under the name, nor a temporary file beside it.
bool WritePageWith(const std::string& path, int page, WholeFileWriter write, std::string& message) {
  std::vector<std::uint8_t> bytes;
  if (!EncodePage(page, bytes)) {
    message = path + ": cannot encode the picture";
    return false;
  }
  return write(path, bytes.data(), bytes.size(), message);
}

}  // namespace

bool WritePagePng(const std::string& path, int page, std::string& message) {
  return WritePageWith(path, page, WriteFileAtomically, message);
}

bool WriteNewPagePng(const std::string& path, int page, std::string& message) {
  return WritePageWith(path, page, WriteNewFile, message);
}

namespace {

bool WriteRgbWith(const std::string& path, int width, int height, const std::uint8_t* rgb, WholeFileWriter write,
                  std::string& message) {
  std::vector<std::uint8_t> bytes;
  const auto row = [&](int y, png_byte* line) {
    std::memcpy(line, rgb + static_cast<std::size_t>(y) * width * 3, static_cast<std::size_t>(width) * 3);
  };
  if (!EncodeRgb(width, height, row, bytes)) {
    message = path + ": cannot encode the picture";
    return false;
  }
  return write(path, bytes.data(), bytes.size(), message);
}

}  // namespace

bool WriteRgbPng(const std::string& path, int width, int height, const std::uint8_t* rgb, std::string& message) {
  return WriteRgbWith(path, width, height, rgb, WriteFileAtomically, message);
}

bool WriteNewRgbPng(const std::string& path, int width, int height, const std::uint8_t* rgb, std::string& message) {
  return WriteRgbWith(path, width, height, rgb, WriteNewFile, message);
}
