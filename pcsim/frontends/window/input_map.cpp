/*
 * Turns SDL events into ShellInput values the simulator acts on, and does the arithmetic of the
 * window's quarter-step enlargement. Mouse positions are divided back to unscaled client
 * coordinates, and keys are named by KeyCodeName and then looked up in the window's key map, with
 * the Ctrl state.
 */
#include "frontends/window/input_map.h"

#include "core/device_host.h"
#include "core/picture.h"
#include "core/renderer.h"
#include "frontends/window/key_names.h"

// Floors instead of truncating, so a pixel left of or above the window maps below 0 and counts as
// outside: at quarters 8, pixel -1 gives scaled -4 and -((4 + 7) / 8) = -1, while pixel 3 gives 12
// / 8 = 1.
int WindowToClient(int windowPixel, int quarters) {
    const int scaled = windowPixel * kQuartersPerWhole;
    return scaled >= 0 ? scaled / quarters : -((-scaled + quarters - 1) / quarters);
}

int FittingQuarters(int usableWidth, int usableHeight, int clientWidth, int clientHeight, int most) {
    // Tries the largest enlargement first and stops at the first that fits; 1x is returned even
    // when it does not fit.
    for (int q = most; q > kQuartersPerWhole; --q)
        if (ScaledLength(clientWidth, q) <= usableWidth && ScaledLength(clientHeight, q) <= usableHeight)
            return q;
    return kQuartersPerWhole;
}

std::string ScaleText(int quarters) {
    static const char* const kFractions[] = {"", ".25", ".5", ".75"};
    // With 4 quarters to a whole, 10 gives "2" + ".5" = "2.5".
    return std::to_string(quarters / kQuartersPerWhole) + kFractions[quarters % kQuartersPerWhole];
}

ShellInput TranslateEvent(const SDL_Event& event, int quarters) {
    ShellInput in;
    switch (event.type) {
        case SDL_QUIT:
            in.action = ShellAction::Quit;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_RESTORED)
                in.action = ShellAction::Repaint;
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) in.action = ShellAction::FocusLost;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Other buttons leave the action None.
            if (event.button.button != SDL_BUTTON_LEFT) break;
            in.x = WindowToClient(event.button.x, quarters);
            in.y = WindowToClient(event.button.y, quarters);
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                in.action = ShellAction::PointerDown;
            } else {
                // Bounds are the unscaled client size, since x and y are already converted.
                const bool inside = in.x >= 0 && in.y >= 0 && in.x < kClientWidth && in.y < kClientHeight;
                in.action = inside ? ShellAction::PointerUp : ShellAction::PointerUpOutside;
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // The firmware repeats held keys itself; the keyboard's own repeat would add presses.
            if (event.key.repeat) break;
            const std::string code = KeyCodeName(event.key.keysym.scancode);
            if (code.empty()) break;
            const bool ctrl = (event.key.keysym.mod & KMOD_CTRL) != 0;
            in.down = event.type == SDL_KEYDOWN;
            in.binding = FindKeyBinding(code, ctrl, frontend::Window);
            // A key let go after Ctrl went down or up since its press is still that key.
            if (in.binding == nullptr && !in.down) in.binding = FindKeyBinding(code, !ctrl, frontend::Window);
            if (in.binding != nullptr) in.action = ShellAction::Key;
            break;
        }
        default:
            break;
    }
    return in;
}
