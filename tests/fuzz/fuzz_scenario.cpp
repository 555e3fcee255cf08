// Fuzz target: the scenario reader and runner on any bytes, as `climanova --headless
// --scenario FILE` meets them. Whatever the file holds: it is refused with one printable line
// naming the file (exit 2), or it is a valid scenario by a second reading with yaml-cpp's own
// tree and then runs to exit 0 or 1, every failure one printable line naming its step. Runs
// are bounded: a scenario of more ticks than the budget is only read.
#include <yaml-cpp/yaml.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/printable.h"
#include "core/simulator_core.h"
#include "fuzz/fuzz_support.h"
#include "scenario/scenario_file.h"
#include "scenario/scenario_runner.h"

namespace {

// Nothing is drawn: the renderer's copies would take most of the time of a run.
const PictureSet kNoPictures;

constexpr uint64_t kTickBudget = 20000;  // under three hours of device time
constexpr size_t kStepBudget = 1000;
constexpr int kPictureBudget = 1;  // a picture takes long to encode under the sanitizers
const char kSource[] = "fuzz.yaml";

// Files the scenario writes and reads land in a folder of the fuzzer's own, under names of
// its own, whatever paths the input names.
std::filesystem::path scratch;
void LeaveScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
}
bool EnterScratchFolder() {
    std::string folder = (std::filesystem::temp_directory_path() / "climanova-fuzz-XXXXXX").string();
    Require(::mkdtemp(folder.data()) != nullptr, "no scratch folder");
    scratch = folder;
    std::filesystem::current_path(scratch);
    std::atexit(LeaveScratchFolder);
    return true;
}

void RequireOneLine(const std::string& line, const std::string& what) {
    Require(!line.empty() && line.find('\n') == std::string::npos && Printable(line) == line,
            what + " is not one printable line: " + Printable(line));
}

// The second reading: a scenario the reader loaded is one YAML document, a map whose steps
// are one-entry maps named as the loaded steps are.
void RequireValidByYamlCpp(const std::string& text, const Scenario& scenario) {
    std::vector<YAML::Node> documents;
    try {
        documents = YAML::LoadAll(text);
    } catch (const YAML::Exception& e) {
        FuzzFailure("loaded, but yaml-cpp refuses it: " + e.msg);
    }
    Require(documents.size() == 1, "loaded, but it holds " + std::to_string(documents.size()) +
                                       " YAML documents");
    const YAML::Node root = documents.front();
    Require(root.IsMap(), "loaded, but it is no map");
    const YAML::Node steps = root["steps"];
    Require(steps.IsSequence() || steps.IsNull(), "loaded, but its steps are no list");
    Require(steps.size() == scenario.steps.size(), "loaded with another number of steps");
    for (size_t i = 0; i < steps.size(); ++i) {
        const YAML::Node step = steps[i];
        Require(step.IsMap() && step.size() == 1, "loaded a step that is no one-entry map");
        const YAML::Node name = step.begin()->first;
        Require(name.IsScalar() && name.Scalar() == scenario.steps[i].name,
                "loaded a step under another name");
    }
}

// The scenario as it runs here: file steps on the scratch folder's files; false when it is
// too long to run.
bool Bounded(Scenario& scenario) {
    if (scenario.steps.size() > kStepBudget) return false;
    uint64_t ticks = 0;
    int pictures = 0;
    for (ScenarioStep& step : scenario.steps) {
        if (const auto* advance = step.action.As<AdvanceTicks>()) ticks += advance->ticks;
        if (const auto* hold = step.action.As<HoldKey>()) ticks += hold->ticks;
        if (const auto* shot = step.action.As<Screenshot>()) {
            ++pictures;
            // Its region stays; it reads and writes no file the input names.
            Screenshot local = *shot;
            local.path = "fuzz.png";
            local.compareWith.clear();
            local.tolerance = 0;
            step.action = local;
        }
        if (step.action.Is<SaveStateTo>()) step.action = SaveStateTo{"fuzz.state"};
        if (step.action.Is<LoadStateFrom>()) step.action = LoadStateFrom{"fuzz.state"};
    }
    return ticks <= kTickBudget && pictures <= kPictureBudget;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = EnterScratchFolder();
    (void)ready;
    if (size > kMaxScenarioFileSize) return 0;  // refused before it is parsed
    const std::string text(reinterpret_cast<const char*>(data), size);
    ScenarioLoad load = LoadScenario(text, kSource);
    if (!load.ok) {
        RequireOneLine(load.error, "the refusal");
        Require(load.error.rfind(std::string(kSource) + ":", 0) == 0, "the refusal names no file");
        return 0;
    }
    RequireValidByYamlCpp(text, load.scenario);
    if (!Bounded(load.scenario)) return 0;

    std::filesystem::remove("fuzz.state");
    SimulatorCore core(RealFirmware(), &kNoPictures);
    core.Start();
    core.Repaint();
    std::ostringstream out, err;
    const int result = ScenarioRunner(core, out, err).Run(load.scenario);
    Require(result == kScenarioPassed || result == kScenarioFailed,
            "the run ended with " + std::to_string(result));
    Require((result == kScenarioPassed) == err.str().empty(), "the run's messages and its end disagree");
    std::istringstream lines(err.str());
    for (std::string line; std::getline(lines, line);) {
        RequireOneLine(line, "a failure");
        Require(line.rfind(std::string(kSource) + ": step ", 0) == 0, "a failure names no step");
    }
    return 0;
}
