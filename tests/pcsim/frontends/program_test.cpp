// The program as a user starts it: help, bad options, no display, a headless screenshot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/png_codec.h"
#include "core/renderer.h"
#include "frontends/panel/panel_ui.h"
#include "pcsim/picture_diff.h"
#include "pcsim/program_runner.h"

namespace {

// args is one string split by the runner. says is looked for in the standard output when exitCode
// is 0, and in the error output otherwise.
struct ProgramCase {
    const char* name;
    const char* args;
    int exitCode;
    const char* says;  // in the output (exit 0) or the error output
};

class Program : public ::testing::TestWithParam<ProgramCase> {};

// Besides the exit code and text, a failing run must print exactly one line on the error output.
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

// Exit code 2 is a bad command line, 1 a run that cannot start, and 0 help or a listing. The
// no-display cases expect exit 1 where the tests run, with a message that names the headless
// command.
INSTANTIATE_TEST_SUITE_P(
    Cases, Program,
    ::testing::Values(ProgramCase{"help", "--help", 0, "--headless"},
                      ProgramCase{"help_lists_the_keys", "--help", 0, "Ctrl+R"},
                      ProgramCase{"repeated_option", "--headless --scenario a.yaml --scenario b.yaml",
                                  2, "--scenario was given twice"},
                      ProgramCase{"list_parameters", "--list-parameters", 0,
                                  " 33   160  0, 4        4        schedule type"},
                      ProgramCase{"list_words", "--list-words", 0, "Heat On         147 146"},
                      ProgramCase{"unknown_option", "--colour", 2, "unknown option '--colour'"},
                      ProgramCase{"bad_scale", "--scale 9", 2, "--scale"},
                      ProgramCase{"ticks_without_headless", "--ticks 3", 2, "--headless"},
                      ProgramCase{"no_display", "", 1, "climanova --headless"},
                      ProgramCase{"no_display_says_so", "--scale 2", 1, "no display"}),
    [](const auto& info) { return std::string(info.param.name); });

// At the default scale a headless screenshot has exactly the client's size.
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

// With the panel, the width gains the panel's width and both sides double at 2x.
TEST(ProgramHeadless, PaintsThePanelBesideTheDevice) {
    const std::string shot = TempPath("program_panel.png");
    std::remove(shot.c_str());
    const ProgramRun r = RunClimanova("--headless --ticks 240 --panel --scale 2 --screenshot " + shot);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Picture picture;
    std::string error;
    ASSERT_TRUE(ReadPngFile(shot, picture, error)) << error;
    EXPECT_EQ(picture.width(), 2 * (kClientWidth + kPanelWidth));
    EXPECT_EQ(picture.height(), 2 * kClientHeight);
    // The device's part is the device's picture as a plain screenshot shows it.
    const std::string device = TempPath("program_device.png");
    // A plain run with the same ticks and scale must match the panel shot cut to the plain shot's
    // bounds. This way the panel can neither cover nor shift the device.
    ASSERT_EQ(RunClimanova("--headless --ticks 240 --scale 2 --screenshot " + device).exitCode, 0);
    Picture alone;
    ASSERT_TRUE(ReadPngFile(device, alone, error)) << error;
    EXPECT_EQ(Diff(picture.Crop(alone.bounds()), alone).count, 0);
}

// A quarter-step --scale enlarges the headless pictures too, the region of a screenshot
// step along with them: the LCD's region at 2.5x is the LCD of the whole picture at 2.5x.
TEST(ProgramHeadless, ScalesPicturesInQuarterSteps) {
    // "-" reads the scenario from the runner's second argument as standard input: four ticks, a
    // whole screenshot, then a region given as x, y, width and height in client pixels.
    const std::string whole = TempPath("program_quarter_whole.png");
    const std::string lcd = TempPath("program_quarter_lcd.png");
    const ProgramRun r = RunClimanova(
        "--headless --scale 2.5 --scenario -",
        "steps:\n  - ticks: 4\n  - screenshot: " + whole + "\n  - screenshot: {file: " + lcd +
            ", region: [209, 160, 260, 144]}\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Picture picture, region;
    std::string error;
    ASSERT_TRUE(ReadPngFile(whole, picture, error)) << error;
    ASSERT_TRUE(ReadPngFile(lcd, region, error)) << error;
    // 744 * 2.5 = 1860.
    EXPECT_EQ(picture.width(), ScaledLength(kClientWidth, 10));  // 1860
    EXPECT_EQ(picture.height(), ScaledLength(kClientHeight, 10));
    // The region starts at its scaled origin, and its width is the scaled right edge minus the
    // scaled left edge, not 260 scaled on its own. At 2.5x, 209 gives 522.5, so the two edges must
    // round the way the whole picture does for the crop to match.
    const Area cut = {ScaledLength(209, 10), ScaledLength(160, 10), region.width(), region.height()};
    EXPECT_EQ(region.width(), ScaledLength(209 + 260, 10) - cut.x);
    EXPECT_EQ(Diff(picture.Crop(cut), region).count, 0);
}

// Scenario screenshots include the panel too, at 1x here, so the width is the client plus the
// panel.
TEST(ProgramHeadless, WithThePanelAScenariosScreenshotsShowIt) {
    const std::string shot = TempPath("program_scenario_panel.png");
    std::remove(shot.c_str());
    const ProgramRun r = RunClimanova("--headless --panel --scenario -",
                                      "steps:\n  - ticks: 2\n  - screenshot: " + shot + "\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Picture picture;
    std::string error;
    ASSERT_TRUE(ReadPngFile(shot, picture, error)) << error;
    EXPECT_EQ(picture.width(), kClientWidth + kPanelWidth);
}

// By the comment below, 1200 ticks are ten minutes, so 120 ticks make a minute.
TEST(ProgramHeadless, RecordsTheRoomMinuteByMinute) {
    const std::string csv = TempPath("program_record.csv");
    std::remove(csv.c_str());
    const ProgramRun r = RunClimanova("--headless --ticks 1200 --record " + csv);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string text = Slurp(csv);
    // The header and a row at the start and after each of the ten minutes.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 12) << text;
    // rfind from position 0 matches only at the start, so this checks that the header begins the
    // file.
    EXPECT_EQ(text.rfind("date,time,", 0), 0u);
    // A directory given as the record file makes the run fail with exit 1 and a message.
    const ProgramRun folder = RunClimanova("--headless --ticks 1 --record " + ::testing::TempDir());
    EXPECT_EQ(folder.exitCode, 1);
    EXPECT_NE(folder.err.find("cannot record to"), std::string::npos) << folder.err;
}

}  // namespace
