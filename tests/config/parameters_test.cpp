/*
 * Exercises the parameter accessors on a fresh device. GetParameter clamps what is stored, and
 * CheckParameter and SetParameter apply the same range and not-allowed rules. SetParameter also
 * rewrites dependent parameters and arms the store save, display refresh and schedule tasks when a
 * value really changes. Several rules depend on the equipment type or the schedule type. The tests
 * therefore write parameters[] directly to build a situation, then read back through the
 * accessors.
 */
#include <gtest/gtest.h>

#include "config/parameters.h"
#include "config/user_settings.h"
#include "support/device_fixture.h"

namespace {

class Parameters : public FreshDevice {
protected:
    // Starting each task with a count of 0 clears it, so the Armed checks that follow see only
    // what the call under test armed.
    void StopTasks() {
        for (Task t : {Task::StoreSaveTask, Task::DisplayRefreshTask, Task::ScheduleTask})
            StartTask(dev, t, 0);
    }
};

TEST_F(Parameters, GetClampsStoredBytes) {
    dev.config.parameters[param::Deadband] = 200;  // above 127 counts as below the minimum
    EXPECT_EQ(GetParameter(dev, param::Deadband), 2);
    // 12 is above the maximum, so the maximum 9 comes back.
    dev.config.parameters[param::Deadband] = 12;
    EXPECT_EQ(GetParameter(dev, param::Deadband), 9);
    dev.config.parameters[param::RemoteInput] = 9;  // read raw
    EXPECT_EQ(GetParameter(dev, param::RemoteInput), 9);
}

TEST_F(Parameters, SpecialCasesFollowTheEquipmentClass) {
    dev.config.parameters[param::EquipmentType] = 5;
    dev.config.parameters[param::HeatCycleRate] = 12;
    dev.config.parameters[param::CoolCycleRate] = 4;
    dev.config.parameters[param::ElectricHeat] = 1;
    // On type 5 the heat cycle rate reads the stored cool cycle rate (4, not 12), and electric
    // heat reads 0 even though 1 is stored.
    EXPECT_EQ(GetParameter(dev, param::HeatCycleRate), 4);
    EXPECT_EQ(GetParameter(dev, param::ElectricHeat), 0);

    dev.config.parameters[param::AutoChangeover] = 1;
    dev.config.parameters[param::EquipmentType] = 4;  // no heating
    // Auto changeover reads 0 on types 4 and 3, and the stored 1 on type 1.
    EXPECT_EQ(GetParameter(dev, param::AutoChangeover), 0);
    dev.config.parameters[param::EquipmentType] = 3;  // no cooling
    EXPECT_EQ(GetParameter(dev, param::AutoChangeover), 0);
    dev.config.parameters[param::EquipmentType] = 1;
    EXPECT_EQ(GetParameter(dev, param::AutoChangeover), 1);
}

TEST_F(Parameters, EquipmentClassAndPredicates) {
    // One row of expected class, cooling, emergency heat, heat kind and fan per type 1..11.
    struct Row {
        uint8_t type, cls;
        bool cooling, emHeat;
        uint8_t heatKind;
        bool fan;
    };
    const Row rows[] = {
        {1, 0, true, false, 1, true},  {2, 0, false, false, 1, false}, {3, 0, false, false, 1, true},
        {4, 0, true, false, 0, true},  {5, 1, true, false, 1, true},   {6, 1, true, true, 2, true},
        {7, 0, true, false, 1, true},  {8, 1, true, false, 1, true},   {9, 1, true, true, 2, true},
        {10, 1, true, false, 1, true}, {11, 1, true, true, 2, true},
    };
    for (const Row& r : rows) {
        dev.config.parameters[param::EquipmentType] = r.type;
        EXPECT_EQ(EquipmentClass(dev), r.cls) << int(r.type);
        EXPECT_EQ(HasCooling(dev), r.cooling) << int(r.type);
        EXPECT_EQ(HasEmergencyHeat(dev), r.emHeat) << int(r.type);
        EXPECT_EQ(HeatKind(dev), r.heatKind) << int(r.type);
        EXPECT_EQ(HasFan(dev), r.fan) << int(r.type);
    }
    // For these two types outside 1..11, the class equals the stored type: 0 gives 0 and 14 gives
    // 14.
    dev.config.parameters[param::EquipmentType] = 0;
    EXPECT_EQ(EquipmentClass(dev), 0);
    dev.config.parameters[param::EquipmentType] = 14;
    EXPECT_EQ(EquipmentClass(dev), 14);
}

TEST_F(Parameters, CheckAndSetRefuseInvalidValues) {
    struct Case {
        // result is the code that both CheckParameter and SetParameter must return for value on
        // parameter n.
        uint8_t n, value, result;
    };
    const Case cases[] = {
        {param::ScheduleType, 2, kParamNotAllowed},
        {param::SwitchDelay, 1, kParamNotAllowed},
        {param::EquipmentType, 12, kParamAboveMaximum},
        {param::EquipmentType, 0, kParamBelowMinimum},
        {param::Deadband, 200, kParamBelowMinimum},
        {param::CompressorMinOff, 1, kParamNotAllowed},
        {param::PeriodsPerDay, 3, kParamNotAllowed},
        {param::RemoteInput, 4, kParamNotAllowed},     // type 1 has no changeover switch
        {param::RemoteInput, 5, kParamAboveMaximum},   // programmable units refuse 5 and 6
        {param::RemoteInput, 2, kParamOk},
    };
    // The cases share one device. Only the last case, RemoteInput 2, is accepted, so no earlier
    // case changes what the later ones see.
    for (const Case& c : cases) {
        EXPECT_EQ(CheckParameter(dev, c.n, c.value), c.result) << int(c.n) << "=" << int(c.value);
        const uint8_t before = dev.config.parameters[c.n];
        const uint8_t result = SetParameter(dev, c.n, c.value);
        EXPECT_EQ(result, c.result);
        // A refused value must leave the stored byte as it was.
        if (result != kParamOk) {
            EXPECT_EQ(dev.config.parameters[c.n], before);
        }
    }
    dev.config.parameters[param::EquipmentType] = 8;
    // Type 8 accepts remote input 4, which type 1 refused above.
    EXPECT_EQ(CheckParameter(dev, param::RemoteInput, 4), kParamOk);
}

TEST_F(Parameters, EquipmentTypeChangeResetsDependentsAndArmsTasks) {
    StopTasks();
    // Changing the type to 5 writes new values into the dependent parameters and arms all three
    // tasks that StopTasks cleared.
    ASSERT_EQ(SetParameter(dev, param::EquipmentType, 5), kParamOk);
    const uint8_t* p = dev.config.parameters;
    EXPECT_EQ(p[param::AutoChangeover], 1);
    EXPECT_EQ(p[param::ElectricHeat], 1);
    EXPECT_EQ(p[param::CompressorMinOff], 5);
    EXPECT_EQ(p[param::CoolCycleRate], 3);
    EXPECT_EQ(p[param::HeatCycleRate], 5);
    EXPECT_EQ(p[param::EmHeatCycleRate], 9);
    EXPECT_TRUE(Armed(Task::StoreSaveTask));
    EXPECT_TRUE(Armed(Task::DisplayRefreshTask));
    EXPECT_TRUE(Armed(Task::ScheduleTask));

    ASSERT_EQ(SetParameter(dev, param::EquipmentType, 8), kParamOk);
    // Type 8 sets auto changeover and compressor minimum off time back to 0.
    EXPECT_EQ(p[param::AutoChangeover], 0);
    EXPECT_EQ(p[param::CompressorMinOff], 0);
    dev.config.parameters[param::RemoteInput] = 3;
    SetFanSpeed(dev, 1);
    // Type 10 also clears remote input 3 and drops the stored fan speed from medium (1) to 0.
    ASSERT_EQ(SetParameter(dev, param::EquipmentType, 10), kParamOk);
    EXPECT_EQ(p[param::RemoteInput], 0);  // the changeover switch leaves with types 8 and 9
    EXPECT_EQ(StoredFanSpeed(dev), 0);    // medium does not exist on a two-speed fan
}

TEST_F(Parameters, WritingTheCurrentValueArmsNothing) {
    StopTasks();
    // Writing the value GetParameter already returns is accepted, but it arms neither the save nor
    // the schedule task.
    EXPECT_EQ(SetParameter(dev, param::Deadband, GetParameter(dev, param::Deadband)), kParamOk);
    EXPECT_FALSE(Armed(Task::StoreSaveTask));
    EXPECT_FALSE(Armed(Task::ScheduleTask));
}

TEST_F(Parameters, DateRulesKeepTheDateConsistent) {
    // Year 90 followed by century 21 cuts the year to 78, the maximum in that century: 79 is
    // refused and 0 is accepted.
    ASSERT_EQ(SetParameter(dev, param::Year, 90), kParamOk);
    ASSERT_EQ(SetParameter(dev, param::Century, 21), kParamOk);
    EXPECT_EQ(GetParameter(dev, param::Year), 78);
    EXPECT_EQ(CheckParameter(dev, param::Year, 79), kParamAboveMaximum);
    EXPECT_EQ(CheckParameter(dev, param::Year, 0), kParamOk);

    // In century 20 with year 5, the day limit follows the month. Day 31 is refused in June and
    // accepted in January, and moving to February cuts it to 28.
    ASSERT_EQ(SetParameter(dev, param::Century, 20), kParamOk);
    ASSERT_EQ(SetParameter(dev, param::Year, 5), kParamOk);
    ASSERT_EQ(SetParameter(dev, param::DayOfMonth, 31), kParamAboveMaximum);  // June
    ASSERT_EQ(SetParameter(dev, param::Month, 1), kParamOk);
    ASSERT_EQ(SetParameter(dev, param::DayOfMonth, 31), kParamOk);
    ASSERT_EQ(SetParameter(dev, param::Month, 2), kParamOk);
    EXPECT_EQ(GetParameter(dev, param::DayOfMonth), 28);
    // Century 20 refuses year 0, which century 21 accepted above.
    EXPECT_EQ(CheckParameter(dev, param::Year, 0), kParamBelowMinimum);
}

TEST_F(Parameters, RemoteInputOnNonProgrammableUnitSetsTheSwitchOption) {
    // Schedule type 0 makes the unit non-programmable and its hold permanent.
    ASSERT_EQ(SetParameter(dev, param::ScheduleType, 0), kParamOk);
    EXPECT_EQ(HoldType(dev), kHoldPermanent);
    dev.ui.switchUnoccupied = 1;
    // Remote input 5 sets switch option 1 and clears switchUnoccupied; input 1 sets the option
    // back to 0.
    ASSERT_EQ(SetParameter(dev, param::RemoteInput, 5), kParamOk);
    EXPECT_EQ(GetParameter(dev, param::SwitchOption), 1);
    EXPECT_EQ(dev.ui.switchUnoccupied, 0);
    ASSERT_EQ(SetParameter(dev, param::RemoteInput, 1), kParamOk);
    EXPECT_EQ(GetParameter(dev, param::SwitchOption), 0);
    ASSERT_EQ(SetParameter(dev, param::RemoteInput, 6), kParamOk);
    // Schedule type 4 makes the unit programmable again, which resets the stored remote input 6 to
    // 0.
    ASSERT_EQ(SetParameter(dev, param::ScheduleType, 4), kParamOk);
    EXPECT_EQ(GetParameter(dev, param::RemoteInput), 0);  // 5 and 6 need a non-programmable unit
}

}  // namespace
