// Fuzz target: the loaders of memory images (--nvram) and save states on any bytes. A file
// is refused with one printable sentence or loaded whole; a loaded memory image powers the
// device up (its store check verifies it, as after any power cut) and runs. The first byte
// chooses how the rest is read: as a whole file, or as a payload sealed in a valid header of
// this build (so the fuzzer reaches the device without forging checksums).
#include <cstdint>
#include <string>

#include "core/deferred_frame.h"
#include "core/device_file.h"
#include "core/printable.h"
#include "core/record_layout.h"
#include "core/simulator_core.h"
#include "fuzz/fuzz_support.h"

namespace {

// Nothing is drawn: the renderer's copies would take most of the time of a run.
const PictureSet kNoPictures;

// A little over an hour of device time: the clock has passed an hour and the hourly store
// check has run on the image too.
constexpr int kTicksAfterPowerUp = 7300;

const DeviceFileExpectation kNvram{DeviceFileKind::NvramImage, NvramLayoutId(), kNvramImageSize};
const DeviceFileExpectation kState{DeviceFileKind::SaveState, StateLayoutId(), kStateSize};

bool Decode(const std::string& file, const DeviceFileExpectation& expected, std::string& payload) {
    std::string error;
    if (DecodeDeviceFile(file, expected, payload, error)) {
        Require(payload.size() == expected.payloadSize, "a payload of the wrong size was loaded");
        return true;
    }
    Require(!error.empty() && error.find('\n') == std::string::npos && Printable(error) == error,
            "the refusal is not one printable sentence: " + Printable(error));
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int mode = data[0] % 3;
    std::string file(reinterpret_cast<const char*>(data + 1), size - 1);
    if (mode == 1) file = EncodeDeviceFile(kNvram.kind, kNvram.layoutId, file);
    if (mode == 2) file = EncodeDeviceFile(kState.kind, kState.layoutId, file);

    std::string payload;
    if (Decode(file, kNvram, payload)) {
        SimulatorCore core(RealFirmware(), &kNoPictures);
        core.Start({}, payload);
        DeferredFrame frame(core.device());
        core.Repaint();
        for (int i = 0; i < kTicksAfterPowerUp; ++i) core.Tick();
        core.PowerCycle();
        core.Tick();
    }
    if (Decode(file, kState, payload)) {
        SimulatorCore core(RealFirmware(), &kNoPictures);
        core.Start();
        Require(core.LoadState(payload), "a decoded state did not load");
        Require(core.SaveState() == payload, "a loaded state is not what was loaded");
    }
    return 0;
}
