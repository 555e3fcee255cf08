#include "occupancy/recovery.h"

#include "device.h"

void computeTargets(Device& dev) {
    dev.occupancy.heatTarget = dev.schedule.active.activeHeat;
    dev.occupancy.coolTarget = dev.schedule.active.activeCool;
}
