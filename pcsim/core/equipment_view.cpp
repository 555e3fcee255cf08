/*
 * Turns the simulator's device and room into the equipment panel. BuildEquipmentView reads both
 * once and fills an EquipmentView with ready-made text and raw numbers, and EquipmentViewJson
 * writes that same struct out as ordered JSON, so the window and the page read the same values.
 * Temperatures stay in 1/256 F in the view and are only turned into text by FormatTemperature. The
 * countdowns come from the control loop's timers and task counts; the cycle limiter's is found by
 * stepping a copy of the limiter forward until it would let the next stage start.
 */
#include "core/equipment_view.h"

#include <cstdio>

#include "core/room/equipment.h"
#include "core/room/room_history.h"
#include "core/simulator_core.h"

namespace {

// Indexed by WeekdayOf, so that must give 0 for Monday through 6 for Sunday to match this order.
constexpr const char* kWeekdays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
// Indexed by (month + 11) % 12, so month 1 gives "Jan" and month 12 gives "Dec".
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string TimeOfDay(const Device& dev, int hour, int minute) {
    char text[16];
    // Only a ClockFormat of exactly 24 gives the 24-hour form; any other value gives the 12-hour
    // one.
    if (GetParameter(dev, param::ClockFormat) == 24) {
        std::snprintf(text, sizeof text, "%02d:%02d", hour, minute);
    } else {
        // Hour 0 shows as 12 AM, hour 12 as 12 PM and hour 13 as 1 PM.
        const int shown = hour % 12 == 0 ? 12 : hour % 12;
        std::snprintf(text, sizeof text, "%d:%02d %s", shown, minute, hour < 12 ? "AM" : "PM");
    }
    return text;
}

std::string DateText(uint16_t dayCount) {
    const CalendarDate date = DayCountToCalendarDate(dayCount);
    char text[32];
    // The year is century * 100 + year, so century 20 and year 10 print as 2010.
    std::snprintf(text, sizeof text, "%s %d %s %d", kWeekdays[WeekdayOf(dayCount)], date.day,
                  kMonths[(date.month + 11) % 12], date.century * 100 + date.year);
    return text;
}

std::string ClockText(const Device& dev) {
    // Returns before the day count is used, since it means nothing while the clock is not set.
    if (dev.clock.notSet) return "clock not set";
    return DateText(dev.clock.dayCount) + " " + TimeOfDay(dev, dev.clock.hour, dev.clock.minute);
}

const char* SystemModeName(uint8_t mode) {
    constexpr const char* kNames[] = {"Em Heat", "Heat", "Off", "Cool", "Auto"};
    // Modes 0..4 index the names; any larger value prints as "?".
    return mode < 5 ? kNames[mode] : "?";
}

std::string HoldText(const Device& dev) {
    const int16_t until = HoldUntilTime(dev);
    // The hour sits in the high byte and the minute in the low byte, so 0x0A1E reads as 10:30.
    const std::string untilTime = TimeOfDay(dev, (until >> 8) & 0xFF, until & 0xFF);
    const std::string setpoints =
        " at " + FormatTemperature(HoldHeat(dev)) + " / " + FormatTemperature(HoldCool(dev));
    switch (HoldType(dev)) {
        // Type 0 drops the setpoints worked out above, since the schedule sets them then.
        case 0: return "none: the schedule runs";
        case 1: return "temporary until " + untilTime + setpoints;
        case 2: return "permanent" + setpoints;
        case 3: return "until " + DateText(HoldUntilDay(dev)) + " " + untilTime + setpoints;
        case 4: return "clock not set" + setpoints;
        default: return "?";
    }
}

// How long the cycle-rate limiter holds the next stage back, if it does: with the demand as
// it is now, the 20-second steps of the limiter (the loop's own arithmetic) until the
// demand net of recent activity reaches the stage's threshold.
double CycleLimiterMinutes(const Device& dev) {
    const ControlLoop& loop = dev.control.loop;
    // The first stage whose stageOn is zero is the one the limiter could be holding back; stages
    // are checked in order, at most three.
    int next = 0;
    while (next < 3 && loop.stageOn[next] != 0) ++next;
    // With every available stage already on, there is nothing to hold back.
    if (next >= availableStages(dev)) return -1;
    const SideTuning side = sideTuning(dev);
    const int32_t threshold = stageThreshold(side, static_cast<uint8_t>(next));
    // A local copy, so the forward steps below leave the device's accumulator untouched.
    uint16_t accumulator = loop.cycleAccumulator;
    const auto wanted = [&] { return cycleLimitedDemand(loop.demand, accumulator) >= threshold; };
    // Either case means no countdown, reported as -1.
    if (loop.demand < threshold || wanted()) return -1;  // no demand for it, or not held back
    const int16_t k = cycleStepCoefficient(dev, side);
    constexpr int kLongest = 6 * 180;  // six hours of 20-second steps
    const uint32_t period = dev.kernel.tasks[static_cast<int>(Task::ControlCycleTask)].reload;
    // Each step advances the copy as the loop would with the stages now on; past kLongest steps
    // the countdown is reported as not counting.
    for (int step = 1; step <= kLongest; ++step) {
        accumulator = cycleAccumulatorStep(accumulator, loop.stagesOn, k);
        if (wanted()) {
            // The first step comes when the task next runs, each later one a full reload later:
            // with 10 ticks left, a reload of 40 and success at step 3, that is 10 + 2 * 40 = 90
            // ticks.
            const double ticks = TaskCount(dev, Task::ControlCycleTask) + (step - 1.0) * period;
            return ticks / kTicksPerMinute;
        }
    }
    return -1;
}

EquipmentCountdowns Countdowns(const Device& dev) {
    const ControlLoop& loop = dev.control.loop;
    EquipmentCountdowns c;
    // The timer is divided by 60 into the minutes the countdowns are given in; zero leaves the
    // default -1.
    if (loop.compressorOffTimer > 0) c.compressorOff = loop.compressorOffTimer / 60.0;
    c.cycleLimiter = CycleLimiterMinutes(dev);
    // Shown only while at least one stage runs and another is still available to start.
    if (loop.stageUpDelay > 0 && loop.stagesOn > 0 && loop.stagesOn < availableStages(dev))
        c.stageUp = loop.stageUpDelay / 60.0;
    // The fan's run-on is the ticks left on the delay task, converted to minutes.
    if (const uint32_t ticks = TaskCount(dev, Task::ControlDelayTask); ticks > 0)
        c.fanOff = ticks / static_cast<double>(kTicksPerMinute);
    return c;
}

nlohmann::ordered_json Minutes(double minutes) {
    // Any negative value means not counting and becomes JSON null.
    if (minutes < 0) return nullptr;
    return minutes;
}

}  // namespace

