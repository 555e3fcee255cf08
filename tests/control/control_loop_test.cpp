// The whole loop through ticks: a call for heat or cooling made by the schedule or a
// hold goes through the targets, the stages, the fan and the valve to the relays.
#include <gtest/gtest.h>

#include "control/status_frame.h"
#include "control_fixture.h"

namespace {

class ControlLoopRun : public ControlDevice {
protected:
    uint64_t Now() const { return dev.kernel.ticksRun; }
    uint8_t RelayState(int relay) const { return dev.control.relays[relay].state; }
    uint8_t Output(int output) { return loop().outputs[output]; }

    // Ticks until the condition holds (at most limit ticks); answers the ticks it took.
    template <typename Condition>
    int TickUntil(Condition done, int limit) {
        for (int ticks = 0; ticks <= limit; ++ticks) {
            if (done()) return ticks;
            Tick(1);
        }
        ADD_FAILURE() << "condition not reached within " << limit << " ticks";
        return -1;
    }

    // The room as the sensor reports it from the next measurement on.
    void SensorReads(int16_t t) { dev.sensing.sensor.converterA = t; }
};

// Start-up with the clock not set holds 70.0 F heating and 75.0 F cooling; the room is
// 69.0 F, so a furnace (type 1) is called at once and every relay gets written.
TEST_F(ControlLoopRun, HeatCallSwitchesTheStageThenItsRelayThenTheFan) {
    ASSERT_EQ(SetParameter(dev, param::ElectricHeat, 1), kParamOk);  // the fan follows heat
    Tick(20);
    ASSERT_EQ(RelayState(3), 1);
    SetHoldHeat(dev, F(60));
    SetFanMode(dev, 1);
    Tick(20);
    for (const Relay& r : dev.control.relays) ASSERT_EQ(r.valid, 1);
    ASSERT_EQ(RelayState(3), 0);
    ASSERT_EQ(RelayState(2), 0);

    SetHoldHeat(dev, F(70));
    Tick(1);  // the evaluation arms the control run, which arms the sequencer: one tick
    EXPECT_EQ(loop().stageOn[0], 1);
    EXPECT_EQ(Output(out::Heat1), 1);
    EXPECT_EQ(Output(out::FanLow), 1);
    EXPECT_EQ(RelayState(3), 1);
    EXPECT_EQ(RelayState(2), 0);
    EXPECT_EQ(dev.control.logical[out::Heat1].applied, 1);
    Tick(1);
    EXPECT_EQ(RelayState(2), 1);
    EXPECT_EQ(TaskCount(dev, Task::RelaySequenceTask), 1u);
    Tick(1);
    EXPECT_EQ(TaskCount(dev, Task::RelaySequenceTask), 0u);  // nothing left to switch
}

TEST_F(ControlLoopRun, CompressorWaitsItsMinimumOffTimeAndShowsWait) {
    Tick(2);
    SetMode(kModeCool);
    SetHoldHeat(dev, F(60));
    SetHoldCool(dev, F(65));
    Tick(2);
    // After power-up the compressor stays off for parameter 20 minutes (5).
    EXPECT_EQ(loop().waitIndicator, 1);
    EXPECT_EQ(Output(out::Cool1), 0);
    TickUntil([&] { return Output(out::Cool1) == 1; }, 700);
    EXPECT_EQ(Now(), 600u);
    EXPECT_EQ(loop().waitIndicator, 0);
    Tick(1);
    EXPECT_EQ(RelayState(4), 1);

    // Off, and called again 50 s later: "Wait" until five minutes after the stop.
    SetMode(kModeOff);
    Tick(1);
    const uint64_t stopped = Now();
    EXPECT_EQ(Output(out::Cool1), 0);
    EXPECT_EQ(loop().waitIndicator, 0);
    Tick(1);  // the fan relay goes off first (turn-offs run from output 15 down)
    EXPECT_EQ(RelayState(4), 0);
    Tick(99);
    SetMode(kModeCool);
    Tick(1);
    EXPECT_EQ(loop().waitIndicator, 1);
    EXPECT_EQ(Output(out::Cool1), 0);
    TickUntil([&] { return Output(out::Cool1) == 1; }, 700);
    EXPECT_GT(Now() - stopped, 560u);  // more than 280 s
    EXPECT_LE(Now() - stopped, 600u);  // the timer ages in 20-s steps
    EXPECT_EQ(loop().waitIndicator, 0);
}

TEST_F(ControlLoopRun, SecondStageStartsSixtySecondsAfterTheFirstWithoutWait) {
    SetType(6);  // heat pump with auxiliary heat
    Tick(2);
    SetHoldHeat(dev, F(72));  // 3 F below: both stages wanted
    TickUntil([&] { return Output(out::Heat1) == 1; }, 700);
    const uint64_t first = Now();
    EXPECT_EQ(Output(out::Heat2), 0);
    EXPECT_EQ(loop().waitIndicator, 0);
    TickUntil(
        [&] {
            EXPECT_EQ(loop().waitIndicator, 0);
            return Output(out::Heat2) == 1;
        },
        400);
    EXPECT_EQ(Now() - first, 120u);  // 60 s
    EXPECT_EQ(loop().auxIndicator, 1);
    Tick(1);
    EXPECT_EQ(RelayState(4), 1);  // compressor
    EXPECT_EQ(RelayState(3), 1);  // auxiliary heat
}

TEST_F(ControlLoopRun, AtTheTargetTheLimiterCyclesTheStage) {
    SetMode(kModeOff);
    Tick(2);
    SetHoldHeat(dev, F(69));  // the room: no error, no integral, demand 0
    Tick(40);
    SetMode(kModeHeat);
    Tick(1);
    ASSERT_EQ(Output(out::Heat1), 1);
    ASSERT_EQ(loop().integral, 0);

    // Counted in periodic runs (20 s), with cycle rate 5: the filtered activity climbs in
    // the periodic runs while the stage runs and passes a quarter of a stage (net demand
    // -512) after ten of them; the next run stops the stage, which rests until the
    // activity has decayed to below 4 (net 0) and starts again. The first call came
    // between periodic runs, so its first run period is one run longer.
    auto periodicRunsWhile = [&](uint8_t on) {
        int runs = 0;
        while (Output(out::Heat1) == on && runs < 1000) {
            Tick(static_cast<int>(TaskCount(dev, Task::ControlCycleTask)));
            ++runs;
        }
        return runs;
    };
    EXPECT_EQ(periodicRunsWhile(1), 11);
    EXPECT_EQ(periodicRunsWhile(0), 154);
    EXPECT_EQ(periodicRunsWhile(1), 10);
    EXPECT_EQ(periodicRunsWhile(0), 154);
}

TEST_F(ControlLoopRun, ChangeoverStartsTheIntegralAndTheLimiterFromZero) {
    SetMode(kModeAuto);
    Tick(1200);  // ten minutes of heating: 70.0 F target, room 69.0 F
    ASSERT_EQ(Output(out::Heat1), 1);
    ASSERT_GT(loop().integral, 0);
    ASSERT_GT(loop().cycleAccumulator, 0);

    SensorReads(F(76));  // above the cooling target 75.0 F
    TickUntil([&] { return loop().coolMode == 1; }, 80);
    EXPECT_EQ(loop().integral, 0);
    EXPECT_EQ(loop().cycleAccumulator, 0);
    EXPECT_EQ(loop().displayedSide, 1);
    EXPECT_EQ(Output(out::Heat1), 0);
    EXPECT_EQ(Output(out::Cool1), 1);  // the run right after the change, in the same tick

    Tick(static_cast<int>(TaskCount(dev, Task::ControlCycleTask)));
    EXPECT_EQ(loop().cycleAccumulator, 143);  // one step from 0 at cycle rate 3
    TickUntil([&] { return loop().integral != 0; }, 200);
    EXPECT_EQ(loop().integral, 64);  // one update at 1.0 F past the cooling target
}

TEST_F(ControlLoopRun, HeatPumpChangeoverKeepsTheCompressorRelayAndSwitchesTheValve) {
    SetType(5);
    ASSERT_EQ(SetParameter(dev, param::CompressorMinOff, 0), kParamOk);
    SetMode(kModeAuto);
    TickUntil([&] { return RelayState(4) == 1; }, 700);  // heating, once the start-up wait ends
    Tick(2);
    ASSERT_EQ(RelayState(5), 0);

    SensorReads(F(76));
    Relay before[kRelayCount];
    for (int r = 0; r < kRelayCount; ++r) before[r] = dev.control.relays[r];
    for (int t = 0; t < 80; ++t) {
        Tick(1);
        ASSERT_EQ(RelayState(4), 1) << "tick " << t;
    }
    ASSERT_EQ(loop().coolMode, 1);
    EXPECT_EQ(Output(out::Cool1), 1);
    EXPECT_EQ(Output(out::Heat1), 0);
    for (int r = 0; r < kRelayCount; ++r) {
        if (r == 5) continue;
        EXPECT_EQ(RelayState(r), before[r].state) << "relay " << r;
    }
    EXPECT_EQ(RelayState(5), 1);
}

TEST_F(ControlLoopRun, HeatPumpFanOverrunsThenAControlRunStopsIt) {
    SetType(5);
    SetFanMode(dev, 1);
    ASSERT_EQ(SetParameter(dev, param::HeatFanOffDelay, 40), kParamOk);
    TickUntil([&] { return RelayState(2) == 1; }, 700);
    ASSERT_EQ(Output(out::Heat1), 1);

    SetHoldHeat(dev, F(50));
    TickUntil([&] { return Output(out::Heat1) == 0; }, 10);
    EXPECT_EQ(TaskCount(dev, Task::ControlDelayTask), 10u);
    for (int t = 1; t < 10; ++t) {
        Tick(1);
        ASSERT_EQ(RelayState(2), 1) << "tick " << t;
    }
    Tick(1);
    EXPECT_EQ(Output(out::FanLow), 0);
    EXPECT_EQ(RelayState(2), 0);
}

TEST_F(ControlLoopRun, FanRunsAheadOfAnOccupiedPeriod) {
    SetFanMode(dev, 1);
    ASSERT_EQ(SetParameter(dev, param::FanRunAhead, 2), kParamOk);
    Tick(20);  // the start-up heat call has every relay written
    struct Case {
        int hour, minute;
        uint8_t fan;
    };
    // Monday: Sunday night's unoccupied period until "Occupied1" at 08:00.
    const Case cases[] = {{6, 30, 1}, {5, 59, 0}, {6, 0, 1}, {8, 30, 0}};
    for (const Case& c : cases) {
        SetClock(DayOfWeek(0), c.hour, c.minute);
        EXPECT_EQ(Output(out::FanLow), c.fan) << c.hour << ":" << c.minute;
        Tick(2);
        EXPECT_EQ(RelayState(2), c.fan) << c.hour << ":" << c.minute;
    }
    // 05:59 to 06:00: the quarter-hour evaluation starts the fan.
    SetClock(DayOfWeek(0), 5, 59);
    Tick(30 * 4);
    EXPECT_EQ(Output(out::FanLow), 1);
}

TEST_F(ControlLoopRun, MultiSpeedFanRunsWhileOccupiedAndOnlyWithAStageOtherwise) {
    SetType(7);
    SetMode(kModeCool);              // the room at 69.0 F calls for nothing
    SetFanSpeed(dev, 1);             // medium
    SetClock(DayOfWeek(2), 12, 10);  // "Unocc2"
    ASSERT_EQ(dev.schedule.unoccupiedFan, 1);
    EXPECT_EQ(Output(out::FanLow), 0);
    EXPECT_EQ(Output(out::FanMedium), 0);
    EXPECT_EQ(Output(out::FanHigh), 0);
    EXPECT_EQ(StoredFanSpeed(dev), 1);

    SetClock(DayOfWeek(2), 13, 5);  // "Occupied2"
    EXPECT_EQ(dev.schedule.unoccupiedFan, 0);
    EXPECT_EQ(Output(out::FanLow), 0);
    EXPECT_EQ(Output(out::FanMedium), 1);
    EXPECT_EQ(Output(out::FanHigh), 0);
    // No relay was written yet: the relays still off are written first, from fan high down.
    TickUntil([&] { return TaskCount(dev, Task::RelaySequenceTask) == 0; }, 10);
    EXPECT_EQ(RelayState(1), 1);
    EXPECT_EQ(RelayState(0), 0);
    EXPECT_EQ(RelayState(2), 0);
}

// While unoccupied the automatic speed runs the fan without showing its choice; the run
// at the start of an occupied period shows the chosen speed at once.
TEST_F(ControlLoopRun, AutoFanSpeedIsShownFromTheFirstOccupiedRun) {
    SetType(7);
    SetMode(kModeCool);  // the room at 69.0 F calls for nothing: demand 0 %, low speed
    SetFanSpeed(dev, 3);
    dev.control.fan.autoFanSpeed = 1;
    SetClock(DayOfWeek(2), 12, 59);  // "Unocc2"
    ASSERT_EQ(dev.schedule.unoccupiedFan, 1);
    ASSERT_EQ(StoredFanSpeed(dev), 3);

    TickUntil([&] { return dev.clock.hour == 13; }, 130);  // "Occupied2" begins
    EXPECT_EQ(dev.schedule.unoccupiedFan, 0);
    EXPECT_EQ(dev.control.fan.autoSpeedChoice, 2);
    EXPECT_EQ(StoredFanSpeed(dev), 2);
}

TEST_F(ControlLoopRun, MissingReadingDropsTheStagesAndFreezesTheValve) {
    SetType(5);
    TickUntil([&] { return RelayState(4) == 1; }, 700);
    Tick(10);
    SensorReads(NoValue);
    TickUntil([&] { return dev.sensing.roomTemperature == NoValue; }, 80);
    Tick(10);
    EXPECT_EQ(Output(out::Heat1), 0);
    EXPECT_EQ(RelayState(4), 0);
    EXPECT_EQ(Output(out::Valve), kFrozen);
    EXPECT_EQ(RelayState(5), kFrozen);
    EXPECT_EQ(dev.control.relays[5].valid, 1);
    Tick(200);
    EXPECT_EQ(loop().integral, 0);

    uint8_t frame[kStatusFrameSize];
    buildStatusFrame(dev, frame);
    EXPECT_EQ(frame[5], kModeOff);
    EXPECT_EQ(frame[17] & (1 << 5), 1 << 5);  // a frozen relay counts as set
}

}  // namespace
