// Which side is in control: Auto changeover with its switch points, Heat, Cool, Em Heat.
#include <gtest/gtest.h>

#include "control_fixture.h"

namespace {

class Changeover : public ControlDevice {
protected:
    void SetUp() override {
        ControlDevice::SetUp();
        ASSERT_EQ(SetParameter(dev, param::Deadband, 3), kParamOk);
    }
};

TEST_F(Changeover, AutoSwitchPointsUseTheDeadbandAndStrictComparisons) {
    struct Case {
        uint8_t coolMode;
        int16_t heat, cool, room;
        uint8_t after;
    };
    const Case cases[] = {
        // heating side: above the cooling target, or heating target + deadband if higher
        {0, F(70), F(75), F(75), 0},
        {0, F(70), F(75), F(75) + 1, 1},
        {0, F(70), F(72), F(73), 0},
        {0, F(70), F(72), F(73) + 1, 1},
        // cooling side: below the heating target, or cooling target - deadband if lower
        {1, F(70), F(75), F(70), 1},
        {1, F(70), F(75), F(70) - 1, 0},
        {1, F(73), F(75), F(72), 1},
        {1, F(73), F(75), F(72) - 1, 0},
    };
    SetMode(kModeAuto);
    for (const Case& c : cases) {
        loop().coolMode = c.coolMode;
        loop().wasEmHeat = 0;
        SetTargets(c.heat, c.cool);
        SetRoom(c.room);
        changeover(dev);
        EXPECT_EQ(loop().coolMode, c.after) << c.heat << " " << c.cool << " " << c.room;
        EXPECT_EQ(loop().modeChanged, c.after != c.coolMode ? 1 : 0);
    }
}

TEST_F(Changeover, FixedModesSelectTheirSide) {
    struct Case {
        uint8_t type, mode, coolBefore;
        int16_t room;
        uint8_t coolAfter, changed;
    };
    const Case cases[] = {
        {1, kModeHeat, 1, F(69), 0, 1},   {1, kModeHeat, 0, F(69), 0, 0},
        {1, kModeCool, 0, F(69), 1, 1},   {1, kModeCool, 1, F(69), 1, 0},
        {1, kModeOff, 1, F(69), 1, 0},     // Off leaves the side alone
        {1, kModeCool, 0, NoValue, 0, 0},  // so does a missing reading
    };
    for (const Case& c : cases) {
        SetType(c.type);
        SetMode(c.mode);
        loop().coolMode = c.coolBefore;
        loop().wasEmHeat = 0;
        SetRoom(c.room);
        changeover(dev);
        EXPECT_EQ(loop().coolMode, c.coolAfter) << int(c.mode) << " " << int(c.coolBefore);
        EXPECT_EQ(loop().modeChanged, c.changed) << int(c.mode) << " " << int(c.coolBefore);
    }
}

TEST_F(Changeover, EnteringAndLeavingEmHeatIsASideChange) {
    SetType(6);
    SetRoom(F(69));
    SetMode(kModeEmHeat);
    changeover(dev);
    EXPECT_EQ(loop().modeChanged, 1);
    changeover(dev);
    EXPECT_EQ(loop().modeChanged, 0);

    SetMode(kModeHeat);  // heating side both times, yet a change
    changeover(dev);
    EXPECT_EQ(loop().coolMode, 0);
    EXPECT_EQ(loop().modeChanged, 1);

    SetMode(kModeCool);
    changeover(dev);
    SetMode(kModeEmHeat);
    changeover(dev);
    EXPECT_EQ(loop().coolMode, 0);
    EXPECT_EQ(loop().modeChanged, 1);
    EXPECT_EQ(loop().displayedSide, 0);

    // A missing reading makes the effective mode Off, which also leaves Em Heat.
    SetRoom(NoValue);
    changeover(dev);
    EXPECT_EQ(loop().modeChanged, 1);
}

TEST_F(Changeover, ASideChangeClearsTheIntegralAndTheLimiterAndRunsAgain) {
    SetMode(kModeCool);
    SetRoom(F(69));
    loop().integral = 3000;
    loop().cycleAccumulator = 5000;
    StartTask(dev, Task::ControlRunTask, 0);
    StartTask(dev, Task::DisplayRefreshTask, 0);
    changeover(dev);
    EXPECT_EQ(loop().integral, 0);
    EXPECT_EQ(loop().cycleAccumulator, 0);
    EXPECT_EQ(loop().displayedSide, 1);
    EXPECT_EQ(TaskCount(dev, Task::ControlRunTask), 1u);
    EXPECT_EQ(TaskCount(dev, Task::DisplayRefreshTask), 1u);

    // No change: nothing is cleared or armed.
    loop().integral = 3000;
    StartTask(dev, Task::ControlRunTask, 0);
    StartTask(dev, Task::DisplayRefreshTask, 0);
    changeover(dev);
    EXPECT_EQ(loop().integral, 3000);
    EXPECT_EQ(TaskCount(dev, Task::ControlRunTask), 0u);
    EXPECT_EQ(TaskCount(dev, Task::DisplayRefreshTask), 0u);
}

}  // namespace
