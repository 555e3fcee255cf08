/*
 * Keeps lit segments as bits and a packed blink list whose entries BlinkTask toggles. Set, clear
 * and test ignore numbers past the glass. Adding or removing a blink entry starts or stops
 * BlinkTask, and a segment's flash phase follows whether it was lit when added.
 */
#include "display/segment_map.h"

#include "device.h"
#include "display/renderer_hooks.h"
#include "kernel/tasks.h"

namespace {

// Numbers past the glass (160 is the blink list's free mark) address no bit of the map.
bool OnGlass(uint32_t segment) {
    return segment < static_cast<uint32_t>(kSegmentCount);
}

uint8_t BitOf(uint32_t segment) {
    // Segment 19 lands in byte 2 with mask 0x08.
    return static_cast<uint8_t>(1u << (segment % 8));
}

}  // namespace

void SetSegment(Device& dev, uint32_t segment) {
    if (!OnGlass(segment)) return;
    dev.display.SegmentMap[segment / 8] |= BitOf(segment);
}

void ClearSegment(Device& dev, uint32_t segment) {
    if (!OnGlass(segment)) return;
    dev.display.SegmentMap[segment / 8] &= static_cast<uint8_t>(~BitOf(segment));
}

uint8_t TestSegment(const Device& dev, uint32_t segment) {
    if (!OnGlass(segment)) return 0;
    return (dev.display.SegmentMap[segment / 8] & BitOf(segment)) != 0 ? 1 : 0;
}

void ClearSegmentMap(Device& dev) {
    for (uint8_t& byte : dev.display.SegmentMap) byte = 0;
}

void BlinkSegment(Device& dev, uint32_t segment, bool on) {
    uint32_t* list = dev.display.BlinkList;
    if (on) {
        // Entries are packed at the front, so the first free entry ends the search.
        for (int i = 0; i < kBlinkListSize; ++i) {
            // Stopping at an existing entry keeps each segment listed once; this works because
            // entries stay packed.
            if (list[i] == kFreeBlinkEntry || list[i] == segment) {
                list[i] = segment;
                StartTask(dev, Task::BlinkTask, 1);
                return;
            }
        }
        return;  // all 49 entries hold other segments
    }
    for (int i = 0; i < kBlinkListSize; ++i) {
        if (list[i] != segment) continue;
        // Removal shifts the later entries forward and frees the last slot, which keeps the list
        // packed.
        for (int j = i; j + 1 < kBlinkListSize; ++j) list[j] = list[j + 1];
        list[kBlinkListSize - 1] = kFreeBlinkEntry;
        // An empty list is detected by its first entry alone, because entries are packed.
        if (list[0] == kFreeBlinkEntry) StartTask(dev, Task::BlinkTask, 0);
        return;
    }
}

void ClearBlinkList(Device& dev) {
    for (uint32_t& entry : dev.display.BlinkList) entry = kFreeBlinkEntry;
    StartTask(dev, Task::BlinkTask, 0);
}

void BlinkTask(Device& dev) {
    for (const uint32_t segment : dev.display.BlinkList) {
        if (segment == kFreeBlinkEntry) continue;
        // Toggling keeps each segment's own phase, so lit-first and dark-first segments flash
        // opposite.
        if (TestSegment(dev, segment))
            ClearSegment(dev, segment);
        else
            SetSegment(dev, segment);
    }
    RedrawAll(dev);
}
