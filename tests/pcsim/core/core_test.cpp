// The simulator core: start-up, repaint events, pointer and keyboard input, ticks.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/simulator_core.h"
#include "kernel/tasks.h"
#include "pcsim/picture_diff.h"
#include "pcsim/recorded_firmware.h"

namespace {

// Each test gets a core built on the recording firmware kRecorder; SetUp clears calls before Start
// so nothing from an earlier test stays in the recording.
class Core : public ::testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        core.Start();
    }
    SimulatorCore core{kRecorder};
};

TEST_F(Core, StartRunsTheFirmwareAndShowsTheDevice) {
    // The firmware start arms the input poll; the frame shows the photograph with every
    // segment of the (empty) map drawn dark.
    EXPECT_EQ(TaskCount(core.device(), Task::InputPollTask), 1u);
    // Builds the expected frame on its own with a fresh renderer, the same pictures, LCD origin,
    // background and full redraw, and then requires a pixel-exact match.
    Picture want(kClientWidth, kClientHeight);
    LcdRenderer renderer(want);
    renderer.LoadPictures(BuiltInPictures());
    renderer.SetLcdOrigin(kLcdOriginX, kLcdOriginY);
    renderer.PaintBackground(core.device());
    renderer.RedrawAll(core.device());
    EXPECT_EQ(Diff(core.frame(), want).count, 0);
    // TakeFrameChanged reports a change once and clears it, so the second call is false.
    EXPECT_TRUE(core.TakeFrameChanged());
    EXPECT_FALSE(core.TakeFrameChanged());
}

TEST_F(Core, FirstRepaintResetsTheUserInterfaceLaterOnesRefresh) {
    core.Repaint();
    core.Repaint();
    core.Repaint();
    // The first repaint sends event 0 and each later one sends event 1.
    EXPECT_EQ(calls, std::vector<std::string>({"event 0", "event 1", "event 1"}));
}

TEST_F(Core, FirmwareDrawsIntoTheFrameThroughItsHooks) {
    Device& dev = core.device();
    // Clears the flag left by Start so the check below sees only this redraw.
    core.TakeFrameChanged();
    dev.display.SegmentMap[4] = 1;  // "Locked"
    dev.renderer.RedrawAll(dev.renderer.context, dev);
    EXPECT_TRUE(core.TakeFrameChanged());
    // The map prints as two hex digits per byte, 40 digits in all, with byte 4 showing 01.
    EXPECT_EQ(core.SegmentMapHex(), "0000000001000000000000000000000000000000");
}

TEST_F(Core, TicksAdvanceTheFirmware) {
    const uint64_t before = core.device().kernel.ticksRun;
    core.Tick();
    core.Tick();
    // Each Tick runs one firmware tick, which shows in ticksRun.
    EXPECT_EQ(core.device().kernel.ticksRun, before + 2);
}

struct InputCase {
    const char* name;
    std::vector<std::string> steps;  // "down x y", "up x y", "outside", "kdown c", "kup c"
    std::vector<std::string> sent;
};

class CoreInput : public Core, public ::testing::WithParamInterface<InputCase> {};

TEST_P(CoreInput, ReachesTheFirmwareAsKeyCodes) {
    for (const std::string& step : GetParam().steps) {
        std::istringstream in(step);
        std::string what;
        // Missing numbers leave a and b at 0, so "outside" needs none.
        int a = 0, b = 0;
        in >> what >> a >> b;
        if (what == "down") core.PointerDown(a, b);
        else if (what == "up") core.PointerUp(a, b);
        else if (what == "outside") core.PointerUpOutside();
        else if (what == "kdown") core.KeyDown(static_cast<uint8_t>(a));
        else if (what == "kup") core.KeyUp(static_cast<uint8_t>(a));
    }
    EXPECT_EQ(calls, GetParam().sent);
}

// A press sends its key code and a release sends 0. Client (530, 186) shifted by (55, 45) is (585,
// 231), Up's top-left corner in the hit table; 529 falls one pixel short and sends nothing. A
// second keyboard key pressed while one is held is ignored, its release included.
INSTANTIATE_TEST_SUITE_P(
    Cases, CoreInput,
    ::testing::Values(
        // Presses are shifted by (55, 45) into the photograph: client (530, 186) is Up's corner.
        InputCase{"press_shifted_into_the_photograph", {"down 530 186", "up 530 186"}, {"key 1", "key 0"}},
        InputCase{"just_outside_up", {"down 529 186", "up 529 186"}, {}},
        InputCase{"release_in_the_corner", {"down 330 350", "up 5 5"}, {"key 4", "key 6", "key 0"}},
        InputCase{"release_outside_the_window", {"down 560 260", "outside"}, {"key 2", "key 0"}},
        InputCase{"outside_without_a_key", {"down 5 5", "outside"}, {}},
        InputCase{"keyboard_press_and_release", {"kdown 3", "kup 3"}, {"key 3", "key 0"}},
        InputCase{"second_keyboard_key_ignored", {"kdown 1", "kdown 2", "kup 2", "kup 1"},
                  {"key 1", "key 0"}},
        InputCase{"keyboard_then_another", {"kdown 5", "kup 5", "kdown 2", "kup 2"},
                  {"key 5", "key 0", "key 2", "key 0"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SegmentMapText, ReadsBackWhatIsWritten) {
    uint8_t map[kSegmentMapBytes] = {};
    // Exactly 40 hex digits are taken, in either case, and a trailing newline is accepted; empty,
    // short, long and non-hex input is rejected.
    ASSERT_TRUE(ParseSegmentMapHex("00ff10a0000000000000000000000000000000C1\n", map));
    EXPECT_EQ(map[1], 0xFF);
    EXPECT_EQ(map[2], 0x10);
    EXPECT_EQ(map[3], 0xA0);
    EXPECT_EQ(map[19], 0xC1);
    for (const char* bad : {"", "00", "0000000000000000000000000000000000000000ff",
                            "000000000000000000000000000000000000000g"}) {
        EXPECT_FALSE(ParseSegmentMapHex(bad, map)) << bad;
    }
}

}  // namespace
