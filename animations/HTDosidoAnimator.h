#pragma once

// The swap of one application for another.
class HTDosidoAnimator {
public:
    static double defaultDuration() { return 0.5; }
};
