// The simulator's keyboard, one map for every front end: which key does what. Keys are named
// as web pages name a physical key (KeyboardEvent.code: "ArrowUp", "F1", "KeyU", "Digit1",
// "Pause"); each front end turns its own key events into these names, so the window and the
// page answer the same keys and list the same help.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

enum class KeyCommand : uint8_t {
    DeviceKey,    // one of the device's five keys, held while the key is held
    TogglePause,  // stop or restart the firmware's clock
};

struct KeyBinding {
    const char* code;   // the physical key
    KeyCommand command;
    uint8_t deviceKey;  // for DeviceKey: the key code (key::Up ...)
    const char* label;  // how help texts name the key
    const char* help;   // what it does, for help texts
};

// Every binding, in the order help texts list them.
std::span<const KeyBinding> KeyBindings();
// The binding of a physical key; nullptr when the key does nothing.
const KeyBinding* FindKeyBinding(std::string_view code);
