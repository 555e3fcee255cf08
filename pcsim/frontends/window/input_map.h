// What the window's events mean to the simulator.
#pragma once

#include <SDL.h>

#include <cstdint>

enum class ShellAction {
    None,
    PointerDown,       // left button down at (x, y)
    PointerUp,         // left button up at (x, y) inside the window
    PointerUpOutside,  // left button up outside the window
    KeyDown,           // a device key held down from the keyboard
    KeyUp,
    Repaint,           // exposed or restored
    TogglePause,
    SaveState,  // F5: the whole device to the state file
    LoadState,  // F9: back from it
    TogglePanel,       // show or hide the equipment panel (F4)
    Quit,
};

struct ShellInput {
    ShellAction action = ShellAction::None;
    int x = 0;  // client coordinates of the unscaled window
    int y = 0;
    uint8_t keyCode = 0;
};

// The device key of a keyboard key: arrows for the arrow keys, F1..F3 for the soft keys.
uint8_t DeviceKeyFor(SDL_Keycode key);

// `scale` is the window's enlargement; the window is kClientWidth x kClientHeight times it.
ShellInput TranslateEvent(const SDL_Event& event, int scale);
