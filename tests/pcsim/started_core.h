// A core started as the window starts it, its LCD drawn only when asked, with the room a
// test puts it in.
#pragma once

#include <gtest/gtest.h>

#include "config/config_rom.h"
#include "config/parameters.h"
#include "core/deferred_frame.h"
#include "core/room/house_model.h"
#include "core/room/room_model.h"
#include "core/simulator_core.h"

// The relay the ROM's relay table gives a logical output on the equipment type now (read
// here, not through the code under test).
inline int RelayFromTable(const Device& dev, int output) {
    const int type = GetParameter(dev, param::EquipmentType);
    return rom::ReadU8(rom::kRelayTable + (type - 1) * kLogicalOutputs + output);
}

class StartedCore : public ::testing::Test {
protected:
    void SetUp() override {
        core.Start();
        core.Repaint();
    }
    Device& dev() { return core.device(); }

    // The house model, `outdoor` F outside, its air, mass and sensor at `start` F.
    void House(double outdoor, double start) {
        RoomChange change;
        change.source = RoomSource::House;
        change.temperature = start;
        change.settings[HouseSettingIndex("outdoor")] = outdoor;
        core.ChangeRoom(change);
    }

    SimulatorCore core;
    DeferredFrame frame{core.device()};  // the LCD is not drawn at every tick
};
