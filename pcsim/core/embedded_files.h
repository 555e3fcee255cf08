// The committed pictures, built into the program (generated from resources/*.png).
#pragma once

#include <cstddef>
#include <cstdint>

struct EmbeddedFile {
    const char* name;  // the file name under resources/
    const uint8_t* data;
    size_t size;
};

extern const EmbeddedFile kEmbeddedFiles[];
extern const int kEmbeddedFileCount;
