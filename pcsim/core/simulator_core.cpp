/*
 * Drives one simulated device. Key, pointer and picture-button input become firmware key codes
 * through SendKey, and window exposures become firmware UI events. Each Tick runs the device's
 * tasks and then the room model, which is sampled once per device minute into history_ and, while
 * recording, into recorder_. A failed recording write ends the recording and leaves its reason in
 * recordingError_. SaveState and LoadState copy the device bytes, record_ and room_ as raw memory
 * in one fixed order.
 */
#include "core/simulator_core.h"

#include <cctype>
#include <cstring>

#include "core/record_layout.h"

FirmwareEntries RealFirmware() { return {KeyInput, dispatchUiEvent}; }

SimulatorCore::SimulatorCore(FirmwareEntries firmware, const PictureSet* pictures)
    : firmware_(firmware),
      pictures_(pictures),
      dev_(std::make_unique<Device>()),
      frame_(kClientWidth, kClientHeight, OpaqueRgb(0xD4, 0xD0, 0xC8)),
      renderer_(frame_),
      pointer_(*dev_, [this](uint8_t code) { SendKey(code); }) {
    renderer_.InstallHooks(*dev_);
    // The hook is a plain function pointer, so it reaches the core through context; the device
    // therefore holds this core's address.
    dev_->storeHooks.context = this;
    dev_->storeHooks.Saved = [](void* context, const Device&) {
        auto* self = static_cast<SimulatorCore*>(context);
        if (self->storeSaved_) self->storeSaved_();
    };
}

std::optional<ParameterRefusal> SimulatorCore::Start(std::span<const ParameterSetting> installed,
                                                    std::string_view nvramImage) {
    const auto powerUp = [&] {
        PowerOnReset(*dev_);
        // An image of any other size is ignored, and the device starts from its power-on reset
        // alone.
        if (nvramImage.size() == kNvramImageSize)
            std::memcpy(&dev_->config.store, nvramImage.data(), kNvramImageSize);
    };
    powerUp();
    std::optional<ParameterRefusal> refused = InstallParameters(*dev_, installed);
    // A refused setting may already have changed part of the device, so it powers up again before
    // the firmware starts.
    if (refused) powerUp();
    FirmwareStart(*dev_);
    ::ChangeRoom(room_, *dev_, {});  // the room feeds the new device's sensor
    // The history starts again with one sample of the new device; a recording in progress gets
    // that row too.
    history_.Clear();
    SampleRoom();
    renderer_.SetLcdOrigin(kLcdOriginX, kLcdOriginY);
    if (pictures_ != nullptr)
        renderer_.LoadPictures(*pictures_);
    else
        renderer_.LoadPicturesWhenDrawn(BuiltInPictures);
    // Until the firmware's first refresh, show the device as the renderer draws it now.
    ::PaintBackground(*dev_);
    ::RedrawAll(*dev_);
    return refused;
}

void SimulatorCore::Repaint() {
    // firstRepaint lives in record_, so a loaded state, or PowerCycle setting it again, decides
    // whether the next repaint resets the user interface.
    const uint32_t event = record_.firstRepaint ? 0 : 1;
    record_.firstRepaint = 0;
    Trace("event " + std::to_string(event));
    firmware_.uiEvent(*dev_, event);
}

void SimulatorCore::Tick() {
    // The pacer runs before any part of the tick, so a pacer that throws leaves the tick unrun.
    if (pacer_) pacer_();
    TickTasks(*dev_);
    TickRoom();
}

void SimulatorCore::TickRoom() {
    AdvanceRoom(room_, *dev_);
    // The room advances every tick but is sampled only when RoomMinuteDue reports a new device
    // minute.
    if (RoomMinuteDue(history_, *dev_)) SampleRoom();
}

void SimulatorCore::SampleRoom() {
    const RoomSample sample = TakeRoomSample(room_, *dev_);
    history_.Add(sample);
    // A failed write ends the recording; the reason waits in recordingError_ until
    // TakeRecordingError collects it.
    if (recorder_ != nullptr && !recorder_->Write(sample, recordingError_)) recorder_.reset();
}

void SimulatorCore::ChangeRoom(const RoomChange& change) {
    ::ChangeRoom(room_, *dev_, change);
}

void SimulatorCore::FlushRecording() {
    if (recorder_ != nullptr && !recorder_->Flush(recordingError_)) recorder_.reset();
}

void SimulatorCore::StopRecording() {
    // Flushing first catches a write error while the recorder still exists; reset then closes the
    // file.
    FlushRecording();
    recorder_.reset();
}

