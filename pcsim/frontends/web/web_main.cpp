// The web page's front end: the same core as the window and the headless runner, compiled
// to WebAssembly. The page's script (app.js) owns the canvas, the pointer and the keyboard
// events and calls the functions below; the timer runs here, on the browser's animation
// frames, and hands each changed frame to the script to put on the canvas.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include <sstream>

#include "core/deferred_frame.h"
#include "core/keymap.h"
#include "core/simulator_core.h"
#include "core/state_dump.h"
#include "scenario/json_document.h"
#include "scenario/scenario.h"
#include "scenario/scenario_runner.h"

namespace {

constexpr double kTickMs = 500;

// Puts RGBA bytes on the page's canvas (app.js defines Module.drawFrame).
EM_JS(void, DrawFrame, (const uint8_t* rgba, int width, int height),
      { Module.drawFrame(rgba, width, height); });
// Tells the page that the device runs and the functions below may be called.
EM_JS(void, DeviceReady, (), { Module.deviceReady(); });

class WebFrontEnd {
public:
    WebFrontEnd() {
        NewDevice();
        nextTickAt_ = emscripten_get_now() + kTickMs;
    }

    // A device as it comes out of the box, started and shown for the first time, as the
    // window and the headless runner start theirs.
    void NewDevice() {
        deferred_.reset();
        core_ = std::make_unique<SimulatorCore>();
        core_->Start();
        // The frame is drawn once per animation frame, however many ticks ran before it.
        deferred_ = std::make_unique<DeferredFrame>(core_->device());
        core_->Repaint();
    }

    // Runs a scenario as the headless runner does, on a new device that the page then shows
    // (paused); returns what happened as JSON for the page.
    std::string RunScenario(const std::string& tree, const std::string& source) {
        const ScenarioLoad load = ReadScenario(ReadJsonDocument(tree), source);
        DumpJson result;
        if (!load.ok) {
            result["readable"] = false;
            result["error"] = load.error;
            return result.dump(-1, ' ', false, DumpJson::error_handler_t::replace);
        }
        SetPaused(true);
        std::ostringstream out;
        std::ostringstream err;
        DumpJson steps = DumpJson::array();
        bool passed = true;
        // Files land in the page's memory, in the folder the page made current for this run.
        std::set<std::string> files = FilesHere();
        // Each case of the scenario (its device header and matrix) on a new device, as the
        // headless runner runs them; the page then shows the last one's device.
        for (const ScenarioCase& scenarioCase : load.scenario.Cases()) {
            deferred_.reset();
            core_ = std::make_unique<SimulatorCore>();
            ScenarioRunner runner(*core_, out, err);
            runner.SetStepObserver([&](size_t index, const ScenarioStep& step,
                                       const StepFailures& failures) {
                DumpJson written = DumpJson::array();
                for (const std::string& name : FilesHere())
                    if (files.insert(name).second) written.push_back(name);
                steps.push_back({{"case", scenarioCase.name},
                                 {"number", index + 1},
                                 {"line", step.line},
                                 {"name", step.name},
                                 {"passed", failures.empty()},
                                 {"output", out.str()},
                                 {"failures", err.str()},
                                 {"files", std::move(written)}});
                out.str("");
                err.str("");
            });
            if (runner.RunCase(load.scenario, scenarioCase) != kScenarioPassed) passed = false;
            deferred_ = std::make_unique<DeferredFrame>(core_->device());
        }
        Present();
        result["readable"] = true;
        result["passed"] = passed;
        result["steps"] = std::move(steps);
        // What no step reported: a device header that was refused.
        result["failures"] = err.str();
        return result.dump(-1, ' ', false, DumpJson::error_handler_t::replace);
    }

    void Frame() {
        const double now = emscripten_get_now();
        if (!paused_ && now >= nextTickAt_) {
            Tick(speed_);
            // Like a window timer: ticks missed while the tab slept are not made up.
            nextTickAt_ += kTickMs;
            if (nextTickAt_ <= now) nextTickAt_ = now + kTickMs;
        }
        Present();
    }

    void Tick(int count) {
        for (int i = 0; i < count; ++i) core_->Tick();
    }

    void Present() {
        deferred_->Flush();
        if (!core_->TakeFrameChanged()) return;
        const Picture& frame = core_->frame();
        rgba_.resize(frame.pixels().size() * 4);
        uint8_t* out = rgba_.data();
        for (const Pixel p : frame.pixels()) {
            *out++ = static_cast<uint8_t>(p >> 16);
            *out++ = static_cast<uint8_t>(p >> 8);
            *out++ = static_cast<uint8_t>(p);
            *out++ = 0xFF;
        }
        DrawFrame(rgba_.data(), frame.width(), frame.height());
    }

