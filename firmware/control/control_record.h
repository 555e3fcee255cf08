#pragma once

#include <cstdint>

constexpr int kLogicalOutputs = 16;
constexpr int kRelayCount = 7;
constexpr int kStatusFrameSize = 19;

// Logical outputs: what the control run asks for, before the relay table maps it.
namespace out {
constexpr uint8_t EmHeatIndication = 0;  // no equipment maps it; always 0
constexpr uint8_t ValvePosition = 1;     // changeover valve before polarity
constexpr uint8_t Valve = 2;             // changeover valve after polarity
constexpr uint8_t Cool1 = 5;             // cooling stages 5, 6, 7
constexpr uint8_t Cool2 = 6;
constexpr uint8_t Heat1 = 8;  // heating stages 8, 9, 10
constexpr uint8_t Heat2 = 9;
constexpr uint8_t Heat3 = 10;
constexpr uint8_t EmHeat1 = 11;  // emergency-heat stages 11, 12
constexpr uint8_t EmHeat2 = 12;
constexpr uint8_t FanLow = 13;  // single-speed fan, or low speed
constexpr uint8_t FanMedium = 14;
constexpr uint8_t FanHigh = 15;
}  // namespace out

// Stage kinds per logical output.
constexpr uint8_t kNoStage = 0xFF;
constexpr uint8_t kFossilHeatStage = 1;  // the furnace runs its own fan
constexpr uint8_t kCompressorStage = 4;
constexpr uint8_t kElectricHeatStage = 5;  // electric or auxiliary heat: the fan must run

// A request or relay state of 16 leaves the relay as it was (valve with a faulty reading).
constexpr uint8_t kFrozen = 16;

struct ControlLoop {
    uint8_t outputs[kLogicalOutputs] = {};
    uint8_t stageKind[kLogicalOutputs] = {};
    uint8_t cycleRateIndex[kLogicalOutputs] = {};
    uint8_t coolMode = 0;       // side in control: 0 heating, 1 cooling
    uint8_t displayedSide = 0;  // coolMode as published to the display
    uint8_t modeChanged = 0;
    uint8_t wasEmHeat = 0;
    uint8_t stageOn[3] = {};
    uint8_t stagesOn = 0;
    uint8_t lastFirstOutput = 0;
    int16_t integral = 0;
    uint8_t integralTimer = 0;        // seconds
    uint16_t compressorOffTimer = 0;  // seconds
    uint16_t heaterOffTimer = 0;      // seconds
    uint16_t minOnTimer = 0;          // seconds
    uint8_t stageUpDelay = 0;         // seconds
    uint16_t cycleAccumulator = 0;    // 0..8192 per running stage
    uint8_t cycleStage = 0;
    int16_t demand = 0;  // -512..8192
    int32_t demandPercent = 0;
    uint8_t controlTick = 0;  // 0 during the periodic run, 20 between periodic runs
    uint8_t waitIndicator = 0;
    uint8_t auxIndicator = 0;
    uint8_t testGroup = 0;  // installer output test: 10 heat, 20 em heat, 30 cool, 40 fan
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
    uint8_t valvePosition = 0;  // 0 heating, 1 cooling, 16 frozen
    uint8_t testFanSpeed = 0xFF;
};

struct LogicalOutput {
    uint8_t request = 0;  // 0 off, 1 on, 16 frozen
    uint8_t applied = 0;  // request as the relay sequencer last processed it
};

struct Relay {
    uint8_t state = 0;  // 0 off, 1 on, 16 frozen
    uint8_t valid = 0;  // 0 asks for a rewrite
};

// The status frame has no line to drive: the bits clocked out are collected here.
struct StatusFrame {
    uint8_t runningSum = 0;
    uint8_t sentCount = 0;                     // bytes clocked out of the frame in progress
    uint8_t sending[kStatusFrameSize] = {};    // the frame in progress, as clocked out
    uint8_t lastFrame[kStatusFrameSize] = {};  // the last complete frame
    uint32_t framesSent = 0;
};

struct ControlRecord {
    ControlLoop loop;
    FanValve fan;
    LogicalOutput logical[kLogicalOutputs];
    Relay relays[kRelayCount];
    StatusFrame frame;
    uint8_t outputFlushRuns = 0;  // run counter of OutputFlushTask
};
