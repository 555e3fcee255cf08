#pragma once

#include <cstdint>

constexpr int kLogicalOutputs = 16;
constexpr int kRelayCount = 7;
constexpr int kStatusFrameSize = 19;

struct ControlLoop {
    uint8_t outputs[kLogicalOutputs] = {};
    uint8_t stageKind[kLogicalOutputs] = {};
    uint8_t cycleRateIndex[kLogicalOutputs] = {};
    uint8_t coolMode = 0;
    uint8_t displayedSide = 0;
    uint8_t modeChanged = 0;
    uint8_t wasEmHeat = 0;
    uint8_t stageOn[3] = {};
    uint8_t stagesOn = 0;
    uint8_t lastFirstOutput = 0;
    int16_t integral = 0;
    uint8_t integralTimer = 0;
    uint16_t compressorOffTimer = 0;
    uint16_t heaterOffTimer = 0;
    uint16_t minOnTimer = 0;
    uint8_t stageUpDelay = 0;
    uint16_t cycleAccumulator = 0;
    uint8_t cycleStage = 0;
    int16_t demand = 0;
    int32_t demandPercent = 0;
    uint8_t controlTick = 0;
    uint8_t waitIndicator = 0;
    uint8_t auxIndicator = 0;
    uint8_t testGroup = 0;
    uint8_t testCount = 0;
    uint8_t testActive = 0;
};

struct FanValve {
    uint8_t heatWasOn = 0;
    uint8_t coolWasOn = 0;
    uint8_t fanDemand = 0;
    uint8_t autoSpeedActive = 0;
    uint8_t autoSpeedChoice = 0;
    uint8_t autoFanSpeed = 0;
    uint8_t valvePosition = 0;
    uint8_t testFanSpeed = 0xFF;
};

struct LogicalOutput {
    uint8_t request = 0;  // 0 off, 1 on, 16 frozen
    uint8_t applied = 0;
};

struct Relay {
    uint8_t state = 0;  // 0 off, 1 on, 16 frozen
    uint8_t valid = 0;
};

struct StatusFrame {
    uint8_t runningSum = 0;
    int16_t tempVal1 = 0;
    uint8_t building[kStatusFrameSize] = {};  // bytes clocked out so far
    uint8_t sentCount = 0;
    uint8_t lastFrame[kStatusFrameSize] = {};  // the last complete frame
    uint32_t framesSent = 0;
};

struct ControlRecord {
    ControlLoop loop;
    FanValve fan;
    LogicalOutput logical[kLogicalOutputs];
    Relay relays[kRelayCount];
    StatusFrame frame;
};
