// A unit configured by its installer before it starts: installer parameters set in order,
// the installer leaves setup, the store is saved; the unit then powers up from that store.
// Every setting that the start-up alone reads (the cycle rates into the control loop, the
// compressor's minimum off time into its timer) takes effect as on a unit installed that way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

struct Device;

struct ParameterSetting {
    uint8_t n = 0;
    uint8_t value = 0;
    bool operator==(const ParameterSetting&) const = default;
};

// A setting the device refused: which one (index into the list) and the device's result
// code (kParamNotAllowed, kParamBelowMinimum, kParamAboveMaximum).
struct ParameterRefusal {
    size_t index = 0;
    uint8_t result = 0;
};

// Fills the store of `dev`, a record fresh from its power-on reset and not yet started, with
// the parameters (and the user settings they change) of a unit configured with `settings`.
// Parameters 0..3, the date, are not kept in the store and are refused as not allowed. With
// no settings the store stays empty: a new unit.
std::optional<ParameterRefusal> InstallParameters(Device& dev,
                                                  std::span<const ParameterSetting> settings);

// The result code's meaning for messages: "1 (not allowed)".
const char* ParameterResultText(uint8_t result);
