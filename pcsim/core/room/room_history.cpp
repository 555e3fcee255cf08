/*
 * Captures the device and room at one minute into a RoomSample, and keeps samples in a fixed-size
 * ring. start_ is the oldest slot, count_ is how many are filled and last_ is the newest. Add
 * overwrites the newest sample on a repeated tick; otherwise it appends, or when full it
 * overwrites the oldest. added_ moves on every Add and Clear, so a reader can tell the contents
 * changed.
 */
#include "core/room/room_history.h"

RoomSample TakeRoomSample(const RoomModel& room, const Device& dev) {
    RoomSample s;
    s.tick = dev.kernel.ticksRun;
    s.dayCount = dev.clock.dayCount;
    s.hour = static_cast<uint8_t>(dev.clock.hour);
    s.minute = dev.clock.minute;
    // The clock keeps seconds in two-second units.
    s.second = static_cast<uint8_t>(dev.clock.twoSeconds * 2);
    const HouseTemperatures t = RoomTemperatures(room, dev);
    s.outdoor = ToReading(room.settings.outdoor);
    s.air = ToReading(t.air);
    s.mass = ToReading(t.mass);
    s.sensor = ToReading(t.sensor);
    s.reading = dev.sensing.roomTemperature;
    s.activeHeat = dev.schedule.active.activeHeat;
    s.activeCool = dev.schedule.active.activeCool;
    s.heatTarget = dev.occupancy.heatTarget;
    s.coolTarget = dev.occupancy.coolTarget;
    s.demandPercent = static_cast<uint8_t>(dev.control.loop.demandPercent);
    s.stagesOn = dev.control.loop.stagesOn;
    s.wait = dev.control.loop.waitIndicator;
    s.aux = dev.control.loop.auxIndicator;
    for (int r = 0; r < kRelayCount; ++r) s.relays[r] = dev.control.relays[r].state;
    s.heating = room.running.heating;
    s.cooling = room.running.cooling;
    s.fan = room.running.fan;
    return s;
}

// A capacity of zero becomes one, so the modulo below never divides by zero.
RoomHistory::RoomHistory(size_t capacity) : samples_(capacity > 0 ? capacity : 1) {}

void RoomHistory::Add(const RoomSample& sample) {
    if (count_ > 0 && back().tick == sample.tick) {
        samples_[last_] = sample;  // the same minute, taken again
    } else if (count_ < samples_.size()) {
        last_ = (start_ + count_) % samples_.size();
        samples_[last_] = sample;
        ++count_;
    } else {
        // When full, the new sample takes the oldest slot and start_ moves on. With capacity 3 and
        // start 0, the sample goes to slot 0 and start becomes 1.
        last_ = start_;
        samples_[last_] = sample;
        start_ = (start_ + 1) % samples_.size();
    }
    ++added_;
}

void RoomHistory::Clear() {
    // The slots and last_ are left as they are; back() is not meaningful until the next Add.
    start_ = 0;
    count_ = 0;
    ++added_;
}

const RoomSample& RoomHistory::operator[](size_t i) const {
    return samples_[(start_ + i) % samples_.size()];
}

// Binary search for the first index whose tick is not below `tick`, relying on ticks rising from
// oldest to newest. It returns count_ when every sample is earlier.
size_t RoomHistory::FirstFrom(uint64_t tick) const {
    size_t lo = 0, hi = count_;
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if ((*this)[mid].tick < tick) lo = mid + 1;
        else hi = mid;
    }
    return lo;
}
