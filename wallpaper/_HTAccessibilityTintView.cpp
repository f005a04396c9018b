/*
 * Fills a view with the controller's average colour for one variant, and asks for that colour
 * again whenever the wallpaper or its legibility settings change. The view takes its superview's
 * bounds whenever it enters a superview or window.
 */
#include "wallpaper/_HTAccessibilityTintView.h"

#include "wallpaper/HTWallpaperController.h"

_HTAccessibilityTintView::_HTAccessibilityTintView(int variant) : PWView(FNRect{}), variant_(variant)
{
}

// Observing needs a shared pointer to the finished view, so it happens here and not in the
// constructor; a view made directly gets no updates and no first colour.
std::shared_ptr<_HTAccessibilityTintView> _HTAccessibilityTintView::withVariant(int variant)
{
    auto view = std::make_shared<_HTAccessibilityTintView>(variant);
    if (auto controller = HTWallpaperController::sharedInstanceIfExists())
        controller->addObserverForVariant(view, variant);
    view->refreshColor();
    return view;
}

_HTAccessibilityTintView::~_HTAccessibilityTintView() = default;

void _HTAccessibilityTintView::refreshColor()
{
    // Without a controller the present colour stays.
    if (auto controller = HTWallpaperController::sharedInstanceIfExists())
        setBackgroundColor(controller->averageColorForVariant(variant_));
}

void _HTAccessibilityTintView::wallpaperDidChangeForVariant(int)
{
    refreshColor();
}

void _HTAccessibilityTintView::wallpaperLegibilitySettingsDidChangeForVariant(const std::shared_ptr<_PWLegibilitySettings>&,
                                                                             int)
{
    refreshColor();
}

void _HTAccessibilityTintView::didMoveToWindow()
{
    // On removal there is no superview, and the last frame is kept.
    if (auto parent = superview())
        setFrame(parent->bounds());
}

void _HTAccessibilityTintView::didMoveToSuperview()
{
    if (auto parent = superview())
        setFrame(parent->bounds());
}
