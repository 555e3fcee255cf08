/*
 * Tests the two-copy non-volatile store. Parameters, week schedule and user settings are each kept
 * as copies a and b, with a 16-bit BlockChecksum stored right after each copy's data. StoreSave
 * writes both copies from the live data. StoreCheck validates the copies, repairs a bad one from
 * the good one and reloads the live data. A first start loads the ROM defaults. The setters tested
 * here arm the store save only on a real change, and each save calls storeHooks.Saved.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "clock/clock.h"
#include "config/config_rom.h"
#include "config/parameters.h"
#include "config/store.h"
#include "config/user_settings.h"
#include "support/device_fixture.h"

namespace {

class Store : public FreshDevice {
protected:
    void SetUp() override {
        FreshDevice::SetUp();
        // Two ticks let the save pending from start-up run, so the stored copies are written
        // before each test.
        Tick(2);  // lets the start-up's pending save run
    }
};

TEST_F(Store, FirstStartLoadsEveryDefault) {
    // Parameters are stored from index 4, so live parameter i + 4 matches default byte i.
    for (int i = 0; i < kParameterBlockSize; ++i)
        EXPECT_EQ(dev.config.parameters[4 + i], rom::ReadU8(rom::kParameterDefaults + i)) << i + 4;
    for (int i = 0; i < kWeekScheduleSize; ++i)
        ASSERT_EQ(dev.schedule.WeekSchedule[i], rom::ReadU8(rom::kWeekScheduleDefault + i));
    // The first evaluation finds the clock not set and holds the first period's setpoints.
    EXPECT_EQ(HoldType(dev), kHoldClockNotSet);
    // Read as a signed 16-bit value from byte 4 of the default week schedule.
    EXPECT_EQ(HoldCool(dev), rom::ReadS16(rom::kWeekScheduleDefault + 4));
    for (int i = 0; i < kUserSettingsSize; ++i) {
        // That first evaluation changed the hold type and both bytes of the hold cooling setpoint,
        // so only those three bytes are skipped.
        if (i == usersetting::HoldType || i == usersetting::HoldCool ||
            i == usersetting::HoldCool + 1)
            continue;
        EXPECT_EQ(dev.config.userSettings[i], rom::ReadU8(rom::kUserSettingsDefault + i)) << i;
    }
    // These are the values the ROM test finds at offsets 248, 244 and 252.
    EXPECT_EQ(dev.clock.trimInterval, 19);
    EXPECT_EQ(dev.sensing.calibration, 1262);
    EXPECT_EQ(dev.clock.dayCount, 2722);
    EXPECT_TRUE(DayCountValid(dev));
    EXPECT_EQ(SetupState(dev), 1);
    EXPECT_EQ(StoredSystemMode(dev), kModeHeat);
}

TEST_F(Store, OneBadCopyIsRepairedFromTheOther) {
    // One flipped bit makes copy A fail its checksum. The live WeekSchedule[5] gets another value,
    // to show that the check reloads live data.
    dev.config.store.week.a[5] ^= 0x40;  // copy A fails its checksum
    dev.schedule.WeekSchedule[5] = 0x77;
    StoreCheck(dev);
    // Copy A was repaired from copy B, and the live schedule was reloaded from the store; both are
    // back at the default byte.
    EXPECT_EQ(dev.config.store.week.a[5], rom::ReadU8(rom::kWeekScheduleDefault + 5));
    EXPECT_EQ(dev.schedule.WeekSchedule[5], rom::ReadU8(rom::kWeekScheduleDefault + 5));

    // After the parameters' copy B fails and the check repairs it, the two copies must match over
    // the data and both checksum bytes, kParameterBlockSize + 2 bytes in all.
    dev.config.store.parameters.b[0] ^= 0x01;  // copy B bad
    StoreCheck(dev);
    for (int i = 0; i < kParameterBlockSize + 2; ++i)
        EXPECT_EQ(dev.config.store.parameters.a[i], dev.config.store.parameters.b[i]);
}

// Start-up marks stored copy A of the user settings, which the check then restores from
// copy B; a damaged copy B is first repaired from A, so one bad copy never loses them.
TEST_F(Store, StartUpKeepsTheUserSettingsWhenCopyBIsBad) {
    SetFanMode(dev, 1);
    SetHoldType(dev, kHoldPermanent);
    // Fan mode 1 and a permanent hold go into both copies before any damage.
    StoreSave(dev);
    struct Damage {
        const char* what;
        uint8_t* byte;
    };
    NonVolatileStore& s = dev.config.store;
    // A copy of the whole store, taken after the save.
    const NonVolatileStore saved = s;
    for (const Damage& d : {Damage{"copy B's data", &s.userSettings.b[usersetting::FanMode]},
                            Damage{"copy B's checksum", &s.userSettings.b[kUserSettingsSize]},
                            Damage{"copy A's data", &s.userSettings.a[usersetting::FanMode]}}) {
        SCOPED_TRACE(d.what);
        // Each pass restores the saved store first, so the three kinds of damage are tested
        // separately. XOR with 0x5A then changes one byte, which breaks that copy's checksum
        // match.
        s = saved;
        *d.byte ^= 0x5A;
        PowerCycle(dev);
        FirmwareStart(dev);
        EXPECT_EQ(StoredFanMode(dev), 1);
        EXPECT_EQ(HoldType(dev), kHoldPermanent);
        // Both copies must end byte-equal to the saved ones: the damaged copy was repaired and the
        // good one kept.
        EXPECT_EQ(std::memcmp(s.userSettings.a, saved.userSettings.a, sizeof saved.userSettings.a), 0);
        EXPECT_EQ(std::memcmp(s.userSettings.b, saved.userSettings.b, sizeof saved.userSettings.b), 0);
    }
}

TEST_F(Store, ASaveTellsTheHostAndACheckDoesNot) {
    int saves = 0;
    // The context pointer is handed back to Saved, which here counts the calls in saves.
    dev.storeHooks.context = &saves;
    dev.storeHooks.Saved = [](void* context, const Device&) { ++*static_cast<int*>(context); };
    // A check of undamaged copies must not call the hook.
    StoreCheck(dev);
    EXPECT_EQ(saves, 0);
    SetFanMode(dev, 1);
    // The fan mode change armed a save, and one tick runs it, giving one call.
    Tick();
    EXPECT_EQ(saves, 1);
}

TEST_F(Store, TwoValidButDifferentCopiesTakeA) {
    SetFanMode(dev, 1);
    StoreSave(dev);
    // Make copy B valid but different: change a byte and its checksum together.
    uint8_t* b = dev.config.store.userSettings.b;
    // FanMode goes from 1 to 0, which lowers the byte sum by 1. The stored checksum is lowered by
    // 1 too, so copy B still passes.
    b[usersetting::FanMode] = 0;
    StoreU16(b + kUserSettingsSize, U16(LoadU16(b + kUserSettingsSize) - 1));
    // Confirms copy B is valid before the check, so the case is two valid copies rather than a
    // repair.
    ASSERT_EQ(BlockChecksum(b, kUserSettingsSize), LoadU16(b + kUserSettingsSize));
    StoreCheck(dev);
    // With both copies valid but different, copy A wins: B's byte is rewritten to 1 and the live
    // fan mode stays 1.
    EXPECT_EQ(dev.config.store.userSettings.b[usersetting::FanMode], 1);
    EXPECT_EQ(StoredFanMode(dev), 1);
}

TEST_F(Store, SaveKeepsBothCopiesValid) {
    SetHoldHeat(dev, 0x4A00);
    dev.config.parameters[param::Deadband] = 7;
    StoreSave(dev);
    const NonVolatileStore& s = dev.config.store;
    // 32 and 40 are the user settings and parameter block sizes; each checksum follows its data.
    EXPECT_EQ(BlockChecksum(s.userSettings.a, 32), LoadU16(s.userSettings.a + 32));
    EXPECT_EQ(BlockChecksum(s.userSettings.b, 32), LoadU16(s.userSettings.b + 32));
    EXPECT_EQ(BlockChecksum(s.parameters.b, 40), LoadU16(s.parameters.b + 40));
    EXPECT_EQ(LoadS16(s.userSettings.b + usersetting::HoldHeat), 0x4A00);
    // The parameter copy leaves out parameters 0..3, so Deadband sits at index Deadband - 4.
    EXPECT_EQ(s.parameters.a[param::Deadband - 4], 7);
}

TEST_F(Store, FactoryResetRestoresDefaultsButKeepsTheDate) {
    SetDayCount(dev, 3000);
    // The first save stores day count 3000; the second stores the changed settings the reset has
    // to replace.
    StoreSave(dev);
    dev.config.parameters[param::Deadband] = 8;
    dev.config.parameters[param::EquipmentType] = 6;
    SetFanMode(dev, 1);
    dev.schedule.WeekSchedule[0] = 30;
    StoreSave(dev);

    // The reset brings back Deadband 3, type 1, fan mode 0 and schedule byte 0, reads back as 0
    // itself, and leaves day count 3000 in place.
    ASSERT_EQ(SetParameter(dev, param::FactoryReset, 1), kParamOk);
    EXPECT_EQ(GetParameter(dev, param::Deadband), 3);
    EXPECT_EQ(GetParameter(dev, param::EquipmentType), 1);
    EXPECT_EQ(GetParameter(dev, param::FactoryReset), 0);
    EXPECT_EQ(StoredFanMode(dev), 0);
    EXPECT_EQ(dev.schedule.WeekSchedule[0], 0);
    EXPECT_EQ(dev.clock.dayCount, 3000);
}

TEST_F(Store, ParameterLossDuringOperationRequiresSetupAndTurnsTheUnitOff) {
    SetSystemMode(dev, kModeCool, 1);
    StoreSave(dev);
    // Inverting the same byte in both copies leaves no valid parameter copy to repair from.
    dev.config.store.parameters.a[3] ^= 0xFF;
    dev.config.store.parameters.b[3] ^= 0xFF;
    StoreCheck(dev);
    // Losing the parameters sends the unit back to setup state 0 and switches it Off.
    EXPECT_EQ(SetupState(dev), 0);
    EXPECT_EQ(StoredSystemMode(dev), kModeOff);
    EXPECT_EQ(dev.config.store.userSettings.a[usersetting::SystemMode], kModeOff);  // saved at once
}

TEST_F(Store, SettersStoreOnlyRealChanges) {
    // Clears the save armed by start-up, so only SetFanMode can arm it.
    StartTask(dev, Task::StoreSaveTask, 0);
    SetFanMode(dev, 1);
    EXPECT_TRUE(Armed(Task::StoreSaveTask) && Armed(Task::DisplayRefreshTask) &&
                Armed(Task::ScheduleTask));
    for (Task t : {Task::StoreSaveTask, Task::DisplayRefreshTask, Task::ScheduleTask})
        StartTask(dev, t, 0);
    // The same fan mode again is no change, so nothing is armed.
    SetFanMode(dev, 1);
    EXPECT_FALSE(Armed(Task::StoreSaveTask));

    // The hold type setter arms the UI refresh task.
    SetHoldType(dev, kHoldPermanent);
    EXPECT_TRUE(Armed(Task::UiRefreshTask));
    StartTask(dev, Task::StoreSaveTask, 0);
    StartTask(dev, Task::DisplayRefreshTask, 0);
    // The hold fan mode setter arms the save but not the display refresh.
    SetHoldFanMode(dev, 0);
    EXPECT_TRUE(Armed(Task::StoreSaveTask));
    EXPECT_FALSE(Armed(Task::DisplayRefreshTask));
}

TEST_F(Store, TheSameDayCountChangesNothing) {
    SetTime(dev, 10, 0, 0);
    dev.clock.daylightSaving = 0;  // as left by a rule change that has not yet taken effect
    for (Task t : {Task::StoreSaveTask, Task::DisplayRefreshTask, Task::ScheduleTask})
        StartTask(dev, t, 0);
    // Passing the current day count arms no save and does not recompute daylightSaving, which
    // stays 0 although the date is in June.
    SetDayCount(dev, dev.clock.dayCount);
    EXPECT_FALSE(Armed(Task::StoreSaveTask));
    EXPECT_EQ(dev.clock.daylightSaving, 0);
    EXPECT_TRUE(DayCountValid(dev));

    // One day later is a real change: the save is armed and daylightSaving is recomputed to 1.
    SetDayCount(dev, U16(dev.clock.dayCount + 1));
    EXPECT_TRUE(Armed(Task::StoreSaveTask));
    EXPECT_EQ(dev.clock.daylightSaving, 1);  // June
    EXPECT_TRUE(DayCountValid(dev));
}

TEST_F(Store, SystemModeFollowsTheEquipment) {
    struct Case {
        // allowed is SetSystemMode's expected return; apply asks for the mode to be stored as
        // well.
        uint8_t type, mode, apply, allowed;
    };
    // Em Heat is allowed here only on type 6. Heat is refused on type 4, Cool on type 2, Auto on
    // types 3 and 4, and the unknown mode 7 on type 1.
    const Case cases[] = {
        {5, kModeEmHeat, 1, 0}, {6, kModeEmHeat, 0, 1}, {4, kModeHeat, 0, 0},
        {2, kModeCool, 0, 0},   {3, kModeAuto, 0, 0},   {4, kModeAuto, 0, 0},
        {1, kModeAuto, 0, 1},   {1, kModeOff, 1, 1},    {1, 7, 1, 0},
    };
    for (const Case& c : cases) {
        dev.config.parameters[param::EquipmentType] = c.type;
        const uint8_t before = StoredSystemMode(dev);
        EXPECT_EQ(SetSystemMode(dev, c.mode, c.apply), c.allowed)
            << "type " << int(c.type) << " mode " << int(c.mode);
        // A refused mode, or one only checked with apply 0, must leave the stored mode unchanged.
        if (!c.apply || !c.allowed) {
            EXPECT_EQ(StoredSystemMode(dev), before);
        }
    }
    dev.config.parameters[param::EquipmentType] = 1;
    // Without auto changeover, type 1 refuses Auto, which the case list accepted.
    dev.config.parameters[param::AutoChangeover] = 0;
    EXPECT_EQ(SetSystemMode(dev, kModeAuto, 0), 0);
}

TEST_F(Store, ChangeoverSwitchLimitsHeatOnTypeNine) {
    dev.config.parameters[param::EquipmentType] = 9;
    // Remote input 3, the changeover switch kept on type 9, makes a check for Heat fail while Cool
    // is set.
    dev.config.parameters[param::RemoteInput] = 3;
    SetSystemMode(dev, kModeCool, 1);
    EXPECT_EQ(SetSystemMode(dev, kModeHeat, 0), 0);
    EXPECT_EQ(SetSystemMode(dev, kModeHeat, 1), 1);  // applying is always allowed
}

}  // namespace
