// The window names its keys as the key map does, so it can press every key of the map.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/keymap.h"
#include "frontends/window/key_names.h"

namespace {

TEST(KeyNames, TheWindowCanPressEveryKeyOfItsMap) {
    std::set<std::string> names;
    for (int s = 0; s < SDL_NUM_SCANCODES; ++s) {
        const std::string name = KeyCodeName(static_cast<SDL_Scancode>(s));
        if (!name.empty()) {
            EXPECT_TRUE(names.insert(name).second) << name << " twice";
        }
    }
    for (const KeyBinding& b : KeyBindings()) {
        if ((b.frontEnds & frontend::Window) != 0) {
            EXPECT_EQ(names.count(b.code), 1u) << b.code;
        }
    }
}

TEST(KeyNames, AreThePagesNames) {
    EXPECT_EQ(KeyCodeName(SDL_SCANCODE_I), "KeyI");
    EXPECT_EQ(KeyCodeName(SDL_SCANCODE_0), "Digit0");
    EXPECT_EQ(KeyCodeName(SDL_SCANCODE_3), "Digit3");
    EXPECT_EQ(KeyCodeName(SDL_SCANCODE_F12), "F12");
    EXPECT_EQ(KeyCodeName(SDL_SCANCODE_KP_PLUS), "NumpadAdd");
    EXPECT_EQ(KeyCodeName(SDL_SCANCODE_LCTRL), "");
}

}  // namespace
