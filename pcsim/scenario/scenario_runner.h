// Runs a read scenario on a started simulator: each step in turn, stopping at the first
// step that fails.
#pragma once

#include <iosfwd>
#include <utility>

#include "core/simulator_core.h"
#include "scenario/scenario.h"

// Exit statuses of a scenario run.
constexpr int kScenarioPassed = 0;
constexpr int kScenarioFailed = 1;      // an expectation did not hold, or a step was refused
constexpr int kScenarioUnreadable = 2;  // the file could not be read or loaded

class ScenarioRunner {
public:
    // Dumps go to `out`, failures to `err`; screenshots are enlarged `scale` times. With
    // deferDrawing the frame is drawn only when a picture is wanted (same pixels, far
    // faster over long delays); without it every firmware call draws, as in the window.
    ScenarioRunner(SimulatorCore& core, std::ostream& out, std::ostream& err, int scale = 1,
                   bool deferDrawing = true)
        : core_(core), out_(out), err_(err), scale_(scale), deferDrawing_(deferDrawing) {}

    // Screenshots show the front end's whole window painted by `paint` (the device with the
    // panel beside it), not the device's frame alone.
    void SetWindowPicture(WindowPicture paint) { windowPicture_ = std::move(paint); }

    // The core must be started (firmware start and first repaint). Returns kScenarioPassed
    // or kScenarioFailed.
    int Run(const Scenario& scenario);

private:
    int RunSteps(const Scenario& scenario, StepContext& context);

    SimulatorCore& core_;
    std::ostream& out_;
    std::ostream& err_;
    int scale_;
    bool deferDrawing_;
    WindowPicture windowPicture_;
};
