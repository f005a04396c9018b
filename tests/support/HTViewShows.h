#pragma once

#include "toolkit/PWScreen.h"
#include "toolkit/PWView.h"
#include "toolkit/PWWindow.h"

#include <algorithm>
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

// A view's frame in the screen's space.
inline FNRect HTViewScreenFrame(const std::shared_ptr<PWView>& view)
{
    const FNRect inWindow = view->convertRectToView(view->bounds(), nullptr);
    auto window = view->window();
    return window ? window->convertRectToView(inWindow, nullptr) : inWindow;
}

// Whether both views show and some of the screen shows the one where the other stands (which of
// the two is in front is not asked): a view that slid off the screen overlaps nothing.
inline bool HTViewsShowOverlapping(const std::shared_ptr<PWView>& view, const std::shared_ptr<PWView>& other)
{
    if (!HTViewShows(view) || !HTViewShows(other))
        return false;
    auto screen = view->window()->screen() ? view->window()->screen() : PWScreen::mainScreen();
    const FNRect a = HTViewScreenFrame(view);
    const FNRect b = HTViewScreenFrame(other);
    const FNRect s = screen->bounds();
    const double left = std::max({a.minX(), b.minX(), s.minX()});
    const double right = std::min({a.maxX(), b.maxX(), s.maxX()});
    const double top = std::max({a.minY(), b.minY(), s.minY()});
    const double bottom = std::min({a.maxY(), b.maxY(), s.maxY()});
    return right - left >= 1 && bottom - top >= 1;
}
