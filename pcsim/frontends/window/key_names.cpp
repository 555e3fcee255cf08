#include "frontends/window/key_names.h"

namespace {

struct NamedKey {
    SDL_Scancode scancode;
    const char* name;
};

// The keys outside the runs of letters, digits and function keys.
constexpr NamedKey kNamedKeys[] = {
    {SDL_SCANCODE_UP, "ArrowUp"},
    {SDL_SCANCODE_DOWN, "ArrowDown"},
    {SDL_SCANCODE_LEFT, "ArrowLeft"},
    {SDL_SCANCODE_RIGHT, "ArrowRight"},
    {SDL_SCANCODE_ESCAPE, "Escape"},
    {SDL_SCANCODE_PAUSE, "Pause"},
    {SDL_SCANCODE_EQUALS, "Equal"},
    {SDL_SCANCODE_MINUS, "Minus"},
    {SDL_SCANCODE_KP_PLUS, "NumpadAdd"},
    {SDL_SCANCODE_KP_MINUS, "NumpadSubtract"},
    {SDL_SCANCODE_RETURN, "Enter"},
    {SDL_SCANCODE_SPACE, "Space"},
    {SDL_SCANCODE_TAB, "Tab"},
    {SDL_SCANCODE_BACKSPACE, "Backspace"},
};

// "Key" and "A" make "KeyA"; built by appending (GCC 12 warns wrongly about `"Key" + c`).
std::string Named(const char* prefix, int number) {
    std::string name = prefix;
    name += std::to_string(number);
    return name;
}

std::string Named(const char* prefix, char letter) {
    std::string name = prefix;
    name += letter;
    return name;
}

}  // namespace

std::string KeyCodeName(SDL_Scancode scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return Named("Key", static_cast<char>('A' + (scancode - SDL_SCANCODE_A)));
    // SDL numbers the digit row 1..9, then 0.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return Named("Digit", 1 + (scancode - SDL_SCANCODE_1));
    if (scancode == SDL_SCANCODE_0) return "Digit0";
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return Named("F", 1 + (scancode - SDL_SCANCODE_F1));
    for (const NamedKey& key : kNamedKeys)
        if (key.scancode == scancode) return key.name;
    return "";
}
