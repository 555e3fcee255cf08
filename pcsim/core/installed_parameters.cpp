#include "core/installed_parameters.h"

#include <memory>

#include "core/device_host.h"

std::optional<ParameterRefusal> InstallParameters(Device& dev,
                                                  std::span<const ParameterSetting> settings) {
    if (settings.empty()) return std::nullopt;
    // The unit on the installer's bench, with the memory it has (a new unit's, or an image
    // it was given): powered up, set up, left, saved.
    auto bench = std::make_unique<Device>();
    PowerOnReset(*bench);
    bench->config.store = dev.config.store;
    FirmwareStart(*bench);
    for (size_t i = 0; i < settings.size(); ++i) {
        const ParameterSetting& s = settings[i];
        if (s.n < kStoredParameterFirst) return ParameterRefusal{i, kParamNotAllowed};
        const uint8_t result = SetParameter(*bench, s.n, s.value);
        if (result != kParamOk) return ParameterRefusal{i, result};
    }
    ResumeAfterSetup(*bench);
    StoreSave(*bench);
    // The date and the clock stay a new unit's: its day count is not carried over.
    dev.config.store.parameters = bench->config.store.parameters;
    dev.config.store.userSettings = bench->config.store.userSettings;
    dev.config.store.week = bench->config.store.week;
    return std::nullopt;
}

const char* ParameterResultText(uint8_t result) {
    switch (result) {
        case kParamNotAllowed:
            return "1 (not allowed)";
        case kParamBelowMinimum:
            return "2 (below the minimum)";
        case kParamAboveMaximum:
            return "3 (above the maximum)";
        default:
            return "0 (accepted)";
    }
}
