#include "scenario/recorder.h"

#include <algorithm>
#include <utility>

namespace {

// A duration step's text: the largest unit that counts the ticks whole.
std::string Duration(uint64_t ticks) {
    const uint64_t ms = ticks * 500;
    static const std::pair<uint64_t, const char*> kUnits[] = {
        {86400000, "d"}, {3600000, "h"}, {60000, "m"}, {1000, "s"}};
    for (const auto& [size, unit] : kUnits)
        if (ms % size == 0) return std::to_string(ms / size) + unit;
    return std::to_string(ms) + "ms";
}

std::string Point(ClientPoint p) {
    return "{x: " + std::to_string(p.x) + ", y: " + std::to_string(p.y) + "}";
}

}  // namespace

void ScenarioRecorder::Emit(uint64_t tick, const std::string& step) {
    if (tick > lastTick_) steps_.push_back("delay: " + Duration(tick - lastTick_));
    lastTick_ = std::max(lastTick_, tick);
    steps_.push_back(step);
}

// A press that will not become part of a click or a hold.
void ScenarioRecorder::FlushPress() {
    if (press_ && press_->key) Emit(press_->tick, std::string("press: ") + PlaceName(*press_->key));
    press_.reset();
}

void ScenarioRecorder::PointerDown(uint64_t tick, ClientPoint at) {
    FlushPress();
    const std::optional<PointerPlace> place = PlaceAt(at);
    const bool onKey = place && *place != PointerPlace::Installer &&
                       *place != PointerPlace::SwitchOpen && *place != PointerPlace::SwitchClosed;
    press_ = Press{onKey ? place : std::nullopt, at, tick};
}

void ScenarioRecorder::Release(uint64_t tick, ClientPoint at, bool inside) {
    const std::optional<PointerPlace> place = inside ? PlaceAt(at) : std::nullopt;
    if (press_ && press_->key && place == press_->key) {
        // Pressed and let go on the same key: a click, or a hold for the time between.
        const std::string key = PlaceName(*press_->key);
        if (tick == press_->tick)
            Emit(tick, "click: " + key);
        else
            Emit(press_->tick, "hold: {key: " + key + ", for: " + Duration(tick - press_->tick) + "}");
        lastTick_ = tick;
        press_.reset();
        return;
    }
    if (press_ && !press_->key && place && place == PlaceAt(press_->at) && tick == press_->tick) {
        // The installer corner and the switch buttons act on the release.
        Emit(tick, std::string("click: ") + PlaceName(*place));
        press_.reset();
        return;
    }
    const bool keyPressed = press_ && press_->key;
    FlushPress();
    // A release acts where it happens: the corner, a switch button, and the key let go. With
    // no key pressed and nothing under it, it changes nothing.
    const PointerPlace under = place.value_or(PointerPlace::Up);
    const bool actsOnRelease = place.has_value() && (under == PointerPlace::Installer ||
                                                     under == PointerPlace::SwitchOpen ||
                                                     under == PointerPlace::SwitchClosed);
    if (keyPressed || actsOnRelease)
        Emit(tick, "release: " + Point(inside ? at : ClientPoint{-1, -1}));
}

void ScenarioRecorder::PointerUp(uint64_t tick, ClientPoint at) { Release(tick, at, true); }

void ScenarioRecorder::PointerUpOutside(uint64_t tick) { Release(tick, {-1, -1}, false); }

void ScenarioRecorder::KeyDown(uint64_t tick, PointerPlace key) {
    FlushPress();
    press_ = Press{key, PlacePoint(key), tick};
}

void ScenarioRecorder::KeyUp(uint64_t tick, PointerPlace key) {
    Release(tick, PlacePoint(key), true);
}

void ScenarioRecorder::Click(uint64_t tick, PointerPlace place) {
    FlushPress();
    Emit(tick, std::string("click: ") + PlaceName(place));
}

void ScenarioRecorder::PowerCycle(uint64_t tick) {
    FlushPress();
    Emit(tick, "power-cycle:");
}

void ScenarioRecorder::Repaint(uint64_t tick) {
    FlushPress();
    Emit(tick, "repaint:");
}

std::string ScenarioRecorder::Text(uint64_t endTick) {
    FlushPress();
    if (endTick > lastTick_) steps_.push_back("delay: " + Duration(endTick - lastTick_));
    lastTick_ = std::max(lastTick_, endTick);
    std::string text =
        "# Recorded in the simulator's window: replay it with climanova --headless --scenario\n"
        "name: Recorded session\n"
        "steps:\n";
    for (const std::string& step : steps_) text += "  - " + step + "\n";
    if (steps_.empty()) text += "  - ticks: 0\n";
    return text;
}
