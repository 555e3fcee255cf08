#include "display/installer_screens.h"

#include "config/config_rom.h"
#include "config/parameters.h"
#include "device.h"
#include "display/glyphs.h"
#include "display/lcd_panel.h"
#include "display/numeric_fields.h"
#include "display/segment_map.h"
#include "installer/installer_items.h"
#include "keypad/keypad.h"
#include "shared.h"

namespace {

constexpr uint16_t kFirmwareVersion = 0x0100;

void ShowInstallerSoftKeys(Device& dev) {
    SetSegment(dev, seg::LabelGoBack);
    SetSegment(dev, seg::LabelNext);
    SetSegment(dev, seg::LabelDone);
}

void DrawDigit(Device& dev, uint8_t position, uint8_t glyphIndex, bool blink) {
    DrawGlyph(dev, DigitPositions[position], glyphIndex, blink);
}

uint16_t ConfigurationVersion() {
    return U16(rom::ReadU8(rom::kConfigVersion) * 256 + rom::ReadU8(rom::kConfigVersion + 1));
}

}  // namespace

// The item number as four digits ("0170") and its value blinking in the set-point field:
// temperatures and the room offset as temperatures, everything else as a plain number.
void ComposeInstallerItem(Device& dev) {
    const InstallerRecord& inst = dev.installer;
    const uint8_t scale = GetParameter(dev, param::DisplayScale);
    ShowInstallerSoftKeys(dev);
    ShowFourDigits(dev, S16(itemNumber(inst.itemIndex)), true, false, false);
    if (inst.itemTempView != NoValue) {
        ShowNumber(dev, inst.itemTempView, scale, kSetpointField, false, true);
    } else if (inst.itemOffsetView == NoValue) {
        const bool twoDigitYear = itemParameter(inst.itemIndex) == param::Year;
        ShowNumber(dev, inst.itemValue, kKindPlain, kSetpointField, twoDigitYear, true);
    } else {
        ShowNumber(dev, inst.itemOffsetView, scale, kSetpointField, false, true);
    }
}

// "tESt" in the small digits, the test number 1..4 and the level blinking.
void ComposeInstallerTest(Device& dev) {
    const InstallerRecord& inst = dev.installer;
    ShowInstallerSoftKeys(dev);
    DrawDigit(dev, digit::Small1, glyph::t, false);
    DrawDigit(dev, digit::Small2, glyph::E, false);
    DrawDigit(dev, digit::Small3, 5, false);  // the 5 reads as S
    DrawDigit(dev, digit::Small4, glyph::t, false);
    ShowNumber(dev, S16(inst.testIndex + 1), kKindPlain, kMainField, false, false);
    ShowNumber(dev, inst.testLevel, kKindPlain, kSetpointField, false, true);
}

// "F 0100", the firmware version, or "E E 0300", the configuration-data version.
void ComposeVersionView(Device& dev) {
    ShowInstallerSoftKeys(dev);
    EnableKey(dev, keyrow::Up);
    EnableKey(dev, keyrow::Down);
    uint16_t version = kFirmwareVersion;
    if (dev.installer.firmwareView == 1) {
        DrawDigit(dev, digit::MainTens, glyph::F, false);
    } else {
        DrawDigit(dev, digit::MainTens, glyph::E, false);
        DrawDigit(dev, digit::MainOnes, glyph::E, false);
        version = ConfigurationVersion();
    }
    ShowFourDigits(dev, S16(version), true, true, false);
}

// A flashing "E E" until the installer sets the unit up.
void ComposeSetupRequired(Device& dev) {
    DrawDigit(dev, digit::MainTens, glyph::E, true);
    DrawDigit(dev, digit::MainOnes, glyph::E, true);
}
