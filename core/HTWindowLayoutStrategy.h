#pragma once

#include "foundation/FNGeometry.h"

class HTWindow;

// Decides where a shell window sits and whether it clips its content; asked once, when the
// window is made.
class HTWindowLayoutStrategy {
public:
    virtual ~HTWindowLayoutStrategy() = default;
    virtual FNRect frameForWindow(const HTWindow* window) const = 0;
    virtual bool shouldClipForWindow(const HTWindow* window) const = 0;
};
