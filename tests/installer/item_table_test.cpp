// The installer item table: which items each equipment offers in each setup variant, the
// value editors, and the views the item screen shows.
#include <gtest/gtest.h>

#include <vector>

#include "config/parameters.h"
#include "config/store.h"
#include "config/user_settings.h"
#include "device.h"
#include "installer/installer_items.h"
#include "installer/item_editor.h"
#include "shared.h"
#include "support/device_fixture.h"

namespace {

class ItemTableTest : public InstalledDevice {
protected:
    // A new device for the next case of a table.
    void PowerUp() {
        // Resets and restarts the device, so raw parameter writes and the setup variant left by
        // one table case do not carry into the next.
        PowerOnReset(dev);
        FirmwareStart(dev);
    }
    // Writes the variant into dev.installer.setupVariant and leaves it there for later calls. It
    // then collects the number of each offered item in index order, so the expected lists below
    // must follow the table's order.
    std::vector<int> OfferedItems(uint32_t variant) {
        dev.installer.setupVariant = variant;
        std::vector<int> items;
        for (uint32_t i = 0; i < kInstallerItemCount; ++i)
            if (itemOffered(dev, i)) items.push_back(itemNumber(i));
        return items;
    }
    // Linear search over the table. An unknown number records a non-fatal failure and falls back
    // to index 0, so the test goes on with a wrong item rather than stopping.
    uint32_t IndexOf(int number) {
        for (uint32_t i = 0; i < kInstallerItemCount; ++i)
            if (itemNumber(i) == number) return i;
        ADD_FAILURE() << "no item " << number;
        return 0;
    }
    // Variant 0 is the full setup and 1 the short one, as the first test labels them. Like
    // OfferedItems, this changes setupVariant as a side effect.
    bool Offered(int number, uint32_t variant = 0) {
        dev.installer.setupVariant = variant;
        return itemOffered(dev, IndexOf(number));
    }
    // Loads the item, steps it with the arrows, and returns the value being edited.
    uint8_t Edit(int number, std::vector<uint8_t> directions) {
        const uint32_t index = IndexOf(number);
        // loadItem copies the stored parameter into itemValue first. Each editItem then steps only
        // itemValue, so the stored parameter stays as it was, which the editor test checks.
        loadItem(dev, index);
        for (const uint8_t d : directions) editItem(dev, index, d);
        return dev.installer.itemValue;
    }
};

// One row per EquipmentType value, with the item numbers the full setup must offer, ascending as
// the table returns them.
struct OfferedCase {
    uint8_t type;
    std::vector<int> items;
};

// Factory defaults otherwise: seven-day schedule, no remote input, automatic fan speed
// offered, heat stages fossil.
const OfferedCase kOfferedByType[] = {
    {1, {120, 130, 140, 150, 160, 170, 180, 185, 220, 240, 280, 300, 310, 320, 330, 340, 535,
         540, 580, 600, 610, 640, 660, 670, 680, 685, 690, 695, 700, 710, 720}},
    {2, {120, 130, 140, 150, 160, 170, 240, 280, 320, 330, 340, 535, 540, 600, 640, 670, 680,
         685, 700, 710, 720}},
    {3, {120, 130, 140, 150, 160, 170, 180, 185, 240, 280, 320, 330, 340, 535, 540, 600, 640,
         670, 680, 685, 700, 710, 720}},
    {4, {120, 130, 140, 150, 160, 170, 185, 220, 280, 320, 330, 340, 535, 540, 580, 610, 640,
         660, 670, 690, 695, 700, 710, 720}},
    {5, {120, 130, 140, 150, 160, 170, 185, 190, 220, 280, 300, 310, 320, 330, 340, 535, 540,
         580, 600, 610, 640, 650, 660, 670, 680, 685, 690, 695, 700, 710, 720}},
    {6, {120, 130, 140, 150, 160, 170, 185, 190, 220, 270, 280, 300, 310, 320, 330, 340, 535,
         540, 580, 600, 610, 640, 650, 660, 670, 680, 685, 690, 695, 700, 710, 720}},
    {7, {120, 130, 140, 150, 160, 170, 185, 220, 240, 280, 300, 310, 320, 330, 340, 347, 348,
         349, 535, 540, 600, 610, 640, 650, 660, 670, 680, 685, 690, 695, 700, 710, 720}},
    {8, {120, 130, 140, 150, 160, 170, 185, 220, 240, 280, 320, 330, 340, 347, 348, 349, 535,
         540, 600, 610, 640, 650, 660, 670, 680, 685, 690, 695, 700, 710, 720}},
    {9, {120, 130, 140, 150, 160, 170, 185, 220, 240, 270, 280, 320, 330, 340, 347, 348, 349,
         535, 540, 600, 610, 640, 650, 660, 670, 680, 685, 690, 695, 700, 710, 720}},
    {10, {120, 130, 140, 150, 160, 170, 185, 190, 220, 280, 300, 310, 320, 330, 340, 347, 348,
          349, 535, 540, 580, 600, 610, 640, 650, 660, 670, 680, 685, 690, 695, 700, 710, 720}},
    {11, {120, 130, 140, 150, 160, 170, 185, 190, 220, 270, 280, 300, 310, 320, 330, 340, 347,
          348, 349, 535, 540, 580, 600, 610, 640, 650, 660, 670, 680, 685, 690, 695, 700, 710,
          720}},
};

// The full setup differs by type, but the short setup offers the same nine items whatever the
// equipment type.
TEST_F(ItemTableTest, EachEquipmentTypeOffersItsItemsInBothVariants) {
    const std::vector<int> shortSetup = {120, 130, 140, 150, 160, 320, 330, 540, 640};
    for (const OfferedCase& c : kOfferedByType) {
        SetParam(param::EquipmentType, c.type);
        EXPECT_EQ(OfferedItems(0), c.items) << "full setup, type " << int(c.type);
        EXPECT_EQ(OfferedItems(1), shortSetup) << "short setup, type " << int(c.type);
    }
}

TEST_F(ItemTableTest, ItemsFollowTheParametersTheyDependOn) {
    struct Case {
        const char* what;
        uint8_t type;
        uint8_t parameter;
        uint8_t value;
        int item;
        bool offered;
    };
    // Each row sets the type through SetParam, then writes one parameter raw, and expects one item
    // on or off. Several rows share item 341 or 349 to show that different parameters gate it.
    const Case cases[] = {
        {"non-programmable: no fan run-ahead", 1, param::ScheduleType, 0, 185, false},
        {"non-programmable: no periods per day", 1, param::ScheduleType, 0, 540, false},
        {"no automatic changeover: no deadband", 1, param::AutoChangeover, 0, 310, false},
        {"switch delay with a switch action", 1, param::RemoteInput, 5, 341, true},
        {"switch option only when non-programmable", 1, param::RemoteInput, 5, 342, false},
        {"no switch action: no switch delay", 1, param::RemoteInput, 2, 341, false},
        {"electric heat: fan-off delay after heating", 1, param::ElectricHeat, 1, 650, true},
        {"electric heat on a cooling-only unit: none", 4, param::ElectricHeat, 1, 650, false},
        {"speed fixed: no run-time limit", 7, param::FanSpeedFixed, 1, 349, false},
        {"no automatic speed: no speed fixing", 7, param::AutoFanSpeedOffered, 0, 348, false},
        {"no automatic speed: no run-time limit", 7, param::AutoFanSpeedOffered, 0, 349, false},
    };
    for (const Case& c : cases) {
        // A fresh power-up per row, since the raw write of one row would otherwise change what the
        // next row's item depends on.
        PowerUp();
        SetParam(param::EquipmentType, c.type);
        dev.config.parameters[c.parameter] = c.value;  // as stored, whatever else is set
        EXPECT_EQ(Offered(c.item), c.offered) << c.what;
    }
    // The switch set points are offered on a non-programmable unit with a switch action.
    PowerUp();
    SetParam(param::ScheduleType, 0);
    SetParam(param::RemoteInput, 6);
    // With schedule 0 and remote input 6, all four switch items are offered in the full setup. The
    // next two lines show that the short setup still drops 540 and 343.
    for (const int item : {341, 342, 343, 346}) EXPECT_TRUE(Offered(item)) << item;
    EXPECT_FALSE(Offered(540, 1));
    EXPECT_FALSE(Offered(343, 1)) << "not in the short setup";
}

TEST_F(ItemTableTest, ItemsHundredAndHundredSixtyFiveAreNeverOffered) {
    for (const uint32_t variant : {0u, 1u}) {
        EXPECT_FALSE(Offered(100, variant));
        EXPECT_FALSE(Offered(165, variant));
    }
}

// Asking whether 348 is offered is not read-only. On type 7 with automatic speed no longer
// offered, the question itself clears autoFanSpeed.
TEST_F(ItemTableTest, AskingForSpeedFixingWithoutAutomaticSpeedClearsTheAutomaticSpeed) {
    SetParam(param::EquipmentType, 7);
    dev.control.fan.autoFanSpeed = 1;
    EXPECT_TRUE(Offered(348));
    EXPECT_EQ(dev.control.fan.autoFanSpeed, 1);
    SetParam(param::AutoFanSpeedOffered, 0);
    EXPECT_FALSE(Offered(348));
    EXPECT_EQ(dev.control.fan.autoFanSpeed, 0);

    // After the power-up the type is no longer set to 7. The same question then leaves
    // autoFanSpeed at 1, so the clearing is tied to the type-7 case.
    PowerUp();
    SetParam(param::AutoFanSpeedOffered, 0);
    dev.control.fan.autoFanSpeed = 1;
    EXPECT_FALSE(Offered(348)) << "a single-speed fan";
    EXPECT_EQ(dev.control.fan.autoFanSpeed, 1) << "left alone";
}

TEST_F(ItemTableTest, EditorsStepSkipAndStopAtTheLimits) {
    constexpr uint8_t U = kStepUp;
    constexpr uint8_t D = kStepDown;
    struct Case {
        const char* what;
        int item;
        uint8_t parameter;
        uint8_t stored;
        std::vector<uint8_t> keys;
        uint8_t expected;
    };
    // Each row stores a raw value, presses the arrows, and expects the editor value. For example,
    // deadband 3 lies below the floor of 5, so up or down both land on 5. Override limit 3 with
    // three ups and one down gives 3+3-1 = 5.
    const Case cases[] = {
        {"schedule type jumps 0 to 4", 160, param::ScheduleType, 0, {U}, 4},
        {"schedule type jumps 4 to 0", 160, param::ScheduleType, 4, {D}, 0},
        {"schedule type stops at 4", 160, param::ScheduleType, 4, {U}, 4},
        {"schedule type stops at 0", 160, param::ScheduleType, 0, {D}, 0},
        {"periods per day skip 3", 540, param::PeriodsPerDay, 2, {U}, 4},
        {"compressor off time skips 1", 580, param::CompressorMinOff, 0, {U}, 2},
        {"switch delay skips 1", 341, param::SwitchDelay, 2, {D}, 0},
        {"clock format 12 to 24", 640, param::ClockFormat, 12, {U}, 24},
        {"clock format stops at 12", 640, param::ClockFormat, 12, {D}, 12},
        {"clock format stops at 24", 640, param::ClockFormat, 24, {U}, 24},
        {"fan-off after heat 0 to 90", 650, param::HeatFanOffDelay, 0, {U}, 90},
        {"fan-off after heat stops at 90", 650, param::HeatFanOffDelay, 90, {U}, 90},
        {"fan-off after heat 90 to 0", 650, param::HeatFanOffDelay, 90, {D}, 0},
        {"fan-off after cooling 0 to 40", 660, param::CoolFanOffDelay, 0, {U}, 40},
        {"fan-off after cooling 40 to 0", 660, param::CoolFanOffDelay, 40, {D}, 0},
        {"deadband 3 up to the floor", 310, param::Deadband, 3, {U}, 5},
        {"deadband 3 down to the floor", 310, param::Deadband, 3, {D}, 5},
        {"deadband stops at 9", 310, param::Deadband, 9, {U}, 9},
        {"deadband moves above the floor", 310, param::Deadband, 6, {D, D, D}, 5},
        {"lockout does not wrap below 0", 670, param::KeypadLockout, 0, {D}, 0},
        {"offset stops at +3", 700, param::TemperatureOffset, 6, {U}, 6},
        {"several steps add up", 535, param::OverrideLimit, 3, {U, U, U, D}, 5},
    };
    // Power-up per row, so a stored value from one row never becomes the starting point of
    // another.
    for (const Case& c : cases) {
        PowerUp();
        dev.config.parameters[c.parameter] = c.stored;
        EXPECT_EQ(Edit(c.item, c.keys), c.expected) << c.what;
        // Editing alone never stores: the parameter must still hold the row's raw value after
        // every key.
        EXPECT_EQ(dev.config.parameters[c.parameter], c.stored) << c.what << ": nothing stored";
    }
}

TEST_F(ItemTableTest, RemoteInputSkipsTheChangeoverSwitchAndRespectsTheSchedule) {
    // Equipment type 1: 3 and 4 need a heat pump with a changeover switch.
    dev.config.parameters[param::RemoteInput] = 2;
    // Each Edit starts again from the stored 2, since nothing is saved between the three calls.
    // Only the schedule or the equipment type changes which value an up step reaches.
    EXPECT_EQ(Edit(340, {kStepUp}), 2) << "5 and 6 need a non-programmable unit";
    SetParam(param::ScheduleType, 0);
    EXPECT_EQ(Edit(340, {kStepUp}), 5);
    SetParam(param::EquipmentType, 8);
    EXPECT_EQ(Edit(340, {kStepUp}), 3);
}

TEST_F(ItemTableTest, TheDayOfMonthStopsAtTheLengthOfTheMonth) {
    // Year 9 and year 8 stand for 2009 and 2008, per the message below. In February 2009 an up
    // step from 28 stays at 28, while in 2008 two steps from 28 stop at 29.
    SetParam(param::Month, 2);
    SetParam(param::Year, 9);
    SetParam(param::DayOfMonth, 28);
    EXPECT_EQ(Edit(150, {kStepUp}), 28);
    SetParam(param::Year, 8);
    EXPECT_EQ(Edit(150, {kStepUp, kStepUp}), 29) << "2008 is a leap year";
}

TEST_F(ItemTableTest, LoadingGivesTheViewsTheScreenShows) {
    struct Case {
        const char* what;
        int item;
        uint8_t parameter;
        uint8_t value;
        uint8_t celsius;
        int16_t tempView;
        int16_t offsetView;
    };
    // Temperature views are in 256ths of a degree and exist only in Celsius; Fahrenheit leaves
    // them NoValue. The Fahrenheit offset view is (stored - 3) * 256: stored 0 gives -768 and
    // stored 3 gives 0. This also explains why stored 6 in the editor test means +3.
    const Case cases[] = {
        {"whole degrees in Celsius", 343, param::SwitchHeatSetpoint, 60, 1, 60 * 256, NoValue},
        {"whole degrees in Fahrenheit", 343, param::SwitchHeatSetpoint, 60, 0, NoValue, NoValue},
        {"highest heat set point", 600, param::MaxHeatSetpoint, 90, 1, 90 * 256, NoValue},
        {"lowest cool set point", 610, param::MinCoolSetpoint, 50, 1, 50 * 256, NoValue},
        {"deadband in Celsius", 310, param::Deadband, 5, 1, 9574, NoValue},
        {"deadband in Fahrenheit", 310, param::Deadband, 5, 0, NoValue, NoValue},
        {"offset in Fahrenheit", 700, param::TemperatureOffset, 0, 0, NoValue, -768},
        {"offset 0 in Fahrenheit", 700, param::TemperatureOffset, 3, 0, NoValue, 0},
        {"offset in Celsius", 700, param::TemperatureOffset, 0, 1, 0x2000 - 691, -691},
        {"a plain number", 535, param::OverrideLimit, 3, 1, NoValue, NoValue},
    };
    for (const Case& c : cases) {
        PowerUp();
        dev.config.parameters[param::DisplayScale] = c.celsius;
        dev.config.parameters[c.parameter] = c.value;
        loadItem(dev, IndexOf(c.item));
        EXPECT_EQ(dev.installer.itemValue, c.value) << c.what;
        EXPECT_EQ(dev.installer.itemTempView, c.tempView) << c.what;
        EXPECT_EQ(dev.installer.itemOffsetView, c.offsetView) << c.what;
    }
}

// Views are computed only by loadItem and computeItemViews, not by editItem. After the up step the
// value is already 5, but the view keeps showing the stored 3 until computeItemViews runs.
TEST_F(ItemTableTest, EditingRecomputesTheViews) {
    dev.config.parameters[param::DisplayScale] = 1;
    dev.config.parameters[param::Deadband] = 3;
    const uint32_t index = IndexOf(310);
    loadItem(dev, index);
    EXPECT_EQ(dev.installer.itemTempView, 9113) << "a stored 3 shows until the first key";
    editItem(dev, index, kStepUp);
    computeItemViews(dev, index);
    // This equals the Celsius view of a stored deadband of 5 in the loading test, which matches
    // the up step from 3 landing on the floor of 5.
    EXPECT_EQ(dev.installer.itemTempView, 9574);
}

// Setup state 0 marks an unfinished first setup. The save queued before the loads is already gone
// from the count by the first check, so any count after that comes from loadItem.
TEST_F(ItemTableTest, ReachingTheEquipmentTypeCompletesTheFirstSetup) {
    SetSetupState(dev, 0);
    StoreSave(dev);
    StartTask(dev, Task::StoreSaveTask, 0);
    loadItem(dev, IndexOf(160));
    EXPECT_EQ(SetupState(dev), 0);
    EXPECT_EQ(TaskCount(dev, Task::StoreSaveTask), 0u);
    // Loading item 170, the next item after the schedule type, is what moves the setup state to 1
    // and queues exactly one store save.
    loadItem(dev, IndexOf(170));
    EXPECT_EQ(SetupState(dev), 1);
    EXPECT_EQ(TaskCount(dev, Task::StoreSaveTask), 1u);
    // One tick runs the queued save, so the new setup state reaches the user settings in the
    // store.
    Tick();
    EXPECT_EQ(dev.config.store.userSettings.a[usersetting::SetupState], 1) << "saved";
}

}  // namespace
