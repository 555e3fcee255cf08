#include "scenario/scenario_runner.h"

#include <optional>
#include <ostream>

#include "core/deferred_frame.h"

int ScenarioRunner::Run(const Scenario& scenario) {
    StepContext context{core_, out_, scale_, std::nullopt, nullptr};
    if (!deferDrawing_) return RunSteps(scenario, context);
    DeferredFrame frame(core_.device());
    context.frame = &frame;
    return RunSteps(scenario, context);
}

int ScenarioRunner::RunSteps(const Scenario& scenario, StepContext& context) {
    struct TraceSource {  // what the trace names, for the steps' time only
        SimulatorCore& core;
        ~TraceSource() { core.SetTraceSource(""); }
    } traceSource{core_};
    for (size_t i = 0; i < scenario.steps.size(); ++i) {
        const ScenarioStep& step = scenario.steps[i];
        const StepKind* kind = step.kind != nullptr ? step.kind : FindStepKind(step.name);
        core_.SetTraceSource("step " + std::to_string(i + 1) + " (line " +
                             std::to_string(step.line) + ")");
        const StepFailures failures =
            kind != nullptr ? kind->run(context, step.action) : StepFailures{"no such step"};
        if (failures.empty()) continue;
        const std::string where = SourceName(scenario.source) + ": step " + std::to_string(i + 1) +
                                  " (line " + std::to_string(step.line) + ") " + step.name +
                                  " failed: ";
        for (const std::string& failure : failures) err_ << where << failure << '\n';
        return kScenarioFailed;
    }
    return kScenarioPassed;
}
