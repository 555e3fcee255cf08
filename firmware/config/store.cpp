#include "config/store.h"

#include <initializer_list>

#include "clock/clock.h"
#include "config/config_rom.h"
#include "config/user_settings.h"
#include "device.h"
#include "shared.h"

namespace {

constexpr int kResetMarkerOffset = usersetting::SetupState;

bool CopyValid(const uint8_t* copy, int n) { return BlockChecksum(copy, n) == LoadU16(copy + n); }

void CopyBytes(uint8_t* to, const uint8_t* from, int n) {
    for (int i = 0; i < n; ++i) to[i] = from[i];
}

// Validates and repairs one block; refreshes its working copy. True when both copies
// were bad and the block was loaded from its ROM default.
template <int N>
bool CheckBlock(StoredBlock<N>& block, uint8_t* working, int romOffset) {
    const bool badA = !CopyValid(block.a, N);
    const bool badB = !CopyValid(block.b, N);
    bool defaulted = false;
    if (badB) {
        if (badA) {
            CopyBytes(block.a, rom::Bytes(romOffset), N + 2);
            CopyBytes(block.b, rom::Bytes(romOffset), N + 2);
            defaulted = true;
        } else {
            CopyBytes(block.b, block.a, N + 2);
        }
    } else if (badA) {
        CopyBytes(block.a, block.b, N + 2);
    }
    if (LoadU16(block.a + N) != LoadU16(block.b + N)) CopyBytes(block.b, block.a, N + 2);
    if (working != nullptr) CopyBytes(working, block.a, N);
    return defaulted;
}

// Writes the changed bytes of a working copy into one stored copy, keeping its checksum
// valid. True when any byte changed.
bool SaveInto(uint8_t* copy, const uint8_t* working, int n) {
    bool changed = false;
    uint16_t checksum = LoadU16(copy + n);
    for (int i = 0; i < n; ++i) {
        if (copy[i] == working[i]) continue;
        checksum = U16(checksum + working[i] - copy[i]);
        copy[i] = working[i];
        changed = true;
    }
    StoreU16(copy + n, checksum);
    return changed;
}

}  // namespace

uint16_t BlockChecksum(const uint8_t* data, int n) {
    uint16_t sum = 0xFFFF;
    for (int i = 0; i < n; ++i) sum = U16(sum + data[i]);
    return sum;
}

void SetResetMarker(Device& dev) {
    // The marker makes copy A fail until the check restores it from copy B. A bad copy B is
    // first repaired from a good copy A, or both would fail and the settings be lost.
    StoredBlock<kUserSettingsSize>& settings = dev.config.store.userSettings;
    if (!CopyValid(settings.b, kUserSettingsSize) && CopyValid(settings.a, kUserSettingsSize))
        CopyBytes(settings.b, settings.a, kUserSettingsSize + 2);
    settings.a[kResetMarkerOffset] = 0xFF;
}

void StoreCheck(Device& dev) {
    NonVolatileStore& store = dev.config.store;
    const uint8_t marker = store.userSettings.a[kResetMarkerOffset];

    if (CheckBlock(store.parameters, dev.config.parameters + kStoredParameterFirst,
                   rom::kParameterDefaults)) {
        if (marker == 0xFF) {
            // Start-up or factory reset: only make the working day count reload below.
            InvalidateDayCount(dev);
        } else {
            // Lost during operation: the installer must set the unit up again.
            SetSetupState(dev, 0);
            dev.config.userSettings[usersetting::SystemMode] = kModeHeat;
            SetSystemMode(dev, kModeOff, 1);
            StoreSave(dev);
        }
    }
    if (store.userSettings.a[kResetMarkerOffset] != 0)
        CheckBlock(store.userSettings, dev.config.userSettings, rom::kUserSettingsDefault);
    // The working copies kept in other records go back through their owners' loaders.
    uint8_t week[kWeekScheduleSize];
    CheckBlock(store.week, week, rom::kWeekScheduleDefault);
    LoadWeekSchedule(dev.schedule, week);
    uint8_t trim;
    CheckBlock(store.clockTrim, &trim, rom::kClockTrimDefault);
    LoadTrimInterval(dev.clock, trim);
    uint8_t calibration[2];
    CheckBlock(store.calibration, calibration, rom::kCalibrationDefault);
    LoadCalibration(dev.sensing, LoadS16(calibration));
    if (CheckBlock(store.dayCount, nullptr, rom::kDayCountDefault)) MarkClockNotSet(dev.clock);

    if (!DayCountValid(dev))
        ReloadDayCount(dev, LoadU16(store.dayCount.a), LoadU16(store.dayCount.a + 2));
}

void StoreSave(Device& dev) {
    NonVolatileStore& store = dev.config.store;
    const uint8_t* parameters = dev.config.parameters + kStoredParameterFirst;
    uint8_t dayCount[2];
    StoreU16(dayCount, dev.clock.dayCount);

    SaveInto(store.parameters.a, parameters, kParameterBlockSize);
    SaveInto(store.week.a, dev.schedule.WeekSchedule, kWeekScheduleSize);
    SaveInto(store.userSettings.a, dev.config.userSettings, kUserSettingsSize);
    SaveInto(store.dayCount.a, dayCount, 2);
    SaveInto(store.parameters.b, parameters, kParameterBlockSize);
    SaveInto(store.week.b, dev.schedule.WeekSchedule, kWeekScheduleSize);
    SaveInto(store.userSettings.b, dev.config.userSettings, kUserSettingsSize);
    if (SaveInto(store.dayCount.b, dayCount, 2)) MarkClockSet(dev.clock);
    if (dev.storeHooks.Saved != nullptr) dev.storeHooks.Saved(dev.storeHooks.context, dev);
}

void StoreFactoryReset(Device& dev) {
    NonVolatileStore& store = dev.config.store;
    SetResetMarker(dev);
    for (uint8_t* copy : {store.parameters.a + kParameterBlockSize,
                          store.parameters.b + kParameterBlockSize,
                          store.userSettings.a + kUserSettingsSize,
                          store.userSettings.b + kUserSettingsSize,
                          store.week.a + kWeekScheduleSize, store.week.b + kWeekScheduleSize})
        StoreU16(copy, U16(LoadU16(copy) + 1));
    StoreCheck(dev);
}

void StoreSaveTask(Device& dev) { StoreSave(dev); }
void StoreCheckTask(Device& dev) { StoreCheck(dev); }
