// The world file's checksum: the CRC-32 of zlib and PNG, computed here so that
// the world's code needs no library and builds wherever the program does (the
// web edition too).
#pragma once

#include <cstddef>
#include <cstdint>

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size);
