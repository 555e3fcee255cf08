#include "core/simulator_core.h"

#include <cctype>

FirmwareEntries RealFirmware() { return {KeyInput, dispatchUiEvent}; }

SimulatorCore::SimulatorCore(FirmwareEntries firmware, const PictureSet* pictures)
    : firmware_(firmware),
      pictures_(pictures),
      dev_(std::make_unique<Device>()),
      frame_(kClientWidth, kClientHeight, OpaqueRgb(0xD4, 0xD0, 0xC8)),
      renderer_(frame_),
      pointer_(*dev_, [this](uint8_t code) { SendKey(code); }) {
    renderer_.InstallHooks(*dev_);
}

void SimulatorCore::Start() {
    PowerOnReset(*dev_);
    FirmwareStart(*dev_);
    ::ChangeRoom(room_, *dev_, {});  // the room feeds the new device's sensor
    history_.Clear();
    SampleRoom();
    renderer_.SetLcdOrigin(kLcdOriginX, kLcdOriginY);
    renderer_.LoadPictures(pictures_ != nullptr ? *pictures_ : BuiltInPictures());
    // Until the firmware's first refresh, show the device as the renderer draws it now.
    renderer_.PaintBackground(*dev_);
    renderer_.RedrawAll(*dev_);
}

void SimulatorCore::Repaint() {
    const uint32_t event = firstRepaint_ ? 0 : 1;
    firstRepaint_ = false;
    if (trace_) trace_("event " + std::to_string(event));
    firmware_.uiEvent(*dev_, event);
}

void SimulatorCore::Tick() {
    TickTasks(*dev_);
    TickRoom();
}

void SimulatorCore::TickRoom() {
    AdvanceRoom(room_, *dev_);
    if (RoomMinuteDue(history_, *dev_)) SampleRoom();
}

void SimulatorCore::SampleRoom() {
    const RoomSample sample = TakeRoomSample(room_, *dev_);
    history_.Add(sample);
    if (recorder_ != nullptr && !recorder_->Write(sample, recordingError_)) recorder_.reset();
}

void SimulatorCore::ChangeRoom(const RoomChange& change) {
    ::ChangeRoom(room_, *dev_, change);
}

bool SimulatorCore::StartRecording(const std::string& path, std::string& error) {
    recorder_.reset();  // a file recorded so far is complete: every row was flushed
    recorder_ = RoomRecorder::Open(path, dev_->kernel.ticksRun, error);
    if (recorder_ == nullptr) return false;
    // A recording started on the minute writes that minute's row at once, as the device
    // stands now (a scenario may have changed it since the minute's sample was taken).
    if (history_.empty() || history_[history_.size() - 1].tick != dev_->kernel.ticksRun)
        return true;
    const RoomSample sample = TakeRoomSample(room_, *dev_);
    history_.Add(sample);
    if (!recorder_->Write(sample, error)) {
        recorder_.reset();
        return false;
    }
    return true;
}

std::string SimulatorCore::TakeRecordingError() {
    std::string error;
    error.swap(recordingError_);
    return error;
}

// A press goes to the photograph pixel under the client point.
void SimulatorCore::PointerDown(int x, int y) {
    pointer_.PointerPress(x - kPhotoLeft, y - kPhotoTop);
}

void SimulatorCore::PointerUp(int x, int y) {
    pointer_.PointerRelease(x, y);
    pointer_.ReleasePressedKey();
}

void SimulatorCore::PointerUpOutside() { pointer_.ReleasePressedKey(); }

void SimulatorCore::KeyDown(uint8_t code) {
    if (heldKey_ != key::Release || code == key::Release) return;
    heldKey_ = code;
    SendKey(code);
}

void SimulatorCore::KeyUp(uint8_t code) {
    if (code == key::Release || code != heldKey_) return;
    heldKey_ = key::Release;
    SendKey(key::Release);
}

void SimulatorCore::SendKey(uint8_t code) {
    if (trace_) trace_("key " + std::to_string(code));
    firmware_.keyInput(*dev_, code);
}

std::string SimulatorCore::SegmentMapHex() const {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (uint8_t byte : dev_->display.SegmentMap) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0xF];
    }
    return hex;
}

bool ParseSegmentMapHex(const std::string& text, uint8_t (&map)[kSegmentMapBytes]) {
    std::string digits;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) digits += c;
    if (digits.size() != 2 * kSegmentMapBytes) return false;
    for (int i = 0; i < kSegmentMapBytes; ++i) {
        int value = 0;
        for (int k = 0; k < 2; ++k) {
            const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(digits[2 * i + k])));
            if (c >= '0' && c <= '9') value = value * 16 + (c - '0');
            else if (c >= 'a' && c <= 'f') value = value * 16 + (c - 'a' + 10);
            else return false;
        }
        map[i] = static_cast<uint8_t>(value);
    }
    return true;
}
