// PNG in and out of our pictures. One decoder and one encoder, compiled from source with the
// rest of the core, so every build of the simulator (the browser's too) reads and writes
// pictures the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/picture.h"

// Decodes a PNG held in memory; on failure returns false and says why in `error`.
bool DecodePng(const uint8_t* data, size_t size, Picture& out, std::string& error);
bool ReadPngFile(const std::string& path, Picture& out, std::string& error);
// An opaque 24-bit PNG of the picture; empty if it cannot be encoded.
std::vector<uint8_t> EncodePng(const Picture& picture);
// Writes EncodePng's file.
bool WritePngFile(const Picture& picture, const std::string& path, std::string& error);
