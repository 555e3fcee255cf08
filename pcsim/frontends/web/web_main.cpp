// The web page's front end: the same core as the window and the headless runner, compiled
// to WebAssembly. The page's script (app.js) owns the canvas, the pointer and the keyboard
// events, the panel's fields and the browser's storage, and calls the functions below; the
// timer runs here, on the browser's animation frames, and hands each changed frame to the
// script to put on the canvas.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/deferred_frame.h"
#include "core/device_files.h"
#include "core/equipment_view.h"
#include "core/keymap.h"
#include "core/room/room_chart.h"
#include "core/simulator_core.h"
#include "core/state_dump.h"
#include "scenario/document_reader.h"
#include "scenario/json_document.h"
#include "scenario/scenario.h"
#include "scenario/scenario_runner.h"

namespace {

constexpr double kTickMs = 500;

// Puts RGBA bytes on the page's canvas (app.js defines Module.drawFrame).
EM_JS(void, DrawFrame, (const uint8_t* rgba, int width, int height),
      { Module.drawFrame(rgba, width, height); });
// Puts the room's chart, RGBA bytes, on the panel (app.js defines Module.drawChart).
EM_JS(void, DrawChart, (const uint8_t* rgba, int width, int height),
      { Module.drawChart(rgba, width, height); });
// Hands the page the device's memory, as the bytes of its file, to keep in the browser
// (app.js defines Module.keepMemory).
EM_JS(void, KeepMemory, (const char* bytes, int size), { Module.keepMemory(bytes, size); });
// Tells the page that the functions below may be called; the page then starts the device.
EM_JS(void, CoreReady, (), { Module.coreReady(); });

// What the page's address sets up, in the words of a scenario's device header.
constexpr const char* kAddressSource = "the address";

// RGBA bytes of a picture, for a canvas.
void ToRgba(const Picture& picture, std::vector<uint8_t>& rgba) {
    rgba.resize(picture.pixels().size() * 4);
    uint8_t* out = rgba.data();
    for (const Pixel p : picture.pixels()) {
        *out++ = static_cast<uint8_t>(p >> 16);
        *out++ = static_cast<uint8_t>(p >> 8);
        *out++ = static_cast<uint8_t>(p);
        *out++ = 0xFF;
    }
}

class WebFrontEnd {
public:
    // Starts the page's device: as its address configures it (`header`, a document tree of
    // a scenario's `device:` header, or "" for none), or from the memory the browser kept
    // (`stored`, the bytes of a memory image file, empty for none), or new. What was refused
    // comes back in `problems`, one sentence each, and the device then starts new.
    void Start(const std::string& header, std::string_view stored, DumpJson& problems) {
        DeviceSetup setup;
        if (!header.empty()) {
            const DeviceHeaderLoad load = ReadDeviceHeader(ReadJsonDocument(header), kAddressSource);
            if (load.ok) setup = load.setup;
            else problems.push_back(load.error + "; the device starts new");
        }
        std::string image;
        if (!stored.empty()) {
            std::string why;
            if (!NvramImageFromBytes(stored, image, why)) {
                problems.push_back("The memory kept in this browser " + why + "; the device starts new");
                image.clear();
            }
        }
        NewCore();
        // The header's parameters were checked on a unit as the reader read them.
        if (const std::optional<ParameterRefusal> refused = core_->Start(setup.parameters, image)) {
            const ParameterSetting& s = setup.parameters[refused->index];
            problems.push_back(std::string(kAddressSource) + ": parameter " + std::to_string(s.n) +
                               " = " + std::to_string(s.value) + " was refused with result " +
                               ParameterResultText(refused->result));
        }
        deferred_ = std::make_unique<DeferredFrame>(core_->device());
        core_->Repaint();
        nextTickAt_ = emscripten_get_now() + kTickMs;
        if (!setup.clock && !setup.room) return;
        std::ostringstream ignored;
        StepContext context{*core_, ignored, 1, std::nullopt, deferred_.get(), nullptr, "", false, {}};
        for (const std::string& failure : ApplyAfterStart(context, setup))
            problems.push_back(std::string(kAddressSource) + ": " + failure);
    }

    // The memory is handed to the page after every save of the store that changed it, and
    // at once when keeping starts.
    void SetKeepingMemory(bool keeping) {
        keepingMemory_ = keeping;
        keptImage_.clear();
        if (keeping) OfferMemory();
    }
    bool keepingMemory() const { return keepingMemory_; }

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
        // The scenario's device is not the one the browser keeps.
        SetKeepingMemory(false);
        std::ostringstream out;
        std::ostringstream err;
        DumpJson steps = DumpJson::array();
        bool passed = true;
        // Files land in the page's memory, in the folder the page made current for this run.
        std::set<std::string> files = FilesHere();
        // Each case of the scenario (its device header and matrix) on a new device, as the
        // headless runner runs them; the page then shows the last one's device.
        for (const ScenarioCase& scenarioCase : load.scenario.Cases()) {
            NewCore();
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
        if (!core_) return;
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
        ToRgba(frame, rgba_);
        DrawFrame(rgba_.data(), frame.width(), frame.height());
    }

