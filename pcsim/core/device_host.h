// The host interface: every part of the firmware the simulator shell uses, in one place. No
// other file of the shell includes a firmware header. The shell drives the device through
// the firmware's own entry points; the few places where it reaches past them are named
// below, each with its reason.
#pragma once

#include <cstdint>

// ---- The device and its entry points ----

// The device record, PowerOnReset, PowerCycle and FirmwareStart. The record's hooks, its
// last section, are the firmware's only way out: the shell's renderer installs itself in
// `renderer` (PaintBackground, RedrawAll), and the core in `storeHooks` (Saved, after every
// save of the non-volatile store, so --nvram keeps the image in its file).
#include "device.h"
// FirmwareStart and TickTasks (one 500 ms tick of the task table); TaskCount for the dump.
#include "kernel/tasks.h"
#include "wiring/wiring.h"
// KeyInput, and the key codes by name (key::Up .. key::SwitchB).
#include "keypad/key_table.h"
#include "keypad/keypad.h"
// dispatchUiEvent: each repaint of the window delivers event 0 the first time, then 1.
#include "ui/dispatcher.h"
// The start-up's first picture goes through the renderer hooks as the firmware's own
// drawing does (PaintBackground, RedrawAll), so whoever holds the hooks sees it.
#include "display/renderer_hooks.h"

// ---- Past the entry points, and why ----

// Scenario steps set what an installer sets on the device's own screens, without walking
// the keys there: installer parameters (GetParameter, SetParameter, the param:: numbers and
// the result codes) and the clock (SetTime, SetDateFromParameters).
#include "clock/calendar.h"
#include "clock/clock.h"
#include "config/parameters.h"

// A scenario's header configures its unit the way an installer does, before the unit starts
// (core/installed_parameters.h): the parameters are set on a unit on the bench, the
// installer leaves setup (ResumeAfterSetup: the system mode and the fan mode follow the
// equipment) and the store is saved (StoreSave); the unit then starts from that store, so
// every setting that the start-up alone reads takes effect.
#include "config/store.h"
#include "installer/installer_modes.h"

// The reference (--list-parameters) names the installer item that shows each parameter:
// itemNumber and itemParameter of the item table, read only.
#include "installer/installer_items.h"

// The simulated room: the shell's room (a temperature set by hand, or the house model) sets
// the value the sensor's converter yields, and the device's own measurement cycle samples it
// from then on. The fixed room gives the converters back their power-up values; the house
// starts from the value the sensor yields now (converter B when parameter 22 is 2).
inline void SetSensorReading(Device& dev, int16_t reading) {
    dev.sensing.sensor.converterA = reading;
    dev.sensing.sensor.converterB = reading;
}
inline void RestoreSensorReading(Device& dev) {
    const SimulatedSensor powerUp;
    dev.sensing.sensor.converterA = powerUp.converterA;
    dev.sensing.sensor.converterB = powerUp.converterB;
}
inline int16_t SensorReading(const Device& dev) {
    return GetParameter(dev, param::RemoteInput) == remote::SecondSensor
               ? dev.sensing.sensor.converterB
               : dev.sensing.sensor.converterA;
}

// The house model heats and cools the room with what the relays drive, and the equipment
// panel names each relay's role: which logical output a relay serves comes from the
// configuration ROM's relay table for the current equipment type (relayOfOutput), and the
// kind of each stage as the control loop defines it. The loop recomputes the kinds at each
// of its runs; the shell works them out on a scratch copy of the device, so that they fit
// the equipment type also before the loop's next run.
#include "control/outputs.h"
#include "control/stage_control.h"
// A heat pump heats or cools as its changeover valve stands: the relay read back through
// the valve polarity (ValveOutputFor).
#include "control/fan_valve.h"
inline void StageKindsNow(const Device& dev, uint8_t (&kinds)[kLogicalOutputs]) {
    Device scratch = dev;
    computeStageKinds(scratch);
    for (int i = 0; i < kLogicalOutputs; ++i) kinds[i] = scratch.control.loop.stageKind[i];
}

// The equipment panel explains why a stage has not started yet: it looks ahead with the
// control loop's own arithmetic (the side's stage thresholds, the limited demand, the
// limiter's coefficient and one 20-second step of it) how long the limiter holds the next
// stage back. sideTuning, stageThreshold, cycleLimitedDemand, cycleStepCoefficient and
// cycleAccumulatorStep come with stage_control.h.

// A recording names the device's date: the calendar of the clock's day count.
#include "clock/calendar.h"

// The device's memory and save states (record_layout.h): the store's stored copies
// (config.store) are the non-volatile image a power cut keeps, which --nvram puts in place
// before FirmwareStart and reads back after each save; a save state is every byte of the
// record before its hooks, copied out and back in whole.

// The pointer layer picks the key a switch button sends from the raw byte of parameter 22,
// as the device's wiring does; the read-back (GetParameter) may differ from it.
inline uint8_t RawParameter(const Device& dev, uint8_t n) { return dev.config.parameters[n]; }

// ---- Read only ----

// The renderer reads the segment map, ModelLevel, parameter 22 and the dispatcher's remote
// switch flags (ui.switchState, ui.switchUnoccupied); the LCD reader reads the segment map,
// the blink list and the panel's catalogue, digit positions and glyphs.
#include "display/glyphs.h"
#include "display/lcd_panel.h"
#include "display/segment_map.h"
#include "shared.h"

// The state dump reads the record's sections directly, and these procedures' answers;
// scenarios compare temperatures as the display rounds them (PrepareValue).
#include "display/numeric_fields.h"

#include "config/user_settings.h"
#include "control/status_frame.h"
#include "schedule/evaluation.h"
