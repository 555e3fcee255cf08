// The window keys test's eyes: captures the simulator's window and compares pictures.
//
//   window_picture grab WINDOW_ID OUT.png
//   window_picture same A.png B.png [X Y W H]   the two agree (in the region, client pixels)
//   window_picture held CAPTURE.png CONTROL      the control shows its held look (at 1x);
//                                                CONTROL: up down soft1 soft2 soft3
//                                                switch-open switch-closed
//
// Exit 0 when it holds, 1 when it does not, 2 when it cannot check.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "core/device_layout.h"
#include "core/picture.h"
#include "core/pictures.h"
#include "core/png_codec.h"

#include "x11_capture.h"

namespace {

bool Read(const char* path, Picture& picture) {
    std::string error;
    if (ReadPngFile(path, picture, error)) return true;
    std::cerr << error << '\n';
    return false;
}

// How many pixels of `a` in `area` differ from `b`'s pixels at `area` moved by (dx, dy);
// the first is named on standard error.
int Differing(const Picture& a, Area area, const Picture& b, int dx, int dy) {
    int differ = 0;
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            if (RgbOf(a.at(x, y)) == RgbOf(b.at(x + dx, y + dy))) continue;
            if (differ++ == 0)
                std::fprintf(stderr, "pixel (%d, %d) is %06x, not %06x\n", x, y, RgbOf(a.at(x, y)),
                             RgbOf(b.at(x + dx, y + dy)));
        }
    }
    return differ;
}

int Same(int argc, char** argv) {
    Picture a, b;
    if (!Read(argv[2], a) || !Read(argv[3], b)) return 2;
    if (a.width() != b.width() || a.height() != b.height()) {
        std::cerr << "the pictures are " << a.width() << " x " << a.height() << " and " << b.width()
                  << " x " << b.height() << '\n';
        return 1;
    }
    Area area = a.bounds();
    if (argc == 8)
        area = Intersection({std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]), std::atoi(argv[7])},
                            a.bounds());
    const int differ = Differing(a, area, b, 0, 0);
    if (differ == 0) return 0;
    std::cerr << differ << " pixels differ\n";
    return 1;
}

int Held(const char* path, const std::string& control) {
    const char* const kKeys[] = {"up", "down", "soft1", "soft2", "soft3"};
    const HeldLook* look = nullptr;
    for (size_t i = 0; i < kHeldKeyLooks.size(); ++i)
        if (control == kKeys[i]) look = &kHeldKeyLooks[i];
    if (control == "switch-open") look = &kHeldSwitchOpenLook;
    if (control == "switch-closed") look = &kHeldSwitchClosedLook;
    Picture captured;
    if (look == nullptr || !Read(path, captured)) return 2;
    const Area area = {look->area.x + kPhotoLeft, look->area.y + kPhotoTop, look->area.width,
                       look->area.height};
    const int differ =
        Differing(captured, area, BuiltInPictures().controlsPressed, -area.x, look->row - area.y);
    if (differ == 0) return 0;
    std::cerr << control << ": " << differ << " pixels differ from its held look\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "grab" && argc == 4) {
        Picture picture;
        if (!Capture(argv[2], picture)) return 2;
        std::string error;
        if (WritePngFile(picture, argv[3], error)) return 0;
        std::cerr << error << '\n';
        return 2;
    }
    if (command == "same" && (argc == 4 || argc == 8)) return Same(argc, argv);
    if (command == "held" && argc == 4) return Held(argv[2], argv[3]);
    std::cerr << "usage: window_picture grab WINDOW OUT.png | same A.png B.png [X Y W H] | "
                 "held CAPTURE.png CONTROL\n";
    return 2;
}
