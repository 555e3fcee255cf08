// The device record: every byte of mutable firmware state, one section per subsystem.
// A power-on reset is a fresh record, so several devices can run side by side.
#pragma once

#include "clock/clock_record.h"
#include "config/config_record.h"
#include "control/control_record.h"
#include "display/display_record.h"
#include "installer/installer_record.h"
#include "kernel/kernel_record.h"
#include "keypad/keypad_record.h"
#include "occupancy/occupancy_record.h"
#include "schedule/schedule_record.h"
#include "sensing/sensing_record.h"
#include "ui/ui_record.h"

struct Device {
    KernelRecord kernel;
    ConfigRecord config;
    ClockRecord clock;
    SensingRecord sensing;
    KeypadRecord keypad;
    DisplayRecord display;
    ScheduleRecord schedule;
    OccupancyRecord occupancy;
    ControlRecord control;
    UiRecord ui;
    InstallerRecord installer;

    // Not part of the device: the host's hooks, always last, survive a power-on reset and
    // are never part of a saved device.
    RendererHooks renderer;
    StoreHooks storeHooks;
};

// Puts every byte of the device back to its power-up value (the store included, which
// starts zeroed); keeps the host's hooks. The start-up and the tick are in wiring/wiring.h.
void PowerOnReset(Device& dev);

// A power cut: every byte back to its power-up value except the non-volatile store, which
// keeps its image, and the simulated sensor, which goes on reading the same room; keeps the
// host's hooks. The start-up (FirmwareStart) then runs as after any power-up.
void PowerCycle(Device& dev);
