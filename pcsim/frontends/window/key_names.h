// The window's keys by the names the key map uses: web pages' names of physical keys
// (KeyboardEvent.code), so the window and the page answer the same keys.
#pragma once

#include <SDL.h>

#include <string>

// "KeyA", "Digit1", "F12", "ArrowUp", "Equal", "NumpadAdd", "Escape", ...; "" for a key the
// key map could not name.
std::string KeyCodeName(SDL_Scancode scancode);
