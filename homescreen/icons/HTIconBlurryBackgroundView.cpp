/*
 * Shows a piece of blurred wallpaper behind an icon, with the contents supplied from outside. The
 * view registers with a shared provider, reports where it lies on the wallpaper, and displays the
 * contents, rect and fallback colour passed to it. It holds the provider weakly, and unregisters
 * on destruction because it is registered by raw pointer.
 */
#include "homescreen/icons/HTIconBlurryBackgroundView.h"

#include "compositing/LYLayer.h"
#include "foundation/FNAssert.h"
#include "homescreen/icons/_HTIconWallpaperBackgroundProvider.h"

HTIconBlurryBackgroundView::HTIconBlurryBackgroundView(const FNRect& frame) : PWView(frame)
{
    layer()->setAllowsContentsRectCornerMasking(true);
    auto provider = _HTIconWallpaperBackgroundProvider::sharedInstance();
    provider_ = provider;
    provider->addClient(this);
}

HTIconBlurryBackgroundView::~HTIconBlurryBackgroundView()
{
    if (auto provider = provider_.lock())
        provider->removeClient(this);
}

void HTIconBlurryBackgroundView::setWallpaperRelativeCenter(FNPoint center)
{
    wallpaperRelativeCenter_ = center;
    const FNSize size = bounds().size;
    const FNRect relative = FNRect::make(center.x - size.width / 2, center.y - size.height / 2, size.width, size.height);
    // Comparing the rect, not the centre, means a resized view is reported even when its centre is
    // unchanged. A centre of {100, 50} with a 60-point square gives {70, 20, 60, 60}.
    if (relative == wallpaperRelativeBounds_)
        return;
    wallpaperRelativeBounds_ = relative;
    if (auto provider = provider_.lock(); provider && !suppressesExternalUpdates_)
        provider->noteClientWallpaperRelativeBoundsDidChange(this);
}

void HTIconBlurryBackgroundView::setSuppressesExternalUpdates(bool flag)
{
    if (auto provider = provider_.lock()) {
        if (flag)
            provider->removeClient(this);
        else if (suppressesExternalUpdates_)
            provider->addClient(this);
    }
    suppressesExternalUpdates_ = flag;
}

bool HTIconBlurryBackgroundView::wantsBlur(const std::shared_ptr<HTIconColorSettings>& settings) const
{
    return wantsBlurEvaluator_ ? wantsBlurEvaluator_(settings) : true;
}

void HTIconBlurryBackgroundView::setWallpaperBackgroundRectForContentsWithFallbackColor(
    const std::optional<FNRect>& rect, const std::shared_ptr<GXImage>& contents, const std::shared_ptr<PWColor>& color)
{
    setBackgroundColor(color);
    layer()->setContents(contents);
    // Without a rect the whole contents are shown, as contents rects use unit coordinates.
    layer()->setContentsRect(rect.value_or(FNRect::make(0, 0, 1, 1)));
}

void HTIconBlurryBackgroundView::setBlurring(bool blurring)
{
    // The observer hears only of real changes.
    if (blurring == isBlurring_)
        return;
    isBlurring_ = blurring;
    if (auto observer = observer_.lock())
        observer->blurryBackgroundViewDidChangeWhetherBlurring(*this);
}

void HTIconBlurryBackgroundView::didAddSubview(const std::shared_ptr<PWView>&)
{
    FNRaiseInternalInconsistency("HTIconBlurryBackgroundViews cannot have subviews.");
}
