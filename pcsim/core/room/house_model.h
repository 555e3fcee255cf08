// The house: two thermal nodes, the indoor air and the building mass, each with its heat
// capacity, coupled to each other and the air to the outdoors through conductances, and the
// thermostat's own sensor, which follows the air with a first-order lag:
//
//   C_air  dT_air/dt    = Q - UA (T_air - T_out) - H_m (T_air - T_mass)
//   C_mass dT_mass/dt   = H_m (T_air - T_mass)
//   lag    dT_sensor/dt = T_air - T_sensor
//
// The model advances by the exact solution of this linear system over a step (the matrix
// exponential and its integral for the inputs), so it is stable and accurate at any step.
// Only + - * / are used, in double precision and compiled without contracted multiply-adds:
// the same settings and inputs give the same temperatures on every machine and in every
// build.
#pragma once

#include <cstdint>
#include <span>

// Units: degrees F, BTU/h, BTU/F; the sensor lag in minutes.
struct HouseSettings {
    double outdoor = 30;         // F
    double ua = 600;             // BTU/h per F: the air to the outdoors
    double airCapacity = 1060;   // BTU/F
    double massCapacity = 4300;  // BTU/F
    double airToMass = 9100;     // BTU/h per F
    double sensorLag = 5;        // minutes; 0: the sensor reads the air
    double furnace = 50000;      // BTU/h of a heating stage
    double cooling = 36000;      // BTU/h a cooling compressor removes
    double heatPump = 36000;     // BTU/h a heat pump's compressor gives at 47 F outdoors
    double auxHeat = 34000;      // BTU/h of auxiliary or emergency heat

    bool operator==(const HouseSettings&) const = default;
};

// One setting by name: what a scenario writes, its unit and the values it may take.
struct HouseSettingInfo {
    const char* name;  // as a scenario writes it ("air-capacity")
    const char* unit;  // "F", "BTU/h per F", "BTU/F", "BTU/h", "minutes"
    double min;
    double max;
    double HouseSettings::*field;
};
constexpr int kHouseSettingCount = 10;
std::span<const HouseSettingInfo> HouseSettingTable();
// The setting named `name` and its place in the table; nullptr and -1 when there is none.
const HouseSettingInfo* FindHouseSetting(const char* name);
int HouseSettingIndex(const char* name);

struct HouseTemperatures {
    double air = 69;
    double mass = 69;
    double sensor = 69;
};

// The exact update over one step: x' = x + change x + gamma (Q, T_out), where
// x = (air, mass, sensor) and change = exp(A step) - I.
struct HouseStep {
    double change[3][3] = {};
    double gamma[3][2] = {};
    bool sensorReadsAir = false;  // no sensor lag: the sensor takes the air's temperature
};

// The update for a step of `seconds`.
HouseStep DiscretiseHouse(const HouseSettings& settings, double seconds);

// The part of the update the inputs give: gamma (Q, T_out), with Q in BTU/h.
struct HouseDrive {
    double d[3] = {};
};
HouseDrive DriveFor(const HouseStep& step, double heatInput, double outdoor);

// One step.
void AdvanceHouse(HouseTemperatures& t, const HouseStep& step, const HouseDrive& drive);

// A heat pump's heating capacity at an outdoor temperature, as a fraction of its capacity at
// 47 F: 0.34148808 + 0.00894102 T + 0.00010787 T^2 (1.0 at 47 F, about half at 17 F).
double HeatPumpCapacityFactor(double outdoorF);
