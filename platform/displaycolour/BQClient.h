#pragma once

#include "foundation/FNObject.h"

// A connection to the display-colour service, which shifts the screen's colours warmer at night.
class BQClient : public FNObject {
public:
    // Whether the device's display can reduce its blue light: the device description's
    // "Hardware" → "BlueLightReduction".
    static bool supportsBlueLightReduction();
};
