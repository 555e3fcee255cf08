/*
 * Maps keyboard codes, with or without Ctrl, to simulator commands for the window and the web
 * page. Each binding carries a bitmask of the front ends that honour it; FindKeyBinding looks a
 * key up for one front end, and KeyHelp builds that front end's list of keys from the same table.
 * NextSpeed steps the run speed through kSpeeds.
 */
#include "core/keymap.h"

#include <algorithm>

#include "core/device_host.h"

namespace {

using C = KeyCommand;
// Commands that press no device key carry key::Release in the device-key slot.
constexpr uint8_t kNone = key::Release;
constexpr uint8_t kWindow = frontend::Window;
constexpr uint8_t kBoth = frontend::Both;

// Shared texts let KeyHelp merge the bindings that use them into one line, such as "P, Pause".
constexpr char kPauseHelp[] = "pause or run the firmware's clock";
constexpr char kFasterHelp[] = "faster: 1, 2, 5, 10 ... 1000 ticks every 500 ms";
constexpr char kSlowerHelp[] = "slower";
constexpr char kHelpHelp[] = "show or hide this list of keys";

// Arrows and F1..F3 are the keys printed on the device; U, D and 1..3 are a second set that
// browsers leave alone (they scroll, search or reload with the first). The rest are the
// simulator's own; the page has buttons of its own for what only the window binds.
constexpr KeyBinding kBindings[] = {
    {"ArrowUp", false, C::DeviceKey, key::Up, "Up", "the Up key", kBoth},
    {"ArrowDown", false, C::DeviceKey, key::Down, "Down", "the Down key", kBoth},
    {"F1", false, C::DeviceKey, key::Soft1, "F1", "the left soft key", kBoth},
    {"F2", false, C::DeviceKey, key::Soft2, "F2", "the middle soft key", kBoth},
    {"F3", false, C::DeviceKey, key::Soft3, "F3", "the right soft key", kBoth},
    {"KeyU", false, C::DeviceKey, key::Up, "U", "the Up key", kBoth},
    {"KeyD", false, C::DeviceKey, key::Down, "D", "the Down key", kBoth},
    {"Digit1", false, C::DeviceKey, key::Soft1, "1", "the left soft key", kBoth},
    {"Digit2", false, C::DeviceKey, key::Soft2, "2", "the middle soft key", kBoth},
    {"Digit3", false, C::DeviceKey, key::Soft3, "3", "the right soft key", kBoth},
    {"KeyI", false, C::InstallerKey, kNone, "I", "the hidden installer key (top-left corner)",
     kBoth},
    {"KeyO", false, C::SwitchOpen, kNone, "O", "the \"Switch Open\" button", kBoth},
    {"KeyC", false, C::SwitchClosed, kNone, "C", "the \"Switch Closed\" button", kBoth},
    {"KeyP", false, C::TogglePause, kNone, "P", kPauseHelp, kBoth},
    {"Pause", false, C::TogglePause, kNone, "Pause", kPauseHelp, kBoth},
    {"KeyN", false, C::StepTick, kNone, "N", "while paused: run one tick (500 ms)", kBoth},
    {"Equal", false, C::SpeedUp, kNone, "+", kFasterHelp, kBoth},
    {"NumpadAdd", false, C::SpeedUp, kNone, "keypad +", kFasterHelp, kBoth},
    {"Minus", false, C::SpeedDown, kNone, "-", kSlowerHelp, kBoth},
    {"NumpadSubtract", false, C::SpeedDown, kNone, "keypad -", kSlowerHelp, kBoth},
    {"KeyS", false, C::Screenshot, kNone, "S", "save a screenshot (PNG) in the current folder",
     kWindow},
    {"KeyR", true, C::Reset, kNone, "Ctrl+R", "reset: restart the firmware as a power-up does",
     kWindow},
    {"KeyH", false, C::ShowHelp, kNone, "H", kHelpHelp, kWindow},
    {"F12", false, C::ShowHelp, kNone, "F12", kHelpHelp, kWindow},
    {"Escape", false, C::CloseHelp, kNone, "Esc", "close this list", kWindow},
    {"F4", false, C::TogglePanel, kNone, "F4", "show or hide the equipment panel", kWindow},
    {"F5", false, C::SaveState, kNone, "F5", "save the whole device to the state file", kWindow},
    {"F9", false, C::LoadState, kNone, "F9", "load the device back from the state file", kWindow},
};

}  // namespace

std::span<const KeyBinding> KeyBindings() {
    // The table itself, in its order; callers get a view and no copy.
    return kBindings;
}

const KeyBinding* FindKeyBinding(std::string_view code, bool ctrl, uint8_t frontEnd) {
    // The first match in table order wins; Ctrl must match exactly, so Ctrl+P finds nothing though
    // P does.
    for (const KeyBinding& binding : kBindings)
        if (code == binding.code && ctrl == binding.ctrl && (binding.frontEnds & frontEnd) != 0)
            return &binding;
    return nullptr;
}

std::vector<KeyHelpLine> KeyHelp(uint8_t frontEnd) {
    std::vector<KeyHelpLine> lines;
    for (const KeyBinding& binding : kBindings) {
        // Bindings for the other front end only are left out; a binding for both appears in each
        // list.
        if ((binding.frontEnds & frontEnd) == 0) continue;
        const auto same = std::find_if(lines.begin(), lines.end(), [&](const KeyHelpLine& line) {
            return line.does == binding.help;
        });
        // A binding whose help text is already listed adds its label to that line, so the Up key
        // reads "Up, U"; lines keep the order of each text's first binding.
        if (same != lines.end())
            same->keys += std::string(", ") + binding.label;
        else
            lines.push_back({binding.label, binding.help});
    }
    return lines;
}

int NextSpeed(int speed, int direction) {
    // kSpeeds must be ascending: going up takes the first speed above the current one, going down
    // the last speed below it.
    if (direction > 0) {
        for (int s : kSpeeds)
            if (s > speed) return s;
        // Already at or above the fastest, the speed stays where it is.
        return std::max(speed, kSpeeds[std::size(kSpeeds) - 1]);
    }
    // A direction of 0 or below counts as down.
    for (auto s = std::rbegin(kSpeeds); s != std::rend(kSpeeds); ++s)
        if (*s < speed) return *s;
    // Already at or below the slowest, the speed stays where it is.
    return std::min(speed, kSpeeds[0]);
}
