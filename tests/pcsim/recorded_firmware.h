// A stand-in for the firmware's key and event entry points: records what the shell sends.
#pragma once

#include <string>
#include <vector>

#include "core/simulator_core.h"

// What went into the firmware, in order: "key N" and "event N".
inline std::vector<std::string> calls;
inline void RecordKey(Device&, uint8_t code) { calls.push_back("key " + std::to_string(code)); }
inline void RecordEvent(Device&, uint32_t event) { calls.push_back("event " + std::to_string(event)); }
inline const FirmwareEntries kRecorder = {RecordKey, RecordEvent};
