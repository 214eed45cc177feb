// The plot's picture as PNG, encoded by the system's Windows Imaging
// Component into memory; the window layer writes the bytes to the file.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace win32 {

// width * height pixels 0x00RRGGBB, the top row first, as an 8-bit RGB PNG
// (no alpha: the plot is opaque). Raises std::runtime_error where the
// system cannot encode it.
std::string EncodePng(int width, int height, std::span<const std::uint32_t> pixels);

}  // namespace win32
