// Staging within one side: thresholds and hysteresis, minimum off times and "Wait", the
// stage-up delay, the integral clamp, the limiter, the installer output test.
#include <gtest/gtest.h>

#include "control_fixture.h"

namespace {

class Staging : public ControlDevice {
protected:
    void SetUp() override {
        ControlDevice::SetUp();
        SetRoom(F(69));
        loop().compressorOffTimer = 0;
        loop().heaterOffTimer = 0;
        loop().controlTick = 20;    // between periodic runs: the limiter holds still
        loop().integralTimer = 60;  // and the integral too
    }
    // No error: the integral raises the net demand, the accumulator lowers it.
    void NetDemand(int32_t net) {
        SetTargets(dev.sensing.roomTemperature, dev.sensing.roomTemperature);
        loop().integral = static_cast<int16_t>(net > 0 ? net * 4 : 0);
        loop().cycleAccumulator = static_cast<uint16_t>(net < 0 ? -net * 4 : 0);
    }
};

TEST_F(Staging, OneStageSwitchesAtZeroAndStopsOnlyBelowTheHysteresisBand) {
    struct Step {
        int32_t net;
        uint8_t on;
    };
    const Step steps[] = {{-1, 0}, {0, 1}, {-511, 1}, {-512, 0}, {-511, 0}, {0, 1}};
    SetMode(kModeHeat);
    for (const Step& s : steps) {
        NetDemand(s.net);
        stageControl(dev);
        EXPECT_EQ(loop().outputs[out::Heat1], s.on) << s.net;
        EXPECT_EQ(loop().stagesOn, s.on) << s.net;
    }
}

TEST_F(Staging, CompressorOffTimeHoldsTheStageAndShowsWait) {
    SetMode(kModeCool);
    Side(1);
    NetDemand(0);
    loop().compressorOffTimer = 20;
    StartTask(dev, Task::DisplayRefreshTask, 0);
    stageControl(dev);
    EXPECT_EQ(loop().outputs[out::Cool1], 0);
    EXPECT_EQ(loop().waitIndicator, 1);
    EXPECT_EQ(TaskCount(dev, Task::DisplayRefreshTask), 1u);

    loop().compressorOffTimer = 0;
    stageControl(dev);
    EXPECT_EQ(loop().outputs[out::Cool1], 1);
    EXPECT_EQ(loop().waitIndicator, 0);
}

TEST_F(Staging, HeaterOffTimeHoldsOnlyNonCompressorStages) {
    SetMode(kModeHeat);
    NetDemand(0);
    loop().heaterOffTimer = 20;
    stageControl(dev);  // type 1: a furnace stage
    EXPECT_EQ(loop().outputs[out::Heat1], 0);
    EXPECT_EQ(loop().waitIndicator, 1);

    SetType(5);  // heat pump: the heating stage is the compressor
    loop().compressorOffTimer = 0;
    stageControl(dev);
    EXPECT_EQ(loop().outputs[out::Heat1], 1);
    EXPECT_EQ(loop().waitIndicator, 0);
}

TEST_F(Staging, AStoppingStageStartsTheOffTimerOfItsKind) {
    struct Case {
        uint8_t type;
        uint16_t compressorOff;
    };
    const Case cases[] = {{5, 300}, {1, 0}};  // a furnace stage has no minimum off time
    for (const Case& c : cases) {
        SetType(c.type);
        SetMode(kModeHeat);
        Side(0);
        NetDemand(0);
        stageControl(dev);
        ASSERT_EQ(loop().stageOn[0], 1);
        NetDemand(-512);
        stageControl(dev);
        EXPECT_EQ(loop().stageOn[0], 0);
        EXPECT_EQ(loop().compressorOffTimer, c.compressorOff) << int(c.type);
        EXPECT_EQ(loop().heaterOffTimer, 0);
        loop().compressorOffTimer = 0;
    }
}

TEST_F(Staging, SecondStageWaitsForTheStageUpDelayWithoutWait) {
    SetType(6);
    SetMode(kModeHeat);
    NetDemand(4 * 256);  // at the auxiliary threshold of tuning set 2
    stageControl(dev);
    EXPECT_EQ(loop().outputs[out::Heat1], 1);
    EXPECT_EQ(loop().outputs[out::Heat2], 0);
    EXPECT_EQ(loop().stageUpDelay, 60);
    EXPECT_EQ(loop().waitIndicator, 0);

    loop().stageUpDelay = 0;
    stageControl(dev);
    EXPECT_EQ(loop().outputs[out::Heat2], 1);
    EXPECT_EQ(loop().auxIndicator, 1);
    EXPECT_EQ(loop().stagesOn, 2);

    // Recovery without auxiliary heat drops the second stage at once.
    dev.occupancy.hpNoAux = 1;
    stageControl(dev);
    EXPECT_EQ(loop().outputs[out::Heat2], 0);
    EXPECT_EQ(loop().auxIndicator, 0);
}

TEST_F(Staging, EmHeatRunsTheEmergencyStageWithItsOwnCycleRate) {
    SetType(6);
    SetMode(kModeEmHeat);
    resetControl(dev);                // cycle rates are taken at reset: emergency heat 9
    loop().compressorOffTimer = 300;  // the emergency stage is no compressor
    loop().controlTick = 0;
    NetDemand(0);
    stageControl(dev);
    EXPECT_EQ(loop().outputs[out::EmHeat1], 1);
    EXPECT_EQ(loop().outputs[out::Heat1], 0);
    EXPECT_EQ(loop().outputs[out::Heat2], 0);
    EXPECT_EQ(loop().waitIndicator, 0);
    EXPECT_EQ(loop().cycleAccumulator, cycleAccumulatorStep(0, 1, 1808));
}

TEST_F(Staging, IntegralIsClampedAndClearedWithoutStages) {
    struct Case {
        uint8_t mode;
        int16_t before, after;
    };
    // +2 F error, set 2: +128 a minute; -2 F: the overshoot gain unwinds it.
    const Case cases[] = {
        {kModeHeat, 6100, 6144},
        {kModeHeat, 1000, 1128},
        {kModeOff, 1000, 0},
    };
    for (const Case& c : cases) {
        SetMode(c.mode);
        SetTargets(F(71), F(75));
        loop().integral = c.before;
        loop().integralTimer = 0;
        stageControl(dev);
        EXPECT_EQ(loop().integral, c.after) << int(c.mode) << " " << c.before;
        EXPECT_EQ(loop().integralTimer, 60);
    }
    SetMode(kModeHeat);
    SetTargets(F(67), F(75));
    loop().integral = 300;
    loop().integralTimer = 0;
    stageControl(dev);
    EXPECT_EQ(loop().integral, 0);

    // Between updates the integral holds.
    SetTargets(F(71), F(75));
    loop().integral = 1000;
    stageControl(dev);
    EXPECT_EQ(loop().integral, 1000);
}

TEST_F(Staging, LimiterStepsOnlyInThePeriodicRun) {
    SetMode(kModeCool);
    Side(1);
    NetDemand(0);
    loop().cycleAccumulator = 0;
    stageControl(dev);
    ASSERT_EQ(loop().stagesOn, 1);
    EXPECT_EQ(loop().cycleAccumulator, 0);

    loop().controlTick = 0;
    stageControl(dev);
    // Cooling with the default cycle rate 3: k = 572.
    EXPECT_EQ(loop().cycleAccumulator, cycleAccumulatorStep(0, 1, 572));
    EXPECT_EQ(loop().cycleAccumulator, 143);
}

TEST_F(Staging, InstallerTestSwitchesTheGroupsStages) {
    struct Case {
        uint8_t type, group, count;
        uint8_t on[3];  // outputs expected on, 0 = none
    };
    const Case cases[] = {
        {1, 30, 1, {out::Cool1, 0, 0}},
        {6, 10, 2, {out::Heat1, out::Heat2, 0}},
        {6, 20, 1, {out::EmHeat1, 0, 0}},
        {6, 10, 0, {0, 0, 0}},  // level 0: nothing runs yet
        {6, 40, 1, {0, 0, 0}},  // the fan test runs no stage
    };
    for (const Case& c : cases) {
        SetType(c.type);
        dev.installer.installerActive = 1;
        setTest(dev, c.group, c.count);
        runControl(dev);
        for (int i = out::Cool1; i <= out::EmHeat2; ++i) {
            const bool expected = i == c.on[0] || i == c.on[1] || i == c.on[2];
            EXPECT_EQ(loop().outputs[i], expected ? 1 : 0)
                << "group " << int(c.group) << " count " << int(c.count) << " output " << i;
        }
    }
    // Leaving the installer ends the test on the next run.
    dev.installer.installerActive = 0;
    runControl(dev);
    EXPECT_EQ(loop().testActive, 0);
}

TEST_F(Staging, SetTestClearsTheOffTimersOnlyWhenAStageIsAsked) {
    loop().compressorOffTimer = 300;
    loop().heaterOffTimer = 60;
    setTest(dev, 30, 0);
    EXPECT_EQ(loop().compressorOffTimer, 300);
    EXPECT_EQ(loop().testActive, 30);
    setTest(dev, 30, 1);
    EXPECT_EQ(loop().compressorOffTimer, 0);
    EXPECT_EQ(loop().heaterOffTimer, 0);
    EXPECT_EQ(loop().testActive, 31);
    EXPECT_EQ(TaskCount(dev, Task::ControlRunTask), 1u);
}

TEST_F(Staging, StartAndResetKeepTheOffTimers) {
    // Start-up: the compressor stays off for parameter 20 minutes.
    EXPECT_EQ(loop().compressorOffTimer, 0);  // cleared by this fixture
    Device fresh;
    PowerOnReset(fresh);
    FirmwareStart(fresh);
    EXPECT_EQ(fresh.control.loop.compressorOffTimer, 300);
    EXPECT_EQ(fresh.control.loop.heaterOffTimer, 0);
    EXPECT_EQ(TaskCount(fresh, Task::ControlCycleTask), 40u);

    loop().compressorOffTimer = 120;
    loop().integral = 500;
    loop().coolMode = 1;
    loop().stageOn[0] = 1;
    StartTask(dev, Task::ControlDelayTask, 10);
    ASSERT_EQ(SetParameter(dev, param::CoolCycleRate, 6), kParamOk);
    resetControl(dev);
    EXPECT_EQ(loop().compressorOffTimer, 120);
    EXPECT_EQ(loop().integral, 0);
    EXPECT_EQ(loop().coolMode, 0);
    EXPECT_EQ(loop().stageOn[0], 0);
    EXPECT_EQ(TaskCount(dev, Task::ControlDelayTask), 0u);
    EXPECT_EQ(loop().cycleRateIndex[out::Cool1], 6);
    EXPECT_EQ(loop().cycleRateIndex[out::Heat1], 5);
    EXPECT_EQ(loop().cycleRateIndex[out::EmHeat1], 9);
}

}  // namespace
