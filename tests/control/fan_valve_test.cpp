// Fan decision, fan overrun, multi-speed fans, installer fan test, changeover valve.
#include <gtest/gtest.h>

#include "control_fixture.h"

namespace {

// Every test here starts from a room reading of 69 F and no ControlDelayTask count. A nonzero
// ControlDelayTask count is what the cases below treat as a fan overrun in progress.
class FanValve : public ControlDevice {
protected:
    void SetUp() override {
        ControlDevice::SetUp();
        SetRoom(F(69));
        StartTask(dev, Task::ControlDelayTask, 0);
    }
    // Stage outputs as the stage logic of this run left them.
    void Stages(uint8_t cool1, uint8_t heat1, uint8_t emHeat1) {
        // Stage kinds are computed first, so they match the type the case has just set. Every
        // stage output from Cool1 to EmHeat2 is then cleared, so that stages left on by an earlier
        // case in the same table cannot change the fan result.
        computeStageKinds(dev);
        for (int i = out::Cool1; i <= out::EmHeat2; ++i) loop().outputs[i] = 0;
        loop().outputs[out::Cool1] = cool1;
        loop().outputs[out::Heat1] = heat1;
        loop().outputs[out::EmHeat1] = emHeat1;
    }
    // Reads the value the run wrote into the loop's output array, not the state of a relay.
    uint8_t Fan(int output) { return loop().outputs[output]; }
};

// In these rows activeFan 0 means fan on and 1 means fan auto. A type without a fan relay (2) and
// a furnace heating on its own stage (type 1, electric 0) both keep the fan off. With the system
// off, fan on does not run the fan.
TEST_F(FanValve, SingleSpeedFanRulesInOrder) {
    struct Case {
        const char* what;
        uint8_t type, electric, mode, activeFan, overrun;
        uint8_t cool1, heat1, emHeat1;
        uint8_t fan;
    };
    const Case cases[] = {
        {"no fan relay", 2, 0, kModeHeat, 0, 0, 0, 1, 0, 0},
        {"cooling", 1, 0, kModeCool, 1, 0, 1, 0, 0, 1},
        {"furnace runs its own fan", 1, 0, kModeHeat, 1, 0, 0, 1, 0, 0},
        {"electric heat", 1, 1, kModeHeat, 1, 0, 0, 1, 0, 1},
        {"heat pump compressor", 5, 0, kModeHeat, 1, 0, 0, 1, 0, 1},
        {"emergency heat", 6, 0, kModeEmHeat, 1, 0, 0, 0, 1, 1},
        {"fan on, system off", 1, 0, kModeOff, 0, 0, 0, 0, 0, 0},
        {"fan on", 1, 0, kModeHeat, 0, 0, 0, 0, 0, 1},
        {"fan auto, overrun", 1, 0, kModeHeat, 1, 1, 0, 0, 0, 1},
        {"fan auto, idle", 1, 0, kModeHeat, 1, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SetType(c.type);
        dev.config.parameters[param::ElectricHeat] = c.electric;
        SetMode(c.mode);
        dev.schedule.active.activeFan = c.activeFan;
        Stages(c.cool1, c.heat1, c.emHeat1);
        // A count of 5 stands for a running overrun, which keeps the fan on in auto with no stage.
        // A count of 0 means no overrun.
        StartTask(dev, Task::ControlDelayTask, c.overrun ? 5 : 0);
        // Cleared so that the side-change rule, which cancels an overrun, cannot affect these
        // rows.
        loop().modeChanged = 0;
        fanControl(dev);
        EXPECT_EQ(Fan(out::FanLow), c.fan) << c.what;
        // On a single-speed fan the recorded fan demand must equal the FanLow output in every row.
        EXPECT_EQ(dev.control.fan.fanDemand, c.fan) << c.what;
    }
}

// Each case runs the fan logic once with a stage on and once with all stages off; the second pass
// starts the overrun. The tick counts in the table are a quarter of the delay: 40 s gives 10 and
// 20 s gives 5. A furnace without electric heat gets no overrun even when a heat delay is set.
TEST_F(FanValve, OverrunAfterHeatingAndCooling) {
    struct Case {
        const char* what;
        uint8_t type, electric, heatDelay, coolDelay, cooling;
        uint32_t ticks;
    };
    const Case cases[] = {
        {"heat pump, 40 s", 5, 0, 40, 0, 0, 10},    {"electric heat", 1, 1, 40, 0, 0, 10},
        {"furnace: no overrun", 1, 0, 40, 0, 0, 0}, {"no delay set", 5, 0, 0, 0, 0, 0},
        {"cooling, 20 s", 1, 0, 0, 20, 1, 5},
    };
    for (const Case& c : cases) {
        SetType(c.type);
        dev.config.parameters[param::ElectricHeat] = c.electric;
        dev.config.parameters[param::HeatFanOffDelay] = c.heatDelay;
        dev.config.parameters[param::CoolFanOffDelay] = c.coolDelay;
        SetMode(c.cooling ? kModeCool : kModeHeat);
        dev.schedule.active.activeFan = 1;
        // Clears any overrun the previous case left running, so that each case counts only its
        // own.
        StartTask(dev, Task::ControlDelayTask, 0);
        Stages(c.cooling, !c.cooling, 0);
        fanControl(dev);
        Stages(0, 0, 0);
        fanControl(dev);
        EXPECT_EQ(TaskCount(dev, Task::ControlDelayTask), c.ticks) << c.what;
        // The fan stays on exactly while an overrun count is pending.
        EXPECT_EQ(Fan(out::FanLow), c.ticks ? 1 : 0) << c.what;
    }
}

// An overrun of 10 ticks is pending with fan auto and no stage running. A pass that sees
// modeChanged set drops the count to 0 and turns the fan off.
TEST_F(FanValve, ASideChangeStopsTheOverrun) {
    SetType(5);
    StartTask(dev, Task::ControlDelayTask, 10);
    dev.schedule.active.activeFan = 1;
    Stages(0, 0, 0);
    loop().modeChanged = 1;
    fanControl(dev);
    EXPECT_EQ(TaskCount(dev, Task::ControlDelayTask), 0u);
    EXPECT_EQ(Fan(out::FanLow), 0);
}

// When the overrun delay expires, ControlDelayTask arms ControlRunTask with a count of 1, so the
// fan is decided again without waiting for the next regular run.
TEST_F(FanValve, OverrunEndRunsTheLoopAgain) {
    StartTask(dev, Task::ControlRunTask, 0);
    ControlDelayTask(dev);
    EXPECT_EQ(TaskCount(dev, Task::ControlRunTask), 1u);
}

// Choices use the same numbering as the fixed speed selection below: on type 7, 2 is low, 1 is
// medium and 0 is high. Type 7 stays low up to 40 %, medium up to 80 % and high from 81 %. Type 10
// has only two choices, so 41 % already gives 0.
TEST_F(FanValve, AutomaticSpeedThresholds) {
    struct Case {
        uint8_t type;
        int32_t percent;
        uint8_t choice;
    };
    const Case cases[] = {
        {7, 0, 2},  {7, 40, 2},  {7, 41, 1},  {7, 80, 1}, {7, 81, 0},   {7, 100, 0},
        {9, 40, 2}, {10, 40, 1}, {10, 41, 0}, {11, 0, 1}, {11, 100, 0},
    };
    for (const Case& c : cases) {
        SetType(c.type);
        EXPECT_EQ(autoSpeedFor(dev, c.percent), c.choice) << int(c.type) << " " << c.percent;
    }
}

// On type 10 a demand of 41 % goes straight to FanHigh and FanMedium stays off. The stored speed
// uses the selection numbering, so type 10 at low shows 1 while type 7 at low shows 2.
TEST_F(FanValve, AutomaticSpeedDrivesTheFanOutputsAndShowsTheRunningSpeed) {
    struct Case {
        uint8_t type;
        int16_t demand;  // demand percent 40, 41 or 81
        uint8_t low, medium, high, shown;
    };
    const Case cases[] = {
        {7, 3000, 1, 0, 0, 2},  {7, 3100, 0, 1, 0, 1},  {7, 6600, 0, 0, 1, 0},
        {10, 3000, 1, 0, 0, 1}, {10, 3100, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SetType(c.type);
        SetMode(kModeHeat);
        Stages(0, 1, 0);
        // Automatic speed in these cases depends on the applied state of a stage, not only on its
        // output being set.
        dev.control.logical[out::Heat1].applied = 1;  // a stage is running
        dev.control.fan.autoFanSpeed = 1;
        loop().demandPercent = demandPercentOf(c.demand);
        fanControl(dev);
        EXPECT_EQ(dev.control.fan.autoSpeedActive, 1);
        EXPECT_EQ(Fan(out::FanLow), c.low) << int(c.type) << " " << c.demand;
        EXPECT_EQ(Fan(out::FanMedium), c.medium) << int(c.type) << " " << c.demand;
        EXPECT_EQ(Fan(out::FanHigh), c.high) << int(c.type) << " " << c.demand;
        EXPECT_EQ(StoredFanSpeed(dev), c.shown) << int(c.type) << " " << c.demand;
    }
}

// A fixed selection sets the matching output alone: on type 7, selection 0 gives high, 1 gives
// medium and 2 gives low. On type 10, selection 1 gives low. The selection is stored unchanged and
// automatic speed stays inactive.
TEST_F(FanValve, FixedSpeedSelection) {
    struct Case {
        uint8_t type, selection, low, medium, high;
    };
    const Case cases[] = {
        {7, 0, 0, 0, 1}, {7, 1, 0, 1, 0}, {7, 2, 1, 0, 0}, {10, 0, 0, 0, 1}, {10, 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SetType(c.type);
        SetFanSpeed(dev, c.selection);
        Stages(0, 1, 0);
        dev.control.logical[out::Heat1].applied = 1;
        dev.control.fan.autoFanSpeed = 0;
        fanControl(dev);
        EXPECT_EQ(dev.control.fan.autoSpeedActive, 0);
        EXPECT_EQ(Fan(out::FanLow), c.low) << int(c.type) << " " << int(c.selection);
        EXPECT_EQ(Fan(out::FanMedium), c.medium) << int(c.type) << " " << int(c.selection);
        EXPECT_EQ(Fan(out::FanHigh), c.high) << int(c.type) << " " << int(c.selection);
        EXPECT_EQ(StoredFanSpeed(dev), c.selection);
    }
}

// While the remote switch holds a non-programmable unit unoccupied, the fan runs only
// with a stage, whatever the fan mode; a multi-speed fan then picks its speed by demand
// without storing it as the user's choice.
TEST_F(FanValve, SwitchUnoccupiedRunsTheFanOnlyWithAStage) {
    struct Case {
        uint8_t type, selection, stageApplied;
        int16_t demand;
        uint8_t low, medium, high;
    };
    const Case cases[] = {
        {1, 0, 0, 0, 0, 0, 0},    {1, 0, 1, 0, 1, 0, 0},    {5, 0, 0, 0, 0, 0, 0},
        {7, 1, 0, 3100, 0, 0, 0}, {7, 1, 1, 3100, 0, 1, 0}, {7, 1, 1, 6600, 0, 0, 1},
        {10, 1, 1, 3100, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SetType(c.type);
        // ScheduleType 0 makes the unit non-programmable, and the following tick puts it in its
        // permanent occupied hold.
        ASSERT_EQ(SetParameter(dev, param::ScheduleType, 0), kParamOk);
        Tick(2);  // non-programmable: a permanent hold, occupied
        SetMode(kModeHeat);
        SetFanSpeed(dev, c.selection);
        dev.control.fan.autoFanSpeed = 0;
        dev.schedule.active.activeFan = 0;  // fan on
        // Marks the remote switch as holding the unit unoccupied. This is what overrides the
        // fan-on mode set just above.
        dev.ui.switchUnoccShown = 1;
        Stages(0, c.stageApplied, 0);
        // The applied flag follows the stage output, so the fan rule sees a stage actually running
        // only in the stage-on cases.
        dev.control.logical[out::Heat1].applied = c.stageApplied;
        loop().demandPercent = demandPercentOf(c.demand);
        fanControl(dev);
        EXPECT_EQ(Fan(out::FanLow), c.low) << int(c.type) << " " << int(c.stageApplied);
        EXPECT_EQ(Fan(out::FanMedium), c.medium) << int(c.type) << " " << int(c.stageApplied);
        EXPECT_EQ(Fan(out::FanHigh), c.high) << int(c.type) << " " << int(c.stageApplied);
        EXPECT_EQ(StoredFanSpeed(dev), c.selection) << int(c.type);
    }
}

// When the test is not active the speed is 0xFF. In a heating test (kind 2), speed 3 on type 7 and
// speed 2 on type 11 both become 1.
TEST_F(FanValve, InstallerFanTestSpeeds) {
    struct Case {
        uint8_t type, speed, active, kind, testSpeed;
    };
    const Case cases[] = {
        {7, 1, 0, 1, 0xFF},                                      // not active: no test speed
        {7, 2, 1, 1, 2},    {7, 3, 1, 1, 3},  {10, 2, 1, 1, 3},  // two speeds: the second is high
        {7, 3, 1, 2, 1},  // the heating test runs the fan low
        {7, 0, 1, 2, 0},    {11, 2, 1, 2, 1},
    };
    for (const Case& c : cases) {
        SetType(c.type);
        setTestFanSpeed(dev, c.speed, c.active, c.kind);
        EXPECT_EQ(dev.control.fan.testFanSpeed, c.testSpeed)
            << int(c.type) << " " << int(c.speed) << " " << int(c.kind);
    }

    SetType(7);
    // With the installer mode active, test speed 2 on type 7 drives FanMedium alone, even though
    // no stage is running.
    dev.installer.installerActive = 1;
    setTestFanSpeed(dev, 2, 1, 1);
    Stages(0, 0, 0);
    fanControl(dev);
    EXPECT_EQ(Fan(out::FanLow), 0);
    EXPECT_EQ(Fan(out::FanMedium), 1);
    EXPECT_EQ(Fan(out::FanHigh), 0);
}

TEST_F(FanValve, SingleSpeedFanTest) {
    dev.installer.installerActive = 1;
    // Test group 40, which the valve table labels as the fan test, at level 1 turns on the single
    // fan output with no stage running.
    setTest(dev, 40, 1);
    Stages(0, 0, 0);
    fanControl(dev);
    EXPECT_EQ(Fan(out::FanLow), 1);
}

// Position 1 is cooling and 0 is heating. The Valve output is the position inverted when
// ValvePolarity is 1: a held heating position with polarity 1 gives Valve 1. A missing room
// reading sets both outputs to kFrozen, and a frozen position stays frozen while no stage runs.
TEST_F(FanValve, ValveFollowsARunningStageAndHoldsWhileIdle) {
    struct Case {
        const char* what;
        uint8_t group, count;
        int16_t room;
        uint8_t stagesOn, coolMode, before, polarity;
        uint8_t position, valve;
    };
    const Case cases[] = {
        {"cooling stage", 0, 0, F(69), 1, 1, 0, 0, 1, 1},
        {"inverted", 0, 0, F(69), 1, 1, 0, 1, 1, 0},
        {"heating stage", 0, 0, F(69), 1, 0, 1, 0, 0, 0},
        {"idle keeps cooling", 0, 0, F(69), 0, 0, 1, 0, 1, 1},
        {"idle keeps heating", 0, 0, F(69), 0, 1, 0, 1, 0, 1},
        {"faulty reading freezes", 0, 0, NoValue, 1, 1, 0, 1, kFrozen, kFrozen},
        {"frozen until a stage runs", 0, 0, F(69), 0, 1, kFrozen, 0, kFrozen, kFrozen},
        {"cooling test", 30, 1, F(69), 0, 0, 0, 0, 1, 1},
        {"heating test", 10, 2, F(69), 0, 1, 1, 0, 0, 0},
        {"emergency test", 20, 1, F(69), 0, 1, 1, 1, 0, 1},
        {"test at level 0", 30, 0, F(69), 0, 0, 0, 0, 0, 0},
        {"fan test", 40, 1, F(69), 0, 0, 1, 0, 1, 1},
    };
    for (const Case& c : cases) {
        // Test group and level are set in every case, so a test from an earlier row cannot steer
        // the valve in a later one.
        loop().testGroup = c.group;
        loop().testCount = c.count;
        SetRoom(c.room);
        // While a stage runs, coolMode picks the position. With no stage, the stored valvePosition
        // is held, which is why each case sets it first.
        loop().stagesOn = c.stagesOn;
        loop().coolMode = c.coolMode;
        dev.control.fan.valvePosition = c.before;
        dev.config.parameters[param::ValvePolarity] = c.polarity;
        valveControl(dev);
        EXPECT_EQ(loop().outputs[out::ValvePosition], c.position) << c.what;
        EXPECT_EQ(dev.control.fan.valvePosition, c.position) << c.what;
        EXPECT_EQ(loop().outputs[out::Valve], c.valve) << c.what;
    }
}

}  // namespace
