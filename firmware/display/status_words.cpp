/*
 * Lights the status-row words several screens share, reading the stored settings, the clock and
 * the outputs. ShowFanHome picks the single-speed or multi-speed word tables. Afterwards it
 * adjusts the automatic fan speed when the installer fixed the speed.
 */
#include "display/status_words.h"

#include <initializer_list>

#include "config/parameters.h"
#include "config/user_settings.h"
#include "control/fan_valve.h"
#include "control/outputs.h"
#include "device.h"
#include "display/lcd_panel.h"
#include "display/segment_map.h"

namespace {


}  // namespace

const uint32_t* FanSpeedWords(const Device& dev) {
    return HasTwoSpeedFan(dev) ? FanSpeedWordTwoSpeed : FanSpeedWordThreeSpeed;
}

void ShowSystemAndFanLabel(Device& dev) {
    SetSegment(dev, seg::LabelSystem);
    // This is the same condition the system-and-fan screen uses to offer the fan.
    if (HasFan(dev) && (Programmable(dev) || dev.ui.switchUnoccupied == 1)) {
        SetSegment(dev, seg::LabelAmpersand);
        SetSegment(dev, seg::LabelSystemFan);
    }
}

void ShowToday(Device& dev) {
    // The modulo keeps the index inside the seven day names.
    SetSegment(dev, DayName[dev.clock.weekday % 7]);
}

void ShowSystemMode(Device& dev, uint8_t mode) {
    SetSegment(dev, seg::StatusSystem);
    // A mode above 4 lights only "System".
    if (mode > 4) return;
    SetSegment(dev, SystemModeWord[mode]);
    if (mode == 0) SetSegment(dev, seg::ModeHeat);  // "Em Heat"
}

void ShowFanHome(Device& dev) {
    if (HasSingleSpeedFan(dev)) {
        SetSegment(dev, seg::StatusFan);
        const uint8_t mode = StoredFanMode(dev);
        if (mode < 2) SetSegment(dev, FanModeWord[mode]);
    } else if (HasMultiSpeedFan(dev)) {
        SetSegment(dev, seg::StatusFan);
        const uint8_t autoSpeed = AutoFanSpeedValue(dev);
        const uint8_t speed = StoredFanSpeed(dev);
        // Speeds up to the automatic value have a word. For example, a chosen speed below it, with
        // autoFanSpeed set, also lights "Fan Auto".
        if (speed <= autoSpeed) SetSegment(dev, FanSpeedWords(dev)[speed]);
        // Auto running at a chosen speed reads for example "Fan Auto Hi".
        if (speed < autoSpeed && dev.control.fan.autoFanSpeed == 1) SetSegment(dev, seg::FanAuto);
    }
    // This runs after the words above are drawn, which read the setting before this call.
    if (GetParameter(dev, param::FanSpeedFixed) == 1)
        SetAutoFanSpeed(dev, AutoFanSpeedOffered(dev) ? 1 : 0);
}

void ShowEquipmentStatus(Device& dev) {
    const ControlLoop& loop = dev.control.loop;
    if (loop.waitIndicator) SetSegment(dev, seg::Wait);
    // Cooling returns early, so "Aux" and "Heat On" never appear beside "Cool On"; "Wait" can go
    // with either.
    if (OutputOn(dev, out::Cool1) || OutputOn(dev, out::Cool2)) {
        SetSegment(dev, seg::EquipmentCool);
        SetSegment(dev, seg::CoolOn);
        return;
    }
    // "Aux" can show without "Heat On" when only the second emergency-heat output is on.
    if (OutputOn(dev, out::EmHeat2) || loop.auxIndicator) SetSegment(dev, seg::Aux);
    if (OutputOn(dev, out::Heat1) || OutputOn(dev, out::Heat2) || OutputOn(dev, out::Heat3) ||
        OutputOn(dev, out::EmHeat1)) {
        SetSegment(dev, seg::EquipmentHeat);
        SetSegment(dev, seg::HeatOn);
    }
}
