// What the window's events mean: pointer, keyboard, repaint and quit.
#include <gtest/gtest.h>

#include <string>

#include "frontends/window/input_map.h"

namespace {

// Builds a zeroed mouse-button event with only the type, button and position set; x and y are
// window pixels, which the translator turns into client pixels using the case's scale.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// A nonzero repeat marks a key held down long enough to auto-repeat, which the cases expect to be
// ignored; mod carries modifiers such as Shift or Ctrl, which decide between some bindings.
SDL_Event Key(Uint32 type, SDL_Scancode key, Uint8 repeat = 0, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = key;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

// Only the kind of window event is set; the cases show which kinds ask for a repaint or report
// lost focus, and which are ignored.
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

// One expected translation. quarters is the scale in quarter steps (4 is 1x, 5 is 1.25x). x and y
// are checked only for pointer presses and releases; command and down only for keys; deviceKey
// only when the command is DeviceKey. Aggregate initialisation lets non-key cases stop after the
// action.
struct EventCase {
    const char* name;
    SDL_Event event;
    int quarters;
    ShellAction action;
    int x = 0, y = 0;
    KeyCommand command = KeyCommand::DeviceKey;  // for Key
    bool down = false;
    uint8_t deviceKey = 0;
};

class Events : public ::testing::TestWithParam<EventCase> {};

// Fields are checked only where the action gives them meaning. The ASSERT on binding ends the case
// before a null binding could be dereferenced.
TEST_P(Events, Translate) {
    const EventCase& c = GetParam();
    const ShellInput in = TranslateEvent(c.event, c.quarters);
    EXPECT_EQ(in.action, c.action);
    if (c.action == ShellAction::PointerDown || c.action == ShellAction::PointerUp) {
        EXPECT_EQ(in.x, c.x);
        EXPECT_EQ(in.y, c.y);
    }
    if (c.action == ShellAction::Key) {
        ASSERT_NE(in.binding, nullptr);
        EXPECT_EQ(in.binding->command, c.command);
        EXPECT_EQ(in.down, c.down);
        if (c.command == KeyCommand::DeviceKey) {
            EXPECT_EQ(in.binding->deviceKey, c.deviceKey);
        }
    }
}

using A = ShellAction;
using K = KeyCommand;
constexpr Uint32 kDown = SDL_KEYDOWN;
constexpr Uint32 kUp = SDL_KEYUP;
// Window pixels come back to client pixels by rounding down: at 2x, 1121 gives 560 and 421 gives
// 210; at 1.25x, 700 * 4 / 5 = 560 but 699 gives 559.2, so 559. The client is 744 x 518 pixels. At
// 1x, 744 is already outside. At 1.25x, 929 gives 743.2 (inside) and 930 gives 744 (outside). At
// 2x, 1036 gives row 518 (outside). At 2x, y = -1 must stay outside instead of rounding to row 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, Events,
    ::testing::Values(
        EventCase{"press", Mouse(SDL_MOUSEBUTTONDOWN, 560, 210), 4, A::PointerDown, 560, 210},
        EventCase{"press_scaled", Mouse(SDL_MOUSEBUTTONDOWN, 1121, 421), 8, A::PointerDown, 560, 210},
        // At 1.25x window pixel 700 shows client 560; 699 still shows 559.
        EventCase{"press_at_a_quarter_step", Mouse(SDL_MOUSEBUTTONDOWN, 700, 262), 5, A::PointerDown, 560, 209},
        EventCase{"press_at_a_quarter_step_before", Mouse(SDL_MOUSEBUTTONDOWN, 699, 263), 5, A::PointerDown, 559, 210},
        EventCase{"press_at_2_5", Mouse(SDL_MOUSEBUTTONDOWN, 1402, 527), 10, A::PointerDown, 560, 210},
        EventCase{"release", Mouse(SDL_MOUSEBUTTONUP, 743, 517), 4, A::PointerUp, 743, 517},
        EventCase{"release_scaled_last_pixel", Mouse(SDL_MOUSEBUTTONUP, 2231, 1553), 12, A::PointerUp, 743, 517},
        EventCase{"release_last_pixel_at_1_25", Mouse(SDL_MOUSEBUTTONUP, 929, 647), 5, A::PointerUp, 743, 517},
        EventCase{"release_right_of_window_at_1_25", Mouse(SDL_MOUSEBUTTONUP, 930, 10), 5, A::PointerUpOutside},
        EventCase{"release_right_of_window", Mouse(SDL_MOUSEBUTTONUP, 744, 10), 4, A::PointerUpOutside},
        EventCase{"release_below_scaled_window", Mouse(SDL_MOUSEBUTTONUP, 10, 1036), 8, A::PointerUpOutside},
        EventCase{"release_left_of_window", Mouse(SDL_MOUSEBUTTONUP, -3, 10), 4, A::PointerUpOutside},
        EventCase{"release_above_window", Mouse(SDL_MOUSEBUTTONUP, 10, -1), 8, A::PointerUpOutside},
        EventCase{"right_button", Mouse(SDL_MOUSEBUTTONDOWN, 560, 210, SDL_BUTTON_RIGHT), 4, A::None},
        EventCase{"up_arrow", Key(kDown, SDL_SCANCODE_UP), 4, A::Key, 0, 0, K::DeviceKey, true, 1},
        EventCase{"down_arrow_up", Key(kUp, SDL_SCANCODE_DOWN), 4, A::Key, 0, 0, K::DeviceKey, false, 2},
        EventCase{"f3_up", Key(kUp, SDL_SCANCODE_F3), 4, A::Key, 0, 0, K::DeviceKey, false, 5},
        EventCase{"digit_2", Key(kDown, SDL_SCANCODE_2), 4, A::Key, 0, 0, K::DeviceKey, true, 4},
        EventCase{"u_with_shift", Key(kDown, SDL_SCANCODE_U, 0, KMOD_LSHIFT), 4, A::Key, 0, 0, K::DeviceKey, true, 1},
        EventCase{"keyboard_repeat", Key(kDown, SDL_SCANCODE_UP, 1), 4, A::None},
        EventCase{"unbound_key", Key(kDown, SDL_SCANCODE_Q), 4, A::None},
        EventCase{"unnamed_key", Key(kDown, SDL_SCANCODE_F6), 4, A::None},
        EventCase{"installer", Key(kUp, SDL_SCANCODE_I), 4, A::Key, 0, 0, K::InstallerKey, false},
        EventCase{"switch_closed", Key(kDown, SDL_SCANCODE_C), 4, A::Key, 0, 0, K::SwitchClosed, true},
        EventCase{"plus_is_shift_equal", Key(kDown, SDL_SCANCODE_EQUALS, 0, KMOD_RSHIFT), 4, A::Key, 0, 0, K::SpeedUp, true},
        EventCase{"keypad_minus", Key(kDown, SDL_SCANCODE_KP_MINUS), 4, A::Key, 0, 0, K::SpeedDown, true},
        EventCase{"ctrl_r", Key(kDown, SDL_SCANCODE_R, 0, KMOD_LCTRL), 4, A::Key, 0, 0, K::Reset, true},
        EventCase{"r_alone", Key(kDown, SDL_SCANCODE_R), 4, A::None},
        EventCase{"ctrl_u_is_not_u", Key(kDown, SDL_SCANCODE_U, 0, KMOD_RCTRL), 4, A::None},
        // Held U, then Ctrl down: U's release still lets the Up key go.
        EventCase{"u_let_go_with_ctrl", Key(kUp, SDL_SCANCODE_U, 0, KMOD_LCTRL), 4, A::Key, 0, 0, K::DeviceKey, false, 1},
        EventCase{"f4_panel", Key(kDown, SDL_SCANCODE_F4), 4, A::Key, 0, 0, K::TogglePanel, true},
        EventCase{"f9_released", Key(kUp, SDL_SCANCODE_F9), 4, A::Key, 0, 0, K::LoadState, false},
        EventCase{"pause_key", Key(kDown, SDL_SCANCODE_PAUSE), 4, A::Key, 0, 0, K::TogglePause, true},
        EventCase{"f12_help", Key(kDown, SDL_SCANCODE_F12), 4, A::Key, 0, 0, K::ShowHelp, true},
        EventCase{"exposed", Window(SDL_WINDOWEVENT_EXPOSED), 4, A::Repaint},
        EventCase{"restored", Window(SDL_WINDOWEVENT_RESTORED), 4, A::Repaint},
        EventCase{"focus_lost", Window(SDL_WINDOWEVENT_FOCUS_LOST), 4, A::FocusLost},
        EventCase{"minimized", Window(SDL_WINDOWEVENT_MINIMIZED), 4, A::None},
        EventCase{"moved", Window(SDL_WINDOWEVENT_MOVED), 4, A::None},
        EventCase{"quit", Quit(), 4, A::Quit}),
    [](const auto& info) { return std::string(info.param.name); });

// The default window: the largest quarter step up to 2x whose window fits the usable screen.
TEST(WindowScale, TheDefaultFitsTheScreen) {
    // Each row gives the usable screen size and the expected quarters. Scaled window sizes round
    // up: 518 at 1.75x is 906.5, so 907 rows are needed, and 1035 rows cannot hold 2x (1036). When
    // even 1x does not fit, the result stays at 4.
    const int cases[][3] = {
        // usable width, usable height, quarters (for the 744 x 518 window)
        {1920, 1040, 8},  // 2x is 1488 x 1036
        {1920, 1035, 7},  // 1.75x is 1302 x 907
        {1400, 1000, 7},  // 2x is too wide
        {1302, 907, 7},   // exactly
        {1301, 2000, 6},
        {930, 648, 5},
        {929, 2000, 4},
        {800, 600, 4},
        {640, 480, 4},  // even 1x is too large: 1x
        {4000, 4000, 8},
    };
    // The last argument is the largest scale allowed, here the default of 2x.
    for (const auto& c : cases) EXPECT_EQ(FittingQuarters(c[0], c[1], 744, 518, 8), c[2]) << c[0] << " x " << c[1];
    // A --scale that fits is kept; one that does not comes down to the largest that does.
    EXPECT_EQ(FittingQuarters(4000, 4000, 744, 518, 16), 16);
    // A requested 3.25x that cannot fit comes down to the largest that does (2x). A smaller
    // request that fits (1.5x) is kept, not raised to fill the screen.
    EXPECT_EQ(FittingQuarters(1920, 1040, 744, 518, 13), 8);
    EXPECT_EQ(FittingQuarters(1920, 1040, 744, 518, 6), 6);
}

TEST(WindowScale, NamesTheFactorAsTheOptionTakesIt) {
    // Quarters are printed as the factor with no trailing zeros (10 is "2.5", 16 is "4"), in a
    // form the --scale option reads back.
    const std::pair<int, const char*> cases[] = {{4, "1"}, {5, "1.25"}, {10, "2.5"}, {15, "3.75"}, {16, "4"}};
    for (const auto& [quarters, text] : cases) EXPECT_EQ(ScaleText(quarters), text);
}

}  // namespace
