// Records what a person does in the window as a scenario that replays to the same device
// state: presses, releases and keys become click, hold, press and release steps, the
// device time between them delay steps, and repaints of the window repaint steps. Every
// event carries the device's tick count when it happened, so the delays are device time
// whatever the window's speed or pauses.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scenario/steps.h"

class ScenarioRecorder {
public:
    // Pointer input in client coordinates of the unscaled window.
    void PointerDown(uint64_t tick, ClientPoint at);
    void PointerUp(uint64_t tick, ClientPoint at);
    void PointerUpOutside(uint64_t tick);
    // A device key from the keyboard, as the core took it.
    void KeyDown(uint64_t tick, PointerPlace key);
    void KeyUp(uint64_t tick, PointerPlace key);
    // The installer corner or a switch button clicked from the keyboard.
    void Click(uint64_t tick, PointerPlace place);
    // The window was uncovered after it was first shown.
    void Repaint(uint64_t tick);
    // The firmware restarted as after a power cut (the window's reset).
    void PowerCycle(uint64_t tick);

    // The scenario, its last step a delay up to `endTick`.
    std::string Text(uint64_t endTick);

private:
    struct Press {
        std::optional<PointerPlace> key;  // none: the press hit no key
        ClientPoint at;
        uint64_t tick = 0;
    };

    void Emit(uint64_t tick, const std::string& step);
    void FlushPress();
    void Release(uint64_t tick, ClientPoint at, bool inside);

    std::optional<Press> press_;
    uint64_t lastTick_ = 0;
    std::vector<std::string> steps_;
};
