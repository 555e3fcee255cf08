// The simulator's keyboard, one map for every front end: which key does what. Keys are named
// as web pages name a physical key (KeyboardEvent.code: "ArrowUp", "F1", "KeyU", "Digit1",
// "Pause"); each front end turns its own key events into these names, so the window and the
// page answer the same keys and list the same help.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class KeyCommand : uint8_t {
    DeviceKey,     // one of the device's five keys, held while the key is held
    InstallerKey,  // the hidden installer corner: pressed while held, clicked on release
    SwitchOpen,    // the "Switch Open" button, as the installer corner
    SwitchClosed,  // the "Switch Closed" button, as the installer corner
    TogglePause,   // stop or restart the firmware's clock
    StepTick,      // while paused: run one tick
    SpeedUp,       // the next speed of kSpeeds
    SpeedDown,
    Screenshot,  // the window's picture to a PNG file in the current folder
    Reset,       // restart the firmware as a power-up does
    ShowHelp,    // the help overlay: open or close it
    CloseHelp,
    TogglePanel,  // the equipment panel beside the device: show or hide it
    SaveState,    // the whole device to the state file
    LoadState,    // the device back from the state file
};

// The front ends a binding works in.
namespace frontend {
constexpr uint8_t Window = 1;
constexpr uint8_t Page = 2;
constexpr uint8_t Both = Window | Page;
}  // namespace frontend

struct KeyBinding {
    const char* code;  // the physical key
    bool ctrl;         // held with Ctrl (Shift does not matter)
    KeyCommand command;
    uint8_t deviceKey;  // for DeviceKey: the key code (key::Up ...)
    const char* label;  // how help texts name the key
    const char* help;   // what it does, for help texts
    uint8_t frontEnds;  // frontend::Window, Page or Both
};

// Every binding, in the order help texts list them.
std::span<const KeyBinding> KeyBindings();
// The binding of a physical key pressed with or without Ctrl in a front end; nullptr when
// the key does nothing there.
const KeyBinding* FindKeyBinding(std::string_view code, bool ctrl, uint8_t frontEnd);

// One line of a help text: the keys that do one thing ("Up, U") and what they do.
struct KeyHelpLine {
    std::string keys;
    std::string does;
};
// The bindings of a front end, those that do the same thing on one line, in table order.
std::vector<KeyHelpLine> KeyHelp(uint8_t frontEnd);

// The speeds the speed keys step through, in firmware ticks per 500 ms.
inline constexpr int kSpeeds[] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000};
// The next speed of kSpeeds up (direction > 0) or down from `speed`, which need not be one
// of them; the fastest and the slowest stay.
int NextSpeed(int speed, int direction);
