// Pointer hot spots: which key codes presses and releases send.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/parameters.h"
#include "core/pointer.h"
#include "support/device_fixture.h"

namespace {

// One pointer step: a press at a photograph pixel or a release at a client point (the
// release is followed by the release of the pressed key, as the window does it).
struct Step {
    enum Kind { Press, Release } kind;
    int x, y;
};

Step PressAt(int px, int py) { return {Step::Press, px, py}; }
Step ReleaseAt(int cx, int cy) { return {Step::Release, cx, cy}; }
// A click on a photograph pixel: press there, release at the same client point.
std::vector<Step> ClickAt(int px, int py) { return {PressAt(px, py), ReleaseAt(px - 55, py - 45)}; }

struct PointerCase {
    const char* name;
    uint8_t remoteInput;
    std::vector<Step> steps;
    std::vector<int> codes;
};

class PointerHotSpots : public FreshDevice, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(PointerHotSpots, SendTheirKeyCodes) {
    const PointerCase& c = GetParam();
    dev.config.parameters[param::RemoteInput] = c.remoteInput;
    std::vector<int> sent;
    PointerLayer pointer(dev, [&sent](uint8_t code) { sent.push_back(code); });
    for (const Step& s : c.steps) {
        if (s.kind == Step::Press) {
            pointer.PointerPress(s.x, s.y);
        } else {
            pointer.PointerRelease(s.x, s.y);
            pointer.ReleasePressedKey();
        }
    }
    EXPECT_EQ(sent, c.codes);
    EXPECT_EQ(pointer.pressedKey(), 0);
}

std::vector<Step> Join(std::vector<Step> a, const std::vector<Step>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PointerHotSpots,
    ::testing::Values(
        // Keys: bounds inclusive; code on the press, 0 on the release.
        PointerCase{"up_top_left_corner", 0, ClickAt(585, 231), {1, 0}},
        PointerCase{"up_bottom_right_corner", 0, ClickAt(648, 280), {1, 0}},
        PointerCase{"left_of_up", 0, ClickAt(584, 231), {}},
        PointerCase{"above_up", 0, ClickAt(600, 230), {}},
        PointerCase{"between_up_and_down", 0, ClickAt(600, 288), {}},
        PointerCase{"down", 0, ClickAt(585, 345), {2, 0}},
        PointerCase{"left_soft_key", 0, ClickAt(272, 413), {3, 0}},
        PointerCase{"middle_soft_key", 0, ClickAt(438, 386), {4, 0}},
        PointerCase{"right_soft_key", 0, ClickAt(523, 400), {5, 0}},
        PointerCase{"between_soft_keys", 0, ClickAt(355, 400), {}},
        PointerCase{"negative_point", 0, {PressAt(-1, 250), ReleaseAt(600, 300)}, {}},
        // A key pressed and dragged away is released wherever the button comes up.
        PointerCase{"down_dragged_away", 0, {PressAt(600, 300), ReleaseAt(300, 300)}, {2, 0}},
        PointerCase{"soft_key_released_in_corner", 0, {PressAt(300, 400), ReleaseAt(10, 10)},
                    {3, 6, 0}},
        PointerCase{"soft_key_released_on_switch", 5, {PressAt(300, 400), ReleaseAt(700 - 55, 480 - 45)},
                    {3, 8, 0}},
        // The hidden corner: client x < 50 and y < 100, on release only.
        PointerCase{"corner", 0, {PressAt(65, 55), ReleaseAt(10, 10)}, {6}},
        PointerCase{"corner_edge", 0, {PressAt(104, 144), ReleaseAt(49, 99)}, {6}},
        PointerCase{"right_of_corner", 0, {PressAt(105, 55), ReleaseAt(50, 10)}, {}},
        PointerCase{"below_corner", 0, {PressAt(65, 145), ReleaseAt(10, 100)}, {}},
        // The corner wins over the switch test (a switch button there would not count).
        PointerCase{"corner_with_switches_on", 6, {PressAt(65, 55), ReleaseAt(0, 0)}, {6}},
        // Switch buttons: bounds exclusive, code on release, never followed by 0.
        PointerCase{"open_normal", 5, ClickAt(700, 480), {8}},
        PointerCase{"open_function_3", 3, ClickAt(700, 480), {8}},
        PointerCase{"open_function_4", 4, ClickAt(700, 480), {8}},
        PointerCase{"open_swapped", 6, ClickAt(700, 480), {7}},
        PointerCase{"open_no_function", 0, ClickAt(700, 480), {}},
        PointerCase{"open_function_2", 2, ClickAt(700, 480), {}},
        PointerCase{"closed_normal", 5, ClickAt(700, 520), {7}},
        PointerCase{"closed_swapped", 6, ClickAt(700, 520), {8}},
        PointerCase{"between_switches", 5, ClickAt(700, 504), {}},
        PointerCase{"open_left_edge_excluded", 5, ClickAt(629, 480), {}},
        PointerCase{"open_left_edge_inside", 5, ClickAt(630, 480), {8}},
        PointerCase{"open_right_edge_excluded", 5, ClickAt(735, 480), {}},
        PointerCase{"open_top_edge_excluded", 5, ClickAt(700, 465), {}},
        PointerCase{"open_bottom_edge_inside", 5, ClickAt(700, 500), {8}},
        PointerCase{"closed_top_edge_excluded", 5, ClickAt(700, 507), {}},
        PointerCase{"closed_bottom_edge_excluded", 5, ClickAt(700, 545), {}},
        PointerCase{"two_clicks", 0, Join(ClickAt(600, 250), ClickAt(400, 400)), {1, 0, 4, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
