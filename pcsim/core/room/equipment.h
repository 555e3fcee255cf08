// What each of the seven relays does on the current equipment type, read from the
// configuration ROM's relay table (which logical outputs a relay serves) and the kinds of
// stage the control loop defines: the house model heats and cools with it, and the
// equipment panel names it.
#pragma once

#include <cstdint>
#include <string>

#include "core/device_host.h"

enum class RelayFunction : uint8_t {
    Unused,              // no output of this equipment type drives it
    Fan,                 // a single-speed fan
    FanLow,              // the speeds of a multi-speed fan
    FanMedium,
    FanHigh,
    ChangeoverValve,     // a heat pump's reversing valve
    CoolingCompressor,   // cools only
    HeatPumpCompressor,  // heats or cools, as the changeover valve stands
    HeatStage,           // a furnace stage, or electric heat of a conventional system
    AuxiliaryHeat,       // a heat pump's auxiliary heat
    EmergencyHeat,
    AuxiliaryAndEmergencyHeat,
};

struct RelayRole {
    RelayFunction function = RelayFunction::Unused;
    uint8_t stage = 0;      // the heat stage (1..3) of a HeatStage
    bool electric = false;  // a HeatStage of electric heat

    bool operator==(const RelayRole&) const = default;
};

struct EquipmentRoles {
    RelayRole relays[kRelayCount];
    int valveRelay = -1;  // the relay of the changeover valve, -1 when the type has none
};

// The roles on the device's equipment type now.
EquipmentRoles ReadEquipmentRoles(const Device& dev);

// "fan", "heat stage 1", "compressor (heat pump)", "changeover valve", "not used".
std::string RoleName(const RelayRole& role);

// Whether a relay's state closes it: 1 on, 0 off; a frozen relay (16) keeps what it was,
// which the caller remembers in `previous`.
bool RelayClosed(uint8_t state, bool previous);

// The changeover valve of a heat pump, read from its relay: true in the heating position.
bool ValveInHeatingPosition(const Device& dev, bool relayClosed);