bool SimulatorCore::StartRecording(const std::string& path, std::string& error) {
    StopRecording();  // the file recorded so far is complete
    recorder_ = RoomRecorder::Open(path, dev_->kernel.ticksRun, error);
    if (recorder_ == nullptr) return false;
    // A recording started on the minute writes that minute's row at once, as the device
    // stands now (a scenario may have changed it since the minute's sample was taken).
    if (history_.empty() || history_[history_.size() - 1].tick != dev_->kernel.ticksRun)
        return true;
    // The history gains a second entry for this same tick, taken as the device is now.
    const RoomSample sample = TakeRoomSample(room_, *dev_);
    history_.Add(sample);
    // Unlike SampleRoom, this failure is reported through error and is not kept in
    // recordingError_.
    if (!recorder_->Write(sample, error)) {
        recorder_.reset();
        return false;
    }
    return true;
}

std::string SimulatorCore::TakeRecordingError() {
    std::string error;
    // Swapping leaves recordingError_ empty, so each reason is returned once.
    error.swap(recordingError_);
    return error;
}

uint64_t SimulatorCore::TicksRun() const { return dev_->kernel.ticksRun; }

// A press goes to the photograph pixel under the client point.
void SimulatorCore::PointerDown(int x, int y) {
    pointerDown_ = true;
    pressAtX_ = x;
    pressAtY_ = y;
    // The press point is kept in client coordinates for HeldLooks; the pointer layer gets it
    // relative to the photograph.
    pointer_.PointerPress(x - kPhotoLeft, y - kPhotoTop);
}

void SimulatorCore::PointerUp(int x, int y) {
    pointerDown_ = false;
    pointer_.PointerRelease(x, y);
    pointer_.ReleasePressedKey();
}

void SimulatorCore::PointerUpOutside() {
    pointerDown_ = false;
    // Only the key is released; no release position reaches the pointer layer.
    pointer_.ReleasePressedKey();
}

std::vector<HeldLook> SimulatorCore::HeldLooks() const {
    std::vector<HeldLook> looks;
    const auto add = [&looks](const HeldLook& look) {
        // A look already listed for its row is skipped, so a key held from both the keyboard and
        // the pointer shows once.
        for (const HeldLook& l : looks)
            if (l.row == look.row) return;
        looks.push_back(look);
    };
    for (size_t i = 0; i < kHitAreas.size(); ++i) {
        // kHitAreas and kHeldKeyLooks are paired by index.
        const int32_t code = kHitAreas[i].keyCode;
        if (code == record_.heldKey || code == pointer_.pressedKey()) add(kHeldKeyLooks[i]);
    }
    const int px = pressAtX_ - kPhotoLeft, py = pressAtY_ - kPhotoTop;
    // A switch looks held while its picture button is held, or while a pointer pressed inside its
    // area is still down. The press point counts, not where the pointer is now.
    if (heldButton_ == PictureButton::SwitchOpen || (pointerDown_ && kSwitchOpenArea.Contains(px, py)))
        add(kHeldSwitchOpenLook);
    if (heldButton_ == PictureButton::SwitchClosed ||
        (pointerDown_ && kSwitchClosedArea.Contains(px, py)))
        add(kHeldSwitchClosedLook);
    return looks;
}

bool SimulatorCore::KeyDown(uint8_t code) {
    // For example, with key 1 held, KeyDown(2) returns false and sends nothing. key::Release
    // itself can never become the held key.
    if (record_.heldKey != key::Release || code == key::Release) return false;
    record_.heldKey = code;
    SendKey(code);
    return true;
}

bool SimulatorCore::KeyUp(uint8_t code) {
    // Only the held key is let go; KeyUp for any other code does nothing.
    if (code == key::Release || code != record_.heldKey) return false;
    record_.heldKey = key::Release;
    SendKey(key::Release);
    return true;
}

std::string SimulatorCore::NvramImage() const {
    // The raw bytes of config.store, exactly kNvramImageSize of them: the same layout Start
    // accepts.
    return std::string(reinterpret_cast<const char*>(&dev_->config.store), kNvramImageSize);
}

void SimulatorCore::PowerCycle() {
    ::PowerCycle(*dev_);
    FirmwareStart(*dev_);
    RedrawFromDevice();
    // Set after the redraw so the repaint below sends event 0, resetting the user interface as at
    // program start.
    record_.firstRepaint = 1;
    Repaint();
}

std::string SimulatorCore::SaveState() const {
    CoreRecord record = record_;
    // The pointer layer owns the pressed key; it is copied into the saved record here and back out
    // in LoadState.
    record.pressedKey = pointer_.pressedKey();
    // The state is the first kSavedDeviceBytes of the device, then the record, then the room.
    // LoadState reads them back in this order and at these offsets.
    std::string state(reinterpret_cast<const char*>(dev_.get()), kSavedDeviceBytes);
    state.append(reinterpret_cast<const char*>(&record), sizeof record);
    state.append(reinterpret_cast<const char*>(&room_), sizeof room_);
    return state;
}

