/*
 * Binds the device file format to the two kinds the simulator keeps, the memory image and the save
 * state, each checked against this build's layout id and size. DeviceKeeper starts the core in
 * order: the image is read, the core is started with it, and the save state is loaded on top. When
 * the image file is kept, the store's save hook rewrites it whenever the image differs from what
 * was last written, and Finish writes it once more.
 */
#include "core/device_files.h"

#include "core/device_file.h"
#include "core/output_file.h"
#include "core/record_layout.h"
#include "core/simulator_core.h"

namespace {

DeviceFileExpectation NvramFile() {
    return {DeviceFileKind::NvramImage, NvramLayoutId(), kNvramImageSize};
}

DeviceFileExpectation StateFile() {
    return {DeviceFileKind::SaveState, StateLayoutId(), kStateSize};
}

}  // namespace

// A missing file counts as success, with missing set and image left as passed in; only a refused
// file returns false.
bool ReadNvramFile(const std::string& path, std::string& image, bool& missing, std::string& error) {
    missing = false;
    switch (ReadDeviceFile(path, NvramFile(), image, error)) {
        case DeviceFileRead::Loaded: return true;
        case DeviceFileRead::Missing: missing = true; return true;
        case DeviceFileRead::Refused: return false;
    }
    return false;
}

bool WriteNvramFile(const std::string& path, const SimulatorCore& core, std::string& error) {
    return WriteDeviceFile(path, DeviceFileKind::NvramImage, NvramLayoutId(), core.NvramImage(),
                           error);
}

std::string NvramFileBytes(const SimulatorCore& core) {
    return EncodeDeviceFile(DeviceFileKind::NvramImage, NvramLayoutId(), core.NvramImage());
}

bool NvramImageFromBytes(std::string_view bytes, std::string& image, std::string& error) {
    return DecodeDeviceFile(bytes, NvramFile(), image, error);
}

bool WriteStateFile(const std::string& path, const SimulatorCore& core, std::string& error) {
    return WriteDeviceFile(path, DeviceFileKind::SaveState, StateLayoutId(), core.SaveState(),
                           error);
}

bool LoadStateFile(const std::string& path, SimulatorCore& core, std::string& error) {
    std::string state;
    const DeviceFileRead read = ReadDeviceFile(path, StateFile(), state, error);
    // Unlike a missing image, a missing save state stays a failure; the note tells that case apart
    // in the message.
    if (read == DeviceFileRead::Missing) error += " (no save state there)";
    // LoadState runs only for a loaded file, so a refused file never reaches the core.
    return read == DeviceFileRead::Loaded && core.LoadState(state);
}

DeviceKeeper::DeviceKeeper(SimulatorCore& core, StartFiles files,
                           std::function<void(const std::string&)> report)
    : core_(core), files_(std::move(files)), report_(std::move(report)) {}

DeviceKeeper::~DeviceKeeper() {
    // The save callback captures this, so it is removed before the keeper goes away.
    if (keeping_) core_.SetStoreSaved(nullptr);
}

bool DeviceKeeper::Start(std::string& error) {
    std::string image;
    bool missing = false;
    if (!files_.nvram.empty()) {
        // The file is written back later: what is not a regular file is refused now.
        if (files_.writeNvram && !CheckOutputPath(files_.nvram, error)) return false;
        if (!ReadNvramFile(files_.nvram, image, missing, error)) return false;
    }
    // The image is empty when no file was named or the file is missing, and then the device starts
    // new; a save state can only be loaded onto a core already started.
    refused_ = core_.Start(files_.installed, image);
    if (!files_.loadState.empty() && !LoadStateFile(files_.loadState, core_, error)) return false;
    if (files_.nvram.empty() || !files_.writeNvram) return true;

    // written_ tracks what the file holds, so Keep and Finish skip writes that would change
    // nothing.
    written_ = image;
    // A missing file is created now from the freshly started device's image.
    if (missing && !WriteNvramFile(files_.nvram, core_, error)) return false;
    if (missing) written_ = core_.NvramImage();
    keeping_ = true;
    core_.SetStoreSaved([this] { Keep(); });
    return true;
}

void DeviceKeeper::Keep() {
    std::string image = core_.NvramImage();
    if (image == written_) return;
    std::string error;
    if (WriteNvramFile(files_.nvram, core_, error)) {
        written_ = std::move(image);
        return;
    }
    // Only the first failure is reported; failed_ also makes Finish write again even when the
    // image equals written_.
    if (!failed_ && report_) report_("climanova: cannot keep the device's memory: " + error);
    failed_ = true;
}

bool DeviceKeeper::Finish(std::string& error) {
    if (!keeping_) return true;
    if (core_.NvramImage() == written_ && !failed_) return true;
    if (!WriteNvramFile(files_.nvram, core_, error)) return false;
    written_ = core_.NvramImage();
    failed_ = false;
    return true;
}
