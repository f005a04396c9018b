#pragma once

#include "toolkit/PWView.h"
#include "toolkit/PWWindow.h"

#include <memory>

// Whether a person sees the view: it and every view it lies in are neither hidden nor clear, in a
// window that shows.
inline bool HTViewShows(const std::shared_ptr<PWView>& view)
{
    if (!view || !view->window() || view->window()->isHidden() || view->window()->alpha() < 0.01)
        return false;
    for (auto shown = view; shown; shown = shown->superview())
        if (shown->isHidden() || shown->alpha() < 0.01)
            return false;
    return true;
}
