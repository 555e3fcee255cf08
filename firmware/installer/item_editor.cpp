/*
 * Tries value ± k·step for k = 1..255 and returns the first candidate CheckParameter accepts,
 * skipping refused ones. Stepping up by 1 from 3, with 4 refused and 5 allowed, gives 5. Any other
 * check result keeps value.
 */
#include "installer/item_editor.h"

#include "config/parameters.h"
#include "shared.h"

uint8_t stepParameterValue(const Device& dev, uint8_t parameter, uint8_t value, uint8_t step,
                           uint8_t direction) {
    // Candidates are 8-bit: 0 minus 1 is 255, which counts as below the minimum.
    for (int k = 1; k < 256; ++k) {
        const int delta = k * step;
        const uint8_t candidate = U8(direction == kStepDown ? value - delta : value + delta);
        switch (CheckParameter(dev, parameter, candidate)) {
            case kParamOk:
                return candidate;
            case kParamNotAllowed:
                continue;  // skip it
            default:
                return value;
        }
    }
    return value;
}
