/*
 * Converts between PNG bytes and Picture with stb_image and stb_image_write, compiled into this
 * file with their stdio support off, so files are read and written by the functions here. Decoding
 * asks stb for four channels and packs each pixel as alpha, red, green, blue in one Pixel;
 * encoding drops alpha and writes 24-bit RGB. ReadPngFile and WritePngFile wrap the memory
 * functions and put the path before any error, and writing goes through WriteFileAtomically.
 */
#include "core/png_codec.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>

#include "core/output_file.h"

// The decoder and the encoder are stb's single-file libraries, built here and nowhere else;
// files are read and written by our own code.
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

bool DecodePng(const uint8_t* data, size_t size, Picture& out, std::string& error) {
    constexpr int kChannels = 4;  // red, green, blue, alpha
    // stb takes the length as int, so a buffer beyond INT_MAX is refused before the cast could
    // wrap.
    if (size > static_cast<size_t>(INT_MAX)) {
        error = "not a readable PNG: too large";
        return false;
    }
    int width = 0, height = 0, channelsInFile = 0;
    // Asking for kChannels makes stb convert grey, palette or RGB files to RGBA; channelsInFile
    // only reports the file's own count.
    stbi_uc* rgba = stbi_load_from_memory(data, static_cast<int>(size), &width, &height,
                                          &channelsInFile, kChannels);
    if (rgba == nullptr) {
        error = std::string("not a readable PNG: ") + stbi_failure_reason();
        return false;
    }
    Picture picture(width, height);
    const stbi_uc* p = rgba;
    for (int y = 0; y < height; ++y) {
        Pixel* row = picture.row(y);
        for (int x = 0; x < width; ++x, p += kChannels)
            row[x] = (Pixel{p[3]} << 24) | (Pixel{p[0]} << 16) | (Pixel{p[1]} << 8) | p[2];
    }
    stbi_image_free(rgba);
    // out is written only here, so on every failure path the caller's picture is left as it was.
    out = std::move(picture);
    return true;
}

bool ReadPngFile(const std::string& path, Picture& out, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    if (!DecodePng(bytes.data(), bytes.size(), out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

std::vector<uint8_t> EncodePng(const Picture& picture) {
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(picture.width()) * picture.height() * 3);
    for (Pixel p : picture.pixels()) {
        rgb.push_back(static_cast<uint8_t>(p >> 16));
        rgb.push_back(static_cast<uint8_t>(p >> 8));
        rgb.push_back(static_cast<uint8_t>(p));
    }
    std::vector<uint8_t> png;
    // stb's writer hands the encoded file over in chunks; each is appended, in order, to the
    // vector passed as context.
    const auto append = [](void* context, void* data, int size) {
        auto& out = *static_cast<std::vector<uint8_t>*>(context);
        const auto* bytes = static_cast<const uint8_t*>(data);
        out.insert(out.end(), bytes, bytes + size);
    };
    // An empty picture or a failed write gives an empty vector, the signal WritePngFile checks.
    if (picture.empty() ||
        !stbi_write_png_to_func(append, &png, picture.width(), picture.height(), 3, rgb.data(),
                                picture.width() * 3))
        return {};
    return png;
}

bool WritePngFile(const Picture& picture, const std::string& path, std::string& error) {
    const std::vector<uint8_t> png = EncodePng(picture);
    if (png.empty()) {
        error = path + ": the picture cannot be encoded";
        return false;
    }
    return WriteFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), error);
}
