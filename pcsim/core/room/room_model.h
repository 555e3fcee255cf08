// The room the thermostat's sensor is in. Three sources feed the sensor's converter:
//   fixed   the device's own simulated sensor (69.0 F; 75.0 F when parameter 22 is 2)
//   manual  a temperature set by hand (the set-room step, the panel's slider)
//   house   the house model (house_model.h), heated and cooled by what the relays drive
// The temperature reaches the firmware only through the converter, so the measurement
// cycle, the offset and their timing stay the firmware's.
//
// The room's state and settings are plain values (no pointers, no heap), so a saved
// simulator is a copy of them.
#pragma once

#include <cstdint>
#include <optional>

#include "core/device_host.h"
#include "core/room/house_model.h"

enum class RoomSource : uint8_t { Fixed, Manual, House };

// "fixed", "manual", "house".
const char* RoomSourceName(RoomSource source);
std::optional<RoomSource> RoomSourceNamed(const char* name);

// What the equipment does to the room now.
struct EquipmentRunning {
    bool heating = false;
    bool cooling = false;
    bool fan = false;
    bool auxiliary = false;  // auxiliary or emergency heat
    double heatInput = 0;    // BTU/h into the air; negative while cooling
};

struct RoomModel {
    RoomSource source = RoomSource::Fixed;
    int16_t manualReading = 0x4500;  // 1/256 F, as set-room writes it
    HouseSettings settings;
    HouseTemperatures house;

    // What the relays ran at the last tick (every source: the panel and the chart show it).
    EquipmentRunning running;

    // Worked out from the above and kept, so that a tick does a few multiplications only.
    HouseStep step;
    bool stepCurrent = false;  // false after a setting changed
    HouseDrive drive;
    bool driveCurrent = false;
    uint64_t inputs[2] = {};  // the device's inputs `running` was worked out for
    bool inputsKnown = false;
    bool relayClosed[kRelayCount] = {};  // what each relay last did, for frozen relays
};

// A change of the room: each part given is applied, in this order.
struct RoomChange {
    std::optional<RoomSource> source;
    // manual: the temperature set by hand; house: the temperature its air, mass and sensor
    // start from (without it the house starts from what the sensor yields now).
    std::optional<double> temperature;
    std::optional<int16_t> manualReading;  // a raw converter value (set-room)
    std::optional<double> settings[kHouseSettingCount];  // in the order of HouseSettingTable()

    bool operator==(const RoomChange&) const = default;
};

// Applies a change and writes the converter reading it gives.
void ChangeRoom(RoomModel& room, Device& dev, const RoomChange& change);

// One 500 ms tick, after the firmware's: what the relays run is read as they stand now, the
// house advances with it, and the sensor's converter yields the room's reading.
void AdvanceRoom(RoomModel& room, Device& dev);

// The temperatures of the room now: the house's, or the one temperature of a fixed or
// manual room in all three.
HouseTemperatures RoomTemperatures(const RoomModel& room, const Device& dev);

// A temperature as the converter yields it: the nearest 1/256 F (a half rounds up, towards
// warmer), within -112.0 F .. 127.996 F, so that a cold house never reads as a faulty sensor.
int16_t ToReading(double degreesF);
