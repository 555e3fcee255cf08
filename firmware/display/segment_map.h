// The LCD segment map, glyphs and the blink list.
#pragma once

struct Device;

void BlinkTask(Device& dev);
