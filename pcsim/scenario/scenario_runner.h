// Runs a loaded scenario on a started simulator: each step in turn, stopping at the first
// step that fails.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "core/deferred_frame.h"
#include "scenario/scenario.h"
#include "core/simulator_core.h"

// Exit statuses of a scenario run.
constexpr int kScenarioPassed = 0;
constexpr int kScenarioFailed = 1;      // an expectation did not hold, or a step was refused
constexpr int kScenarioUnreadable = 2;  // the file could not be read or loaded

// The client point a place is clicked at: the centre of its hit area.
ClientPoint PlacePoint(PointerPlace place);

class ScenarioRunner {
public:
    // Dumps go to `out`, failures to `err`; screenshots are enlarged `scale` times. With
    // deferDrawing the frame is drawn only when a picture is wanted (same pixels, far
    // faster over long delays); without it every firmware call draws, as in the window.
    ScenarioRunner(SimulatorCore& core, std::ostream& out, std::ostream& err, int scale = 1,
                   bool deferDrawing = true)
        : core_(core), out_(out), err_(err), scale_(scale), deferDrawing_(deferDrawing) {}

    // The core must be started (firmware start and first repaint). Returns kScenarioPassed
    // or kScenarioFailed.
    int Run(const Scenario& scenario);

private:
    int RunSteps(const Scenario& scenario);
    // Each returns the reasons the step failed; none when it succeeded.
    std::vector<std::string> Do(const StepAction& action);
    std::vector<std::string> Expect(const ExpectValues& expect);
    std::vector<std::string> Expect(const ExpectLcd& lcd);

    void Advance(uint64_t ticks);
    void PressAt(ClientPoint p);
    void ReleaseAt(ClientPoint p);

    SimulatorCore& core_;
    std::ostream& out_;
    std::ostream& err_;
    int scale_;
    bool deferDrawing_;
    std::optional<ClientPoint> lastPress_;
    DeferredFrame* frame_ = nullptr;  // while Run runs
};
