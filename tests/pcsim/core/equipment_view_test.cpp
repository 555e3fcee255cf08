// The equipment panel's view: the relays' roles from the relay table, their lamps, the
// countdowns that say why a relay is not on yet, and the view's JSON form.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "clock/clock.h"
#include "config/config_rom.h"
#include "config/parameters.h"
#include "config/user_settings.h"
#include "control/outputs.h"
#include "control/stage_control.h"
#include "core/deferred_frame.h"
#include "core/equipment_view.h"
#include "core/simulator_core.h"
#include "pcsim/started_core.h"

namespace {

// Each test runs on a core already started by StartedCore and reaches it through `core` and dev().
class Panel : public StartedCore {};

// What a relay does follows from the logical outputs the ROM's relay table maps to it on the
// equipment type, and from the kind of stage the control loop gives an output.
std::string ExpectedRole(const Device& dev, const std::set<int>& outputs) {
    // A copy, so that computing stage kinds leaves the device under test unchanged.
    Device scratch = dev;
    computeStageKinds(scratch);
    const uint8_t* kind = scratch.control.loop.stageKind;
    // RelayFromTable gives kRelayCount or more for an output that has no relay.
    const auto mapped = [&](int output) { return RelayFromTable(dev, output) < kRelayCount; };
    const auto has = [&](int output) { return outputs.count(output) != 0; };
    // The checks run in this order and the first that holds names the role. For example, a relay
    // carrying both Heat1 as a compressor stage and Cool1 reads as the heat pump compressor.
    if (outputs.empty()) return "not used";
    if (has(out::Valve)) return "changeover valve";
    if (has(out::Heat1) && kind[out::Heat1] == kCompressorStage) return "compressor (heat pump)";
    if (has(out::Cool1)) return "compressor (cooling)";
    if (has(out::Heat1)) return kind[out::Heat1] == kElectricHeatStage ? "heat stage 1 (electric)"
                                                                       : "heat stage 1";
    if (has(out::Heat2) && has(out::EmHeat1)) return "auxiliary and emergency heat";
    if (has(out::FanHigh)) return "fan high speed";
    if (has(out::FanMedium)) return "fan medium speed";
    // A low-speed output is just "fan" when the table gives neither the medium nor the high output
    // a relay.
    if (has(out::FanLow))
        return mapped(out::FanMedium) || mapped(out::FanHigh) ? "fan low speed" : "fan";
    // "?" marks a relay whose outputs match none of the rules above.
    return "?";
}

TEST_F(Panel, NamesEveryRelaysRoleOnEveryEquipmentTypeFromTheRelayTable) {
    // Electric heat is set only when EquipmentClass is 0; on other classes both passes check the
    // same settings.
    for (const uint8_t electric : {0, 1}) {
        for (uint8_t type = 1; type <= 11; ++type) {
            ASSERT_EQ(SetParameter(dev(), param::EquipmentType, type), kParamOk);
            if (EquipmentClass(dev()) == 0) {
                ASSERT_EQ(SetParameter(dev(), param::ElectricHeat, electric), kParamOk);
            }
            const EquipmentView view = BuildEquipmentView(core);
            EXPECT_EQ(view.equipmentType, type);
            for (int relay = 0; relay < kRelayCount; ++relay) {
                std::set<int> outputs;
                // These are all the logical outputs the table sends to this relay; a relay with
                // none is "not used".
                for (int output = 0; output < kLogicalOutputs; ++output)
                    if (RelayFromTable(dev(), output) == relay)
                        outputs.insert(output);
                EXPECT_EQ(view.relays[relay].role, ExpectedRole(dev(), outputs))
                    << "type " << int{type} << ", relay " << relay << ", electric " << int{electric};
            }
        }
    }
}

TEST_F(Panel, LampsFollowTheRelaysAndAFrozenRelayKeepsItsLamp) {
    SetTime(dev(), 9, 0, 0);
    House(20, 60);  // cold: the furnace and the fan run
    // 120 ticks make a minute, so 600 ticks make five minutes.
    for (int i = 0; i < 120 * 5; ++i) core.Tick();
    EquipmentView view = BuildEquipmentView(core);
    for (int r = 0; r < kRelayCount; ++r) {
        EXPECT_EQ(view.relays[r].state, dev().control.relays[r].state);
        // Here the lamp shows closed exactly when the relay's state is 1.
        EXPECT_EQ(view.relays[r].closed, dev().control.relays[r].state == 1);
    }
    const int furnace = relayOfOutput(dev(), out::Heat1);
    ASSERT_TRUE(view.relays[furnace].closed);
    // A relay frozen while closed keeps its lamp lit even though its state is no longer 1.
    dev().control.relays[furnace].state = kFrozen;
    core.Tick();
    view = BuildEquipmentView(core);
    EXPECT_EQ(view.relays[furnace].state, kFrozen);
    EXPECT_TRUE(view.relays[furnace].closed);
}

TEST_F(Panel, TheCycleRateLimiterCountsDownToTheFurnacesNextStart) {
    SetTime(dev(), 9, 0, 0);
    House(20, 70);
    // The first hour lets the cycling settle, so the loop below sees regular on and off times.
    for (int i = 0; i < 120 * 60; ++i) core.Tick();  // an hour of cycling
    const int furnace = relayOfOutput(dev(), out::Heat1);
    int offCycles = 0;
    double offFor = -1;       // minutes the furnace has been off
    double predicted = -1;    // the first countdown of this off time
    for (int i = 0; i < 120 * 60; ++i) {
        core.Tick();
        const bool on = dev().control.relays[furnace].state == 1;
        const double countdown = BuildEquipmentView(core).countdowns.cycleLimiter;
        if (on) {
            EXPECT_LT(countdown, 0) << "a countdown while the furnace runs";
            if (predicted >= 0) {
                // It starts no later than the limiter said (the room cooling meanwhile
                // raises the demand and may start it sooner).
                EXPECT_LE(offFor, predicted + 1.0);
                ++offCycles;
            }
            offFor = predicted = -1;
            continue;
        }
        // Each off tick adds 1/120 of a minute; the first off tick only starts the count at 0.
        if (offFor >= 0) offFor += 1.0 / 120;
        if (offFor < 0) offFor = 0;
        // The first positive countdown of an off time, added to the minutes already off, predicts
        // the start. For example, a countdown of 4.0 seen 0.5 minutes in predicts a start 4.5
        // minutes into the off time.
        if (predicted < 0 && countdown > 0) predicted = offFor + countdown;
    }
    // At least three off times in the second hour must end in a start that was checked against its
    // prediction.
    EXPECT_GE(offCycles, 3);
}

TEST_F(Panel, TheCompressorsMinimumOffTimeCountsDown) {
    ASSERT_EQ(SetSystemMode(dev(), 3, 1), 1);  // Cool
    const double minimumOff = GetParameter(dev(), param::CompressorMinOff);
    ASSERT_GT(minimumOff, 0);
    SetTime(dev(), 9, 0, 0);
    // A hot house calls for cooling from the start.
    House(95, 80);
    // From the start the compressor must stay off for the minimum off time: "Wait".
    for (int i = 0; i < 120; ++i) core.Tick();
    EquipmentView view = BuildEquipmentView(core);
    const int compressor = relayOfOutput(dev(), out::Cool1);
    EXPECT_TRUE(view.wait);
    EXPECT_FALSE(view.relays[compressor].closed);
    EXPECT_GT(view.countdowns.compressorOff, 0);
    // One minute has passed, so the countdown must be at least half a minute below the full
    // minimum off time.
    EXPECT_LE(view.countdowns.compressorOff, minimumOff - 0.5);
    double last = view.countdowns.compressorOff;
    while (!BuildEquipmentView(core).relays[compressor].closed) {
        core.Tick();
        const double now = BuildEquipmentView(core).countdowns.compressorOff;
        // The countdown never rises while the compressor waits.
        EXPECT_LE(now, last);
        last = now;
        // After ten minutes of ticks with the compressor still off, the test fails.
        ASSERT_LT(dev().kernel.ticksRun, 120u * 10) << "the compressor never started";
    }
    // A negative countdown means none is running, as with the cycle limiter while the furnace
    // runs.
    EXPECT_LT(last, 0) << "started while the countdown still ran";
}

TEST_F(Panel, JsonCarriesTheSameView) {
    SetTime(dev(), 9, 0, 0);
    House(20, 65);
    for (int i = 0; i < 120 * 3; ++i) core.Tick();
    const EquipmentView view = BuildEquipmentView(core);
    const nlohmann::ordered_json json = EquipmentViewJson(view);
    ASSERT_EQ(json["relays"].size(), static_cast<size_t>(kRelayCount));
    for (int r = 0; r < kRelayCount; ++r) {
        EXPECT_EQ(json["relays"][r]["role"], view.relays[r].role);
        EXPECT_EQ(json["relays"][r]["closed"], view.relays[r].closed);
    }
    EXPECT_EQ(json["room"]["source"], "house");
    EXPECT_EQ(json["room"]["air"], view.air);
    // 0x4600 is 70.0 F, in the 1/256-degree units that FormatTemperature reads.
    EXPECT_EQ(json["setpoints"]["activeHeat"], 0x4600);
    EXPECT_EQ(json["control"]["demandPercent"], view.demandPercent);
    // A countdown that is not running appears as null in the JSON.
    EXPECT_TRUE(json["countdowns"]["fanOff"].is_null());
    EXPECT_EQ(json["occupancy"], "occupied");
    EXPECT_EQ(json["period"], "Occupied1");
    // The clock was set to 9:00, and 360 ticks at 120 a minute add three minutes, so it reads
    // 9:03.
    EXPECT_EQ(json["dateTime"], "Sun 15 Jun 2008 9:03 AM");
}

TEST(PanelText, TemperaturesAndMinutes) {
    EXPECT_EQ(FormatTemperature(0x4600), "70.0 F");
    // 0x4580 is 69 plus 128/256 of a degree, so it prints as 69.5 F.
    EXPECT_EQ(FormatTemperature(0x4580), "69.5 F");
    EXPECT_EQ(FormatTemperature(-0x0180), "-1.5 F");
    // NoValue prints as "--".
    EXPECT_EQ(FormatTemperature(NoValue), "--");
    EXPECT_EQ(FormatMinutes(3.25), "3.2 min");
    // A negative number of minutes prints as "-".
    EXPECT_EQ(FormatMinutes(-1), "-");
}

}  // namespace
