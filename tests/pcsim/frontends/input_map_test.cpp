// What the window's events mean: pointer, keyboard, repaint and quit.
#include <gtest/gtest.h>

#include <string>

#include "frontends/window/input_map.h"

namespace {

SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event Quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

struct EventCase {
    const char* name;
    SDL_Event event;
    int scale;
    ShellAction action;
    int x = 0, y = 0, keyCode = 0;
};

class Events : public ::testing::TestWithParam<EventCase> {};

TEST_P(Events, Translate) {
    const EventCase& c = GetParam();
    const ShellInput in = TranslateEvent(c.event, c.scale);
    EXPECT_EQ(in.action, c.action);
    if (c.action == ShellAction::PointerDown || c.action == ShellAction::PointerUp) {
        EXPECT_EQ(in.x, c.x);
        EXPECT_EQ(in.y, c.y);
    }
    if (c.action == ShellAction::KeyDown || c.action == ShellAction::KeyUp) {
        EXPECT_EQ(in.keyCode, c.keyCode);
    }
}

using A = ShellAction;
INSTANTIATE_TEST_SUITE_P(
    Cases, Events,
    ::testing::Values(
        EventCase{"press", Mouse(SDL_MOUSEBUTTONDOWN, 560, 210), 1, A::PointerDown, 560, 210, 0},
        EventCase{"press_scaled", Mouse(SDL_MOUSEBUTTONDOWN, 1121, 421), 2, A::PointerDown, 560, 210, 0},
        EventCase{"release", Mouse(SDL_MOUSEBUTTONUP, 743, 517), 1, A::PointerUp, 743, 517, 0},
        EventCase{"release_scaled_last_pixel", Mouse(SDL_MOUSEBUTTONUP, 2231, 1553), 3, A::PointerUp, 743, 517, 0},
        EventCase{"release_right_of_window", Mouse(SDL_MOUSEBUTTONUP, 744, 10), 1, A::PointerUpOutside},
        EventCase{"release_below_scaled_window", Mouse(SDL_MOUSEBUTTONUP, 10, 1036), 2, A::PointerUpOutside},
        EventCase{"release_left_of_window", Mouse(SDL_MOUSEBUTTONUP, -3, 10), 1, A::PointerUpOutside},
        EventCase{"release_above_window", Mouse(SDL_MOUSEBUTTONUP, 10, -1), 2, A::PointerUpOutside},
        EventCase{"right_button", Mouse(SDL_MOUSEBUTTONDOWN, 560, 210, SDL_BUTTON_RIGHT), 1, A::None},
        EventCase{"up_arrow", Key(SDL_KEYDOWN, SDLK_UP), 1, A::KeyDown, 0, 0, 1},
        EventCase{"down_arrow_up", Key(SDL_KEYUP, SDLK_DOWN), 1, A::KeyUp, 0, 0, 2},
        EventCase{"f1", Key(SDL_KEYDOWN, SDLK_F1), 1, A::KeyDown, 0, 0, 3},
        EventCase{"f2", Key(SDL_KEYDOWN, SDLK_F2), 1, A::KeyDown, 0, 0, 4},
        EventCase{"f3_up", Key(SDL_KEYUP, SDLK_F3), 1, A::KeyUp, 0, 0, 5},
        EventCase{"keyboard_repeat", Key(SDL_KEYDOWN, SDLK_UP, 1), 1, A::None},
        EventCase{"other_key", Key(SDL_KEYDOWN, SDLK_a), 1, A::None},
        EventCase{"f4_panel", Key(SDL_KEYDOWN, SDLK_F4), 1, A::TogglePanel},
        EventCase{"f4_released", Key(SDL_KEYUP, SDLK_F4), 1, A::None},
        EventCase{"f6", Key(SDL_KEYDOWN, SDLK_F6), 1, A::None},
        EventCase{"p_pauses", Key(SDL_KEYDOWN, SDLK_p), 1, A::TogglePause},
        EventCase{"pause_key", Key(SDL_KEYDOWN, SDLK_PAUSE), 1, A::TogglePause},
        EventCase{"p_released", Key(SDL_KEYUP, SDLK_p), 1, A::None},
        EventCase{"f5_saves", Key(SDL_KEYDOWN, SDLK_F5), 1, A::SaveState},
        EventCase{"f9_loads", Key(SDL_KEYDOWN, SDLK_F9), 1, A::LoadState},
        EventCase{"f9_released", Key(SDL_KEYUP, SDLK_F9), 1, A::None},
        EventCase{"exposed", Window(SDL_WINDOWEVENT_EXPOSED), 1, A::Repaint},
        EventCase{"restored", Window(SDL_WINDOWEVENT_RESTORED), 1, A::Repaint},
        EventCase{"minimized", Window(SDL_WINDOWEVENT_MINIMIZED), 1, A::None},
        EventCase{"moved", Window(SDL_WINDOWEVENT_MOVED), 1, A::None},
        EventCase{"quit", Quit(), 1, A::Quit}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
