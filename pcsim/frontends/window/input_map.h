// What the window's events mean to the simulator, and the arithmetic of its enlargement.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "core/keymap.h"

enum class ShellAction {
    None,
    PointerDown,       // left button down at (x, y)
    PointerUp,         // left button up at (x, y) inside the window
    PointerUpOutside,  // left button up outside the window
    Key,               // a key of the key map pressed or let go
    Repaint,           // exposed or restored
    FocusLost,         // the keyboard went to another window: a held key is let go
    Quit,
};

struct ShellInput {
    ShellAction action = ShellAction::None;
    int x = 0;  // client coordinates of the unscaled window
    int y = 0;
    const KeyBinding* binding = nullptr;  // for Key
    bool down = false;                    // for Key: pressed (else let go)
};

// The window is enlarged in quarter steps (core/picture.h): `quarters` 4 is 1x ... 16 is 4x.
// A window pixel to the client coordinate it shows, rounding towards minus infinity.
int WindowToClient(int windowPixel, int quarters);
// The largest enlargement from 1x to `most` whose window (client width x height enlarged)
// fits in the usable part of the screen; 1x when none does.
int FittingQuarters(int usableWidth, int usableHeight, int clientWidth, int clientHeight, int most);
// An enlargement as --scale writes it: "1", "1.25", "2.5".
std::string ScaleText(int quarters);

// `quarters` is the window's enlargement; the window is kClientWidth x kClientHeight times it.
ShellInput TranslateEvent(const SDL_Event& event, int quarters);
