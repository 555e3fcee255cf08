/*
 * Works out what each relay does by inverting the relay table: for every logical output,
 * relayOfOutput names its relay, and the output and its stage kind set flags in that relay's
 * Served entry. A second pass picks one function per relay by a fixed precedence, valve first and
 * fan speeds last. RoleName gives the panel's text for a role, RelayClosed reads a relay state
 * that may be frozen, and ValveInHeatingPosition reads the changeover valve through
 * ValveOutputFor.
 */
#include "core/room/equipment.h"

namespace {

bool IsCoolingOutput(int output) {
    return output >= out::Cool1 && output <= out::Cool1 + 2;
}
bool IsHeatingOutput(int output) {
    return output >= out::Heat1 && output <= out::Heat3;
}
bool IsEmergencyOutput(int output) {
    return output == out::EmHeat1 || output == out::EmHeat2;
}

// What the outputs a relay serves make of it.
struct Served {
    bool valve = false, fanLow = false, fanMedium = false, fanHigh = false;
    bool cooling = false, compressorHeat = false, auxiliary = false, emergency = false;
    uint8_t heatStage = 0;  // the first furnace or electric stage
    bool electric = false;
};

}  // namespace

EquipmentRoles ReadEquipmentRoles(const Device& dev) {
    uint8_t kinds[kLogicalOutputs];
    StageKindsNow(dev, kinds);
    const bool heatPump = EquipmentClass(dev) != 0;
    Served served[kRelayCount];
    bool multiSpeedFan = false;
    for (uint8_t output = 0; output < kLogicalOutputs; ++output) {
        const uint8_t relay = relayOfOutput(dev, output);
        // An output whose relay number is kRelayCount or higher drives no relay and is skipped.
        if (relay >= kRelayCount) continue;
        Served& s = served[relay];
        const uint8_t kind = kinds[output];
        if (output == out::Valve) s.valve = true;
        if (output == out::FanLow) s.fanLow = true;
        // A medium or high fan output on any relay makes the whole type multi-speed, which decides
        // below whether a low-speed relay is FanLow or Fan.
        if (output == out::FanMedium) s.fanMedium = multiSpeedFan = true;
        if (output == out::FanHigh) s.fanHigh = multiSpeedFan = true;
        if (IsCoolingOutput(output)) s.cooling = true;
        if (IsEmergencyOutput(output)) s.emergency = true;
        // A heating output whose stage kind is kNoStage gives its relay no role.
        if (IsHeatingOutput(output) && kind != kNoStage) {
            if (kind == kCompressorStage) {
                s.compressorHeat = true;
            } else if (heatPump) {
                s.auxiliary = true;  // the electric stage after a heat pump's compressor
            } else if (s.heatStage == 0) {
                s.heatStage = static_cast<uint8_t>(output - out::Heat1 + 1);
                s.electric = kind == kElectricHeatStage;
            }
        }
    }

    EquipmentRoles roles;
    for (int r = 0; r < kRelayCount; ++r) {
        const Served& s = served[r];
        RelayRole& role = roles.relays[r];
        // The chain's order is the precedence: a relay serving both the valve and a compressor
        // output is the valve.
        if (s.valve) {
            role.function = RelayFunction::ChangeoverValve;
            roles.valveRelay = r;
        } else if (s.compressorHeat) {
            role.function = RelayFunction::HeatPumpCompressor;
        } else if (s.cooling) {
            role.function = RelayFunction::CoolingCompressor;
        } else if (s.heatStage != 0) {
            role = {RelayFunction::HeatStage, s.heatStage, s.electric};
        } else if (s.auxiliary || s.emergency) {
            // Auxiliary true with emergency false gives AuxiliaryHeat; both true give the combined
            // role.
            role.function = s.auxiliary && s.emergency ? RelayFunction::AuxiliaryAndEmergencyHeat
                            : s.auxiliary              ? RelayFunction::AuxiliaryHeat
                                                       : RelayFunction::EmergencyHeat;
        } else if (s.fanHigh) {
            role.function = RelayFunction::FanHigh;
        } else if (s.fanMedium) {
            role.function = RelayFunction::FanMedium;
        } else if (s.fanLow) {
            role.function = multiSpeedFan ? RelayFunction::FanLow : RelayFunction::Fan;
        }
    }
    return roles;
}

std::string RoleName(const RelayRole& role) {
    switch (role.function) {
        case RelayFunction::Unused: return "not used";
        case RelayFunction::Fan: return "fan";
        case RelayFunction::FanLow: return "fan low speed";
        case RelayFunction::FanMedium: return "fan medium speed";
        case RelayFunction::FanHigh: return "fan high speed";
        case RelayFunction::ChangeoverValve: return "changeover valve";
        case RelayFunction::CoolingCompressor: return "compressor (cooling)";
        case RelayFunction::HeatPumpCompressor: return "compressor (heat pump)";
        case RelayFunction::HeatStage:
            return "heat stage " + std::to_string(role.stage) + (role.electric ? " (electric)" : "");
        case RelayFunction::AuxiliaryHeat: return "auxiliary heat";
        case RelayFunction::EmergencyHeat: return "emergency heat";
        case RelayFunction::AuxiliaryAndEmergencyHeat: return "auxiliary and emergency heat";
    }
    return "not used";
}

bool RelayClosed(uint8_t state, bool previous) {
    // kFrozen is tested first; any other non-zero state closes the relay.
    if (state == kFrozen) return previous;
    return state != 0;
}

bool ValveInHeatingPosition(const Device& dev, bool relayClosed) {
    // The relay's closed state goes in as 1 or 0, and a result of 0 is the heating position.
    return ValveOutputFor(dev, relayClosed ? 1 : 0) == 0;
}
