/*
 * Decides from the command line what the simulator does. "test" as the first argument hands the
 * remaining arguments to the suite command. Otherwise ParseOptions reads them, and help or a
 * listing is printed straight away. Anything else starts the headless runner or a modal window.
 * Exceptions from the suite become exit code 2 and those from a run become 1, each with a message
 * on the error stream.
 */
#include "frontends/app/velt.h"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <ostream>
#include <string>

#include "core/printable.h"
#include "core/device_reference.h"
#include "frontends/headless/headless.h"
#include "frontends/options.h"
#include "frontends/suite/test_command.h"
#include "frontends/window/veltdlg.h"
#include "scenario/scenario_file.h"
#include "scenario/scenario_runner.h"

namespace {

const char kHeadlessHint[] =
    "to run without a window use: climanova --headless --ticks N --screenshot FILE.png";

bool HasDisplay() {
    // Only the presence of these variables is checked, not whether a display actually answers, so
    // StartWindowSystem can still fail further on.
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr ||
           std::getenv("SDL_VIDEODRIVER") != nullptr;
}

}  // namespace

int VeltApp::Run(const std::vector<std::string>& args) {
    // Only a first argument of "test" selects the suite. The rest then goes to the suite's own
    // parser and never to ParseOptions.
    if (!args.empty() && args[0] == "test") {
        try {
            return RunTestCommand(std::vector<std::string>(args.begin() + 1, args.end()), out_, err_);
        } catch (const std::exception& e) {
            err_ << "climanova test: " << e.what() << '\n';
            return 2;
        }
    }
    const ParsedOptions parsed = ParseOptions(args);
    if (!parsed.ok) {
        err_ << "climanova: " << Printable(parsed.error) << '\n';
        return 2;
    }
    if (parsed.options.help) {
        out_ << UsageText();
        return 0;
    }
    // A listing returns before any device exists. CheckTogether has already refused a listing
    // given together with any other option.
    switch (parsed.options.listing) {
        case Listing::Parameters: out_ << ParameterListText(); return 0;
        case Listing::Words: out_ << WordListText(); return 0;
        case Listing::None: break;
    }
    try {
        return InitInstance(parsed.options);
    } catch (const std::exception& e) {
        err_ << "climanova: " << Printable(e.what()) << '\n';
        return 1;
    }
}

int VeltApp::InitInstance(const Options& options) {
    // The headless runner builds its device in its constructor, so it needs neither a display nor
    // the window system.
    if (options.headless) return HeadlessRunner(options, out_, err_).Run();

    if (!HasDisplay()) {
        err_ << "climanova: no display found (DISPLAY is not set); " << kHeadlessHint << '\n';
        return 1;
    }
    // A scenario to play in the window is read whole first: a refused file opens no window.
    std::optional<ScenarioLoad> load;
    if (!options.scenario.empty()) {
        // LoadScenarioFile is also given standard input, so a scenario named "-" can be read from
        // there before the window opens.
        load = LoadScenarioFile(options.scenario, std::cin);
        if (!load->ok) {
            err_ << load->error << '\n';
            return kScenarioUnreadable;
        }
    }
    std::string reason;
    if (!StartWindowSystem(reason)) {
        err_ << "climanova: cannot open a window (" << reason << "); " << kHeadlessHint << '\n';
        return 1;
    }
    int code = 0;
    {
        VeltDlg dlg(options, out_, err_, load ? &load->scenario : nullptr);
        code = dlg.DoModal();
    }
    StopWindowSystem();
    return code;
}
