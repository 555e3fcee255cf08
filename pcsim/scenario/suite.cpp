/*
 * Finds scenario files, expands them into labelled cases, picks cases by shard and filter, and
 * runs one case on a fresh SimulatorCore through a ScenarioRunner. Every outcome becomes a
 * CaseResult. That includes a run, an unreadable file, a skipped case and a case that never
 * finished in its worker. A result can be encoded as one JSON line and decoded back, and
 * ResultLine and SummaryLine format it for reports. A SuiteCase refers to its file only by index
 * into the files vector, so that vector must keep its order while the cases are in use.
 */
#include "scenario/suite.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "core/output_file.h"
#include "core/shell_files.h"
#include "core/state_dump.h"
#include "scenario/scenario_runner.h"

namespace fs = std::filesystem;

namespace {

// The comparison is exact, so ".YAML" or ".yml" files are passed over when a folder is searched; a
// path named directly is kept whatever its extension.
bool IsScenarioFile(const fs::path& path) { return path.extension() == ".yaml"; }

// The test's name: the scenario's own name (or its file) and the case.
std::string TestName(const SuiteFile& file, const SuiteCase& c) {
    // Falls back to the file's path when the file did not load or its scenario has no name.
    std::string name = file.load.ok && !file.load.scenario.name.empty() ? file.load.scenario.name
                                                                        : file.path;
    // A file that could not be read has no cases but is listed with caseIndex 0, so this bound
    // check keeps the lookup off an empty vector.
    if (file.load.ok && c.caseIndex < file.cases.size() && !file.cases[c.caseIndex].name.empty())
        name += " [" + file.cases[c.caseIndex].name + "]";
    return name;
}

// Only the identifying fields are set; status keeps its default of Passed, so every caller that
// means another outcome must set it.
CaseResult ResultOf(const SuiteFile& file, const SuiteCase& c) {
    CaseResult r;
    r.file = file.path;
    r.label = c.label;
    r.name = TestName(file, c);
    return r;
}

// "scenarios/holiday.yaml [equipment=5]" -> "scenarios_holiday-equipment=5": a file name.
std::string ArtifactStem(const std::string& label) {
    std::string stem;
    for (size_t i = 0; i < label.size(); ++i) {
        const char ch = label[i];
        // Every ".yaml" in the label is dropped, not only a final extension; i moves 4 here and
        // the loop's ++i makes 5.
        if (label.compare(i, 5, ".yaml") == 0) {
            i += 4;
            continue;
        }
        // Tracing "scenarios/holiday.yaml [equipment=5]": "/" becomes "_", ".yaml" is dropped, the
        // space and "]" vanish and "[" becomes "-", giving "scenarios_holiday-equipment=5".
        if (std::isalnum(static_cast<unsigned char>(ch)) || ch == '.' || ch == '-' || ch == '=')
            stem += ch;
        else if (ch == '[' || ch == ',')
            stem += '-';
        else if (ch != ' ' && ch != ']')
            stem += '_';
    }
    return stem;
}

// The line of "FILE:LINE:COLUMN: ..." (0 when the message names none).
int LineOfMessage(const std::string& message, const std::string& file) {
    // The message must begin with the file name and a colon. "a.yaml:12:3: bad" with file "a.yaml"
    // gives 12, while "other.yaml:12:..." or "a.yaml:x" gives 0.
    if (message.compare(0, file.size() + 1, file + ":") != 0) return 0;
    int line = 0;
    for (size_t i = file.size() + 1; i < message.size() && std::isdigit(static_cast<unsigned char>(message[i])); ++i)
        line = line * 10 + (message[i] - '0');
    return line;
}

void LeaveArtifacts(const SimulatorCore& core, const std::string& folder, const CaseResult& r,
                    size_t step, std::vector<std::string>& written, std::string& problems) {
    // For example "out/scenarios_holiday-equipment=5-step3", with ".json" and ".png" added below,
    // so each step of a case gets its own pair of files.
    const std::string stem = folder + "/" + ArtifactStem(r.label) + "-step" + std::to_string(step);
    std::error_code made;
    // The error code from making the folder is not checked here; each write below reports its own
    // failure into problems.
    fs::create_directories(folder, made);
    std::string error;
    const std::string dump = stem + ".json";
    // The two writes are independent: a failed dump still lets the screenshot be tried, and each
    // success is listed in written.
    if (WriteFileAtomically(dump, BuildStateDump(core.device()).dump() + "\n", error))
        written.push_back(dump);
    else
        problems += "cannot write " + dump + ": " + error + "\n";
    const std::string shot = stem + ".png";
    if (WriteScreenshot(core, kQuartersPerWhole, shot, error))
        written.push_back(shot);
    else
        problems += "cannot write " + shot + ": " + error + "\n";
}

// Below 10 s the value is shown in rounded milliseconds, 0.0412 giving "41 ms"; from 10 s it is
// tenths of seconds, 12.34 giving "12.3 s".
std::string Milliseconds(double seconds) {
    char text[32];
    if (seconds >= 10)
        std::snprintf(text, sizeof text, "%.1f s", seconds);
    else
        std::snprintf(text, sizeof text, "%.0f ms", seconds * 1000);
    return text;
}

}  // namespace

