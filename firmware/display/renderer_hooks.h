// The firmware's two calls into the renderer of the host. With no hook installed they do
// nothing, and the segment map stays the whole truth of what the LCD shows.
#pragma once

struct Device;

// Repaints the device picture, the blank LCD and the remote-switch arrow.
void PaintBackground(const Device& dev);
// Draws all 160 segments from the segment map.
void RedrawAll(const Device& dev);
