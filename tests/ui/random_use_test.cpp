// Long runs of random use on randomly configured units. Whatever the user presses, the
// installer sets or the room does, the device keeps its invariants (and, under the
// sanitizers, never reads or writes out of bounds).
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "clock/clock.h"
#include "config/parameters.h"
#include "config/store.h"
#include "device.h"
#include "keypad/key_table.h"
#include "keypad/keypad.h"
#include "shared.h"
#include "support/device_fixture.h"
#include "support/device_invariants.h"

namespace {

class RandomUse : public ::testing::TestWithParam<unsigned> {
protected:
    void SetUp() override {
        rng_.seed(GetParam());
        PowerOnReset(dev);
        FirmwareStart(dev);
    }

    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

    // Everything that must hold between any two actions.
    void CheckInvariants(const std::string& after) {
        ASSERT_EQ(BrokenInvariant(dev), "") << after;
    }

    // One random action of a user, an installer or the room; returns what it was.
    std::string Act() {
        const int roll = Uniform(0, 99);
        const int kind = roll < 50   ? 0
                         : roll < 60 ? 3
                         : roll < 70 ? 4
                         : roll < 85 ? 5
                         : roll < 90 ? 7
                         : roll < 95 ? 8
                                     : 9;
        switch (kind) {
            case 0: {  // a click on one of the five keys
                const uint8_t code = static_cast<uint8_t>(Uniform(key::Up, key::Soft3));
                KeyInput(dev, code);
                KeyInput(dev, key::Release);
                RunTicks(dev, 1);
                return "click " + std::to_string(code);
            }
            case 3: {  // a key held for a while
                const uint8_t code = static_cast<uint8_t>(Uniform(key::Up, key::Soft3));
                const int ticks = Uniform(1, 40);
                KeyInput(dev, code);
                RunTicks(dev, ticks);
                KeyInput(dev, key::Release);
                return "hold " + std::to_string(code) + " for " + std::to_string(ticks);
            }
            case 4: {  // the hidden corner or a switch button
                const uint8_t code = static_cast<uint8_t>(Uniform(key::Installer, key::SwitchB));
                KeyInput(dev, code);
                RunTicks(dev, 1);
                return "corner or switch " + std::to_string(code);
            }
            case 5: {
                const int ticks = Uniform(1, 2000);
                RunTicks(dev, ticks);
                return "wait " + std::to_string(ticks);
            }
            case 7: {  // the room changes, or the sensor goes missing
                const int choice = Uniform(0, 10);
                const int16_t t =
                    choice == 0 ? NoValue : S16(Uniform(40, 95) * 256 + Uniform(0, 255));
                dev.sensing.sensor.converterA = t;
                dev.sensing.sensor.converterB = t;
                return "room " + std::to_string(t);
            }
            case 8: {  // an installer parameter, valid or not
                const uint8_t n = static_cast<uint8_t>(Uniform(4, 43));
                const uint8_t v = static_cast<uint8_t>(Uniform(0, 130));
                SetParameter(dev, n, v);
                return "parameter " + std::to_string(n) + " = " + std::to_string(v);
            }
            default: {  // the clock is set to another moment
                SetDayCount(dev, static_cast<uint16_t>(Uniform(0, 65000)));
                SetTime(dev, static_cast<int8_t>(Uniform(0, 23)),
                        static_cast<uint8_t>(Uniform(0, 59)), static_cast<uint8_t>(Uniform(0, 59)));
                return "clock set";
            }
        }
    }

    std::mt19937 rng_;
    Device dev;
};

TEST_P(RandomUse, KeepsItsInvariants) {
    // A random installation first.
    SetParameter(dev, param::EquipmentType, static_cast<uint8_t>(Uniform(1, 11)));
    SetParameter(dev, param::ScheduleType, Uniform(0, 1) ? 4 : 0);
    SetParameter(dev, param::RemoteInput, static_cast<uint8_t>(Uniform(0, 6)));
    SetParameter(dev, param::KeypadLockout, static_cast<uint8_t>(Uniform(0, 4)));
    SetParameter(dev, param::DisplayScale, static_cast<uint8_t>(Uniform(0, 1)));
    SetParameter(dev, param::PeriodsPerDay, Uniform(0, 1) ? 4 : 2);
    RunTicks(dev, 1);  // the first evaluation publishes the active setpoints
    CheckInvariants("installation");

    for (int step = 0; step < 4000 && !HasFatalFailure(); ++step) {
        const std::string action = Act();
        CheckInvariants("step " + std::to_string(step) + ": " + action);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomUse, ::testing::Range(1u, 25u));

}  // namespace