std::vector<std::string> FindScenarioFiles(const std::vector<std::string>& paths,
                                           std::string& error) {
    std::vector<std::string> found;
    for (const std::string& given : paths) {
        std::error_code ec;
        const fs::file_status status = fs::status(given, ec);
        // The first path that is missing or cannot be stat'ed aborts the whole search with an
        // empty list and the error set.
        if (ec || !fs::exists(status)) {
            error = given + ": no such file or folder";
            return {};
        }
        // Anything that is not a folder, including a file without the .yaml extension, is taken as
        // given and not normalised.
        if (!fs::is_directory(status)) {
            found.push_back(given);
            continue;
        }
        // Unreadable subfolders are skipped rather than failing, but any other iteration error
        // ends the loop and is reported below.
        fs::recursive_directory_iterator it(given, fs::directory_options::skip_permission_denied, ec);
        for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (IsScenarioFile(it->path()) && !it->is_directory(ec))
                found.push_back(it->path().lexically_normal().string());
        if (ec) {
            error = given + ": cannot search the folder: " + ec.message();
            return {};
        }
    }
    // Sorting by std::string comparison gives byte order. unique then drops paths found twice, for
    // example by naming a folder and a file inside it (both normalised the same way).
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

// Keeps the files' order and, within a file, its cases' order. That order is what caseNumber in
// InShard counts over.
std::vector<SuiteCase> ListCases(const std::vector<SuiteFile>& files) {
    std::vector<SuiteCase> cases;
    for (size_t f = 0; f < files.size(); ++f) {
        if (files[f].cases.empty()) {
            // An unreadable file still yields one case, labelled with its bare path, so it is
            // reported as an error rather than vanishing.
            cases.push_back({f, 0, files[f].path});
            continue;
        }
        for (size_t c = 0; c < files[f].cases.size(); ++c) {
            const std::string& name = files[f].cases[c].name;
            // An unnamed case is labelled with the bare path, so several cases of one file can
            // share a label.
            cases.push_back({f, c, name.empty() ? files[f].path : files[f].path + " [" + name + "]"});
        }
    }
    return cases;
}

bool InShard(size_t caseNumber, unsigned shard, unsigned shards) {
    // shard runs from 1 to shards; with 3 shards, shard 2 takes case numbers 1, 4, 7 and so on. A
    // shards value of 0 or 1 keeps every case.
    return shards <= 1 || caseNumber % shards == shard - 1;
}

bool MatchesFilter(const SuiteCase& c, const std::string& filter) {
    // A plain case-sensitive substring test; an empty filter is found at position 0, so it matches
    // every label.
    return c.label.find(filter) != std::string::npos;
}

CaseResult RunSuiteCase(const SuiteFile& file, const SuiteCase& c, const CaseSettings& settings) {
    CaseResult r = ResultOf(file, c);
    // The unreadable path returns before the clock starts, so such a result reports 0 seconds and
    // 0 ticks.
    if (!file.load.ok || c.caseIndex >= file.cases.size()) {
        r.status = CaseStatus::Error;
        r.kind = "unreadable";
        r.message = r.details = file.load.error;
        // The line is read only if the load error starts with the name SourceName gives for this
        // path.
        r.line = LineOfMessage(file.load.error, SourceName(file.path));
        return r;
    }
    const auto start = std::chrono::steady_clock::now();
    SimulatorCore core;
    // The runner writes into these string streams, so what a case prints is collected into the
    // result instead of the process's own streams.
    std::ostringstream out, err, notes;
    ScenarioRunner runner(core, out, err);
    runner.SetNotes(&notes);
    runner.SetUpdateShots(settings.updateShots);
    // The lambda captures core, settings and err by reference. Returning kScenarioUnreadable
    // refuses the case, and 0 lets it go on.
    runner.SetStarter([&](const ScenarioCase& scenarioCase, std::optional<ParameterRefusal>& refused) {
        // A save state is the whole device, picture shown; its own parameters stand.
        const std::string conflict = settings.state.empty() ? "" : StateConflict(scenarioCase.setup);
        // A conflict is only looked for when a save state is given; without one, conflict stays
        // empty.
        if (!conflict.empty()) {
            err << CaseLabel(file.load.scenario, scenarioCase) << ": " << conflict << '\n';
            return kScenarioUnreadable;
        }
        // Start gets the case's parameters and the NVRAM image either way. With a save state,
        // LoadState then runs after Start in place of Repaint.
        refused = core.Start(scenarioCase.setup.parameters, settings.nvramImage);
        if (settings.state.empty())
            core.Repaint();
        else
            core.LoadState(settings.state);
        return 0;
    });
    const int status = runner.RunCase(file.load.scenario, file.cases[c.caseIndex]);
    r.ticks = core.TicksRun();
    // Output is the runner's out followed by its notes; err is used only to explain an unreadable
    // case.
    r.output = out.str() + notes.str();
    if (status == kScenarioUnreadable) {
        std::string why = err.str();
        // One trailing newline is removed so message and details do not end in an empty line.
        if (!why.empty() && why.back() == '\n') why.pop_back();
        r.status = CaseStatus::Error;
        r.kind = "unreadable";
        r.message = r.details = why;
    } else if (status != kScenarioPassed && runner.failure()) {
        const FailedStep& failed = *runner.failure();
        r.status = CaseStatus::Failed;
        r.kind = failed.name;
        r.line = failed.line;
        r.details = failed.message;
        // message keeps the first line of the step's message; without a newline, find gives npos
        // and the whole message is kept.
        r.message = failed.message.substr(0, failed.message.find('\n'));
        if (!settings.artifacts.empty()) {
            std::string problems;
            // Artifacts are named after the failed step's number, and their paths are listed in
            // details after the failure text, followed by any write problems.
            LeaveArtifacts(core, settings.artifacts, r, failed.number, r.artifacts, problems);
            for (const std::string& a : r.artifacts) r.details += "left " + a + "\n";
            r.details += problems;
        }
    }
    // The time covers device start, the run and any artifact writing.
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return r;
}

CaseResult UnfinishedCase(const SuiteFile& file, const SuiteCase& c, const std::string& kind,
                          const std::string& why, double seconds) {
    CaseResult r = ResultOf(file, c);
    r.status = CaseStatus::Error;
    r.kind = kind;
    // message is prefixed with the case's label, and details repeats it with a closing newline.
    r.message = c.label + ": " + why;
    r.details = r.message + "\n";
    r.seconds = seconds;
    return r;
}

CaseResult SkippedCase(const SuiteFile& file, const SuiteCase& c) {
    CaseResult r = ResultOf(file, c);
    r.status = CaseStatus::Skipped;
    // ResultLine prints no timings for a skipped case, so seconds and ticks stay 0.
    r.message = "filtered out";
    return r;
}

std::string EncodeResult(const CaseResult& r) {
    const DumpJson json = {
        {"file", r.file},       {"label", r.label},     {"name", r.name},
        {"status", static_cast<int>(r.status)},         {"kind", r.kind},
        {"message", r.message}, {"details", r.details}, {"line", r.line},
        {"ticks", r.ticks},     {"seconds", r.seconds}, {"output", r.output},
        {"artifacts", r.artifacts},
    };
    // Whatever bytes a scenario printed, the line stays one line of valid JSON.
    return json.dump(-1, ' ', false, DumpJson::error_handler_t::replace);
}

std::optional<CaseResult> DecodeResult(const std::string& line) {
    try {
        // A parse error, a missing key or a value of the wrong type throws a DumpJson exception,
        // and every such case ends in nullopt below. Keys not read here are ignored.
        const DumpJson json = DumpJson::parse(line);
        CaseResult r;
        r.file = json.at("file").get<std::string>();
        r.label = json.at("label").get<std::string>();
        r.name = json.at("name").get<std::string>();
        const int status = json.at("status").get<int>();
        // Rejects integers outside Passed..Skipped before the cast, so a stray line cannot produce
        // an undefined status.
        if (status < 0 || status > static_cast<int>(CaseStatus::Skipped)) return std::nullopt;
        r.status = static_cast<CaseStatus>(status);
        r.kind = json.at("kind").get<std::string>();
        r.message = json.at("message").get<std::string>();
        r.details = json.at("details").get<std::string>();
        r.line = json.at("line").get<int>();
        r.ticks = json.at("ticks").get<uint64_t>();
        r.seconds = json.at("seconds").get<double>();
        r.output = json.at("output").get<std::string>();
        r.artifacts = json.at("artifacts").get<std::vector<std::string>>();
        return r;
    } catch (const DumpJson::exception&) {
        return std::nullopt;
    }
}

std::string ResultLine(const CaseResult& r) {
    // Indexed by the status value; each word is seven characters wide so the labels line up in a
    // column.
    static const char* const kWords[] = {"passed ", "FAILED ", "ERROR  ", "skipped"};
    std::string line = std::string(kWords[static_cast<int>(r.status)]) + "  " + r.label;
    if (r.status != CaseStatus::Skipped)
        line += "  (" + DeviceTimeText(r.ticks) + " device, " + Milliseconds(r.seconds) + ")";
    return line;
}

// Error results count as failed. For example, Passed, Error and Skipped give "1 passed, 1 failed,
// 1 skipped".
std::string SummaryLine(const std::vector<CaseResult>& results) {
    size_t passed = 0, failed = 0, skipped = 0;
    for (const CaseResult& r : results) {
        if (r.status == CaseStatus::Passed) ++passed;
        else if (r.status == CaseStatus::Skipped) ++skipped;
        else ++failed;
    }
    std::string line = std::to_string(passed) + " passed, " + std::to_string(failed) + " failed";
    if (skipped > 0) line += ", " + std::to_string(skipped) + " skipped";
    return line;
}
