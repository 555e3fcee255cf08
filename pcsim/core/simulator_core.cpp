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
    renderer_.SetLcdOrigin(kLcdOriginX, kLcdOriginY);
    renderer_.LoadPictures(pictures_ != nullptr ? *pictures_ : BuiltInPictures());
    // Until the firmware's first refresh, show the device as the renderer draws it now.
    renderer_.PaintBackground(*dev_);
    renderer_.RedrawAll(*dev_);
}

void SimulatorCore::Repaint() {
    const uint32_t event = firstRepaint_ ? 0 : 1;
    firstRepaint_ = false;
    Trace("event " + std::to_string(event));
    firmware_.uiEvent(*dev_, event);
}

void SimulatorCore::Tick() { TickTasks(*dev_); }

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

void SimulatorCore::ReleaseHeldKey() {
    KeyUp(heldKey_);
    heldButton_ = PictureButton::None;
}

void SimulatorCore::ButtonDown(PictureButton button) {
    if (heldButton_ == PictureButton::None) heldButton_ = button;
}

void SimulatorCore::ButtonUp(PictureButton button) {
    if (button == PictureButton::None || button != heldButton_) return;
    heldButton_ = PictureButton::None;
    switch (button) {
        case PictureButton::InstallerCorner: pointer_.ClickInstallerCorner(); break;
        case PictureButton::SwitchOpen: pointer_.ClickSwitchButton(true); break;
        case PictureButton::SwitchClosed: pointer_.ClickSwitchButton(false); break;
        case PictureButton::None: break;
    }
}

bool SimulatorCore::DeviceKeyEvent(const KeyBinding& binding, bool down) {
    PictureButton button = PictureButton::None;
    switch (binding.command) {
        case KeyCommand::DeviceKey:
            if (down)
                KeyDown(binding.deviceKey);
            else
                KeyUp(binding.deviceKey);
            return true;
        case KeyCommand::InstallerKey: button = PictureButton::InstallerCorner; break;
        case KeyCommand::SwitchOpen: button = PictureButton::SwitchOpen; break;
        case KeyCommand::SwitchClosed: button = PictureButton::SwitchClosed; break;
        default: return false;
    }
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
