// Types and helpers every subsystem of the thermostat shares.
#pragma once

#include <cstdint>

// Temperatures are signed 16-bit values in 1/256 degree Fahrenheit (0x4600 = 70.0 F).
constexpr int16_t NoValue = static_cast<int16_t>(0x8200);  // an absent reading
constexpr int16_t kThirtyTwoF = 0x2000;                    // 32.0 F

// A reading whose high byte lies in 0x80..0x8F is faulty (NoValue among them).
constexpr bool IsFaultyTemperature(int16_t t) {
    return (static_cast<uint16_t>(t) & 0xF000u) == 0x8000u;
}

// The build's model level; other levels enable behaviour that never runs here.
constexpr uint8_t ModelLevel = 4;

// A time word holds the hour in the high byte and the minute in the low byte and is
// compared as a signed integer, so hours 24..26 sort after every time of the day.
constexpr int16_t MakeTimeWord(int hour, int minute) {
    return static_cast<int16_t>(static_cast<uint16_t>(((hour & 0xFF) << 8) | (minute & 0xFF)));
}
constexpr int8_t TimeWordHour(int16_t word) {
    return static_cast<int8_t>(static_cast<uint16_t>(word) >> 8);
}
constexpr uint8_t TimeWordMinute(int16_t word) {
    return static_cast<uint8_t>(static_cast<uint16_t>(word) & 0xFF);
}

// Narrowing helpers: the device wraps 8- and 16-bit values, so every narrowing is explicit.
constexpr int16_t S16(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }
constexpr uint16_t U16(int32_t v) { return static_cast<uint16_t>(v); }
constexpr int8_t S8(int32_t v) { return static_cast<int8_t>(static_cast<uint8_t>(v)); }
constexpr uint8_t U8(int32_t v) { return static_cast<uint8_t>(v); }

// Little-endian access to stored byte images (the non-volatile blocks keep a fixed layout).
constexpr uint16_t LoadU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
constexpr int16_t LoadS16(const uint8_t* p) { return static_cast<int16_t>(LoadU16(p)); }
constexpr void StoreU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>(v >> 8);
}
constexpr void StoreS16(uint8_t* p, int16_t v) { StoreU16(p, static_cast<uint16_t>(v)); }
