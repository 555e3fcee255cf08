// Runs the built program the way a user or a script starts it, for the shell's tests.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

struct ProgramRun {
    int exitCode;
    std::string out, err;
};

inline std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Temporary files carry the process id: other builds may run these tests at the same time.
inline std::string TempPath(const std::string& name) {
    return ::testing::TempDir() + "climanova_" + std::to_string(getpid()) + "_" + name;
}

inline std::string WriteTempFile(const std::string& name, const std::string& text) {
    const std::string path = TempPath(name);
    std::ofstream(path) << text;
    return path;
}

// Runs `program` without any display, so a test never opens a window; `input` becomes its
// standard input, `environment` (NAME=VALUE ...) is added to its environment.
inline ProgramRun RunProgram(const std::string& program, const std::string& args,
                             const std::string& input = "", const std::string& environment = "") {
    const std::string in = WriteTempFile("program_in.txt", input);
    const std::string out = TempPath("program_out.txt");
    const std::string err = TempPath("program_err.txt");
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                                environment + " " + program + " " + args + " <" + in + " >" +
                                out + " 2>" + err;
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
}

inline ProgramRun RunClimanova(const std::string& args, const std::string& input = "",
                               const std::string& environment = "") {
    return RunProgram(CLIMANOVA_BINARY, args, input, environment);
}
