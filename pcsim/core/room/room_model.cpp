/*
 * Feeds the thermostat's sensor from the chosen room source at each tick. AdvanceRoom packs the
 * relay states and the other inputs into two words, and works out which equipment runs and its
 * heat input only when those words differ from the stored ones. For the house source it rebuilds
 * the cached discrete step after a setting change, and the input drive after the step or the
 * equipment changes. It then advances the house and writes the sensor's reading through ToReading.
 * ChangeRoom applies edits to settings, source and temperature, clears the caches they invalidate
 * and writes the resulting reading at once.
 */
#include "core/room/room_model.h"

#include <cstring>
#include <type_traits>

#include "core/room/equipment.h"

static_assert(std::is_trivially_copyable_v<RoomModel>, "a saved simulator copies the room");

namespace {

// Each tick advances the house by half a second.
constexpr double kTickSeconds = 0.5;
constexpr int16_t kLowestReading = -28672;  // -112.0 F: anything colder reads as faulty

double Degrees(int16_t reading) {
    // 1/256 F to degrees: 17920 gives 70.0 F.
    return reading / 256.0;
}

// The device inputs the equipment's effect depends on: the relays' states, the heating and
// cooling outputs the relay layer applied (which tell a heat pump without a valve relay which
// way its compressor runs), and the raw equipment type, valve polarity and electric-heat
// parameters. Read at every tick, so packed into two words in registers and compared.
struct DeviceInputs {
    uint64_t relays;  // the seven relay states and the applied cooling output
    uint64_t rest;    // the applied heating outputs and the three parameters
};

DeviceInputs ReadInputs(const Device& dev) {
    const Relay* relay = dev.control.relays;
    const LogicalOutput* logical = dev.control.logical;
    // Puts a value in byte `place` of the word: relay r in byte r, the cooling output in byte 7.
    const auto at = [](uint64_t byte, int place) { return byte << (8 * place); };
    DeviceInputs in{};
    for (int r = 0; r < kRelayCount; ++r) in.relays |= at(relay[r].state, r);
    in.relays |= at(logical[out::Cool1].applied, 7);
    in.rest = at(logical[out::Heat1].applied, 0) | at(logical[out::Heat2].applied, 1) |
              at(logical[out::Heat3].applied, 2) |
              at(RawParameter(dev, param::EquipmentType), 3) |
              at(RawParameter(dev, param::ValvePolarity), 4) |
              at(RawParameter(dev, param::ElectricHeat), 5);
    return in;
}

// A heat pump's compressor without a valve relay runs the way its applied output asks.
bool CompressorHeats(const Device& dev, int relay) {
    // The compressor heats when any applied heating output maps to this relay; otherwise it counts
    // as cooling.
    for (const uint8_t output : {out::Heat1, out::Heat2, out::Heat3})
        if (relayOfOutput(dev, output) == relay && dev.control.logical[output].applied != 0)
            return true;
    return false;
}

EquipmentRunning WorkOutRunning(RoomModel& room, const Device& dev) {
    const EquipmentRoles roles = ReadEquipmentRoles(dev);
    bool closed[kRelayCount];
    for (int r = 0; r < kRelayCount; ++r) {
        // The last closed state is passed in and stored again, so the next evaluation can fall
        // back on it.
        closed[r] = RelayClosed(dev.control.relays[r].state, room.relayClosed[r]);
        room.relayClosed[r] = closed[r];
    }
    const HouseSettings& s = room.settings;
    EquipmentRunning run;
    // Heat input sums over every closed relay. With the defaults, a heat stage and auxiliary heat
    // together give 50000+34000 = 84000 BTU/h, and a cooling compressor subtracts 36000.
    for (int r = 0; r < kRelayCount; ++r) {
        if (!closed[r]) continue;
        switch (roles.relays[r].function) {
            case RelayFunction::Fan:
            case RelayFunction::FanLow:
            case RelayFunction::FanMedium:
            case RelayFunction::FanHigh:
                run.fan = true;
                break;
            case RelayFunction::CoolingCompressor:
                run.cooling = true;
                run.heatInput -= s.cooling;
                break;
            case RelayFunction::HeatPumpCompressor: {
                const bool heats = roles.valveRelay >= 0
                                       ? ValveInHeatingPosition(dev, closed[roles.valveRelay])
                                       : CompressorHeats(dev, r);
                if (heats) {
                    run.heating = true;
                    // The heat pump's output is scaled by the capacity factor at the current
                    // outdoor setting.
                    run.heatInput += s.heatPump * HeatPumpCapacityFactor(s.outdoor);
                } else {
                    run.cooling = true;
                    run.heatInput -= s.cooling;
                }
                break;
            }
            case RelayFunction::HeatStage:
                run.heating = true;
                run.heatInput += s.furnace;
                break;
            case RelayFunction::AuxiliaryHeat:
            case RelayFunction::EmergencyHeat:
            case RelayFunction::AuxiliaryAndEmergencyHeat:
                run.heating = run.auxiliary = true;
                run.heatInput += s.auxHeat;
                break;
            case RelayFunction::ChangeoverValve:
            case RelayFunction::Unused:
                break;
        }
    }
    return run;
}

// Rare (a relay switched): out of the tick's way.
[[gnu::noinline]] void InputsChanged(RoomModel& room, const Device& dev, DeviceInputs inputs) {
    room.inputs[0] = inputs.relays;
    room.inputs[1] = inputs.rest;
    room.inputsKnown = true;
    room.running = WorkOutRunning(room, dev);
    room.driveCurrent = false;
}

void WriteReading(const RoomModel& room, Device& dev) {
    switch (room.source) {
        // The fixed source hands the converter back to the device's own simulated sensor.
        case RoomSource::Fixed: RestoreSensorReading(dev); break;
        case RoomSource::Manual: SetSensorReading(dev, room.manualReading); break;
        case RoomSource::House: SetSensorReading(dev, ToReading(room.house.sensor)); break;
    }
}

}  // namespace

