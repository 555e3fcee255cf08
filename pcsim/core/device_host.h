// The host interface: every part of the firmware the simulator shell uses, in one place. No
// other file of the shell includes a firmware header. The shell drives the device through
// the firmware's own entry points; the few places where it reaches past them are named
// below, each with its reason.
#pragma once

#include <cstdint>

// ---- The device and its entry points ----

// The device record, PowerOnReset and FirmwareStart. The record's `renderer` hooks are the
// firmware's only way out: the shell's renderer installs itself there (PaintBackground,
// RedrawAll).
#include "device.h"
// FirmwareStart and TickTasks (one 500 ms tick of the task table); TaskCount for the dump.
#include "kernel/tasks.h"
#include "wiring/wiring.h"
// KeyInput, and the key codes by name (key::Up .. key::SwitchB).
#include "keypad/key_table.h"
#include "keypad/keypad.h"
// dispatchUiEvent: each repaint of the window delivers event 0 the first time, then 1.
#include "ui/dispatcher.h"

// ---- Past the entry points, and why ----

// Scenario steps set what an installer sets on the device's own screens, without walking
// the keys there: installer parameters (GetParameter, SetParameter, the param:: numbers and
// the result codes) and the clock (SetTime, SetDateFromParameters).
#include "clock/clock.h"
#include "config/parameters.h"

// The reference (--list-parameters) names the installer item that shows each parameter:
// itemNumber and itemParameter of the item table, read only.
#include "installer/installer_items.h"

// The simulated room: a scenario sets the value the sensor's converter yields, and the
// device's own measurement cycle samples it from then on (the set-room step).
inline void SetSensorReading(Device& dev, int16_t reading) {
    dev.sensing.sensor.converterA = reading;
    dev.sensing.sensor.converterB = reading;
}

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

// The state dump reads the record's sections directly, and these procedures' answers.
#include "config/user_settings.h"
#include "control/status_frame.h"
#include "schedule/evaluation.h"