std::string FormatTemperature(int16_t reading) {
    if (IsFaultyTemperature(reading)) return "--";
    // Rounds reading * 10 / 256 to the nearest tenth, away from zero: 70 F is 17920, giving
    // (179200 + 128) / 256 = 700, printed "70.0 F"; -128 gives (-1280 - 127) / 256 = -5, printed
    // "-0.5 F".
    const int tenths = (reading * 10 + (reading >= 0 ? 128 : -127)) / 256;
    char text[16];
    // The sign is printed on its own because the whole part of -5 tenths is 0, which would lose
    // it.
    std::snprintf(text, sizeof text, "%s%d.%d F", tenths < 0 ? "-" : "",
                  (tenths < 0 ? -tenths : tenths) / 10, (tenths < 0 ? -tenths : tenths) % 10);
    return text;
}

std::string FormatMinutes(double minutes) {
    // A negative count means not counting.
    if (minutes < 0) return "-";
    char text[16];
    std::snprintf(text, sizeof text, "%.1f min", minutes);
    return text;
}

EquipmentView BuildEquipmentView(const SimulatorCore& core) {
    const Device& dev = core.device();
    const RoomModel& room = core.room();
    EquipmentView v;
    v.dateTime = ClockText(dev);
    v.equipmentType = GetParameter(dev, param::EquipmentType);
    v.systemMode = SystemModeName(effectiveSystemMode(dev));
    // An activeFan of 0 is the On mode; any other value is Auto.
    v.fanMode = dev.schedule.active.activeFan == 0 ? "On" : "Auto";
    const EquipmentRoles roles = ReadEquipmentRoles(dev);
    for (int r = 0; r < kRelayCount; ++r) {
        RelayView& relay = v.relays[r];
        relay.number = r;
        relay.role = RoleName(roles.relays[r]);
        relay.state = dev.control.relays[r].state;
        // RelayClosed is given both the firmware's relay state and the room's own record of that
        // relay.
        relay.closed = RelayClosed(relay.state, room.relayClosed[r]);
    }
    v.countdowns = Countdowns(dev);

    v.source = RoomSourceName(room.source);
    const HouseTemperatures t = RoomTemperatures(room, dev);
    // Room temperatures are converted to the 1/256 F readings the view keeps; the firmware's
    // reading below is already in that form.
    v.outdoor = ToReading(room.settings.outdoor);
    v.air = ToReading(t.air);
    v.mass = ToReading(t.mass);
    v.sensor = ToReading(t.sensor);
    v.reading = dev.sensing.roomTemperature;
    v.heating = room.running.heating;
    v.cooling = room.running.cooling;
    v.fan = room.running.fan;
    v.auxiliary = room.running.auxiliary;

    const ControlLoop& loop = dev.control.loop;
    v.activeHeat = dev.schedule.active.activeHeat;
    v.activeCool = dev.schedule.active.activeCool;
    v.heatTarget = dev.occupancy.heatTarget;
    v.coolTarget = dev.occupancy.coolTarget;
    v.recovery = dev.occupancy.recoveryFlags != 0;
    // A coolMode of 1 is cooling; any other value shows as heating.
    v.side = loop.coolMode == 1 ? "cooling" : "heating";
    v.demandPercent = loop.demandPercent;
    v.stagesOn = loop.stagesOn;
    v.wait = loop.waitIndicator != 0;
    v.aux = loop.auxIndicator != 0;
    constexpr const char* kPeriods[] = {"Occupied1", "Unocc1", "Occupied2", "Unocc2"};
    // A period index of 4 or more has no name and shows as "?".
    v.period = dev.schedule.status.currentPeriod < 4 ? kPeriods[dev.schedule.status.currentPeriod]
                                                     : "?";
    constexpr const char* kOccupancy[] = {"neither", "occupied", "unoccupied"};
    const uint8_t occupied = occupancy(dev);
    // Only occupancy values 0..2 are named; others show as "?".
    v.occupancy = occupied < 3 ? kOccupancy[occupied] : "?";
    v.hold = HoldText(dev);
    return v;
}

