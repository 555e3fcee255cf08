// PNG in and out of our pictures, through libpng.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/picture.h"

// Decodes a PNG held in memory; on failure returns false and says why in `error`.
bool DecodePng(const uint8_t* data, size_t size, Picture& out, std::string& error);
bool ReadPngFile(const std::string& path, Picture& out, std::string& error);
// Writes an opaque 24-bit PNG.
bool WritePngFile(const Picture& picture, const std::string& path, std::string& error);
