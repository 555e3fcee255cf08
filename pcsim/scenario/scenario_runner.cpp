/*
 * Runs a scenario's steps against the simulator core one at a time and stops at the first step
 * that returns failures. Run works on a core that is already started. RunCase first starts the
 * core, through the starter when one is set or else through core.Start and Repaint, then applies
 * the rest of the case's setup and runs the steps. Both paths build a fresh StepContext from the
 * runner's settings. When drawing is deferred, they lend that context a DeferredFrame that lives
 * only for the run. Fail writes each reason to err_ and keeps the failed step, so failure()
 * describes the latest run.
 */
#include "scenario/scenario_runner.h"

#include <optional>
#include <ostream>
#include <sstream>

#include "core/deferred_frame.h"
#include "core/printable.h"

namespace {

// The source "-" has no folder. A name with no slash also gives "". A file at the root keeps its
// slash: "/a.yaml" gives "/", and "shots/a.yaml" gives "shots".
std::string FolderOf(const std::string& source) {
    if (source == "-") return "";
    const size_t slash = source.rfind('/');
    return slash == std::string::npos ? "" : source.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace

// The case's name is appended in brackets only when it is not empty.
std::string CaseLabel(const Scenario& scenario, const ScenarioCase& scenarioCase) {
    std::string label = SourceName(scenario.source);
    if (!scenarioCase.name.empty()) label += " [" + scenarioCase.name + "]";
    return label;
}

StepContext ScenarioRunner::MakeContext(const Scenario& scenario) {
    // Each context starts with no last press, no frame and no notes. The scenario's folder and the
    // update flag are filled in below.
    StepContext context{core_, out_, quarters_, std::nullopt, nullptr, nullptr, "", false, windowPicture_};
    context.scenarioFolder = FolderOf(scenario.source);
    context.updateShots = updateShots_;
    return context;
}

int ScenarioRunner::Run(const Scenario& scenario) {
    // The failure is cleared first, so failure() never reports a step from an earlier run.
    failure_.reset();
    StepContext context = MakeContext(scenario);
    // Without deferral no frame is lent, and every firmware call draws as it runs.
    if (!deferDrawing_) return RunSteps(scenario, nullptr, context);
    DeferredFrame frame(core_.device());
    context.frame = &frame;
    return RunSteps(scenario, nullptr, context);
}

int ScenarioRunner::RunCase(const Scenario& scenario, const ScenarioCase& scenarioCase) {
    failure_.reset();
    StepContext context = MakeContext(scenario);
    // The frame is deferred from the power-up on: a run without pictures draws none.
    std::optional<DeferredFrame> frame;
    if (deferDrawing_) {
        // The frame must outlive StartAndRun, because the context keeps a pointer to it.
        frame.emplace(core_.device());
        context.frame = &*frame;
    }
    const int result = StartAndRun(scenario, scenarioCase, context);
    // A true argument is passed when a final picture was asked for or the case did not pass, so
    // the picture at the failure is left in the frame.
    if (frame) frame->Finish(finalPicture_ || result != kScenarioPassed);
    return result;
}

int ScenarioRunner::StartAndRun(const Scenario& scenario, const ScenarioCase& scenarioCase,
                                StepContext& context) {
    std::optional<ParameterRefusal> refused;
    if (starter_) {
        // A nonzero answer from the starter is returned unchanged, because its reason is already
        // written. No step runs after it.
        if (const int failed = starter_(scenarioCase, refused); failed != 0) return failed;
    } else {
        refused = core_.Start(scenarioCase.setup.parameters);
        core_.Repaint();
    }
    if (refused) {
        const ParameterSetting& s = scenarioCase.setup.parameters[refused->index];
        return Fail({0, 0, "device", {"parameter " + std::to_string(s.n) + " = " +
                                      std::to_string(s.value) + " was refused with result " +
                                      ParameterResultText(refused->result)}, ""},
                    CaseLabel(scenario, scenarioCase) + ": the device header failed: ");
    }
    // The rest of the header is applied only once the device has started. Any failure here also
    // counts against the header, not against a step.
    StepFailures setup = ApplyAfterStart(context, scenarioCase.setup);
    if (!setup.empty())
        return Fail({0, 0, "device", std::move(setup), ""},
                    CaseLabel(scenario, scenarioCase) + ": the device header failed: ");
    return RunSteps(scenario, &scenarioCase, context);
}

int ScenarioRunner::RunSteps(const Scenario& scenario, const ScenarioCase* scenarioCase,
                             StepContext& context) {
    const std::string label = scenarioCase != nullptr ? CaseLabel(scenario, *scenarioCase)
                                                       : SourceName(scenario.source);
    // The destructor clears the trace source on every way out of RunSteps, so the trace names a
    // step only while steps run.
    struct TraceSource {  // what the trace names, for the steps' time only
        SimulatorCore& core;
        ~TraceSource() { core.SetTraceSource(""); }
    } traceSource{core_};
    for (size_t i = 0; i < scenario.steps.size(); ++i) {
        const ScenarioStep& step = scenario.steps[i];
        // A step read earlier carries its kind, and any other step is looked up by its name. An
        // unknown name fails with "no such step" instead of being skipped.
        const StepKind* kind = step.kind != nullptr ? step.kind : FindStepKind(step.name);
        core_.SetTraceSource("step " + std::to_string(i + 1) + " (line " +
                             std::to_string(step.line) + ")");
        const std::string where = label + ": step " + std::to_string(i + 1) + " (line " +
                                  std::to_string(step.line) + ") " + std::string(step.name);
        std::ostringstream notes;
        // Each step writes its notes to a stream of its own. They are copied out with the step's
        // place only when SetNotes gave a stream and something was written.
        context.notes = notes_ != nullptr ? &notes : nullptr;
        StepFailures failures =
            kind != nullptr ? kind->run(context, step.action) : StepFailures{"no such step"};
        // A recording in progress writes a row each device minute, whichever step runs; what
        // a step recorded is in the file when the next one starts.
        core_.FlushRecording();
        // A recording that stopped during this step fails the step, even when the step itself
        // passed.
        if (const std::string stopped = core_.TakeRecordingError(); !stopped.empty())
            failures.push_back("the recording stopped: " + stopped);
        if (notes_ != nullptr && !notes.str().empty()) *notes_ << where << ": " << notes.str();
        if (failures.empty()) {
            // The observer sees passing steps as well as failing ones. For a failing step it is
            // called only after Fail has written the message.
            if (observer_) observer_(i, step, failures);
            continue;
        }
        const int result = Fail({i + 1, step.line, std::string(step.name), failures, ""}, where + " failed: ");
        if (observer_) observer_(i, step, failures);
        return result;
    }
    return kScenarioPassed;
}

int ScenarioRunner::Fail(FailedStep failed, const std::string& where) {
    // Each reason becomes one printable line that starts with where the failure happened. All the
    // lines together make up the stored message.
    for (const std::string& reason : failed.reasons) failed.message += Printable(where + reason) + '\n';
    err_ << failed.message;
    failure_ = std::move(failed);
    return kScenarioFailed;
}
