// wait-until, screenshots compared with a reference, and expectations written as the
// device shows them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "core/png_codec.h"
#include "core/renderer.h"
#include "core/segment_rects.h"
#include "core/simulator_core.h"
#include "pcsim/picture_diff.h"
#include "scenario/scenario_file.h"
#include "scenario/scenario_runner.h"

namespace {

// Every Run call in one test uses the same core, and out, err and notes keep growing across those
// calls unless a test clears them.
class Steps : public ::testing::Test {
protected:
    // Returns -1 if the text does not load, with the load error reported through EXPECT_TRUE.
    // Otherwise it runs only the scenario's first case and returns its result; updateShots lets a
    // screenshot step write its reference file instead of comparing with it.
    int Run(const std::string& yaml, bool updateShots = false) {
        const ScenarioLoad load = LoadScenario(yaml, "steps.yaml");
        EXPECT_TRUE(load.ok) << load.error;
        if (!load.ok) return -1;
        ScenarioRunner runner(core, out, err);
        runner.SetNotes(&notes);
        runner.SetUpdateShots(updateShots);
        runner.SetFinalPicture(true);
        return runner.RunCase(load.scenario, load.scenario.Cases().front());
    }
    // The process id in the name gives two processes running these tests at once different files
    // in the shared temp folder.
    static std::string Temp(const std::string& name) {
        return ::testing::TempDir() + "climanova_" + std::to_string(getpid()) + "_" + name;
    }

    SimulatorCore core;
    std::ostringstream out, err, notes;
};

TEST_F(Steps, WaitUntilRunsTicksUntilTheValueHoldsAndSaysHowLong) {
    // The clock starts at 09:00 and reaches 10:00 an hour later (it moves every 2 s, from the
    // phase of its task).
    ASSERT_EQ(Run("device: {clock: \"2009-06-16 09:00\"}\n"
                  "steps:\n"
                  "  - wait-until: {path: clock.hour, equals: 10, within: 2h}\n"
                  "  - wait-until: {lcd: {small: \"10:00 AM\"}, within: 1m}\n"),
              kScenarioPassed)
        << err.str();
    // The note pairs 7197 ticks with 00:59:58.5, so each tick is half a second: 7197 × 0.5 s =
    // 3598.5 s. The second wait holds at once and adds no ticks.
    EXPECT_EQ(core.TicksRun(), 7197u);
    EXPECT_EQ(notes.str(),
              "steps.yaml: step 1 (line 3) wait-until: held after 00:59:58.5 (7197 ticks)\n"
              "steps.yaml: step 2 (line 4) wait-until: held after 00:00:00 (0 ticks)\n");
}

TEST_F(Steps, WaitUntilFailsWithTheLastValueSeenWhenTimeRunsOut) {
    EXPECT_EQ(Run("steps:\n  - wait-until: {path: roomTemp, equals: 75F, within: 1m}\n"),
              kScenarioFailed);
    // At half a second a tick, 120 ticks is the whole 1m allowed by `within`.
    EXPECT_EQ(core.TicksRun(), 120u);  // it waited the whole minute
    // The last value seen is given twice: the raw number, and in brackets as the device shows it.
    EXPECT_EQ(err.str(),
              "steps.yaml: step 1 (line 2) wait-until failed: did not hold within 00:01:00; "
              "last seen:\n"
              "steps.yaml: step 1 (line 2) wait-until failed:   roomTemp: expected 75F, found "
              "17664 (69F)\n");
}

TEST_F(Steps, ExpectComparesDegreesAndTimesAsTheDeviceShowsThem) {
    // 70.7 F shows as 71 F and as 21.5 C; the override's end is 22:00.
    EXPECT_EQ(Run("device: {room: 70.7}\n"
                  "steps:\n"
                  "  - delay: 30s\n"
                  "  - expect: {roomTemp: 71F, active.heat: 70F, hold.untilTime: \"00:00\"}\n"
                  "  - expect: {roomTemp: 21.5C}\n"),
              kScenarioPassed)
        << err.str();
    // Here `expect` compares in Celsius, where 70.7 F shows as 21.5C, so 21C fails.
    EXPECT_EQ(Run("device: {room: 70.7}\nsteps:\n  - delay: 30s\n  - expect: {roomTemp: 21C}\n"),
              kScenarioFailed);
    EXPECT_NE(err.str().find("roomTemp: expected 21C, found 18099 (21.5C)"), std::string::npos)
        << err.str();
}

// A reference written by --update-shots, then the same device with one segment changed:
// the comparison counts the pixels, writes the difference beside the reference, and passes
// within a tolerance that covers them.
TEST_F(Steps, AScreenshotComparisonCatchesOneSegment) {
    const std::string reference = Temp("reference.png");
    const std::string difference = Temp("reference.diff.png");
    std::remove(reference.c_str());
    std::remove(difference.c_str());
    const std::string steps = "steps:\n  - ticks: 2\n  - screenshot: {compare-with: " + reference +
                              ", region: [209, 160, 260, 144]TOLERANCE}\n";
    // Puts `tolerance` in place of the 9-character TOLERANCE marker, so the runs differ only
    // there. An empty string gives the default, which the failure message reports as tolerance 0.
    const auto with = [&](const std::string& tolerance) {
        std::string yaml = steps;
        yaml.replace(yaml.find("TOLERANCE"), 9, tolerance);
        return yaml;
    };
    // With updateShots the run writes the cropped region as the reference, 260 pixels wide. The
    // next run, without it, must then match that file.
    ASSERT_EQ(Run(with(""), true), kScenarioPassed) << err.str();
    Picture written;
    std::string error;
    ASSERT_TRUE(ReadPngFile(reference, written, error)) << error;
    EXPECT_EQ(written.width(), 260);
    EXPECT_EQ(Run(with("")), kScenarioPassed) << err.str();

    // The same reference with "Locked" drawn lit: one segment.
    Picture frame = core.frame();
    LcdRenderer renderer(frame);
    renderer.LoadPictures(BuiltInPictures());
    renderer.SetLcdOrigin(kLcdOriginX, kLcdOriginY);
    renderer.DrawSegment(seg::Locked, true);
    const Picture changed = frame.Crop({209, 160, 260, 144});
    const int pixels = Diff(changed, written).count;
    ASSERT_GT(pixels, 0);
    ASSERT_TRUE(WritePngFile(changed, reference, error)) << error;

    // Clears err so the search below sees only this run's message.
    err.str("");
    EXPECT_EQ(Run(with("")), kScenarioFailed);
    EXPECT_NE(err.str().find(std::to_string(pixels) + " pixels differ from " + reference +
                             " (tolerance 0); the difference is in " + difference),
              std::string::npos)
        << err.str();
    Picture diff;
    ASSERT_TRUE(ReadPngFile(difference, diff, error)) << error;
    EXPECT_EQ(diff.width(), 260);
    // A tolerance equal to the counted pixels lets the same difference pass.
    EXPECT_EQ(Run(with(", tolerance: " + std::to_string(pixels))), kScenarioPassed) << err.str();
}

}  // namespace
