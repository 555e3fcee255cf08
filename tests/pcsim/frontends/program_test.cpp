// The program as a user starts it: help, bad options, no display, a headless screenshot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/png_codec.h"
#include "core/renderer.h"
#include "pcsim/program_runner.h"

namespace {

struct ProgramCase {
    const char* name;
    const char* args;
    int exitCode;
    const char* says;  // in the output (exit 0) or the error output
};

class Program : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(Program, AnswersItsCommandLine) {
    const ProgramCase& c = GetParam();
    const ProgramRun r = RunClimanova(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    const std::string& text = c.exitCode == 0 ? r.out : r.err;
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
    if (c.exitCode != 0) {
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Program,
    ::testing::Values(ProgramCase{"help", "--help", 0, "--headless"},
                      ProgramCase{"help_lists_the_keys", "--help", 0, "Ctrl+R"},
                      ProgramCase{"repeated_option", "--headless --scenario a.yaml --scenario b.yaml",
                                  2, "--scenario is given twice"},
                      ProgramCase{"list_parameters", "--list-parameters", 0,
                                  " 33   160  0, 4        4        schedule type"},
                      ProgramCase{"list_words", "--list-words", 0, "Heat On         147 146"},
                      ProgramCase{"unknown_option", "--colour", 2, "unknown option '--colour'"},
                      ProgramCase{"bad_scale", "--scale 9", 2, "--scale"},
                      ProgramCase{"ticks_without_headless", "--ticks 3", 2, "--headless"},
                      ProgramCase{"no_display", "", 1, "climanova --headless"},
                      ProgramCase{"no_display_says_so", "--scale 2", 1, "no display"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProgramHeadless, WritesAScreenshotOfTheDevice) {
    const std::string shot = TempPath("program_shot.png");
    std::remove(shot.c_str());
    const ProgramRun r = RunClimanova("--headless --ticks 3 --screenshot " + shot);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Picture picture;
    std::string error;
    ASSERT_TRUE(ReadPngFile(shot, picture, error)) << error;
    EXPECT_EQ(picture.width(), kClientWidth);
    EXPECT_EQ(picture.height(), kClientHeight);
}

}  // namespace
