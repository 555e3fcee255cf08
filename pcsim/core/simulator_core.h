// The simulator's core: one device with its firmware, the frame picture the renderer draws
// into, the pointer layer, the keyboard keys and the repaint events. The window (VeltDlg)
// and the headless runner are two peers that drive it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/core_record.h"
#include "core/device_host.h"
#include "core/installed_parameters.h"
#include "core/keymap.h"
#include "core/picture.h"
#include "core/pointer.h"
#include "core/renderer.h"
#include "core/room/room_history.h"
#include "core/room/room_model.h"
#include "core/room/room_recording.h"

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
    // (after which the frame shows the photograph with the segment map as it stands). A
    // non-volatile image (NvramImage, kNvramImageSize bytes) given here is what the device
    // powers up with, as after a power cut; without one it starts as a new device. With
    // `installed`, the unit then starts as an installer configured it
    // (core/installed_parameters.h); a refused setting leaves it as it powered up and is
    // returned. The first picture is drawn through the device's renderer hooks, so a deferred
    // frame defers it too, and the built-in pictures are decoded when first drawn.
    std::optional<ParameterRefusal> Start(std::span<const ParameterSetting> installed = {},
                                          std::string_view nvramImage = {});

    // The window was exposed or restored: the first time the user interface is reset
    // (event 0), every later time refreshed (event 1); the picture is back within a tick.
    void Repaint();

    // One 500 ms tick: the firmware's, then the room's.
    void Tick();
    // Called before every tick: a front end that shows a run as it happens (a scenario
    // played in the window) waits there until the tick is due, and may throw to stop the run.
    void SetTickPacer(std::function<void()> pacer) { pacer_ = std::move(pacer); }
    // The room's part of a tick (room_model.h): the house advances with the relays as they
    // stand, and every device minute the room is sampled into the history and the recording.
    void TickRoom();

    // Pointer input in client coordinates of the unscaled window.
    void PointerDown(int x, int y);
    void PointerUp(int x, int y);
    // A release outside the window: only the pressed key is let go.
    void PointerUpOutside();

    // Keyboard equivalents of the five keys; a second key while one is held is ignored.
    // Each answers whether the device got the key (a recorder notes only those).
    bool KeyDown(uint8_t code);
    bool KeyUp(uint8_t code);
    // The keyboard went away (the window or the page lost focus): a held key is let go, a
    // held picture button is let go without its click.
    void ReleaseHeldKey();

    // The keyboard's picture buttons beside and around the device: held while the key is
    // held, clicked (as a pointer release there) when it is let go.
    enum class PictureButton : uint8_t { None, InstallerCorner, SwitchOpen, SwitchClosed };
    void ButtonDown(PictureButton button);
    // True when the button was the one held: it is clicked.
    bool ButtonUp(PictureButton button);
    // The picture button a keyboard key of the key map holds, None for other keys.
    static PictureButton ButtonOf(KeyCommand command);
    PictureButton heldButton() const { return heldButton_; }
    // The device key held from the keyboard, key::Release for none.
    uint8_t heldKey() const { return record_.heldKey; }

    // The controls that are held down now, from the keyboard or by the pointer (a key the
    // device has pressed, a switch button under a press not yet let go), each once: the front
    // ends draw their held looks over the picture.
    std::vector<HeldLook> HeldLooks() const;

    // A key of the keymap that acts on the device (its keys and picture buttons), pressed
    // or let go; false for the front end's own commands, which it handles itself.
    bool DeviceKeyEvent(const KeyBinding& binding, bool down);

    const Picture& frame() const { return frame_; }
    // True once after the frame changed; the changed part of it, once.
    bool TakeFrameChanged() { return renderer_.TakeDrawn(); }
    Area TakeChangedArea() { return renderer_.TakeChangedArea(); }

    // Ticks run since the start.
    uint64_t ticksRun() const { return dev_->kernel.ticksRun; }

    // ---- The device's memory ----

    // The non-volatile image: the stored copies of the store's blocks, what a power cut keeps.
    std::string NvramImage() const;
    // Called after every save of the firmware's store (a changed image to keep).
    void SetStoreSaved(std::function<void()> saved) { storeSaved_ = std::move(saved); }

    // A power cut and its return: the device keeps its non-volatile image (and the room),
    // everything else powers up anew and the start-up runs again, followed by the first
    // repaint as when the program starts.
    void PowerCycle();

    // The whole device (record_layout.h): every section of the device record but the host's
    // hooks, then what the core keeps between ticks. Loading one puts the device back to
    // that moment and redraws the picture; the hooks stay installed.
    std::string SaveState() const;
    // False (and nothing changed) unless `state` is of this build's size.
    bool LoadState(std::string_view state);

    Device& device() { return *dev_; }
    // Ticks run since the start: the device time simulated, in 500 ms.
    uint64_t TicksRun() const;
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

    // ---- The room ----
    const RoomModel& room() const { return room_; }
    void ChangeRoom(const RoomChange& change);
    // The room minute by minute since the start (the last two weeks of it).
    const RoomHistory& history() const { return history_; }

    // Records the room to a CSV file from now on (room_recording.h), in place of a recording
    // in progress; false with the reason when the file cannot be written.
    bool StartRecording(const std::string& path, std::string& error);
    void StopRecording();
    // Writes the rows that wait (a run of many minutes a second writes them in batches); a
    // file that takes no more stops the recording, and TakeRecordingError says why.
    void FlushRecording();
    // The recording in progress, or nullptr.
    const RoomRecorder* recording() const { return recorder_.get(); }
    // Why the recording stopped since the last call ("" when it did not): the file took no
    // more rows.
    std::string TakeRecordingError();

private:
    void SendKey(uint8_t code);
    // Draws the picture anew from the device, through its renderer hooks.
    void RedrawFromDevice();
    void SampleRoom();

    FirmwareEntries firmware_;
    const PictureSet* pictures_;
    std::unique_ptr<Device> dev_;
    Picture frame_;
    LcdRenderer renderer_;
    PointerLayer pointer_;
    CoreRecord record_;  // its pressed key is the pointer layer's, copied in and out of states
    std::function<void(const std::string&)> trace_;
    std::function<void()> storeSaved_;
    std::function<void()> pacer_;
    RoomModel room_;
    RoomHistory history_;
    std::unique_ptr<RoomRecorder> recorder_;
    std::string recordingError_;
    PictureButton heldButton_ = PictureButton::None;
    bool pointerDown_ = false;  // the left button is down, pressed at client point pressAt_
    int pressAtX_ = 0;
    int pressAtY_ = 0;
    std::string traceSource_;
};

// Parses 40 hex digits into a segment map; false when the text is not one.
bool ParseSegmentMapHex(const std::string& text, uint8_t (&map)[kSegmentMapBytes]);
