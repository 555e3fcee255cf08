// The program as a user starts it: help, bad options, no display, a headless screenshot.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "png_codec.h"
#include "renderer.h"

namespace {

// The exit code plus everything the run wrote to standard output and standard error.
struct Result {
    int exitCode;
    std::string out, err;
};

std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the program without any display, so a test never opens a window.
Result RunProgram(const std::string& args) {
    // The output files have fixed names in the test temp directory, so each run overwrites the
    // last. `args` goes through the shell unquoted and is split at spaces.
    const std::string dir = ::testing::TempDir();
    const std::string out = dir + "climanova_out.txt", err = dir + "climanova_err.txt";
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                                std::string(CLIMANOVA_BINARY) + " " + args + " >" + out + " 2>" + err;
    // A run that did not exit normally, such as one killed by a signal, becomes -1, which matches
    // none of the expected codes below.
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
}

// One command line, the exit code it must give and a piece of text it must print.
struct ProgramCase {
    const char* name;
    const char* args;
    int exitCode;
    const char* says;  // in the output (exit 0) or the error output
};

class Program : public ::testing::TestWithParam<ProgramCase> {};

// A failing run must also put exactly one newline-terminated line on standard error.
TEST_P(Program, AnswersItsCommandLine) {
    const ProgramCase& c = GetParam();
    const Result r = RunProgram(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    const std::string& text = c.exitCode == 0 ? r.out : r.err;
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
    if (c.exitCode != 0) {
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

// The name lambda gives each instance its case name, so a failure reads as .../bad_scale.
INSTANTIATE_TEST_SUITE_P(
    Cases, Program,
    ::testing::Values(
        ProgramCase{"help", "--help", 0, "--headless"},
        ProgramCase{"unknown_option", "--colour", 2, "unknown option '--colour'"},
        ProgramCase{"bad_scale", "--scale 9", 2, "--scale"},
        ProgramCase{"ticks_without_headless", "--ticks 3", 2, "--headless"},
        ProgramCase{"no_display", "", 1, "climanova --headless"},
        ProgramCase{"no_display_says_so", "--scale 2", 1, "no display"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProgramHeadless, WritesAScreenshotOfTheDevice) {
    const std::string shot = ::testing::TempDir() + "climanova_program_shot.png";
    // Removing any earlier file keeps a stale screenshot from passing the read below.
    std::remove(shot.c_str());
    const Result r = RunProgram("--headless --ticks 3 --screenshot " + shot);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Picture picture;
    std::string error;
    ASSERT_TRUE(ReadPngFile(shot, picture, error)) << error;
    // The screenshot must be exactly the client area's size.
    EXPECT_EQ(picture.width(), kClientWidth);
    EXPECT_EQ(picture.height(), kClientHeight);
}

}  // namespace
