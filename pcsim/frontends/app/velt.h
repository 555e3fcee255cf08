// The simulator application: reads the command line and runs the window or the headless
// runner.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

class VeltApp {
public:
    VeltApp(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

    // Returns the process exit code: 0 done, 1 could not run, 2 bad command line.
    int Run(const std::vector<std::string>& args);

private:
    int InitInstance(const struct Options& options);

    std::ostream& out_;
    std::ostream& err_;
};
