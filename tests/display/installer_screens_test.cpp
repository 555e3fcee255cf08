// The installer screens read back from the LCD: the item number and its value, the output
// test, the versions and the setup-required warning.
#include <gtest/gtest.h>

#include <string>

#include "config/parameters.h"
#include "display/installer_screens.h"
#include "display/lcd_panel.h"
#include "display/refresh.h"
#include "installer/installer_items.h"
#include "support/device_fixture.h"
#include "core/lcd_reader.h"
#include "display/glyphs.h"
#include "display/lcd_panel.h"
#include "display/segment_map.h"
#include "ui/ui_states.h"

namespace {

// Powers up a fresh device and draws installer screens directly through RefreshScreen. The helpers
// read the LCD back to see which segments are lit and which blink.
class InstallerScreensTest : public FreshDevice {
protected:
    void PowerUp() {
        PowerOnReset(dev);
        FirmwareStart(dev);
    }
    void Show(uint32_t state) { RefreshScreen(dev, state); }
    // Scans every item with no break, so the last match wins. If nothing matches, the index stays
    // as it was and the setup screen is still drawn.
    void ShowItem(int number) {
        for (uint32_t i = 0; i < kInstallerItemCount; ++i) {
            if (itemNumber(i) != number) continue;
            dev.installer.itemIndex = i;
            loadItem(dev, i);
        }
        Show(uistate::InstallerSetup);
    }
    // True when each lit stroke of the set point ones digit blinks. Dark strokes are ignored, so a
    // blank digit passes too.
    bool SetPointBlinks() const {
        const DigitPosition& ones = DigitPositions[digit::SetpointOnes];
        for (const uint32_t s : ones.segment)
            if (TestSegment(dev, s) && !BlinksOnLcd(dev, s)) return false;
        return true;
    }
    bool SoftKeysShown() const {
        return SeenOnLcd(dev, seg::LabelGoBack) && SeenOnLcd(dev, seg::LabelNext) &&
               SeenOnLcd(dev, seg::LabelDone);
    }
};

TEST_F(InstallerScreensTest, AnItemShowsItsNumberAndItsValueBlinking) {
    struct Case {
        const char* what;
        int item;
        uint8_t parameter;
        uint8_t value;
        uint8_t celsius;
        const char* number;
        const char* shown;
    };
    // Item numbers show as four digits. Offsets store 0 to 6 for -3 to +3 F, which is the stored
    // value minus 3. Celsius readings come out to the nearest half degree: 60 F is 15.56 C, shown
    // as 15.5, and a 5 F deadband is 2.78 C, shown as 3.0.
    const Case cases[] = {
        {"century", 120, param::Century, 20, 0, "0120", "20"},
        {"the year keeps its leading zero", 130, param::Year, 5, 0, "0130", "05"},
        {"other numbers do not", 535, param::OverrideLimit, 3, 0, "0535", "3"},
        {"whole degrees F", 343, param::SwitchHeatSetpoint, 60, 0, "0343", "60"},
        {"whole degrees F in Celsius", 343, param::SwitchHeatSetpoint, 60, 1, "0343", "15.5"},
        {"deadband in Celsius", 310, param::Deadband, 5, 1, "0310", "3.0"},
        {"deadband in Fahrenheit", 310, param::Deadband, 5, 0, "0310", "5"},
        {"lowest offset in Celsius", 700, param::TemperatureOffset, 0, 1, "0700", "-1.5"},
        {"lowest offset in Fahrenheit", 700, param::TemperatureOffset, 0, 0, "0700", "-3"},
        {"no offset", 700, param::TemperatureOffset, 3, 0, "0700", "0"},
        {"highest offset", 700, param::TemperatureOffset, 6, 0, "0700", "3"},
    };
    for (const Case& c : cases) {
        // Each case writes its own scale and value on top of a fresh power-up.
        PowerUp();
        dev.config.parameters[param::DisplayScale] = c.celsius;
        dev.config.parameters[c.parameter] = c.value;
        ShowItem(c.item);
        EXPECT_EQ(ReadLcdText(dev).small, c.number) << c.what;
        EXPECT_EQ(ReadLcdText(dev).setpoint, c.shown) << c.what;
        EXPECT_TRUE(SetPointBlinks()) << c.what;
        // The main digits stay blank on an item screen.
        EXPECT_EQ(ReadLcdText(dev).main, "") << c.what;
        EXPECT_TRUE(SoftKeysShown()) << c.what;
    }
    // The item number never blinks.
    for (int i = digit::Small1; i <= digit::Small4; ++i)
        for (const uint32_t s : DigitPositions[i].segment) EXPECT_FALSE(BlinksOnLcd(dev, s));
}

// testIndex 2 shows as test 3, so the index counts from zero. Level 1 shows unchanged and blinks,
// while the main digit stays steady.
TEST_F(InstallerScreensTest, TheOutputTestShowsTestNumberAndLevel) {
    dev.installer.testIndex = 2;
    dev.installer.testLevel = 1;
    Show(uistate::InstallerTest);
    EXPECT_EQ(ReadLcdText(dev).small, "tESt");
    EXPECT_EQ(ReadLcdText(dev).main, "3");
    EXPECT_EQ(ReadLcdText(dev).setpoint, "1");
    EXPECT_TRUE(SetPointBlinks());
    for (const uint32_t s : DigitPositions[digit::MainOnes].segment) EXPECT_FALSE(BlinksOnLcd(dev, s));
    EXPECT_TRUE(SoftKeysShown());
}

TEST_F(InstallerScreensTest, TheVersionViewShowsFirmwareOrConfigurationData) {
    // Up and Down are disabled first, so the check proves that this screen enables them.
    dev.installer.firmwareView = 1;
    dev.keypad.KeyEnable[0] = 0;
    dev.keypad.KeyEnable[1] = 0;
    Show(uistate::InstallerView);
    EXPECT_EQ(ReadLcdText(dev).main, "F");
    EXPECT_EQ(ReadLcdText(dev).small, "0100");
    EXPECT_TRUE(SoftKeysShown());
    EXPECT_EQ(dev.keypad.KeyEnable[0], 1) << "Up";
    EXPECT_EQ(dev.keypad.KeyEnable[1], 1) << "Down";

    dev.installer.firmwareView = 0;
    Show(uistate::InstallerView);
    EXPECT_EQ(ReadLcdText(dev).main, "EE");
    EXPECT_EQ(ReadLcdText(dev).small, "0300");
}

TEST_F(InstallerScreensTest, SetupRequiredFlashesEE) {
    Show(uistate::SetupRequired);
    EXPECT_EQ(ReadLcdText(dev).main, "EE");
    // Each stroke of both main digits blinks exactly when it is lit, so EE flashes and no dark
    // stroke blinks.
    for (const int position : {digit::MainTens, digit::MainOnes}) {
        for (const uint32_t s : DigitPositions[position].segment) {
            EXPECT_EQ(TestSegment(dev, s) == 1, BlinksOnLcd(dev, s)) << s;
        }
    }
    EXPECT_EQ(ReadLcdText(dev).small, "");
    EXPECT_EQ(ReadLcdText(dev).setpoint, "");
    // Unlike the other installer screens, this one shows no Done label.
    EXPECT_FALSE(SeenOnLcd(dev, seg::LabelDone));
}

}  // namespace
