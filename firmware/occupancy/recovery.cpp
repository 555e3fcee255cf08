#include "occupancy/recovery.h"

#include "config/config_rom.h"
#include "config/parameters.h"
#include "device.h"
#include "schedule/evaluation.h"
#include "shared.h"

namespace {

constexpr int32_t kOneDegree = 256;

// How far ahead of the setpoint the ramp point lies, in 1/256 F: the rate in degrees per
// hour times the time in sixteenths of a minute (960 make an hour; 960 * 4 / 15 = 256).
int32_t RampLead(uint8_t rate, int32_t sixteenths) { return rate * sixteenths * 4 / 15; }

}  // namespace

void computeTargets(Device& dev) {
    OccupancyRecord& occ = dev.occupancy;
    const ActiveSetpoints& active = dev.schedule.active;
    const ScheduleStatus& status = dev.schedule.status;
    const bool heatPump = EquipmentClass(dev) != 0;
    const uint8_t heatRate = GetParameter(dev, param::HeatRampRate);
    const uint8_t coolRate = GetParameter(dev, param::CoolRampRate);

    occ.heatTarget = active.activeHeat;
    occ.coolTarget = active.activeCool;
    int32_t b = kRecoveryNone;
    bool coolRamp = false;

    const int16_t t = minutesToNextPeriod(dev);
    if (t != kNoNextPeriod) {
        int32_t r = t - rom::ReadS16(rom::kRecoveryLeadTime);
        if (r < 0) r = 0;

        if (heatRate != 0 && active.activeHeat < status.nextHeat) {
            const int32_t l = RampLead(heatRate, r);
            if (l < status.nextHeat - active.activeHeat) {
                occ.heatTarget = S16(status.nextHeat - l);
                b = kRecoveryRamp;
            }
        }
        if (coolRate != 0 && active.activeCool > status.nextCool) {
            const int32_t l = RampLead(coolRate, r);
            if (l < active.activeCool - status.nextCool) {
                occ.coolTarget = S16(status.nextCool + l);
                coolRamp = true;
            }
        }

        if (heatPump) {
            const int16_t room = dev.sensing.roomTemperature;
            if (b == kRecoveryRamp && room != NoValue && room < occ.heatTarget) {
                // The room lags behind the ramp. Far behind even a ramp of twice the rate
                // over the whole remaining time, auxiliary heat may help.
                b = kRecoveryHeatPumpNoAux;
                int32_t h = active.activeHeat - kOneDegree;
                const int32_t l2 = int32_t{t} * heatRate * 8 / 15;
                if (l2 < status.nextHeat - h) h = status.nextHeat - l2;
                if (room < h) b = kRecoveryHeatPumpAux;
            }
            occ.heatTarget = active.activeHeat;  // a heat pump never follows the ramp itself
        }
    }

    // A heat-pump recovery, once begun, lasts to the end of its period.
    const uint8_t period = U8(status.currentPeriod + 4 * status.currentPeriodDay);
    if (period != occ.recoveryPeriod) {
        occ.recoveryPeriod = period;
        occ.recoveryState = kRecoveryNone;
    }
    if (heatPump && occ.recoveryState >= kRecoveryHeatPumpNoAux && b == kRecoveryRamp)
        b = occ.recoveryState;

    occ.recoveryState = b;
    occ.recoveryFlags = 0;
    occ.hpNoAux = 0;
    if (b == kRecoveryRamp && !heatPump) occ.recoveryFlags |= kHeatRecovery;
    if (b == kRecoveryHeatPumpNoAux) occ.hpNoAux = 1;
    if (b == kRecoveryHeatPumpNoAux || b == kRecoveryHeatPumpAux) {
        occ.heatTarget = status.nextHeat;
        occ.recoveryFlags |= kHeatRecovery;
    }
    if (coolRamp) occ.recoveryFlags |= kCoolRecovery;
}
