// The simulator's core: one device with its firmware, the frame picture the renderer draws
// into, the pointer layer, the keyboard keys and the repaint events. The window (VeltDlg)
// and the headless runner are two peers that drive it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/device_host.h"
#include "core/keymap.h"
#include "core/picture.h"
#include "core/pointer.h"
#include "core/renderer.h"

// The firmware entry points the core calls; tests replace them to watch what goes in.
struct FirmwareEntries {
    void (*keyInput)(Device& dev, uint8_t code);
    void (*uiEvent)(Device& dev, uint32_t event);
};
FirmwareEntries RealFirmware();

class SimulatorCore {
public:
    explicit SimulatorCore(FirmwareEntries firmware = RealFirmware(),
                           const PictureSet* pictures = nullptr);
    SimulatorCore(const SimulatorCore&) = delete;
    SimulatorCore& operator=(const SimulatorCore&) = delete;

    // The window's start-up, in its order: the firmware start, the LCD origin, the pictures
    // (after which the frame shows the photograph with the segment map as it stands).
    void Start();

    // The window was exposed or restored: the first time the user interface is reset
    // (event 0), every later time refreshed (event 1); the picture is back within a tick.
    void Repaint();

    void Tick();

    // Pointer input in client coordinates of the unscaled window.
    void PointerDown(int x, int y);
    void PointerUp(int x, int y);
    // A release outside the window: only the pressed key is let go.
    void PointerUpOutside();

    // Keyboard equivalents of the five keys; a second key while one is held is ignored.
    void KeyDown(uint8_t code);
    void KeyUp(uint8_t code);
    // The keyboard went away (the window or the page lost focus): a held key is let go, a
    // held picture button is let go without its click.
    void ReleaseHeldKey();

    // The keyboard's picture buttons beside and around the device: held while the key is
    // held, clicked (as a pointer release there) when it is let go.
    enum class PictureButton : uint8_t { None, InstallerCorner, SwitchOpen, SwitchClosed };
    void ButtonDown(PictureButton button);
    void ButtonUp(PictureButton button);

    // A key of the keymap that acts on the device (its keys and picture buttons), pressed
    // or let go; false for the front end's own commands, which it handles itself.
    bool DeviceKeyEvent(const KeyBinding& binding, bool down);

    const Picture& frame() const { return frame_; }
    // True once after the frame changed.
    bool TakeFrameChanged() { return renderer_.TakeDrawn(); }

    Device& device() { return *dev_; }
    const Device& device() const { return *dev_; }

    // The segment map as 40 hex digits, byte 0 first.
    std::string SegmentMapHex() const;

    // Called with a line for every key code and user-interface event the shell delivers:
    // "tick 12: key 1", and while a scenario runs "tick 12, step 3 (line 9): key 1".
    void SetTrace(std::function<void(const std::string&)> trace) { trace_ = std::move(trace); }
    // What the trace names as the source of what follows ("step 3 (line 9)"); "" for none.
    void SetTraceSource(std::string source) { traceSource_ = std::move(source); }
    // A line of the front end's own in the trace ("paused"), when tracing.
    void Trace(const std::string& what) const;

private:
    void SendKey(uint8_t code);

    FirmwareEntries firmware_;
    const PictureSet* pictures_;
    std::unique_ptr<Device> dev_;
    Picture frame_;
    LcdRenderer renderer_;
    PointerLayer pointer_;
    bool firstRepaint_ = true;
    uint8_t heldKey_ = key::Release;  // none
    PictureButton heldButton_ = PictureButton::None;
    std::function<void(const std::string&)> trace_;
    std::string traceSource_;
};

// Parses 40 hex digits into a segment map; false when the text is not one.
bool ParseSegmentMapHex(const std::string& text, uint8_t (&map)[kSegmentMapBytes]);
