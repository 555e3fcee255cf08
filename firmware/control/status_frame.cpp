/*
 * Builds the status frame from clock, mode, targets, room temperature, recovery flag, demand and
 * relay states, then sends it byte by byte with its own running sum. The sum sent last equals
 * statusFrameChecksum of the built frame. The bytes sent stay in sending and are copied to
 * lastFrame, and framesSent counts frames.
 */
#include "control/status_frame.h"

#include "config/user_settings.h"
#include "device.h"
#include "shared.h"

namespace {

constexpr uint8_t kHeader0 = 0x81;
constexpr uint8_t kHeader1 = 0x17;
constexpr int kChecksumByte = kStatusFrameSize - 1;

// Low byte first, both from one copy of the value.
void PutLittleEndian(uint8_t* p, int16_t value) {
    StoreS16(p, value);
}

uint8_t RecoveryOfDisplayedSide(const Device& dev) {
    const uint8_t flags = dev.occupancy.recoveryFlags;
    // Bit 1 of the recovery flags for displayed side 1, bit 0 for any other side.
    return dev.control.loop.displayedSide == 1 ? (flags >> 1) & 1 : flags & 1;
}

uint8_t RelayMask(const Device& dev) {
    uint8_t mask = 0;
    for (int r = 0; r < kRelayCount; ++r)
        if (dev.control.relays[r].state != 0) mask = U8(mask | (1 << r));  // frozen counts
    return mask;
}

}  // namespace

uint8_t statusFrameChecksum(const uint8_t frame[kStatusFrameSize]) {
    uint8_t sum = 0;
    // U8 keeps the sum modulo 256: bytes totalling 300 give 44.
    for (int i = 0; i < kChecksumByte; ++i) sum = U8(sum + frame[i]);
    return sum;
}

void buildStatusFrame(const Device& dev, uint8_t frame[kStatusFrameSize]) {
    frame[0] = kHeader0;
    frame[1] = kHeader1;
    frame[2] = dev.clock.weekday;
    frame[3] = U8(dev.clock.hour);
    frame[4] = dev.clock.minute;
    frame[5] = effectiveSystemMode(dev);
    frame[6] = 0;
    frame[7] = dev.control.loop.displayedSide;
    PutLittleEndian(frame + 8, dev.occupancy.heatTarget);
    PutLittleEndian(frame + 10, dev.occupancy.coolTarget);
    PutLittleEndian(frame + 12, dev.sensing.roomTemperature);
    frame[14] = RecoveryOfDisplayedSide(dev);
    PutLittleEndian(frame + 15, dev.control.loop.demand);
    frame[17] = RelayMask(dev);
    frame[kChecksumByte] = statusFrameChecksum(frame);
}

void sendByte(Device& dev, uint8_t value) {
    StatusFrame& f = dev.control.frame;
    f.runningSum = U8(f.runningSum + value);
    // Past the frame length a byte still joins the running sum but is not stored.
    if (f.sentCount >= kStatusFrameSize) return;
    uint8_t line = 0;
    // The byte is rebuilt bit by bit, bit 0 first, so the stored value equals value.
    for (int bit = 0; bit < 8; ++bit) line = U8(line | (((value >> bit) & 1) << bit));
    f.sending[f.sentCount++] = line;
}

void sendStatusFrame(Device& dev) {
    uint8_t frame[kStatusFrameSize];
    buildStatusFrame(dev, frame);
    StatusFrame& f = dev.control.frame;
    f.runningSum = 0;
    f.sentCount = 0;
    for (int i = 0; i < kChecksumByte; ++i) sendByte(dev, frame[i]);
    sendByte(dev, f.runningSum);  // the sum before it is itself added
    for (int i = 0; i < kStatusFrameSize; ++i) f.lastFrame[i] = f.sending[i];
    ++f.framesSent;
}

void StatusFrameTask(Device& dev) {
    sendStatusFrame(dev);
}
