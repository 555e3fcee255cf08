#include <gtest/gtest.h>

#include "config/parameters.h"
#include "occupancy/recovery.h"
#include "schedule/evaluation.h"
#include "support/schedule_fixture.h"

namespace {

class Recovery : public ScheduleFixture {
protected:
    // A unit in the middle of a period whose next period starts in `minutes` (or never,
    // when negative); the clock stands at 10:00:00.
    void Situation(int16_t activeHeat, int16_t nextHeat, int16_t activeCool, int16_t nextCool,
                   int minutes) {
        ScheduleStatus& status = dev.schedule.status;
        dev.clock.hour = 10;
        dev.clock.minute = 0;
        dev.clock.twoSeconds = 0;
        dev.schedule.active.activeHeat = activeHeat;
        dev.schedule.active.activeCool = activeCool;
        status.nextHeat = nextHeat;
        status.nextCool = nextCool;
        status.nextValid = minutes >= 0 ? 1 : 0;
        const int at = 10 * 60 + (minutes >= 0 ? minutes : 0);
        status.nextStart = MakeTimeWord(at / 60 % 24, at % 60);
    }
    void SetEquipment(uint8_t type) { dev.config.parameters[param::EquipmentType] = type; }
    const OccupancyRecord& occ() const { return dev.occupancy; }
};

constexpr uint8_t kConventional = 1;
constexpr uint8_t kHeatPump = 5;

TEST_F(Recovery, RampsTowardsAMoreDemandingNextPeriod) {
    struct Case {
        const char* what;
        uint8_t type, heatRate, coolRate;
        int16_t activeHeat, nextHeat, activeCool, nextCool;
        int minutes;  // to the next period; -1 none
        int16_t room;
        int16_t heatTarget, coolTarget;
        uint8_t flags, hpNoAux;
    };
    const Case cases[] = {
        // 132 minutes ahead the ramp point (10 F below 70) lies below the active setpoint.
        {"too early", kConventional, 5, 3, F(62), F(70), F(85), F(85), 132, F(69), F(62), F(85), 0, 0},
        {"on the ramp", kConventional, 5, 3, F(62), F(70), F(85), F(85), 72, F(69), F(65), F(85), 1, 0},
        {"inside the lead time", kConventional, 5, 3, F(62), F(70), F(85), F(85), 10, F(69), F(70), F(85), 1, 0},
        {"no heating ramp rate", kConventional, 0, 3, F(62), F(70), F(85), F(85), 72, F(69), F(62), F(85), 0, 0},
        {"next heating lower", kConventional, 5, 3, F(70), F(62), F(75), F(75), 72, F(69), F(70), F(75), 0, 0},
        {"no next period", kConventional, 5, 3, F(62), F(70), F(85), F(75), -1, F(69), F(62), F(85), 0, 0},
        // 3 F per hour over 60 minutes (72 less the lead): 3 F above 75.
        {"cooling ramp", kConventional, 5, 3, F(55), F(55), F(85), F(75), 72, F(69), F(55), F(78), 2, 0},
        {"next cooling higher", kConventional, 5, 3, F(55), F(55), F(75), F(85), 72, F(69), F(55), F(75), 0, 0},
        {"no cooling ramp rate", kConventional, 5, 0, F(55), F(55), F(85), F(75), 72, F(69), F(55), F(85), 0, 0},
        {"both sides", kConventional, 5, 3, F(62), F(70), F(85), F(75), 72, F(69), F(65), F(78), 3, 0},
        // Heat pumps: the room behind the ramp point (65) takes the next setpoint at once.
        {"heat pump, room slightly behind", kHeatPump, 5, 3, F(62), F(70), F(85), F(85), 72, F(63), F(70), F(85), 1, 1},
        {"heat pump, room far behind", kHeatPump, 5, 3, F(62), F(70), F(85), F(85), 72, F(60), F(70), F(85), 1, 0},
        {"heat pump, room ahead of the ramp", kHeatPump, 5, 3, F(62), F(70), F(85), F(85), 72, F(66), F(62), F(85), 0, 0},
        {"heat pump, no reading", kHeatPump, 5, 3, F(62), F(70), F(85), F(85), 72, NoValue, F(62), F(85), 0, 0},
        {"heat pump, no next period", kHeatPump, 5, 3, F(62), F(70), F(85), F(85), -1, F(50), F(62), F(85), 0, 0},
    };
    for (const Case& c : cases) {
        PowerOnReset(dev);
        FirmwareStart(dev);
        SetEquipment(c.type);
        dev.config.parameters[param::HeatRampRate] = c.heatRate;
        dev.config.parameters[param::CoolRampRate] = c.coolRate;
        dev.sensing.roomTemperature = c.room;
        Situation(c.activeHeat, c.nextHeat, c.activeCool, c.nextCool, c.minutes);
        computeTargets(dev);
        EXPECT_EQ(occ().heatTarget, c.heatTarget) << c.what;
        EXPECT_EQ(occ().coolTarget, c.coolTarget) << c.what;
        EXPECT_EQ(occ().recoveryFlags, c.flags) << c.what;
        EXPECT_EQ(occ().hpNoAux, c.hpNoAux) << c.what;
    }
}

// The double-rate point: with 12 minutes to go it lies 2 F below 70, above the 1 F margin
// under the active setpoint (61): auxiliary heat joins only below 68.
TEST_F(Recovery, HeatPumpAuxiliaryJoinsBelowTheDoubleRatePoint) {
    SetEquipment(kHeatPump);
    for (const auto& [room, hpNoAux] : {std::pair{F(68.5), 1}, std::pair{F(67.5), 0}}) {
        dev.sensing.roomTemperature = room;
        Situation(F(62), F(70), F(85), F(85), 12);
        computeTargets(dev);
        EXPECT_EQ(occ().recoveryState, hpNoAux ? kRecoveryHeatPumpNoAux : kRecoveryHeatPumpAux);
        EXPECT_EQ(occ().hpNoAux, hpNoAux);
    }
}

TEST_F(Recovery, HeatPumpRecoveryLastsToTheEndOfItsPeriod) {
    SetEquipment(kHeatPump);
    ScheduleStatus& status = dev.schedule.status;
    status.currentPeriod = 1;
    status.currentPeriodDay = 2;
    dev.sensing.roomTemperature = F(63);  // behind the ramp point 65
    Situation(F(62), F(70), F(85), F(85), 72);
    computeTargets(dev);
    ASSERT_EQ(occ().recoveryState, kRecoveryHeatPumpNoAux);

    dev.sensing.roomTemperature = F(69);  // caught up: recovery goes on
    computeTargets(dev);
    EXPECT_EQ(occ().recoveryState, kRecoveryHeatPumpNoAux);
    EXPECT_EQ(occ().heatTarget, F(70));
    EXPECT_EQ(occ().hpNoAux, 1);

    status.currentPeriod = 2;  // a new period: the ramp point rules again
    Situation(F(62), F(70), F(85), F(85), 72);
    computeTargets(dev);
    EXPECT_EQ(occ().recoveryState, kRecoveryRamp);
    EXPECT_EQ(occ().heatTarget, F(62));
    EXPECT_EQ(occ().recoveryFlags, 0);
}

TEST_F(Recovery, FollowsTheScheduleThroughTheEvaluation) {
    // Monday 07:00 in "Unocc1" (55.0 F); "Occupied1" brings 70.0 F at 08:00. 5 F per hour
    // over 48 minutes (60 less the lead) puts the target 4 F below 70.
    SetClock(DayOfWeek(0), 7, 0);
    dev.clock.twoSeconds = 0;
    computeTargets(dev);
    EXPECT_EQ(occ().heatTarget, F(66));
    // Cooling comes down from 85.0 to 75.0 F at 3 F per hour: 2.4 F (614/256) above 75.
    EXPECT_EQ(occ().coolTarget, F(75) + 614);
    EXPECT_EQ(occ().recoveryFlags, kHeatRecovery | kCoolRecovery);
    EXPECT_EQ(occ().recoveryPeriod, 1 + 4 * 6);  // Sunday's "Unocc1"

    SetClock(DayOfWeek(0), 8, 0);  // the period has begun: plain setpoints again
    computeTargets(dev);
    EXPECT_EQ(occ().heatTarget, F(70));
    EXPECT_EQ(occ().coolTarget, F(75));
    EXPECT_EQ(occ().recoveryFlags, 0);
}

}  // namespace
