// The relay layer: one write per sequencer run, turn-offs from output 15 down before
// turn-ons from output 0 up, shared relays, the frozen valve, the periodic rewrite.
#include <gtest/gtest.h>

#include <vector>

#include "control_fixture.h"
#include "sensing/sensing.h"

namespace {

class Relays : public ControlDevice {
protected:
    // Goes through setLogicalOutput, which arms the sequencer only when the request changes, as
    // the request-change test below shows.
    void Request(uint8_t output, uint8_t value) { setLogicalOutput(dev, output, value); }
    uint8_t State(int relay) { return dev.control.relays[relay].state; }
    bool SequencerArmed() { return TaskCount(dev, Task::RelaySequenceTask) != 0; }

    // Runs the sequencer until it stops; answers the relay written by each run (-1: none).
    std::vector<int> RunSequencer() {
        std::vector<int> written;
        // The limit of 20 runs ends the test if the sequencer never disarms. Each run that finds
        // nothing left to write adds -1 to the result.
        for (int run = 0; run < 20 && SequencerArmed(); ++run) {
            Relay before[kRelayCount];
            for (int r = 0; r < kRelayCount; ++r) before[r] = dev.control.relays[r];
            // Cleared before each run, so that a nonzero settle timer afterwards can only mean
            // this run wrote a relay.
            StartTask(dev, Task::RelaySettleTimer, 0);
            RelaySequenceTask(dev);
            int relay = -1;
            if (TaskCount(dev, Task::RelaySettleTimer) != 0) {
                for (int r = 0; r < kRelayCount; ++r)
                    if (before[r].valid != dev.control.relays[r].valid ||
                        before[r].state != dev.control.relays[r].state)
                        relay = r;
                // If more than one relay changed, the last one scanned is recorded.
                if (relay < 0) relay = 99;  // a write that changed nothing visible
            }
            written.push_back(relay);
        }
        return written;
    }
};

TEST_F(Relays, TurnOnsGoUpFromOutputZeroOnePerRun) {
    RelaysWrittenOff();
    Request(out::Heat1, 1);
    Request(out::FanLow, 1);
    // FanLow's relay 3 is written before Heat1's relay 2, because turn-ons go from the lowest
    // output number up.
    EXPECT_EQ(RunSequencer(), (std::vector<int>{3, 2, -1}));
    EXPECT_EQ(State(3), 1);
    EXPECT_EQ(State(2), 1);
    EXPECT_EQ(dev.control.logical[out::Heat1].applied, 1);
    EXPECT_EQ(dev.control.logical[out::FanLow].applied, 1);
    // A count of 1 means the display is refreshed right after the relay changes.
    EXPECT_EQ(TaskCount(dev, Task::DisplayRefreshTask), 1u);  // the icons follow
}

TEST_F(Relays, TurnOffsComeFirstFromOutputFifteenDown) {
    RelaysWrittenOff();
    Request(out::Heat1, 1);
    Request(out::FanLow, 1);
    RunSequencer();
    Request(out::Heat1, 0);
    Request(out::FanLow, 0);
    Request(out::Cool1, 1);
    // Both turn-offs, relay 2 and then relay 3, come before the turn-on of relay 4. So on type 1
    // the outputs on relays 2 and 3 are never on together with the one on relay 4.
    EXPECT_EQ(RunSequencer(), (std::vector<int>{2, 3, 4, -1}));
    EXPECT_EQ(State(2), 0);
    EXPECT_EQ(State(3), 0);
    EXPECT_EQ(State(4), 1);
}

TEST_F(Relays, HeatPumpKeepsTheSharedCompressorRelayOnAcrossAChangeover) {
    SetType(5);
    RelaysWrittenOff();
    Request(out::Heat1, 1);
    Request(out::FanLow, 1);
    RunSequencer();
    ASSERT_EQ(State(4), 1);

    Request(out::Heat1, 0);
    Request(out::Cool1, 1);
    Request(out::ValvePosition, 1);
    Request(out::Valve, 1);
    // On type 5 Heat1 and Cool1 share relay 4, so turning one off and the other on leaves that
    // relay untouched. ValvePosition has no relay, which leaves the Valve relay 5 as the only
    // write.
    EXPECT_EQ(RunSequencer(), (std::vector<int>{5, -1}));  // only the valve relay
    EXPECT_EQ(State(4), 1);
    EXPECT_EQ(State(5), 1);
}

TEST_F(Relays, AFrozenValveRequestLeavesTheRelayWithoutAWrite) {
    SetType(5);
    RelaysWrittenOff();
    dev.control.relays[5].state = 1;
    Request(out::Valve, kFrozen);
    EXPECT_EQ(RunSequencer(), (std::vector<int>{-1}));
    // The relay is marked kFrozen and valid without any write, so whatever state the hardware
    // holds stays in place.
    EXPECT_EQ(State(5), kFrozen);
    EXPECT_EQ(dev.control.relays[5].valid, 1);
    EXPECT_EQ(dev.control.logical[out::Valve].applied, kFrozen);
}

TEST_F(Relays, OutputsWithoutARelayAreDropped) {
    RelaysWrittenOff();
    Request(out::Valve, 1);          // type 1 has no valve
    Request(out::ValvePosition, 1);  // no type maps this one
    RunSequencer();
    // A request for an output that has no relay is reset to 0 and is never applied.
    EXPECT_EQ(dev.control.logical[out::Valve].request, 0);
    EXPECT_EQ(dev.control.logical[out::Valve].applied, 0);
    EXPECT_EQ(dev.control.logical[out::ValvePosition].request, 0);
    for (int r = 0; r < kRelayCount; ++r) EXPECT_EQ(State(r), 0) << r;
}

TEST_F(Relays, RefreshRewritesEveryRelayOnePerRun) {
    RelaysWrittenOff();
    Request(out::Heat1, 1);
    Request(out::FanLow, 1);
    RunSequencer();
    // Arms a full rewrite of all seven relays, 0 to 6, including those whose state has not
    // changed.
    RelayRefreshTask(dev);
    // Off relays in use, then on relays, then the relays nothing uses, from 6 down.
    EXPECT_EQ(RunSequencer(), (std::vector<int>{4, 3, 2, 6, 5, 1, 0, -1}));
    EXPECT_EQ(State(3), 1);
    EXPECT_EQ(State(2), 1);
    EXPECT_EQ(State(4), 0);
}

TEST_F(Relays, ARequestChangeStartsTheSequencerAndAbortsAMeasurement) {
    StartTask(dev, Task::RelaySequenceTask, 0);
    StartTask(dev, Task::SenseSampleTask, 2);  // a measurement in progress
    // The request equals the current value, so neither the sequencer nor the running measurement
    // is touched.
    Request(out::Heat1, 0);                    // no change
    EXPECT_FALSE(SequencerArmed());
    EXPECT_EQ(TaskCount(dev, Task::SenseSampleTask), 2u);

    Request(out::Heat1, 1);
    EXPECT_EQ(TaskCount(dev, Task::RelaySequenceTask), 1u);
    // A real change aborts the sample in progress and sets SensePeriodTask to 4. It also sets the
    // settle timer to 20 and the sequencer to 1.
    EXPECT_EQ(TaskCount(dev, Task::SenseSampleTask), 0u);
    EXPECT_EQ(TaskCount(dev, Task::SensePeriodTask), 4u);
    EXPECT_EQ(TaskCount(dev, Task::RelaySettleTimer), 20u);
}

TEST_F(Relays, OutputStartupIsNotPartOfTheStartAndArmsRefreshAndFrame) {
    EXPECT_EQ(TaskCount(dev, Task::RelayRefreshTask), 0u);
    EXPECT_EQ(TaskCount(dev, Task::StatusFrameTask), 0u);
    // Only this call arms the relay refresh (count 1020) and the status frame (count 20).
    outputStartup(dev);
    EXPECT_EQ(TaskCount(dev, Task::RelayRefreshTask), 1020u);
    EXPECT_EQ(TaskCount(dev, Task::StatusFrameTask), 20u);
}

}  // namespace
