// The LCD segment map and the blink list. Segment n is bit (n mod 8) of byte (n div 8);
// a set bit is a lit segment.
#pragma once

#include <cstdint>

struct Device;

void SetSegment(Device& dev, uint32_t segment);
void ClearSegment(Device& dev, uint32_t segment);
// 1 when the segment is lit, else 0.
uint8_t TestSegment(const Device& dev, uint32_t segment);
// Darkens all 160 segments (the first step of every screen refresh).
void ClearSegmentMap(Device& dev);

// on: adds the segment to the blink list (once) and starts BlinkTask; off: removes it and
// stops BlinkTask when the list is left empty. A full list ignores further segments.
void BlinkSegment(Device& dev, uint32_t segment, bool on);
// Empties the blink list and stops BlinkTask.
void ClearBlinkList(Device& dev);
// Every tick while something blinks: toggles each listed segment, then redraws the LCD.
void BlinkTask(Device& dev);
