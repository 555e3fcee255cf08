// The committed pictures and the font, built into the program (generated from
// resources/*.png and DejaVuSans.ttf).
#pragma once

#include <cstddef>
#include <cstdint>

struct EmbeddedFile {
    const char* name;  // the file name: under resources/, or DejaVuSans.ttf
    const uint8_t* data;
    size_t size;
};

extern const EmbeddedFile kEmbeddedFiles[];
extern const int kEmbeddedFileCount;
