// Captures the simulator's window from the X server and checks that its LCD shows exactly
// what a segment map says: the picture the renderer draws from that map over the blank LCD.
// With --panel the window shows the equipment panel beside the device, and its picture must
// be the given one (the same state painted off-screen) but for the panel's controls, which
// and the badge in the corner show the window's own speed and pause.
//
//   lcd_window_check WINDOW_ID SEGMENT_DUMP [--scale N] [--save CAPTURE.png] [--panel REF.png]
//
// Exit 0 when every checked pixel matches, 1 when one differs, 2 when it cannot check.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "core/picture.h"
#include "core/pictures.h"
#include "core/png_codec.h"
#include "core/renderer.h"
#include "core/simulator_core.h"
#include "device.h"
#include "frontends/panel/panel_ui.h"
#include "frontends/panel/window_overlay.h"

#include "x11_capture.h"


int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: lcd_window_check WINDOW_ID SEGMENT_DUMP [--scale N] [--save FILE]\n";
        return 2;
    }
    int scale = 1;
    std::string save, panel;
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--scale") scale = std::atoi(argv[i + 1]);
        else if (name == "--save") save = argv[i + 1];
        else if (name == "--panel") panel = argv[i + 1];
    }
    const int width = panel.empty() ? kClientWidth : kClientWidth + kPanelWidth;

    std::ifstream dump(argv[2]);
    std::stringstream text;
    text << dump.rdbuf();
    Device dev;
    PowerOnReset(dev);
    if (!ParseSegmentMapHex(text.str(), dev.display.SegmentMap)) {
        std::cerr << argv[2] << ": not a segment map\n";
        return 2;
    }

    Picture captured;
    if (!Capture(argv[1], captured)) return 2;
    std::string error;
    if (!save.empty() && !WritePngFile(captured, save, error)) std::cerr << error << '\n';
    if (captured.width() != width * scale || captured.height() != kClientHeight * scale) {
        std::cerr << "the window is " << captured.width() << " x " << captured.height()
                  << ", not " << width * scale << " x " << kClientHeight * scale << '\n';
        return 1;
    }

    // The LCD as the renderer draws this map over the blank LCD.
    Picture expected(kClientWidth, kClientHeight);
    LcdRenderer renderer(expected);
    renderer.LoadPictures(BuiltInPictures());
    renderer.SetLcdOrigin(kLcdOriginX, kLcdOriginY);
    renderer.PaintBackground(dev);
    renderer.RedrawAll(dev);

    int wrong = 0;
    for (int y = kLcdOriginY; y < kLcdOriginY + kLcdInPhoto.height; ++y) {
        for (int x = kLcdOriginX; x < kLcdOriginX + kLcdInPhoto.width; ++x) {
            for (int j = 0; j < scale; ++j) {
                for (int i = 0; i < scale; ++i) {
                    const Pixel got = captured.at(x * scale + i, y * scale + j);
                    if (RgbOf(got) == RgbOf(expected.at(x, y))) continue;
                    if (wrong++ == 0) {
                        std::fprintf(stderr, "client (%d, %d): window shows %06x, the map says %06x\n",
                                     x, y, RgbOf(got), RgbOf(expected.at(x, y)));
                    }
                }
            }
        }
    }
    if (wrong != 0) {
        std::cerr << wrong << " LCD pixels differ from the segment map " << text.str();
        return 1;
    }
    std::cout << "the window's LCD shows the segment map " << text.str();
    if (panel.empty()) return 0;

    Picture reference;
    if (!ReadPngFile(panel, reference, error)) {
        std::cerr << error << '\n';
        return 2;
    }
    if (reference.width() != captured.width() || reference.height() != captured.height()) {
        std::cerr << panel << " is " << reference.width() << " x " << reference.height() << '\n';
        return 1;
    }
    // The panel's controls and the badge show the window's own speed and pause.
    const auto controls = [scale](int x, int y) {
        const Area badge = kBadgeArea;
        const bool onBadge = x >= badge.x * scale && x < (badge.x + badge.width) * scale &&
                             y >= badge.y * scale && y < (badge.y + badge.height) * scale;
        return onBadge || (x >= kClientWidth * scale && y >= kPanelControlsTop * scale);
    };
    int differ = 0;
    for (int y = 0; y < captured.height(); ++y) {
        for (int x = 0; x < captured.width(); ++x) {
            if (controls(x, y) || RgbOf(captured.at(x, y)) == RgbOf(reference.at(x, y))) continue;
            if (differ++ == 0)
                std::fprintf(stderr, "window pixel (%d, %d) is %06x, the panel picture's %06x\n", x,
                             y, RgbOf(captured.at(x, y)), RgbOf(reference.at(x, y)));
        }
    }
    if (differ != 0) {
        std::cerr << differ << " pixels of the window differ from " << panel << '\n';
        return 1;
    }
    std::cout << "the window shows the panel as " << panel << " does\n";
    return 0;
}
