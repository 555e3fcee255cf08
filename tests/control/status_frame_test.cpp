/*
 * Checks the status frame. buildStatusFrame fills a kStatusFrameSize byte buffer from the device
 * record, and statusFrameChecksum sums the frame's bytes but leaves out the checksum byte at index
 * 18. sendStatusFrame stores the built frame, a send count and a running byte sum in
 * dev.control.frame. The tests set state through the ControlDevice fixture and compare whole
 * frames or single bytes. The last test arms the output path and lets ticks drive the periodic
 * sends.
 */
#include "control/status_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "control_fixture.h"

namespace {

using Frame = std::array<uint8_t, kStatusFrameSize>;

class StatusFrameTest : public ControlDevice {
protected:
    // Builds into a zero-filled array, so any byte the builder does not write reads as zero.
    Frame Build() {
        Frame frame{};
        buildStatusFrame(dev, frame.data());
        return frame;
    }
    // A known moment: Wednesday 13:05, heating 70.0 F, cooling 75.0 F, room 69.0 F,
    // cooling side shown with its recovery, demand -512, fan relay on, valve frozen.
    void KnownState() {
        dev.clock.weekday = 2;
        dev.clock.hour = 13;
        dev.clock.minute = 5;
        SetMode(kModeHeat);
        SetRoom(F(69));
        loop().displayedSide = 1;
        SetTargets(F(70), F(75));
        dev.occupancy.recoveryFlags = 2;
        loop().demand = -512;
        dev.control.relays[2].state = 1;
        dev.control.relays[5].state = kFrozen;
    }
};

TEST_F(StatusFrameTest, ChecksumOfAnEmptyFrameIsTheHeaderSum) {
    Frame frame{};
    frame[0] = 0x81;
    frame[1] = 0x17;
    // 0x81 + 0x17 = 0x98, with every other byte zero.
    EXPECT_EQ(statusFrameChecksum(frame.data()), 0x98);
    frame[18] = 0x55;  // the checksum byte itself is not summed
    EXPECT_EQ(statusFrameChecksum(frame.data()), 0x98);
    // 0x98 + 0x70 = 0x108, and only the low byte 0x08 remains.
    frame[2] = 0x70;  // the sum wraps at 256
    EXPECT_EQ(statusFrameChecksum(frame.data()), 0x08);
}

TEST_F(StatusFrameTest, FrameFromAKnownState) {
    KnownState();
    const Frame expected = {0x81, 0x17, 0x02, 0x0D, 0x05, 0x01, 0x00, 0x01, 0x00, 0x46,
                            0x00, 0x4B, 0x00, 0x45, 0x01, 0x00, 0xFE, 0x24, 0xA7};
    EXPECT_EQ(Build(), expected);
}

TEST_F(StatusFrameTest, RecoveryByteFollowsTheDisplayedSide) {
    struct Case {
        uint8_t side, flags, recovery;
    };
    // Byte 14 is set only when the flag for the displayed side is set: side 0 reads flag value 1
    // and side 1 reads flag value 2. Flags 3 still set it for side 1, and flags 0 set it for
    // neither side.
    const Case cases[] = {{0, 1, 1}, {0, 2, 0}, {1, 1, 0}, {1, 2, 1}, {1, 3, 1}, {0, 0, 0}};
    for (const Case& c : cases) {
        loop().displayedSide = c.side;
        dev.occupancy.recoveryFlags = c.flags;
        EXPECT_EQ(Build()[14], c.recovery) << int(c.side) << " " << int(c.flags);
    }
}

TEST_F(StatusFrameTest, InstallerAndMissingReadingReportOff) {
    KnownState();
    dev.installer.installerActive = 1;
    // Installer activity overrides the heat mode from KnownState, so byte 5 reports off.
    EXPECT_EQ(Build()[5], kModeOff);
    dev.installer.installerActive = 0;
    // With no room reading, byte 5 also reports off and bytes 12 and 13 hold fixed values in place
    // of a temperature.
    SetRoom(NoValue);
    const Frame frame = Build();
    EXPECT_EQ(frame[5], kModeOff);
    EXPECT_EQ(frame[12], 0x00);
    EXPECT_EQ(frame[13], 0x82);
}

TEST_F(StatusFrameTest, SentFrameIsTheBuiltFrame) {
    KnownState();
    sendStatusFrame(dev);
    const Frame built = Build();
    EXPECT_TRUE(std::equal(built.begin(), built.end(), dev.control.frame.lastFrame));
    EXPECT_EQ(dev.control.frame.framesSent, 1u);
    // The running sum ends as the sum of all 19 bytes: twice the checksum.
    EXPECT_EQ(dev.control.frame.runningSum, static_cast<uint8_t>(2 * built[18]));
}

TEST_F(StatusFrameTest, OnceArmedAFrameGoesOutEveryTenSeconds) {
    outputStartup(dev);
    // After arming, 20 ticks bring one frame and 20 more bring a second one, which still starts
    // with the 0x81 header.
    Tick(20);
    EXPECT_EQ(dev.control.frame.framesSent, 1u);
    Tick(20);
    EXPECT_EQ(dev.control.frame.framesSent, 2u);
    EXPECT_EQ(dev.control.frame.lastFrame[0], 0x81);
}

}  // namespace
