// A started device with helpers to put the control loop into a known situation.
#pragma once

#include "config/parameters.h"
#include "config/user_settings.h"
#include "control/control_loop.h"
#include "control/fan_valve.h"
#include "control/outputs.h"
#include "control/stage_control.h"
#include "support/schedule_fixture.h"

class ControlDevice : public ScheduleFixture {
protected:
    ControlLoop& loop() { return dev.control.loop; }

    void SetType(uint8_t type) {
        ASSERT_EQ(SetParameter(dev, param::EquipmentType, type), kParamOk);
    }
    void SetMode(uint8_t mode) { ASSERT_EQ(SetSystemMode(dev, mode, 1), 1); }
    void SetTargets(int16_t heat, int16_t cool) {
        dev.occupancy.heatTarget = heat;
        dev.occupancy.coolTarget = cool;
    }
    void SetRoom(int16_t t) { dev.sensing.roomTemperature = t; }

    // The side in control without a side change in this run.
    void Side(uint8_t coolMode) {
        loop().coolMode = coolMode;
        loop().modeChanged = 0;
    }

    // Relays all written and off, as after a full sequencer pass.
    void RelaysWrittenOff() {
        for (Relay& r : dev.control.relays) r = Relay{0, 1};
    }
};
