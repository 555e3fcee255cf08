// Suites: many scenario files run as one job, the way CI systems run tests. This is the
// part that needs no processes: finding the files in a stable order, their cases, slicing
// them into shards, filtering, running one case on a fresh device and its result. The
// program's test command (frontends/suite/) runs the cases in worker processes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scenario/scenario.h"

// A scenario file of the suite, read once.
struct SuiteFile {
    std::string path;  // as found: "scenarios/holiday.yaml"
    ScenarioLoad load;
    std::vector<ScenarioCase> cases;  // empty when the file could not be read
};

// One case to run (or, for a file that could not be read, the file itself).
struct SuiteCase {
    size_t file = 0;       // into the suite's files
    size_t caseIndex = 0;  // into that file's cases
    std::string label;     // "scenarios/holiday.yaml [equipment=5]": what lines and filters show
};

// The .yaml files under `paths` (files as given, folders searched below), each once, in
// byte order of their paths. A path that does not exist is an error.
std::vector<std::string> FindScenarioFiles(const std::vector<std::string>& paths,
                                           std::string& error);

std::vector<SuiteCase> ListCases(const std::vector<SuiteFile>& files);

// Shard k of n (1-based): every n-th case from the k-th on, so long and short files spread
// over the shards; the shards of one n are disjoint and together hold every case.
bool InShard(size_t caseNumber, unsigned shard, unsigned shards);
// A case is kept when its label holds `filter` (every case for an empty filter).
bool MatchesFilter(const SuiteCase& c, const std::string& filter);

enum class CaseStatus : uint8_t { Passed, Failed, Error, Skipped };

struct CaseResult {
    std::string file;   // the scenario file
    std::string label;  // as in SuiteCase
    std::string name;   // the test's name in reports: the scenario's name (or file) and case
    CaseStatus status = CaseStatus::Passed;
    std::string kind;     // failed: the step ("expect"); error: "unreadable", "crash", "timeout"
    std::string message;  // the first line of why
    std::string details;  // every line of why
    int line = 0;         // the failing step's line, or where the file is unreadable
    uint64_t ticks = 0;   // device time simulated, in 500 ms ticks
    double seconds = 0;   // wall time
    std::string output;   // what the case printed (dumps, notes)
    std::vector<std::string> artifacts;  // files left for a failed case
};

// What a run of one case needs besides the case.
struct CaseSettings {
    bool updateShots = false;
    std::string artifacts;  // folder for a failed case's dump and screenshot ("" = none)
    std::string nvramImage;  // each case's device starts with this memory (NvramImage), or new
    std::string state;       // each case's device starts from this save state (SaveState)
};

// Runs one case on a fresh device in this process. A file that could not be read gives
// its error. On a failed step the dump and the screenshot of the device at that step are
// left in the artifacts folder.
CaseResult RunSuiteCase(const SuiteFile& file, const SuiteCase& c, const CaseSettings& settings);

// The result of a case that never finished in its worker (a crash, a time limit).
CaseResult UnfinishedCase(const SuiteFile& file, const SuiteCase& c, const std::string& kind,
                          const std::string& why, double seconds);
CaseResult SkippedCase(const SuiteFile& file, const SuiteCase& c);

// A result as one line of text and back (from a worker to the suite); nothing when the
// line is not one.
std::string EncodeResult(const CaseResult& result);
std::optional<CaseResult> DecodeResult(const std::string& line);

// The line printed when a case finishes:
//   "passed  scenarios/holiday.yaml [equipment=5]  (3d 00:10:00 device, 41 ms)"
std::string ResultLine(const CaseResult& result);
// "N passed, N failed" and ", N skipped" when some were.
std::string SummaryLine(const std::vector<CaseResult>& results);
