#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

// The icon strip under the classic switcher's cards: icons spaced so that three fit across near
// the ends of the list and five in between. For now only the spacings, which the icon labels'
// width follows.
class HTAppSwitcherIconController : public FNObject {
public:
    // The distance of icon centres that puts three, or five, icons across a strip of the size's
    // width, in whole points.
    static double nominalDistanceBetween3IconCentersForSize(FNSize size);
    static double nominalDistanceBetween5IconCentersForSize(FNSize size);
};
