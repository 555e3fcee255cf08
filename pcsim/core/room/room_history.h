// The room minute by minute: one sample per device minute, which the chart draws and a
// recording writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/room/room_model.h"

constexpr int kTicksPerMinute = 120;

struct RoomSample {
    uint64_t tick = 0;
    // The device's clock.
    uint16_t dayCount = 0;
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint8_t second = 0;
    // The room, in 1/256 F: the house's nodes, or the one temperature of a fixed or manual
    // room in all three; the firmware's own reading (NoValue while it has none).
    int16_t outdoor = 0;
    int16_t air = 0;
    int16_t mass = 0;
    int16_t sensor = 0;
    int16_t reading = 0;
    // The setpoints in force and the control targets after the recovery ramp.
    int16_t activeHeat = 0;
    int16_t activeCool = 0;
    int16_t heatTarget = 0;
    int16_t coolTarget = 0;
    uint8_t demandPercent = 0;
    uint8_t stagesOn = 0;
    uint8_t wait = 0;
    uint8_t aux = 0;
    uint8_t relays[kRelayCount] = {};
    // What the relays ran.
    bool heating = false;
    bool cooling = false;
    bool fan = false;
};

RoomSample TakeRoomSample(const RoomModel& room, const Device& dev);

// The last `capacity` samples, oldest first.
class RoomHistory {
public:
    static constexpr size_t kDefaultCapacity = 14 * 24 * 60;  // two weeks

    explicit RoomHistory(size_t capacity = kDefaultCapacity);

    // A sample of the same tick as the last one replaces it.
    void Add(const RoomSample& sample);
    void Clear();

    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // 0 is the oldest sample kept.
    const RoomSample& operator[](size_t i) const;
    // The newest (the history must not be empty).
    const RoomSample& back() const { return samples_[last_]; }
    // The samples from this tick on (the first at or after it).
    size_t FirstFrom(uint64_t tick) const;
    // Counts every sample ever added: a chart drawn at one count is current until it moves.
    uint64_t added() const { return added_; }

private:
    std::vector<RoomSample> samples_;
    size_t start_ = 0;
    size_t count_ = 0;
    size_t last_ = 0;  // where the newest is
    uint64_t added_ = 0;
};

// A device minute has passed since the last sample: the clock shows another minute, or, while
// the clock is not set and stands still, 120 ticks (a minute of device time) have run.
// Inline: asked at every tick.
inline bool RoomMinuteDue(const RoomHistory& history, const Device& dev) {
    if (history.empty()) return true;
    const RoomSample& last = history.back();
    if (dev.clock.notSet) return dev.kernel.ticksRun - last.tick >= kTicksPerMinute;
    return dev.clock.minute != last.minute || dev.clock.hour != last.hour ||
           dev.clock.dayCount != last.dayCount;
}
