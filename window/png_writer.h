// A picture as a PNG file's bytes, for a front end that has no encoder of
// its own (GDI): 8-bit RGB, compressed with deflate's fixed codes, matches
// taken from the pixel to the left and the row above, where plots repeat.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace png {

// pixels: width * height values 0x00RRGGBB (the top byte is not used), the
// top row first. Nothing for a picture without pixels.
std::string Encode(int width, int height, std::span<const std::uint32_t> pixels);

// The checksums the format asks for, from their definitions.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);
std::uint32_t Adler32(std::span<const std::uint8_t> bytes);

}  // namespace png
