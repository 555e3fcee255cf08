/*
 * Decodes the PNG files embedded in the program into one PictureSet on the first call to
 * BuiltInPictures, checking each against the size the renderer expects. Decode looks a file up by
 * name in the embedded table and throws std::runtime_error naming the picture when it is absent,
 * cannot be decoded or has the wrong size, so a partial set never reaches a caller.
 */
#include "core/pictures.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "core/embedded_files.h"
#include "core/png_codec.h"

namespace {

Picture Decode(const char* name, int width, int height) {
    for (int i = 0; i < kEmbeddedFileCount; ++i) {
        const EmbeddedFile& f = kEmbeddedFiles[i];
        if (std::strcmp(f.name, name) != 0) continue;
        Picture picture;
        std::string error;
        if (!DecodePng(f.data, f.size, picture, error))
            throw std::runtime_error(std::string("built-in picture ") + name + ": " + error);
        // A width of 0 turns the size check off, as the icon and the controls picture ask; height
        // is compared only when width is positive.
        if (width > 0 && (picture.width() != width || picture.height() != height))
            throw std::runtime_error(std::string("built-in picture ") + name + " has the wrong size");
        return picture;
    }
    throw std::runtime_error(std::string("built-in picture ") + name + " is missing");
}

PictureSet DecodeAll() {
    PictureSet set;
    set.photo = Decode("device_photo.png", 800, 600);
    for (int layer = 0; layer < kLcdLayers; ++layer) {
        const std::string n = std::to_string(layer);
        set.lcdOn[layer] = Decode(("lcd_on_layer" + n + ".png").c_str(), 260, 144);
        set.lcdOff[layer] = Decode(("lcd_off_layer" + n + ".png").c_str(), 260, 144);
    }
    set.arrowUpLeft = Decode("arrow_up_left.png", 48, 48);
    set.arrowDownLeft = Decode("arrow_down_left.png", 48, 100);
    set.icon = Decode("icon.png", 0, 0);
    set.controlsPressed = Decode("controls_pressed.png", 0, 0);
    return set;
}

}  // namespace

const PictureSet& BuiltInPictures() {
    // A function-local static is initialised once; if DecodeAll throws, the next call tries again.
    static const PictureSet pictures = DecodeAll();
    return pictures;
}
