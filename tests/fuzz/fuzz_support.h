// What the fuzz targets share: the input read as a stream of small choices, and the way a
// broken rule is reported (libFuzzer keeps the input that made the process abort).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// Every choice past the end of the input is 0.
class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool empty() const { return at_ >= size_; }
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    uint16_t U16() { return static_cast<uint16_t>(Byte() | Byte() << 8); }
    // A whole number from low to high.
    int Range(int low, int high) {
        const uint32_t span = static_cast<uint32_t>(high - low) + 1;
        const uint32_t raw = span <= 256 ? Byte() : static_cast<uint32_t>(U16() | Byte() << 16);
        return low + static_cast<int>(raw % span);
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

[[noreturn]] inline void FuzzFailure(const std::string& what) {
    std::fprintf(stderr, "fuzz: %s\n", what.c_str());
    std::abort();
}

inline void Require(bool holds, const std::string& what) {
    if (!holds) FuzzFailure(what);
}
