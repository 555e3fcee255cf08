/*
 * Runs the test command. It reads the start files once, finds and loads every scenario file, lists
 * the cases, and keeps this shard's cases, marking those the filter leaves out as skipped. The
 * remaining cases go to RunInWorkers: each worker runs a case and encodes the result as a line,
 * and this process decodes it, prints it, and stores it at the case's place in the suite. After
 * all workers end, it prints a summary, writes the optional JUnit report, and returns 0, 1 or 2.
 */
#include "frontends/suite/test_command.h"

#include <unistd.h>

#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <ostream>
#include <sstream>
#include <thread>

#include "core/device_files.h"
#include "core/simulator_core.h"
#include "frontends/options.h"
#include "frontends/suite/worker_pool.h"
#include "scenario/junit_report.h"
#include "scenario/scenario_file.h"
#include "scenario/scenario_runner.h"
#include "scenario/suite.h"

namespace {

constexpr const char* kDefaultFolder = "scenarios";

// Where failed steps leave their files: the option, else beside the report
// ("out/report.xml" -> "out/report-artifacts"), else in the working folder.
// The folder is named in full: CI systems attach the files by their paths.
std::string ArtifactsFolder(const TestOptions& o) {
    std::filesystem::path folder = "climanova-artifacts";
    if (!o.artifacts.empty()) {
        folder = o.artifacts;
    } else if (!o.junit.empty()) {
        const std::filesystem::path report(o.junit);
        folder = report.parent_path() / (report.stem().string() + "-artifacts");
    }
    std::error_code ec;
    // When the absolute path cannot be worked out, the relative one is kept. Either way
    // lexically_normal drops "." and ".." parts.
    const std::filesystem::path full = std::filesystem::absolute(folder, ec);
    return (ec ? folder : full).lexically_normal().string();
}

// A job count of zero or less means one worker per hardware thread. hardware_concurrency returns 0
// when it cannot tell, and then one worker is used.
unsigned Jobs(const TestOptions& o) {
    if (o.jobs > 0) return o.jobs;
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? cores : 1;
}

// Passed and skipped cases get only their result line; any other case also gets its details, each
// line indented four spaces.
void PrintResult(std::ostream& out, const CaseResult& r) {
    out << ResultLine(r) << '\n';
    if (r.status == CaseStatus::Passed || r.status == CaseStatus::Skipped) return;
    std::istringstream lines(r.details);
    for (std::string line; std::getline(lines, line);) out << "    " << line << '\n';
}

// The live counter is used only when writing to std::cout while stdout is a terminal. Otherwise
// Clear and Show do nothing, so piped output holds only result lines.
class Progress {
public:
    Progress(std::ostream& out, size_t total)
        : out_(out), total_(total), shown_(isatty(STDOUT_FILENO) != 0 && &out == &std::cout) {}
    // Before a line is printed: the progress line goes.
    void Clear() {
        // A carriage return and the ANSI erase-line sequence wipe the counter, so the next result
        // line starts on a clean line.
        if (shown_) out_ << "\r\033[K";
    }
    void Show(size_t done, size_t failed) {
        if (!shown_) return;
        // No newline is written, and the flush makes the counter visible at once; the next Clear
        // overwrites it.
        out_ << "[" << done << "/" << total_ << "] " << failed << " failed" << std::flush;
    }

private:
    std::ostream& out_;
    size_t total_;
    bool shown_;
};

}  // namespace

int RunTestCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const SuiteHooks& hooks) {
    const ParsedTestOptions parsed = ParseTestOptions(args);
    if (!parsed.ok) {
        err << "climanova test: " << parsed.error << '\n';
        return 2;
    }
    const TestOptions& o = parsed.options;
    if (o.help) {
        out << TestUsageText();
        return 0;
    }
    std::string error;
    // The start files are read once, here, and only read: cases run side by side.
    CaseSettings settings;
    if (!o.nvram.empty() && !o.loadState.empty()) {
        err << "climanova test: --load-state restores the device's memory too; it does not go "
               "with --nvram\n";
        return 2;
    }
    if (!o.nvram.empty()) {
        bool missing = false;
        // A missing file is an error here, just like one that cannot be read; both end the command
        // with status 2.
        if (!ReadNvramFile(o.nvram, settings.nvramImage, missing, error) || missing) {
            err << "climanova test: " << (missing ? o.nvram + ": no such file" : error) << '\n';
            return 2;
        }
    }
    if (!o.loadState.empty()) {
        // The state file is loaded into a started throwaway core, and only that core's saved state
        // is kept in the settings the cases share.
        SimulatorCore probe;
        probe.Start();
        if (!LoadStateFile(o.loadState, probe, error)) {
            err << "climanova test: " << error << '\n';
            return 2;
        }
        settings.state = probe.SaveState();
    }
    const std::vector<std::string> paths =
        o.paths.empty() ? std::vector<std::string>{kDefaultFolder} : o.paths;
    const std::vector<std::string> found = FindScenarioFiles(paths, error);
    // Any error reported while searching ends the command, even if some files were found.
    if (!error.empty()) {
        err << "climanova test: " << error << '\n';
        return 2;
    }
    if (found.empty()) {
        err << "climanova test: no scenario files (*.yaml) in";
        for (const std::string& p : paths) err << ' ' << p;
        err << '\n';
        return 2;
    }

    // Every file is read once, here; the workers are forks that share what was read.
    std::vector<SuiteFile> files;
    for (const std::string& path : found) {
        SuiteFile file;
        file.path = path;
        // A file that fails to load is still kept, with its load result and no cases taken from
        // it.
        file.load = LoadScenarioFile(path, std::cin);
        if (file.load.ok) file.cases = file.load.scenario.Cases();
        files.push_back(std::move(file));
    }
    const std::vector<SuiteCase> cases = ListCases(files);

    // This shard's cases; those the filter leaves out are reported as skipped.
    std::vector<size_t> toRun;
    // Indexed by the case's place in the suite. Entries left empty belong to other shards and are
    // left out of the report.
    std::vector<std::optional<CaseResult>> byCase(cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        if (!InShard(i, o.shard, o.shards)) continue;
        if (!o.filter.empty() && !MatchesFilter(cases[i], o.filter))
            byCase[i] = SkippedCase(files[cases[i].file], cases[i]);
        else
            toRun.push_back(i);
    }

    settings.updateShots = o.updateShots;
    settings.artifacts = ArtifactsFolder(o);
    // The limit is in seconds; zero or less means the default.
    const unsigned limit = o.timeout > 0 ? o.timeout : kDefaultScenarioTimeout;

    Progress progress(out, toRun.size());
    size_t finished = 0, failed = 0;
    // Runs inside a worker process. An exception becomes an "error" result with zero seconds, so
    // the worker still reports a line for the case.
    const auto work = [&](size_t item) {
        const SuiteCase& c = cases[toRun[item]];
        if (hooks.beforeCase != nullptr) hooks.beforeCase(c.label);
        try {
            return EncodeResult(RunSuiteCase(files[c.file], c, settings));
        } catch (const std::exception& e) {  // such as a broken build's pictures
            return EncodeResult(UnfinishedCase(files[c.file], c, "error", e.what(), 0));
        }
    };
    // Runs in this process in the order cases finish. A finished case whose report cannot be
    // decoded becomes a "crash". A case the pool lost keeps the pool's kind and reason, "crash" or
    // "timeout".
    const auto done = [&](const WorkerOutcome& outcome) {
        const SuiteCase& c = cases[toRun[outcome.item]];
        std::optional<CaseResult> result;
        if (outcome.finished) result = DecodeResult(outcome.report);
        if (!result)
            result = UnfinishedCase(files[c.file], c, outcome.finished ? "crash" : outcome.kind,
                                    outcome.finished ? "the worker's report was not readable"
                                                     : outcome.why,
                                    outcome.seconds);
        ++finished;
        // Any status other than Passed counts toward the progress line's failed count.
        if (result->status != CaseStatus::Passed) ++failed;
        progress.Clear();
        PrintResult(out, *result);
        progress.Show(finished, failed);
        // Stored by suite index, so the report follows suite order rather than finish order.
        byCase[toRun[outcome.item]] = std::move(result);
    };
    try {
        // Flushing first means nothing buffered is copied into the forked workers.
        out << std::flush;
        err << std::flush;
        RunInWorkers(toRun.size(), Jobs(o), std::chrono::seconds(limit), work, done);
    } catch (const std::exception& e) {
        progress.Clear();
        err << "climanova test: " << e.what() << '\n';
        return 2;
    }
    progress.Clear();

    // The report lists this shard's cases in the suite's order, the skipped ones with them.
    bool unreadable = false;
    std::vector<CaseResult> results;
    for (std::optional<CaseResult>& r : byCase) {
        if (!r) continue;
        // A result of kind "unreadable" makes the exit status 2, but only after the summary and
        // report are written.
        unreadable = unreadable || r->kind == "unreadable";
        results.push_back(std::move(*r));
    }
    out << SummaryLine(results) << '\n';
    if (!o.junit.empty() && !WriteJUnitReport(results, o.junit, error)) {
        err << "climanova test: cannot write the report: " << error << '\n';
        return 2;
    }
    if (unreadable) return 2;
    // Only Failed and Error give status 1; skipped cases do not.
    for (const CaseResult& r : results)
        if (r.status == CaseStatus::Failed || r.status == CaseStatus::Error) return 1;
    return 0;
}
