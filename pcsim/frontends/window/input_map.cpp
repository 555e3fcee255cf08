#include "frontends/window/input_map.h"

#include "core/device_host.h"
#include "core/renderer.h"

namespace {

// Window pixels to client coordinates, rounding towards minus infinity.
int Unscale(int v, int scale) { return v >= 0 ? v / scale : -((-v + scale - 1) / scale); }

}  // namespace

uint8_t DeviceKeyFor(SDL_Keycode key) {
    switch (key) {
        case SDLK_UP: return key::Up;
        case SDLK_DOWN: return key::Down;
        case SDLK_F1: return key::Soft1;
        case SDLK_F2: return key::Soft2;
        case SDLK_F3: return key::Soft3;
        default: return key::Release;
    }
}

ShellInput TranslateEvent(const SDL_Event& event, int scale) {
    ShellInput in;
    switch (event.type) {
        case SDL_QUIT:
            in.action = ShellAction::Quit;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_RESTORED)
                in.action = ShellAction::Repaint;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.button != SDL_BUTTON_LEFT) break;
            const int wx = event.button.x;
            const int wy = event.button.y;
            in.x = Unscale(wx, scale);
            in.y = Unscale(wy, scale);
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                in.action = ShellAction::PointerDown;
            } else {
                const bool inside = wx >= 0 && wy >= 0 && wx < kClientWidth * scale &&
                                    wy < kClientHeight * scale;
                in.action = inside ? ShellAction::PointerUp : ShellAction::PointerUpOutside;
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // The firmware repeats held keys itself; the keyboard's own repeat would add presses.
            if (event.key.repeat) break;
            const SDL_Keycode key = event.key.keysym.sym;
            if (event.type == SDL_KEYDOWN && (key == SDLK_p || key == SDLK_PAUSE)) {
                in.action = ShellAction::TogglePause;
                break;
            }
            if (event.type == SDL_KEYDOWN && (key == SDLK_F5 || key == SDLK_F9)) {
                in.action = key == SDLK_F5 ? ShellAction::SaveState : ShellAction::LoadState;
                break;
            }
            if (event.type == SDL_KEYDOWN && key == SDLK_F4) {
                in.action = ShellAction::TogglePanel;
                break;
            }
            in.keyCode = DeviceKeyFor(key);
            if (in.keyCode != key::Release)
                in.action = event.type == SDL_KEYDOWN ? ShellAction::KeyDown : ShellAction::KeyUp;
            break;
        }
        default:
            break;
    }
    return in;
}
