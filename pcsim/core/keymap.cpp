#include "core/keymap.h"

#include "core/device_host.h"

namespace {

// Arrows and F1..F3 are the keys printed on the device; U, D and 1..3 are a second set that
// browsers leave alone (they scroll, search or reload with the first).
constexpr KeyBinding kBindings[] = {
    {"ArrowUp", KeyCommand::DeviceKey, key::Up, "Up", "the Up key"},
    {"ArrowDown", KeyCommand::DeviceKey, key::Down, "Down", "the Down key"},
    {"F1", KeyCommand::DeviceKey, key::Soft1, "F1", "the left soft key"},
    {"F2", KeyCommand::DeviceKey, key::Soft2, "F2", "the middle soft key"},
    {"F3", KeyCommand::DeviceKey, key::Soft3, "F3", "the right soft key"},
    {"KeyU", KeyCommand::DeviceKey, key::Up, "U", "the Up key"},
    {"KeyD", KeyCommand::DeviceKey, key::Down, "D", "the Down key"},
    {"Digit1", KeyCommand::DeviceKey, key::Soft1, "1", "the left soft key"},
    {"Digit2", KeyCommand::DeviceKey, key::Soft2, "2", "the middle soft key"},
    {"Digit3", KeyCommand::DeviceKey, key::Soft3, "3", "the right soft key"},
    {"KeyP", KeyCommand::TogglePause, key::Release, "P", "pause or run the firmware's clock"},
    {"Pause", KeyCommand::TogglePause, key::Release, "Pause",
     "pause or run the firmware's clock"},
};

}  // namespace

std::span<const KeyBinding> KeyBindings() {
    return kBindings;
}

const KeyBinding* FindKeyBinding(std::string_view code) {
    for (const KeyBinding& binding : kBindings)
        if (code == binding.code) return &binding;
    return nullptr;
}
