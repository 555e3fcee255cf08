// The room end to end through the firmware: the house model heated and cooled by the relays
// the control loop drives, read from the equipment type's relay table.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "clock/clock.h"
#include "config/config_rom.h"
#include "config/parameters.h"
#include "config/user_settings.h"
#include "control/outputs.h"
#include "core/deferred_frame.h"
#include "core/simulator_core.h"
#include "pcsim/started_core.h"
#include "schedule/evaluation.h"

namespace {

double Degrees(int16_t reading) {
    return reading / 256.0;
}

class HouseRoom : public StartedCore {
protected:
    // Runs whole minutes, calling `each` after every tick.
    void RunMinutes(int minutes, const std::function<void()>& each = {}) {
        for (int i = 0; i < minutes * kTicksPerMinute; ++i) {
            core.Tick();
            if (each) each();
        }
    }
    // Runs until the device's clock shows this time.
    void RunUntil(int hour, int minute, const std::function<void()>& each = {}) {
        while (dev().clock.hour != hour || dev().clock.minute != minute) {
            core.Tick();
            if (each) each();
        }
    }
};

TEST_F(HouseRoom, FurnaceCyclesAndHoldsTheOccupiedSetpointOnAColdDay) {
    SetTime(dev(), 8, 0, 0);
    House(20, 70);
    RunUntil(9, 0);  // an hour to settle
    const int furnace = RelayFromTable(dev(), out::Heat1);
    ASSERT_LT(furnace, kRelayCount);
    int starts = 0, near = 0, minutes = 0;
    uint8_t was = dev().control.relays[furnace].state;
    RunUntil(21, 0, [&] {
        if (occupancy(dev()) != 1) return;  // the default day has an hour's setback at noon
        const uint8_t now = dev().control.relays[furnace].state;
        starts += now == 1 && was == 0;
        was = now;
        if (dev().kernel.ticksRun % kTicksPerMinute == 0) {
            ++minutes;
            const double off = core.room().house.air - Degrees(dev().schedule.active.activeHeat);
            near += off > -1.0 && off < 1.0;
        }
    });
    const double startsPerHour = starts * 60.0 / minutes;
    EXPECT_GE(startsPerHour, 3.0);
    EXPECT_LE(startsPerHour, 8.0);
    EXPECT_GT(near, minutes * 9 / 10) << "of " << minutes << " occupied minutes";
}

TEST_F(HouseRoom, NightSetbackLetsTheRoomFallAndTheRecoveryRampBringsItBack) {
    SetTime(dev(), 21, 0, 0);
    House(30, 70);
    double coldest = 100;
    bool recovering = false;
    RunUntil(7, 48, [&] {
        coldest = std::min(coldest, core.room().house.air);
        recovering = recovering || (dev().occupancy.recoveryFlags & 1) != 0;
    });
    EXPECT_LT(coldest, 60.0);  // the 55 F setback let the room fall
    EXPECT_TRUE(recovering);
    // The ramp brought the room to the occupied setpoint 12 minutes before the period.
    EXPECT_GT(core.room().house.air, Degrees(dev().occupancy.heatTarget) - 1.0);
    RunUntil(8, 0);
    ASSERT_EQ(occupancy(dev()), 1);
    EXPECT_GT(core.room().house.air, Degrees(dev().schedule.active.activeHeat) - 1.0);
}

// A heat pump (equipment type 5) heats with its compressor and the changeover valve in the
// heating position, whichever way the installer set the valve's polarity.
class HeatPumpRoom : public HouseRoom, public ::testing::WithParamInterface<int> {};

TEST_P(HeatPumpRoom, ValveRelayIsInTheHeatingPositionWhileHeating) {
    const int polarity = GetParam();
    ASSERT_EQ(SetParameter(dev(), param::EquipmentType, 5), kParamOk);
    ASSERT_EQ(SetParameter(dev(), param::ValvePolarity, static_cast<uint8_t>(polarity)), kParamOk);
    SetTime(dev(), 9, 0, 0);
    House(40, 64);
    const int compressor = RelayFromTable(dev(), out::Heat1);
    const int valve = RelayFromTable(dev(), out::Valve);
    ASSERT_LT(valve, kRelayCount);
    ASSERT_EQ(RelayFromTable(dev(), out::Cool1), compressor);  // one compressor both ways
    // The valve output is inverted on its way to the relay when the polarity is 1.
    const uint8_t heatingPosition = polarity == 1 ? 1 : 0;
    int compressorTicks = 0, wrongValve = 0;
    RunMinutes(60, [&] {
        if (dev().control.relays[compressor].state != 1) return;
        ++compressorTicks;
        wrongValve += dev().control.relays[valve].state != heatingPosition;
    });
    EXPECT_GT(compressorTicks, 10 * kTicksPerMinute);
    EXPECT_EQ(wrongValve, 0);
    EXPECT_GT(core.room().house.air, 66.0);  // and the room warmed
}

INSTANTIATE_TEST_SUITE_P(Polarity, HeatPumpRoom, ::testing::Values(0, 1));

TEST_F(HouseRoom, CoolingModeOnAHotDayCools) {
    ASSERT_EQ(SetSystemMode(dev(), 3, 1), 1);  // Cool (1: allowed and set)
    SetTime(dev(), 9, 0, 0);
    House(95, 80);
    const int compressor = RelayFromTable(dev(), out::Cool1);
    ASSERT_LT(compressor, kRelayCount);
    int cooling = 0;
    RunMinutes(2 * 60, [&] { cooling += dev().control.relays[compressor].state == 1; });
    EXPECT_GT(cooling, 0);
    const double coolSetpoint = Degrees(dev().schedule.active.activeCool);
    EXPECT_LT(core.room().house.air, coolSetpoint + 1.0);
    EXPECT_GT(core.room().house.air, coolSetpoint - 2.0);  // cooled to the setpoint, not beyond
}

TEST_F(HouseRoom, EachSourceFeedsTheSensorsConverter) {
    const auto reading = [this] { return SensorReading(dev()); };
    EXPECT_EQ(reading(), 0x4500);  // fixed: the device's own 69.0 F
    RoomChange manual;
    manual.source = RoomSource::Manual;
    manual.temperature = 72.5;
    core.ChangeRoom(manual);
    EXPECT_EQ(reading(), 0x4880);
    RunMinutes(1);  // the firmware's next measurement takes it in
    EXPECT_EQ(dev().sensing.roomTemperature, 0x4880);

    RoomChange house;
    house.source = RoomSource::House;  // starts from what the sensor yields: nothing jumps
    core.ChangeRoom(house);
    EXPECT_DOUBLE_EQ(core.room().house.air, 72.5);
    EXPECT_DOUBLE_EQ(core.room().house.mass, 72.5);
    RunMinutes(30);  // 30 F outdoors and no heat asked for: the room cools
    EXPECT_LT(reading(), 0x4880);
    EXPECT_EQ(reading(), ToReading(core.room().house.sensor));

    RoomChange fixed;
    fixed.source = RoomSource::Fixed;
    core.ChangeRoom(fixed);
    EXPECT_EQ(reading(), 0x4500);
    ASSERT_EQ(SetParameter(dev(), param::RemoteInput, 2), kParamOk);
    EXPECT_EQ(reading(), 0x4B00);  // the second sensor's 75.0 F
}

TEST_F(HouseRoom, AFrozenRelayKeepsWhatItDid) {
    ASSERT_EQ(SetParameter(dev(), param::EquipmentType, 5), kParamOk);
    House(40, 64);
    RunMinutes(30);  // heating with the compressor, the valve in the heating position
    const int valve = RelayFromTable(dev(), out::Valve);
    ASSERT_TRUE(core.room().running.heating);
    // The valve's relay freezes (the firmware does so while the reading is faulty): the
    // compressor still heats, as the valve stays where it was.
    dev().control.relays[valve].state = kFrozen;
    core.Tick();
    EXPECT_TRUE(core.room().running.heating);
    EXPECT_FALSE(core.room().running.cooling);
}

}  // namespace
