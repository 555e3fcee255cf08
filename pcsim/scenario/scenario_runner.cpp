#include "scenario/scenario_runner.h"

#include <algorithm>
#include <ostream>

#include "core/device_host.h"
#include "core/lcd_reader.h"
#include "core/pointer.h"
#include "core/renderer.h"
#include "core/shell_files.h"
#include "core/state_dump.h"

namespace {

uint8_t KeyCodeOf(PointerPlace place) {
    switch (place) {
        case PointerPlace::Up:
            return key::Up;
        case PointerPlace::Down:
            return key::Down;
        case PointerPlace::Soft1:
            return key::Soft1;
        case PointerPlace::Soft2:
            return key::Soft2;
        case PointerPlace::Soft3:
            return key::Soft3;
        default:
            return key::Release;
    }
}

// Photograph pixel to client point.
ClientPoint FromPhoto(int px, int py) {
    return {px + kPhotoLeft, py + kPhotoTop};
}

ClientPoint SwitchCentre(const SwitchArea& area) {
    return FromPhoto((area.left + area.right) / 2, (area.top + area.bottom) / 2);
}

bool InsideWindow(ClientPoint p) {
    return p.x >= 0 && p.y >= 0 && p.x < kClientWidth && p.y < kClientHeight;
}

std::string ParameterResult(uint8_t result) {
    switch (result) {
        case kParamNotAllowed:
            return "1 (not allowed)";
        case kParamBelowMinimum:
            return "2 (below the minimum)";
        case kParamAboveMaximum:
            return "3 (above the maximum)";
        default:
            return std::to_string(result);
    }
}

std::string Quote(const std::string& text) {
    return "\"" + text + "\"";
}

std::string Segments(const std::vector<uint32_t>& segments) {
    std::string text;
    for (uint32_t s : segments) {
        if (!text.empty()) text += ' ';
        text += std::to_string(s);
    }
    return text.empty() ? "none" : text;
}

std::string LcdReads(const Device& dev) {
    const LcdText text = ReadLcdText(dev);
    std::string words;
    for (const std::string& w : text.words) words += (words.empty() ? "" : ", ") + w;
    return "the LCD reads: main " + Quote(text.main) + ", set point " + Quote(text.setpoint) +
           ", small digits " + Quote(text.small) + ", words [" + words + "]; blinking " +
           Segments(BlinkingSegmentNumbers(dev));
}

}  // namespace

ClientPoint PlacePoint(PointerPlace place) {
    switch (place) {
        case PointerPlace::Installer:
            return {kInstallerCornerWidth / 2, kInstallerCornerHeight / 2};
        case PointerPlace::SwitchOpen:
            return SwitchCentre(kSwitchOpenArea);
        case PointerPlace::SwitchClosed:
            return SwitchCentre(kSwitchClosedArea);
        default:
            break;
    }
    const uint8_t code = KeyCodeOf(place);
    for (const HitArea& area : kHitAreas)
        if (area.keyCode == code)
            return FromPhoto((area.left + area.right) / 2, (area.top + area.bottom) / 2);
    return {0, 0};
}

int ScenarioRunner::Run(const Scenario& scenario) {
    if (!deferDrawing_) return RunSteps(scenario);
    DeferredFrame frame(core_.device());
    frame_ = &frame;
    const int result = RunSteps(scenario);
    frame_ = nullptr;
    return result;
}

int ScenarioRunner::RunSteps(const Scenario& scenario) {
    for (size_t i = 0; i < scenario.steps.size(); ++i) {
        const ScenarioStep& step = scenario.steps[i];
        const std::vector<std::string> failures = Do(step.action);
        if (failures.empty()) continue;
        const std::string where = SourceName(scenario.source) + ": step " + std::to_string(i + 1) +
                                  " (line " + std::to_string(step.line) + ") " + step.name +
                                  " failed: ";
        for (const std::string& failure : failures) err_ << where << failure << '\n';
        return kScenarioFailed;
    }
    return kScenarioPassed;
}

void ScenarioRunner::Advance(uint64_t ticks) {
    for (uint64_t i = 0; i < ticks; ++i) core_.Tick();
}

void ScenarioRunner::PressAt(ClientPoint p) {
    core_.PointerDown(p.x, p.y);
    lastPress_ = p;
}

// A release off the window lets go of the pressed key only, as in the window.
void ScenarioRunner::ReleaseAt(ClientPoint p) {
    if (InsideWindow(p))
        core_.PointerUp(p.x, p.y);
    else
        core_.PointerUpOutside();
}