const char* RoomSourceName(RoomSource source) {
    switch (source) {
        case RoomSource::Fixed: return "fixed";
        case RoomSource::Manual: return "manual";
        case RoomSource::House: return "house";
    }
    // Any value outside the three sources is named "fixed".
    return "fixed";
}

std::optional<RoomSource> RoomSourceNamed(const char* name) {
    // An unknown name gives nullopt.
    for (const RoomSource s : {RoomSource::Fixed, RoomSource::Manual, RoomSource::House})
        if (std::strcmp(name, RoomSourceName(s)) == 0) return s;
    return std::nullopt;
}

void ChangeRoom(RoomModel& room, Device& dev, const RoomChange& change) {
    const auto table = HouseSettingTable();
    for (int i = 0; i < kHouseSettingCount; ++i) {
        if (!change.settings[i]) continue;
        // Writes through the table's pointer to member. Any setting change marks the step stale
        // and forces `running` to be worked out again with the new capacities.
        room.settings.*table[static_cast<size_t>(i)].field = *change.settings[i];
        room.stepCurrent = false;
        room.inputsKnown = false;
    }
    if (change.source && *change.source != room.source) {
        // The new source starts from what the sensor yields now: nothing jumps.
        const double now = Degrees(SensorReading(dev));
        if (*change.source == RoomSource::House) room.house = {now, now, now};
        if (*change.source == RoomSource::Manual) room.manualReading = SensorReading(dev);
        room.source = *change.source;
    }
    if (change.temperature) {
        const double t = *change.temperature;
        if (room.source == RoomSource::Manual) room.manualReading = ToReading(t);
        // Applies to the source in force after any switch above; a fixed room ignores it.
        if (room.source == RoomSource::House) room.house = {t, t, t};
    }
    if (change.manualReading) room.manualReading = *change.manualReading;
    // Written at once, so the firmware's next conversion sees the change without waiting for a
    // tick.
    WriteReading(room, dev);
}

void AdvanceRoom(RoomModel& room, Device& dev) {
    const DeviceInputs inputs = ReadInputs(dev);
    // Done before the source switch, so `running` stays current for fixed and manual rooms too,
    // where the panel and chart still show it.
    if (!room.inputsKnown || inputs.relays != room.inputs[0] || inputs.rest != room.inputs[1])
        InputsChanged(room, dev, inputs);
    switch (room.source) {
        case RoomSource::Fixed:
            return;
        case RoomSource::Manual:
            SetSensorReading(dev, room.manualReading);
            return;
        case RoomSource::House:
            break;
    }
    if (!room.stepCurrent) {
        // Rebuilding the step invalidates the drive computed from the old one.
        room.step = DiscretiseHouse(room.settings, kTickSeconds);
        room.stepCurrent = true;
        room.driveCurrent = false;
    }
    if (!room.driveCurrent) {
        room.drive = DriveFor(room.step, room.running.heatInput, room.settings.outdoor);
        room.driveCurrent = true;
    }
    AdvanceHouse(room.house, room.step, room.drive);
    SetSensorReading(dev, ToReading(room.house.sensor));
}

HouseTemperatures RoomTemperatures(const RoomModel& room, const Device& dev) {
    if (room.source == RoomSource::House) return room.house;
    const double t =
        Degrees(room.source == RoomSource::Manual ? room.manualReading : SensorReading(dev));
    return {t, t, t};
}

int16_t ToReading(double degreesF) {
    const double scaled = degreesF * 256.0 + 0.5;
    // A comparison with NaN is false, so NaN takes this branch as well.
    if (!(scaled >= kLowestReading)) return kLowestReading;  // NaN too
    if (scaled >= 32767.0) return 32767;
    auto whole = static_cast<int32_t>(scaled);  // towards zero
    // With the +0.5 above this is round half up: -1.3 gives -0.8, which casts to 0 and then drops
    // to -1.
    if (whole > scaled) --whole;                // so: towards minus infinity
    return static_cast<int16_t>(whole);
}
