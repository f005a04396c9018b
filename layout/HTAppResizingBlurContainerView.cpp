/*
 * Stretches the wallpaper, picture and blur views over the container's full bounds on each layout
 * pass, skipping whichever were not set.
 */
#include "layout/HTAppResizingBlurContainerView.h"

#include "toolkit/_PWBackdropView.h"
#include "wallpaper/HTWallpaperEffectView.h"

void HTAppResizingBlurContainerView::layoutSubviews()
{
    PWView::layoutSubviews();
    const FNRect all = bounds();
    if (wallpaperEffectView_)
        wallpaperEffectView_->setFrame(all);
    if (appSnapshotView_)
        appSnapshotView_->setFrame(all);
    if (blurView_)
        blurView_->setFrame(all);
}
