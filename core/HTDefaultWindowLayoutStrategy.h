#pragma once

#include "core/HTWindowLayoutStrategy.h"
#include "foundation/FNObject.h"

#include <memory>

// The layout of windows that ask for none: where the window already is, clipped.
class HTDefaultWindowLayoutStrategy : public FNObject, public HTWindowLayoutStrategy {
public:
    static std::shared_ptr<HTDefaultWindowLayoutStrategy> sharedInstance();

    // HTWindowLayoutStrategy
    FNRect frameForWindow(const HTWindow* window) const override;
    bool shouldClipForWindow(const HTWindow*) const override { return true; }
};