    // The equipment panel as JSON (core/equipment_view.h), the room's settings beside it;
    // the chart is drawn again when the history has moved since it was last drawn.
    std::string Panel() {
        const EquipmentView view = BuildEquipmentView(*core_);
        nlohmann::ordered_json panel = EquipmentViewJson(view);
        // The temperatures and countdowns as the window's panel writes them.
        panel["shown"] = {
            {"outdoor", FormatTemperature(view.outdoor)},
            {"air", FormatTemperature(view.air)},
            {"mass", FormatTemperature(view.mass)},
            {"sensor", FormatTemperature(view.sensor)},
            {"reading", FormatTemperature(view.reading)},
            {"activeHeat", FormatTemperature(view.activeHeat)},
            {"activeCool", FormatTemperature(view.activeCool)},
            {"heatTarget", FormatTemperature(view.heatTarget)},
            {"coolTarget", FormatTemperature(view.coolTarget)},
            {"compressorOff", FormatMinutes(view.countdowns.compressorOff)},
            {"cycleLimiter", FormatMinutes(view.countdowns.cycleLimiter)},
            {"stageUp", FormatMinutes(view.countdowns.stageUp)},
            {"fanOff", FormatMinutes(view.countdowns.fanOff)},
        };
        const RoomModel& room = core_->room();
        nlohmann::ordered_json settings = nlohmann::ordered_json::array();
        for (const HouseSettingInfo& s : HouseSettingTable())
            settings.push_back({{"name", s.name}, {"unit", s.unit}, {"min", s.min},
                                {"max", s.max}, {"value", room.settings.*s.field}});
        panel["roomSettings"] = {{"manual", room.manualReading / 256.0}, {"house", settings}};
        const RoomHistory& history = core_->history();
        if (!chartCurrent_ || chartAdded_ != history.added()) {
            if (chart_.empty()) chart_ = Picture(kPanelChartWidth, kPanelChartHeight);
            DrawPanelChart(chart_, history);
            ToRgba(chart_, chartRgba_);
            DrawChart(chartRgba_.data(), chart_.width(), chart_.height());
            chartAdded_ = history.added();
            chartCurrent_ = true;
        }
        return panel.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }

    // A change of the room, as a document tree of the room step's value ({"source": "house",
    // "outdoor": "10"}), read by that step's reader; "" or why it was refused.
    std::string ChangeRoom(const std::string& tree) {
        const DocumentRead read = ReadJsonDocument(tree);
        if (!read.ok) return read.error;
        try {
            const StepAction action = FindStepKind("room")->read(read.root, DocumentPlace{});
            core_->ChangeRoom(action.As<SetUpRoom>()->change);
        } catch (const ReadFailure& failure) {
            return failure.message;
        }
        return "";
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
    // A device not yet started, its memory offered to the page when it is being kept.
    void NewCore() {
        deferred_.reset();
        core_ = std::make_unique<SimulatorCore>();
        core_->SetStoreSaved([this] { OfferMemory(); });
        chartCurrent_ = false;
        keptImage_.clear();
    }

    void OfferMemory() {
        if (!keepingMemory_) return;
        std::string image = core_->NvramImage();
        if (image == keptImage_) return;
        const std::string bytes = NvramFileBytes(*core_);
        KeepMemory(bytes.data(), static_cast<int>(bytes.size()));
        keptImage_ = std::move(image);
    }

    std::unique_ptr<SimulatorCore> core_;
    std::unique_ptr<DeferredFrame> deferred_;
    bool keepingMemory_ = false;
    std::string keptImage_;  // the image last handed to the page
    Picture chart_;
    std::vector<uint8_t> chartRgba_;
    uint64_t chartAdded_ = 0;
    bool chartCurrent_ = false;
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

// Starts the device (see WebFrontEnd::Start): `header` a document tree or "", `stored` the
// kept memory file's bytes (`size` 0 for none). Returns ["what was refused", ...].
EMSCRIPTEN_KEEPALIVE const char* cn_start(const char* header, const char* stored, int size) {
    DumpJson problems = DumpJson::array();
    frontEnd->Start(header, std::string_view(stored, static_cast<size_t>(size)), problems);
    return Reply(problems.dump(-1, ' ', false, DumpJson::error_handler_t::replace));
}
EMSCRIPTEN_KEEPALIVE void cn_keep_memory(int keeping) { frontEnd->SetKeepingMemory(keeping != 0); }
EMSCRIPTEN_KEEPALIVE int cn_keeping_memory() { return frontEnd->keepingMemory() ? 1 : 0; }
// The equipment panel: EquipmentViewJson with "roomSettings": {"manual": F, "house":
// [{"name", "unit", "min", "max", "value"}, ...]}; the chart goes to Module.drawChart.
EMSCRIPTEN_KEEPALIVE const char* cn_panel() { return Reply(frontEnd->Panel()); }
// Changes the room (see WebFrontEnd::ChangeRoom); "" or why not.
EMSCRIPTEN_KEEPALIVE const char* cn_change_room(const char* tree) {
    return Reply(frontEnd->ChangeRoom(tree));
}
// "" when a scenario of `bytes` may be read, else the message the native runner gives.
EMSCRIPTEN_KEEPALIVE const char* cn_scenario_size_refusal(double bytes, const char* source) {
    return Reply(bytes > static_cast<double>(kMaxScenarioFileSize) ? ScenarioTooLarge(source) : "");
}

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
    CoreReady();
    return 0;
}
