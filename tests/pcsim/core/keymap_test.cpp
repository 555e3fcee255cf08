// The keyboard map every front end uses: which key does what where, the help texts built
// from it, and the speed keys' steps.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "core/keymap.h"
#include "core/simulator_core.h"
#include "pcsim/recorded_firmware.h"

namespace {

TEST(Keymap, NoKeyIsBoundTwiceInOneFrontEnd) {
    for (uint8_t frontEnd : {frontend::Window, frontend::Page}) {
        std::set<std::pair<std::string, bool>> seen;
        for (const KeyBinding& b : KeyBindings()) {
            if ((b.frontEnds & frontEnd) != 0) {
                EXPECT_TRUE(seen.insert({b.code, b.ctrl}).second) << b.code;
            }
        }
    }
}

struct LookupCase {
    const char* code;
    bool ctrl;
    uint8_t frontEnd;
    bool found;
    KeyCommand command;
};

TEST(Keymap, FindsAKeyWithItsModifierInItsFrontEnd) {
    const LookupCase cases[] = {
        {"ArrowUp", false, frontend::Window, true, KeyCommand::DeviceKey},
        {"KeyI", false, frontend::Page, true, KeyCommand::InstallerKey},
        {"KeyO", false, frontend::Window, true, KeyCommand::SwitchOpen},
        {"KeyC", false, frontend::Window, true, KeyCommand::SwitchClosed},
        {"KeyN", false, frontend::Page, true, KeyCommand::StepTick},
        {"Equal", false, frontend::Window, true, KeyCommand::SpeedUp},
        {"NumpadSubtract", false, frontend::Page, true, KeyCommand::SpeedDown},
        {"KeyR", true, frontend::Window, true, KeyCommand::Reset},
        {"KeyR", false, frontend::Window, false, KeyCommand::Reset},  // R alone does nothing
        {"KeyR", true, frontend::Page, false, KeyCommand::Reset},  // the browser reloads
        {"KeyU", true, frontend::Window, false, KeyCommand::DeviceKey},  // Ctrl+U is not U
        {"KeyS", false, frontend::Page, false, KeyCommand::Screenshot},
        {"F12", false, frontend::Window, true, KeyCommand::ShowHelp},
        {"Escape", false, frontend::Window, true, KeyCommand::CloseHelp},
        {"KeyQ", false, frontend::Window, false, KeyCommand::DeviceKey},
    };
    for (const LookupCase& c : cases) {
        const KeyBinding* b = FindKeyBinding(c.code, c.ctrl, c.frontEnd);
        ASSERT_EQ(b != nullptr, c.found) << c.code << (c.ctrl ? " with Ctrl" : "");
        if (b != nullptr) {
            EXPECT_EQ(b->command, c.command) << c.code;
        }
    }
}

TEST(Keymap, HelpPutsTheKeysThatDoOneThingOnOneLine) {
    const std::vector<KeyHelpLine> window = KeyHelp(frontend::Window);
    const auto line = [&window](const std::string& keys) {
        for (const KeyHelpLine& l : window)
            if (l.keys == keys) return l.does;
        return std::string("(no line)");
    };
    EXPECT_EQ(line("Up, U"), "the Up key");
    EXPECT_EQ(line("P, Pause"), "pause or run the firmware's clock");
    EXPECT_EQ(line("H, F12"), "show or hide this list of keys");
    EXPECT_EQ(line("Ctrl+R"), "reset: restart the firmware as a power-up does");
    // The page lists only what it answers.
    for (const KeyHelpLine& l : KeyHelp(frontend::Page)) EXPECT_NE(l.keys, "S") << l.does;
}

TEST(Keymap, SpeedKeysStepThroughTheSpeeds) {
    const int cases[][3] = {
        // speed, direction, next
        {1, 1, 2},     {2, 1, 5},     {500, 1, 1000}, {1000, 1, 1000}, {3, 1, 5},
        {1000, -1, 500}, {5, -1, 2}, {1, -1, 1},     {3, -1, 2},
    };
    for (const auto& c : cases) EXPECT_EQ(NextSpeed(c[0], c[1]), c[2]) << c[0] << " " << c[1];
}

// The keyboard's picture buttons act as a click there does: on release, and only the one
// that was pressed.
TEST(KeyboardPictureButtons, ClickOnRelease) {
    using B = SimulatorCore::PictureButton;
    SimulatorCore core(kRecorder);
    core.Start();
    calls.clear();
    core.ButtonDown(B::InstallerCorner);
    EXPECT_TRUE(calls.empty());
    core.ButtonUp(B::InstallerCorner);
    EXPECT_EQ(calls, std::vector<std::string>({"key 6"}));

    calls.clear();
    core.ButtonUp(B::InstallerCorner);  // not held
    core.ButtonDown(B::SwitchOpen);
    core.ReleaseHeldKey();  // the window lost the keyboard: no click
    core.ButtonUp(B::SwitchOpen);
    EXPECT_TRUE(calls.empty());

    // The switch buttons send what a click sends for the remote input's function: with a
    // switch that holds the unit unoccupied, Closed is input A and Open input B.
    SetParameter(core.device(), param::ScheduleType, 0);
    SetParameter(core.device(), param::RemoteInput, remote::HoldUnoccupied);
    const KeyBinding* closed = FindKeyBinding("KeyC", false, frontend::Window);
    const KeyBinding* open = FindKeyBinding("KeyO", false, frontend::Window);
    ASSERT_NE(closed, nullptr);
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(core.DeviceKeyEvent(*closed, true));
    EXPECT_TRUE(core.DeviceKeyEvent(*closed, false));
    EXPECT_TRUE(core.DeviceKeyEvent(*open, true));
    EXPECT_TRUE(core.DeviceKeyEvent(*open, false));
    EXPECT_EQ(calls, std::vector<std::string>({"key 7", "key 8"}));
    // The front end's own keys are left to it.
    EXPECT_FALSE(core.DeviceKeyEvent(*FindKeyBinding("KeyP", false, frontend::Window), true));
}

// The controls drawn held: a key the device has down, from the keyboard or the pointer, once
// each; a switch button held from the keyboard or under a press not yet let go; nothing
// after the release. The installer corner has no look.
TEST(HeldLooks, FollowWhatIsHeld) {
    using B = SimulatorCore::PictureButton;
    SimulatorCore core(kRecorder);
    core.Start();
    const auto rows = [&core] {
        std::vector<int32_t> r;
        for (const HeldLook& look : core.HeldLooks()) r.push_back(look.row);
        return r;
    };
    const int32_t up = kHeldKeyLooks[0].row, soft2 = kHeldKeyLooks[3].row;
    const int32_t open = kHeldSwitchOpenLook.row, closed = kHeldSwitchClosedLook.row;
    const auto client = [](int px, int py) { return std::pair{px + kPhotoLeft, py + kPhotoTop}; };

    EXPECT_TRUE(rows().empty());
    core.KeyDown(key::Up);
    const auto [ux, uy] = client(600, 250);  // on Up as well: still one look
    core.PointerDown(ux, uy);
    EXPECT_EQ(rows(), std::vector<int32_t>({up}));
    core.PointerUp(ux, uy);
    core.KeyUp(key::Up);
    EXPECT_TRUE(rows().empty());

    const auto [sx, sy] = client(400, 400);  // the middle soft key, dragged off before release
    core.PointerDown(sx, sy);
    EXPECT_EQ(rows(), std::vector<int32_t>({soft2}));
    core.PointerUpOutside();
    EXPECT_TRUE(rows().empty());

    const auto [cx, cy] = client(680, 520);  // "Switch Closed" under the pointer
    core.PointerDown(cx, cy);
    core.ButtonDown(B::SwitchOpen);
    EXPECT_EQ(rows(), std::vector<int32_t>({open, closed}));
    core.PointerUp(cx, cy);
    core.ButtonUp(B::SwitchOpen);
    EXPECT_TRUE(rows().empty());

    core.ButtonDown(B::InstallerCorner);
    const auto [wx, wy] = client(300, 100);  // the wall
    core.PointerDown(wx, wy);
    EXPECT_TRUE(rows().empty());
}

}  // namespace