nlohmann::ordered_json EquipmentViewJson(const EquipmentView& v) {
    // ordered_json keeps the keys in the order written here, so the output lists them in that
    // order.
    nlohmann::ordered_json relays = nlohmann::ordered_json::array();
    for (const RelayView& r : v.relays)
        relays.push_back({{"relay", r.number}, {"role", r.role}, {"state", r.state},
                          {"closed", r.closed}});
    return {
        {"dateTime", v.dateTime},
        {"equipmentType", v.equipmentType},
        {"systemMode", v.systemMode},
        {"fanMode", v.fanMode},
        {"relays", relays},
        {"countdowns",
         {{"compressorOff", Minutes(v.countdowns.compressorOff)},
          {"cycleLimiter", Minutes(v.countdowns.cycleLimiter)},
          {"stageUp", Minutes(v.countdowns.stageUp)},
          {"fanOff", Minutes(v.countdowns.fanOff)}}},
        {"room",
         {{"source", v.source},
          {"outdoor", v.outdoor},
          {"air", v.air},
          {"mass", v.mass},
          {"sensor", v.sensor},
          {"reading", v.reading}}},
        {"running",
         {{"heating", v.heating}, {"cooling", v.cooling}, {"fan", v.fan}, {"auxiliary", v.auxiliary}}},
        {"setpoints",
         {{"activeHeat", v.activeHeat},
          {"activeCool", v.activeCool},
          {"heatTarget", v.heatTarget},
          {"coolTarget", v.coolTarget},
          {"recovery", v.recovery}}},
        {"control",
         {{"side", v.side},
          {"demandPercent", v.demandPercent},
          {"stagesOn", v.stagesOn},
          {"wait", v.wait},
          {"aux", v.aux}}},
        {"period", v.period},
        {"occupancy", v.occupancy},
        {"hold", v.hold},
    };
}
