// Runs a read scenario: each step in turn, stopping at the first step that fails.
#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>

#include "core/simulator_core.h"
#include "scenario/scenario.h"

// Exit statuses of a scenario run.
constexpr int kScenarioPassed = 0;
constexpr int kScenarioFailed = 1;      // an expectation did not hold, or a step was refused
constexpr int kScenarioUnreadable = 2;  // the file could not be read or loaded

// The step a run stopped at, and why.
struct FailedStep {
    size_t number = 0;  // 1-based; 0 for the device header
    int line = 0;
    std::string name;  // the step as written: "expect"
    StepFailures reasons;
    std::string message;  // the whole of it as printed: "FILE: step 2 (line 3) expect failed: ..."
};

class ScenarioRunner {
public:
    // Dumps go to `out`, failures to `err`; screenshots are enlarged `quarters` / 4 times. With
    // deferDrawing the frame is drawn only when a picture is wanted (same pixels, far
    // faster over long delays); without it every firmware call draws, as in the window.
    ScenarioRunner(SimulatorCore& core, std::ostream& out, std::ostream& err,
                   int quarters = kQuartersPerWhole, bool deferDrawing = true)
        : core_(core), out_(out), err_(err), quarters_(quarters), deferDrawing_(deferDrawing) {}

    // What passing steps report (the time a wait-until took), a line each; none by default.
    void SetNotes(std::ostream* notes) { notes_ = notes; }
    // Screenshots with compare-with rewrite their reference pictures instead of comparing.
    void SetUpdateShots(bool update) { updateShots_ = update; }
    // Whether RunCase leaves the last picture in the core's frame when every step passed (it
    // always does after a failed step: the picture at the failure). Off, a run that takes no
    // screenshot draws nothing at all.
    void SetFinalPicture(bool draw) { finalPicture_ = draw; }
    // Screenshots show the front end's whole window painted by `paint` (the device with the
    // panel beside it), not the device's frame alone.
    void SetWindowPicture(WindowPicture paint) { windowPicture_ = std::move(paint); }

    // The core must be started (firmware start and first repaint). Returns kScenarioPassed
    // or kScenarioFailed.
    int Run(const Scenario& scenario);
    // Starts the core as the case's unit (its parameters installed, the start-up, the first
    // repaint, then its room and clock) and runs the steps.
    int RunCase(const Scenario& scenario, const ScenarioCase& scenarioCase);

    const std::optional<FailedStep>& failure() const { return failure_; }

    // Called after each step that ran, with why it failed (nothing when it passed), once its
    // output and its failure lines are written: a front end that shows the run step by step.
    using StepObserver = std::function<void(size_t index, const ScenarioStep& step,
                                            const StepFailures& failures)>;
    void SetStepObserver(StepObserver observer) { observer_ = std::move(observer); }

    // How RunCase starts the core: by default core.Start with the case's parameters and the
    // first repaint. A front end that starts the device from files (a memory image, a save
    // state) starts it and shows it here. It answers 0 when the device started, or else,
    // with the reason written, the case's result (kScenarioUnreadable for a refused file).
    using Starter = std::function<int(const ScenarioCase& scenarioCase,
                                      std::optional<ParameterRefusal>& refused)>;
    void SetStarter(Starter starter) { starter_ = std::move(starter); }

private:
    int StartAndRun(const Scenario& scenario, const ScenarioCase& scenarioCase,
                    StepContext& context);
    int RunSteps(const Scenario& scenario, const ScenarioCase* scenarioCase, StepContext& context);
    int Fail(FailedStep failed, const std::string& where);
    StepContext MakeContext(const Scenario& scenario);

    SimulatorCore& core_;
    std::ostream& out_;
    std::ostream& err_;
    int quarters_;
    bool deferDrawing_;
    StepObserver observer_;
    Starter starter_;
    std::ostream* notes_ = nullptr;
    bool updateShots_ = false;
    bool finalPicture_ = false;
    std::optional<FailedStep> failure_;
    WindowPicture windowPicture_;
};

// "FILE" or "FILE [equipment=5]": a case of a scenario in messages.
std::string CaseLabel(const Scenario& scenario, const ScenarioCase& scenarioCase);