    static std::set<std::string> FilesHere() {
        std::set<std::string> names;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(".", error))
            if (entry.is_regular_file()) names.insert(entry.path().filename().string());
        return names;
    }

    // Returns true when the key means something to the simulator.
    bool Key(const std::string& code, bool down) {
        const KeyBinding* binding = FindKeyBinding(code, false, frontend::Page);
        if (binding == nullptr) return false;
        if (core_->DeviceKeyEvent(*binding, down) || !down) return true;
        switch (binding->command) {
            case KeyCommand::TogglePause: SetPaused(!paused_); break;
            case KeyCommand::StepTick:
                if (paused_) Tick(1);
                break;
            case KeyCommand::SpeedUp: SetSpeed(NextSpeed(speed_, 1)); break;
            case KeyCommand::SpeedDown: SetSpeed(NextSpeed(speed_, -1)); break;
            default: break;  // the window's own
        }
        return true;
    }

    void SetPaused(bool paused) {
        if (paused_ && !paused) nextTickAt_ = emscripten_get_now() + kTickMs;
        paused_ = paused;
    }
    bool paused() const { return paused_; }
    void SetSpeed(int speed) { speed_ = std::clamp(speed, kSpeeds[0], kSpeeds[std::size(kSpeeds) - 1]); }
    int speed() const { return speed_; }

    SimulatorCore& core() { return *core_; }

private:
    std::unique_ptr<SimulatorCore> core_;
    std::unique_ptr<DeferredFrame> deferred_;
    double nextTickAt_ = 0;
    int speed_ = 1;
    bool paused_ = false;
    std::vector<uint8_t> rgba_;
};

WebFrontEnd* frontEnd = nullptr;
std::string reply;  // the text the last call below returned; valid until the next

const char* Reply(std::string text) {
    reply = std::move(text);
    return reply.c_str();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void cn_pointer_down(int x, int y) { frontEnd->core().PointerDown(x, y); }
EMSCRIPTEN_KEEPALIVE void cn_pointer_up(int x, int y) { frontEnd->core().PointerUp(x, y); }
EMSCRIPTEN_KEEPALIVE void cn_pointer_up_outside() { frontEnd->core().PointerUpOutside(); }
EMSCRIPTEN_KEEPALIVE int cn_key(const char* code, int down) {
    return frontEnd->Key(code, down != 0) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void cn_release_keys() { frontEnd->core().ReleaseHeldKey(); }
EMSCRIPTEN_KEEPALIVE void cn_set_paused(int paused) { frontEnd->SetPaused(paused != 0); }
EMSCRIPTEN_KEEPALIVE int cn_paused() { return frontEnd->paused() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void cn_set_speed(int speed) { frontEnd->SetSpeed(speed); }
EMSCRIPTEN_KEEPALIVE int cn_speed() { return frontEnd->speed(); }
// Runs ticks at once and shows the result (the page's step button, and tests).
EMSCRIPTEN_KEEPALIVE void cn_tick(int count) {
    frontEnd->Tick(count);
    frontEnd->Present();
}
EMSCRIPTEN_KEEPALIVE const char* cn_segment_map() {
    return Reply(frontEnd->core().SegmentMapHex());
}
EMSCRIPTEN_KEEPALIVE const char* cn_dump() {
    return Reply(BuildStateDump(frontEnd->core().device()).dump());
}
// Runs a scenario handed over as a document tree (scenario/json_document.h); `source` names
// it in messages. Returns {"readable": false, "error": "FILE:LINE:COLUMN: ..."} or
// {"readable": true, "passed": bool, "steps": [{"number", "line", "name", "passed",
// "output" (what dump wrote), "failures" (the runner's lines)}, ...]}.
EMSCRIPTEN_KEEPALIVE const char* cn_run_scenario(const char* tree, const char* source) {
    return Reply(frontEnd->RunScenario(tree, source));
}
// The keyboard, for the page's help: [{"key": "Up", "does": "the Up key"}, ...].
EMSCRIPTEN_KEEPALIVE const char* cn_key_help() {
    DumpJson keys = DumpJson::array();
    for (const KeyHelpLine& line : KeyHelp(frontend::Page))
        keys.push_back({{"key", line.keys}, {"does", line.does}});
    return Reply(keys.dump());
}

}  // extern "C"

int main() {
    static WebFrontEnd webFrontEnd;
    frontEnd = &webFrontEnd;
    // The browser calls Frame on every animation frame from now on.
    emscripten_set_main_loop([] { frontEnd->Frame(); }, 0, 0);
    DeviceReady();
    return 0;
}
