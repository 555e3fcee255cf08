// climanova test: scenario files run as a suite in worker processes, a line per case as it
// finishes, a summary, a JUnit report and the files failed steps leave.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// Ways into a worker that only tests use: the shipped program passes none.
struct SuiteHooks {
    // Called in the worker before each case runs, with its label.
    void (*beforeCase)(const std::string& label) = nullptr;
};

// `args` are the arguments after "test". Returns the exit status: 0 every case passed, 1 a
// case failed (or crashed, or ran out of time), 2 a scenario could not be read or the
// command line is wrong.
int RunTestCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const SuiteHooks& hooks = {});