std::vector<std::string> ScenarioRunner::Do(const StepAction& action) {
    Device& dev = core_.device();
    if (const auto* a = std::get_if<AdvanceTicks>(&action)) {
        Advance(a->ticks);
    } else if (const auto* a = std::get_if<PressKey>(&action)) {
        PressAt(PlacePoint(a->key));
    } else if (const auto* a = std::get_if<ReleasePointer>(&action)) {
        ReleaseAt(a->at ? *a->at : lastPress_.value_or(ClientPoint{}));
    } else if (const auto* a = std::get_if<ClickPlace>(&action)) {
        const ClientPoint p = PlacePoint(a->place);
        PressAt(p);
        ReleaseAt(p);
    } else if (const auto* a = std::get_if<HoldKey>(&action)) {
        const ClientPoint p = PlacePoint(a->key);
        PressAt(p);
        Advance(a->ticks);
        ReleaseAt(p);
    } else if (const auto* a = std::get_if<TouchPoint>(&action)) {
        PressAt(a->at);
        ReleaseAt(a->at);
    } else if (const auto* a = std::get_if<SetParameterValue>(&action)) {
        const uint8_t result = SetParameter(dev, a->n, a->value);
        if (result != kParamOk)
            return {"parameter " + std::to_string(a->n) + " = " + std::to_string(a->value) +
                    " was refused with result " + ParameterResult(result)};
    } else if (const auto* a = std::get_if<SetTimeOfDay>(&action)) {
        SetTime(dev, a->hour, a->minute, a->second);
    } else if (const auto* a = std::get_if<SetDate>(&action)) {
        const struct {
            uint8_t n;
            int value;
            const char* what;
        } writes[] = {{param::Century, a->year / 100, "century"},
                      {param::Year, a->year % 100, "year"},
                      {param::Month, a->month, "month"},
                      {param::DayOfMonth, a->day, "day"}};
        for (const auto& w : writes) {
            const uint8_t result = SetParameter(dev, w.n, static_cast<uint8_t>(w.value));
            if (result != kParamOk)
                return {std::string(w.what) + " " + std::to_string(w.value) + " (parameter " +
                        std::to_string(w.n) + ") was refused with result " +
                        ParameterResult(result)};
        }
        SetDateFromParameters(dev);
    } else if (const auto* a = std::get_if<SetRoom>(&action)) {
        SetSensorReading(dev, a->reading);
    } else if (std::holds_alternative<DumpState>(action)) {
        out_ << BuildStateDump(dev).dump() << std::endl;
    } else if (const auto* a = std::get_if<ExpectValues>(&action)) {
        return Expect(*a);
    } else if (const auto* a = std::get_if<ExpectLcd>(&action)) {
        return Expect(*a);
    } else if (const auto* a = std::get_if<Screenshot>(&action)) {
        if (frame_ != nullptr) frame_->Flush();
        std::string error;
        if (!WriteScreenshot(core_, scale_, a->path, error))
            return {"cannot write " + a->path + ": " + error};
    }
    return {};
}

std::vector<std::string> ScenarioRunner::Expect(const ExpectValues& expect) {
    const DumpJson dump = BuildStateDump(core_.device());
    std::vector<std::string> failures;
    for (const ExpectedValue& e : expect.values) {
        const DumpJson* found = FindDumpValue(dump, e.path);
        if (found != nullptr && *found == e.value) continue;
        failures.push_back(e.path + ": expected " + e.value.dump() + ", found " +
                           (found != nullptr ? found->dump() : std::string("nothing")));
    }
    return failures;
}

std::vector<std::string> ScenarioRunner::Expect(const ExpectLcd& lcd) {
    const Device& dev = core_.device();
    const std::vector<uint32_t> blinking = BlinkingSegmentNumbers(dev);
    const auto isBlinking = [&blinking](uint32_t s) {
        return std::find(blinking.begin(), blinking.end(), s) != blinking.end();
    };
    std::vector<std::string> failures;
    for (uint32_t s : lcd.shows)
        if (!SeenOnLcd(dev, s)) failures.push_back("shows " + DescribeSegment(s) + ": found dark");
    for (uint32_t s : lcd.hides) {
        if (isBlinking(s))
            failures.push_back("hides " + DescribeSegment(s) + ": found blinking");
        else if (SeenOnLcd(dev, s))
            failures.push_back("hides " + DescribeSegment(s) + ": found lit");
    }
    for (uint32_t s : lcd.blinks)
        if (!isBlinking(s))
            failures.push_back("blinks " + DescribeSegment(s) + ": found " +
                               (SeenOnLcd(dev, s) ? "lit steady" : "dark"));
    const LcdText text = ReadLcdText(dev);
    const struct {
        const char* name;
        const std::optional<std::string>& expected;
        const std::string& found;
    } fields[] = {{"main", lcd.main, text.main},
                  {"setpoint", lcd.setpoint, text.setpoint},
                  {"small", lcd.small, text.small}};
    for (const auto& f : fields)
        if (f.expected && *f.expected != f.found)
            failures.push_back(std::string(f.name) + ": expected " + Quote(*f.expected) +
                               ", found " + Quote(f.found));
    if (!failures.empty()) failures.push_back(LcdReads(dev));
    return failures;
}
