// The installer's output test: which tests each equipment offers, how far each goes, and
// what each level switches on.
#include <vector>

#include "control/control_loop.h"
#include "support/installer_fixture.h"

namespace {

class OutputTestTest : public InstallerFixture {
protected:
    // The full setup on an equipment type, then "Go Back" from the first item: the last test.
    void EnterTests(uint8_t type) {
        PowerOnReset(dev);
        FirmwareStart(dev);
        SetParam(param::EquipmentType, type);
        EnterSetup();
        Press(key::Soft1);
        ASSERT_EQ(State(), uistate::InstallerTest);
    }
    void GoToTest(uint32_t test) {
        for (int i = 0; i < 4 && dev.installer.testIndex != test; ++i) Press(key::Soft1);
        ASSERT_EQ(dev.installer.testIndex, test);
    }
    // The stage and fan outputs the control loop asks for, as a list of output numbers.
    std::vector<int> OutputsOn() {
        Tick(2);
        std::vector<int> on;
        for (uint8_t i = out::Cool1; i <= out::FanHigh; ++i)
            if (dev.control.loop.outputs[i]) on.push_back(i);
        return on;
    }
};

struct TestRange {
    uint32_t test;
    int highestLevel;
};

TEST_F(OutputTestTest, EachEquipmentOffersItsTestsUpToItsStages) {
    using namespace outtest;
    struct Case {
        uint8_t type;
        std::vector<TestRange> tests;  // in the order "Next" runs through them
    };
    const Case cases[] = {
        {1, {{Cooling, 1}, {Fan, 1}, {Heating, 1}}},
        {2, {{Heating, 1}}},
        {3, {{Fan, 1}, {Heating, 1}}},
        {4, {{Cooling, 1}, {Fan, 1}}},
        {5, {{Cooling, 1}, {Fan, 1}, {Heating, 1}}},
        {6, {{Cooling, 1}, {Fan, 1}, {Heating, 2}, {EmHeat, 1}}},
        {7, {{Cooling, 1}, {Fan, 3}, {Heating, 1}}},
        {8, {{Cooling, 1}, {Fan, 3}, {Heating, 1}}},
        {9, {{Cooling, 1}, {Fan, 3}, {Heating, 2}, {EmHeat, 1}}},
        {10, {{Cooling, 1}, {Fan, 2}, {Heating, 1}}},
        {11, {{Cooling, 1}, {Fan, 2}, {Heating, 2}, {EmHeat, 1}}},
    };
    for (const Case& c : cases) {
        EnterTests(c.type);
        // From the last test back to the first, each run up past its top and down past 0.
        for (auto t = c.tests.rbegin(); t != c.tests.rend(); ++t) {
            ASSERT_EQ(State(), uistate::InstallerTest) << "type " << int(c.type);
            EXPECT_EQ(dev.installer.testIndex, t->test) << "type " << int(c.type);
            EXPECT_EQ(dev.installer.testLevel, 0) << "each test starts at level 0";
            for (int i = 0; i < 5; ++i) Press(key::Up);
            EXPECT_EQ(dev.installer.testLevel, t->highestLevel)
                << "type " << int(c.type) << ", test " << t->test;
            for (int i = 0; i < 5; ++i) Press(key::Down);
            EXPECT_EQ(dev.installer.testLevel, 0);
            Press(key::Soft1);
        }
        EXPECT_EQ(State(), uistate::InstallerSetup) << "type " << int(c.type);
    }
}

TEST_F(OutputTestTest, EachLevelSwitchesItsStagesAndFanSpeeds) {
    using namespace outtest;
    struct Case {
        const char* what;
        uint8_t type;
        uint32_t test;
        int level;
        std::vector<int> on;
    };
    const Case cases[] = {
        {"cooling, level 0", 1, Cooling, 0, {}},
        {"cooling stage", 1, Cooling, 1, {out::Cool1, out::FanLow}},
        {"single-speed fan", 1, Fan, 1, {out::FanLow}},
        {"furnace runs its own fan", 1, Heating, 1, {out::Heat1}},
        {"three-speed fan, low", 7, Fan, 1, {out::FanLow}},
        {"three-speed fan, medium", 7, Fan, 2, {out::FanMedium}},
        {"three-speed fan, high", 7, Fan, 3, {out::FanHigh}},
        {"two-speed fan, high", 10, Fan, 2, {out::FanHigh}},
        {"two heat stages, one", 9, Heating, 1, {out::Heat1, out::FanLow}},
        {"two heat stages, both", 9, Heating, 2, {out::Heat1, out::Heat2, out::FanLow}},
        {"emergency heat", 9, EmHeat, 1, {out::EmHeat1, out::FanLow}},
    };
    for (const Case& c : cases) {
        EnterTests(c.type);
        GoToTest(c.test);
        for (int i = 0; i < c.level; ++i) Press(key::Up);
        EXPECT_EQ(OutputsOn(), c.on) << c.what;
    }
}

TEST_F(OutputTestTest, LeavingATestSwitchesItsOutputsOff) {
    EnterTests(9);
    GoToTest(outtest::Heating);
    Press(key::Up);
    Press(key::Up);
    Press(key::Soft2);  // "Next": emergency heat at level 0
    EXPECT_EQ(dev.installer.testIndex, outtest::EmHeat);
    EXPECT_EQ(OutputsOn(), std::vector<int>{});

    Press(key::Up);
    Tick(88);  // the time-out
    EXPECT_EQ(State(), uistate::Home);
    EXPECT_EQ(dev.installer.installerActive, 0);
    EXPECT_EQ(dev.installer.testLevel, 0);
    EXPECT_EQ(dev.control.loop.testActive, 0);
    Tick(10);
    EXPECT_FALSE(RelayOn(out::EmHeat1));
}

}  // namespace
