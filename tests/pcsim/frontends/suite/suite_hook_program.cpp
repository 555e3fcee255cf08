// climanova test with ways into its workers that only tests have: a case whose label holds
// "crash" aborts, one whose label holds "hang" never ends. The program users get has none.
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "frontends/suite/test_command.h"

namespace {

void BeforeCase(const std::string& label) {
    if (label.find("crash") != std::string::npos) std::abort();
    if (label.find("hang") != std::string::npos)
        while (true) pause();
}

}  // namespace

int main(int argc, char** argv) {
    SuiteHooks hooks;
    hooks.beforeCase = BeforeCase;
    return RunTestCommand(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr,
                          hooks);
}