bool SimulatorCore::LoadState(std::string_view state) {
    // Any other size is refused before anything is copied, so nothing changes.
    if (state.size() != kStateSize) return false;
    std::memcpy(static_cast<void*>(dev_.get()), state.data(), kSavedDeviceBytes);
    std::memcpy(&record_, state.data() + kSavedDeviceBytes, sizeof record_);
    std::memcpy(static_cast<void*>(&room_), state.data() + kSavedDeviceBytes + sizeof record_,
                sizeof room_);
    // The minutes sampled so far belong to the moment left; the chart starts again here.
    history_.Clear();
    // The pointer layer takes its pressed key from the record just loaded.
    pointer_.RestorePressedKey(record_.pressedKey);
    RedrawFromDevice();
    return true;
}

void SimulatorCore::RedrawFromDevice() {
    const RendererHooks& hooks = dev_->renderer;
    // Each hook is called only when one is installed.
    if (hooks.PaintBackground != nullptr) hooks.PaintBackground(hooks.context, *dev_);
    if (hooks.RedrawAll != nullptr) hooks.RedrawAll(hooks.context, *dev_);
}

void SimulatorCore::ReleaseHeldKey() {
    // KeyUp does nothing when no key is held.
    KeyUp(record_.heldKey);
    // The picture button is dropped without going through ButtonUp, so no click happens.
    heldButton_ = PictureButton::None;
}

void SimulatorCore::ButtonDown(PictureButton button) {
    // Only the first button pressed is held; a second button's ButtonUp then returns false and
    // clicks nothing.
    if (heldButton_ == PictureButton::None) heldButton_ = button;
}

bool SimulatorCore::ButtonUp(PictureButton button) {
    if (button == PictureButton::None || button != heldButton_) return false;
    heldButton_ = PictureButton::None;
    switch (button) {
        case PictureButton::InstallerCorner: pointer_.ClickInstallerCorner(); break;
        case PictureButton::SwitchOpen: pointer_.ClickSwitchButton(true); break;
        case PictureButton::SwitchClosed: pointer_.ClickSwitchButton(false); break;
        case PictureButton::None: break;
    }
    return true;
}

SimulatorCore::PictureButton SimulatorCore::ButtonOf(KeyCommand command) {
    switch (command) {
        case KeyCommand::InstallerKey: return PictureButton::InstallerCorner;
        case KeyCommand::SwitchOpen: return PictureButton::SwitchOpen;
        case KeyCommand::SwitchClosed: return PictureButton::SwitchClosed;
        default: return PictureButton::None;
    }
}

bool SimulatorCore::DeviceKeyEvent(const KeyBinding& binding, bool down) {
    if (binding.command == KeyCommand::DeviceKey) {
        if (down)
            KeyDown(binding.deviceKey);
        else
            KeyUp(binding.deviceKey);
        // True whenever the binding is a device key, even if KeyDown or KeyUp ignored it.
        return true;
    }
    const PictureButton button = ButtonOf(binding.command);
    if (button == PictureButton::None) return false;
    if (down)
        ButtonDown(button);
    else
        ButtonUp(button);
    return true;
}

void SimulatorCore::SendKey(uint8_t code) {
    Trace("key " + std::to_string(code));
    firmware_.keyInput(*dev_, code);
}

void SimulatorCore::Trace(const std::string& what) const {
    if (!trace_) return;
    std::string line = "tick " + std::to_string(dev_->kernel.ticksRun);
    if (!traceSource_.empty()) line += ", " + traceSource_;
    trace_(line + ": " + what);
}

std::string SimulatorCore::SegmentMapHex() const {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (uint8_t byte : dev_->display.SegmentMap) {
        // High nibble first, so the byte 0xA5 gives a5.
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0xF];
    }
    return hex;
}

bool ParseSegmentMapHex(const std::string& text, uint8_t (&map)[kSegmentMapBytes]) {
    std::string digits;
    // Whitespace anywhere is dropped first, so spaced or split-up digits still parse.
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) digits += c;
    // Exactly two digits per byte, no more and no fewer.
    if (digits.size() != 2 * kSegmentMapBytes) return false;
    for (int i = 0; i < kSegmentMapBytes; ++i) {
        int value = 0;
        for (int k = 0; k < 2; ++k) {
            // Upper and lower case are both accepted: A5 and a5 both give 165.
            const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(digits[2 * i + k])));
            if (c >= '0' && c <= '9') value = value * 16 + (c - '0');
            else if (c >= 'a' && c <= 'f') value = value * 16 + (c - 'a' + 10);
            else return false;
        }
        // Bytes before a bad digit are already stored in map when false comes back.
        map[i] = static_cast<uint8_t>(value);
    }
    return true;
}
