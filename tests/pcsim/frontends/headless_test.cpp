// The headless runner: ticks, the screenshot and the segment map, without a window.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/png_codec.h"
#include "frontends/headless/headless.h"
#include "pcsim/picture_diff.h"
#include "pcsim/recorded_firmware.h"

namespace {

class Headless : public ::testing::Test {
protected:
    std::string TempPath(const std::string& name) {
        const std::string path = ::testing::TempDir() + "climanova_" + name;
        std::remove(path.c_str());
        return path;
    }
    std::ostringstream out, err;
};

TEST_F(Headless, RunsTicksAndWritesTheScreenshotAndTheMap) {
    Options o;
    o.headless = true;
    o.ticks = 4;
    o.screenshot = TempPath("shot.png");
    o.dumpSegments = TempPath("segments.txt");
    o.trace = true;
    calls.clear();
    HeadlessRunner runner(o, out, err, kRecorder);
    ASSERT_EQ(runner.Run(), 0);

    EXPECT_EQ(runner.core().device().kernel.ticksRun, 4u);
    EXPECT_EQ(calls, std::vector<std::string>({"event 0"}));  // shown once
    EXPECT_EQ(err.str(), "tick 0: event 0\n");  // the trace, on the error output
    EXPECT_EQ(out.str(), "");
    Picture shot;
    std::string error;
    ASSERT_TRUE(ReadPngFile(o.screenshot, shot, error)) << error;
    EXPECT_EQ(Diff(shot, runner.core().frame()).count, 0);
    std::ifstream dump(o.dumpSegments);
    std::string line;
    std::getline(dump, line);
    EXPECT_EQ(line, runner.core().SegmentMapHex());
}

// --ticks draws once, when the picture is wanted: the screenshot and the segment map are
// the very ones of a device that draws every firmware call, as the window does.
TEST_F(Headless, TicksDrawnOnceGiveThePictureOfDrawingEveryCall) {
    Options o;
    o.headless = true;
    o.ticks = 300;  // blinks, the first measurement, a control run and the relays
    o.screenshot = TempPath("ticks.png");
    o.dumpSegments = TempPath("ticks.txt");
    HeadlessRunner runner(o, out, err);
    ASSERT_EQ(runner.Run(), 0) << err.str();

    SimulatorCore everyCall;
    everyCall.Start();
    everyCall.Repaint();
    for (uint64_t i = 0; i < o.ticks; ++i) everyCall.Tick();
    Picture shot;
    std::string error;
    ASSERT_TRUE(ReadPngFile(o.screenshot, shot, error)) << error;
    EXPECT_EQ(shot, everyCall.frame());
    std::ifstream dump(o.dumpSegments);
    std::string line;
    std::getline(dump, line);
    EXPECT_EQ(line, everyCall.SegmentMapHex());
}

TEST_F(Headless, ScreenshotGrowsWithTheScale) {
    Options o;
    o.headless = true;
    o.scaleQuarters = 2 * kQuartersPerWhole;
    o.screenshot = TempPath("shot2.png");
    HeadlessRunner runner(o, out, err);
    ASSERT_EQ(runner.Run(), 0) << err.str();
    Picture shot;
    std::string error;
    ASSERT_TRUE(ReadPngFile(o.screenshot, shot, error)) << error;
    EXPECT_EQ(shot, ScaleUp(runner.core().frame(), 2));
}

TEST_F(Headless, UnwritableFilesFailWithAMessage) {
    for (int which = 0; which < 2; ++which) {
        Options o;
        o.headless = true;
        (which == 0 ? o.screenshot : o.dumpSegments) = "/nonexistent-dir/file";
        std::ostringstream e;
        HeadlessRunner runner(o, out, e);
        EXPECT_EQ(runner.Run(), 1);
        EXPECT_NE(e.str().find("/nonexistent-dir/file"), std::string::npos) << e.str();
    }
}

}  // namespace
