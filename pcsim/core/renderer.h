// The LCD renderer: the photograph, the blank LCD, the remote-switch arrow and the 160
// segments, drawn into the shell's frame picture. The firmware reaches it only through the
// renderer hooks of its device record.
#pragma once

#include <cstdint>

#include "core/device_layout.h"
#include "core/picture.h"
#include "core/pictures.h"

struct Device;

// Client points, from the picture's place in the window: LCD picture pixel (0, 0) lies on
// the glass's corner, and the switch arrow at its place in the picture.
constexpr int kLcdOriginX = kLcdInPhoto.x + kPhotoLeft;
constexpr int kLcdOriginY = kLcdInPhoto.y + kPhotoTop;
constexpr int kArrowX = kArrowInPhotoX + kPhotoLeft;
constexpr int kArrowY = kArrowInPhotoY + kPhotoTop;
constexpr uint32_t kLcdGreen = 0xABD5AB;  // transparent colour of the "on" pictures
constexpr uint32_t kWhite = 0xFFFFFF;     // transparent colour of the "off" pictures

enum class SwitchArrow { None, UpLeft, DownLeft };

// Which arrow the remote-switch indicator shows for parameter 22 and the dispatcher's flags.
SwitchArrow ChooseSwitchArrow(const Device& dev);

class LcdRenderer {
public:
    explicit LcdRenderer(Picture& frame) : frame_(frame) {}

    // Until the pictures are loaded, drawing does nothing.
    void LoadPictures(const PictureSet& pictures) {
        pictures_ = &pictures;
        photoShown_ = false;
    }
    // The pictures come from `source` when first drawn: a run that never draws (a scenario
    // without screenshots) never decodes them.
    void LoadPicturesWhenDrawn(const PictureSet& (*source)()) {
        source_ = source;
        photoShown_ = false;
    }
    void SetLcdOrigin(int x, int y) { originX_ = x; originY_ = y; }

    void PaintBackground(const Device& dev);
    void DrawSegment(int n, bool on);
    void RedrawAll(const Device& dev);

    // Points the device's renderer hooks at this renderer.
    void InstallHooks(Device& dev);

    // The part of the frame drawn since the last call (nothing: no width), so that a window
    // copies only that; TakeDrawn says whether there was any.
    Area TakeChangedArea();
    bool TakeDrawn() { return TakeChangedArea().width > 0; }

private:
    const PictureSet* Pictures();
    void Changed(Area area);

    Picture& frame_;
    const PictureSet* pictures_ = nullptr;
    const PictureSet& (*source_)() = nullptr;
    int originX_ = 0;
    int originY_ = 0;
    // The photograph is in the frame: only the LCD and the arrow's place ever differ from it.
    bool photoShown_ = false;
    Area changed_;
};
