// What the equipment panel shows, worked out from the device and its room: the seven relays
// with their roles on the equipment type, why a relay is not on yet, the temperatures, the
// setpoints and the control loop's state. The window draws it; its JSON form is the same
// panel for a web page, so no rule here is written twice.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/device_host.h"

class SimulatorCore;

struct RelayView {
    int number = 0;
    std::string role;   // "fan", "heat stage 1", "compressor (heat pump)", "not used"
    uint8_t state = 0;  // 0 off, 1 on, 16 frozen (left as it was)
    bool closed = false;
};

// A timer that holds equipment back (or keeps the fan running), in device minutes; not
// counting is a value below 0.
struct EquipmentCountdowns {
    double compressorOff = -1;  // the compressor's minimum off time
    double cycleLimiter = -1;   // until the cycle-rate limiter lets the next stage start
    double stageUp = -1;        // until a further stage may start
    double fanOff = -1;         // the fan runs on after heating or cooling
};

struct EquipmentView {
    // The device.
    std::string dateTime;  // "Mon 18 Jan 2010 6:05 PM", or "clock not set"
    int equipmentType = 1;
    std::string systemMode;  // the mode the control loop sees: "Heat", "Off", ...
    std::string fanMode;     // "On" or "Auto", the active one
    RelayView relays[kRelayCount];
    EquipmentCountdowns countdowns;

    // The room, temperatures in 1/256 F.
    std::string source;  // "fixed", "manual", "house"
    int16_t outdoor = 0;
    int16_t air = 0;
    int16_t mass = 0;
    int16_t sensor = 0;
    int16_t reading = 0;  // the firmware's, NoValue while it has none
    bool heating = false, cooling = false, fan = false, auxiliary = false;  // what runs

    // Setpoints and control.
    int16_t activeHeat = 0, activeCool = 0;
    int16_t heatTarget = 0, coolTarget = 0;
    bool recovery = false;  // a recovery ramp moves a target
    std::string side;       // "heating" or "cooling"
    int demandPercent = 0;
    int stagesOn = 0;
    bool wait = false;
    bool aux = false;
    std::string period;     // "Occupied1", "Unocc1", "Occupied2", "Unocc2"
    std::string occupancy;  // "occupied", "unoccupied", "neither"
    std::string hold;       // "none", "temporary until 10:00 AM", "permanent", ...
};

EquipmentView BuildEquipmentView(const SimulatorCore& core);

// The view as JSON; temperatures in 1/256 F, countdowns in minutes (null when not counting).
nlohmann::ordered_json EquipmentViewJson(const EquipmentView& view);

// "70.0 F" from 1/256 F ("--" for no reading).
std::string FormatTemperature(int16_t reading);
// "3.5 min", or "-" when not counting.
std::string FormatMinutes(double minutes);
