/*
 * Tracks the fake blur views of each variant and supplies them, and other callers, with blurred
 * pictures of the wallpaper. Views are registered in one of two tables of weak pointers, and every
 * change to a table recomputes which wallpaper views must generate blurred images. Updates then go
 * from the variant's wallpaper view to its living blur views. Separately, a tinted picture of the
 * home wallpaper is made on first request and painted only where it is shown, and a part of the
 * blurred wallpaper can be drawn into an image.
 */
#include "wallpaper/HTWallpaperController.h"

#include "compositing/GXContext.h"
#include "core/HTCommon.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "hearthuiservices/HTUICommon.h"
#include "hearthwallpaper/HTFTintedBackdropImage.h"
#include "hearthwallpaper/HTFWallpaperView.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWView.h"
#include "wallpaper/HTWallpaperBackdrop.h"
#include "wallpaper/_HTAccessibilityTintView.h"
#include "wallpaper/_HTFakeBlurView.h"

#include <algorithm>
#include <cmath>

namespace {

// Prunes dead entries from the caller's table and returns strong references, so a view cannot
// vanish while the caller loops, even if its update changes the table.
std::vector<std::shared_ptr<_HTFakeBlur>> living(std::vector<std::weak_ptr<_HTFakeBlur>>& table)
{
    std::vector<std::shared_ptr<_HTFakeBlur>> views;
    std::erase_if(table, [](const auto& weak) { return weak.expired(); });
    for (const auto& weak : table)
        if (auto view = weak.lock())
            views.push_back(view);
    return views;
}


// Snaps to whole pixels, rounding origin and size separately. At scale 2 an x of 10.3 becomes
// 20.6, then 21, then 10.5.
FNRect integral(const FNRect& rect, double scale)
{
    const double x = std::round(rect.minX() * scale) / scale;
    const double y = std::round(rect.minY() * scale) / scale;
    return FNRect::make(x, y, std::round(rect.width() * scale) / scale, std::round(rect.height() * scale) / scale);
}

// A size larger than the target gives an origin outside it: 400 wide centred in 0 to 320 starts at
// -40.
FNRect centred(FNSize size, const FNRect& in)
{
    return FNRect::make(in.midX() - size.width / 2, in.midY() - size.height / 2, size.width, size.height);
}

} // namespace

std::shared_ptr<_HTFakeBlur> HTWallpaperController::_newFakeBlurViewForVariantStyle(int variant, int style)
{
    // Style 0 gets a blur view even with Reduce Transparency on. The new view is not registered
    // here.
    if (style != 0 && PWAccessibilityIsReduceTransparencyEnabled())
        return _HTAccessibilityTintView::withVariant(variant);
    auto view = _HTFakeBlurView::withVariant(variant);
    view->rotateToInterfaceOrientation(orientation_);
    return view;
}

void HTWallpaperController::_registerFakeBlurView(const std::shared_ptr<_HTFakeBlur>& view)
{
    // The table holds the view weakly, so something else must own it. Any variant other than 0
    // counts as the home screen, as in blurViewsForVariant.
    auto& table = view->variant() != 0 ? homescreenBlurViews_ : lockscreenBlurViews_;
    table.push_back(view);
    _updateBlurGeneration();
}

void HTWallpaperController::_unregisterFakeBlurView(const _HTFakeBlur* view)
{
    for (auto* table : {&homescreenBlurViews_, &lockscreenBlurViews_})
        std::erase_if(*table, [view](const auto& weak) {
            // A view already being destroyed can no longer be locked, so its entry goes as expired
            // and not by comparison. Both tables are searched because the view's variant is not
            // consulted.
            auto held = weak.lock();
            return !held || held.get() == view;
        });
    _updateBlurGeneration();
}

// Each of the lock screen's blur views shows one of a few styles; more are made again when asked.
constexpr std::size_t kKeptFakeBlurImagesPerVariant = 2;

void HTWallpaperController::_keepImageOfLeavingFakeBlurView(int variant, const std::shared_ptr<PWImage>& image)
{
    // The variant indexes the array below, so only 0 and 1 may pass.
    if (!image || (variant != 0 && variant != 1))
        return;
    auto& kept = keptFakeBlurImages_[std::size_t(variant)];
    // Removing the image first avoids duplicates and moves it to the front. With A, B kept,
    // leaving B gives B, A; leaving C then gives C, B, and A is dropped.
    std::erase(kept, image);
    kept.insert(kept.begin(), image);
    if (kept.size() > kKeptFakeBlurImagesPerVariant)
        kept.resize(kKeptFakeBlurImagesPerVariant);
}

void HTWallpaperController::_dropKeptFakeBlurImagesForVariant(int variant)
{
    if (variant == 0 || variant == 1)
        keptFakeBlurImages_[std::size_t(variant)].clear();
}

std::vector<std::shared_ptr<_HTFakeBlur>> HTWallpaperController::blurViewsForVariant(int variant) const
{
    // Looking up the views also prunes the table, although the method is const.
    return living(variant == 0 ? lockscreenBlurViews_ : homescreenBlurViews_);
}

std::shared_ptr<HTFWallpaperView> HTWallpaperController::_sourceForFakeBlurView(const _HTFakeBlur& view) const
{
    return _wallpaperViewForVariant(view.variant());
}

void HTWallpaperController::_updateBlurGeneration()
{
    // Each separate wallpaper view follows its own screen, while a shared one must keep generating
    // as long as either screen has a living blur view. Expired views are not counted.
    const bool home = !blurViewsForVariant(1).empty();
    const bool lock = !blurViewsForVariant(0).empty();
    if (homescreenWallpaperView_)
        homescreenWallpaperView_->setGeneratesBlurredImages(home);
    if (lockscreenWallpaperView_)
        lockscreenWallpaperView_->setGeneratesBlurredImages(lock);
    if (sharedWallpaperView_)
        sharedWallpaperView_->setGeneratesBlurredImages(home || lock);
}

void HTWallpaperController::_updateBlurImagesForVariant(int variant)
{
    const auto views = blurViewsForVariant(variant);
    if (views.empty())
        return;
    // The source may be null when the variant has no wallpaper view; it is handed on as it is.
    auto source = _wallpaperViewForVariant(variant);
    for (const auto& view : views)
        view->updateImageWithSource(source);
}

void HTWallpaperController::_reconfigureBlurViewsForVariant(int variant)
{
    auto source = _wallpaperViewForVariant(variant);
    for (const auto& view : blurViewsForVariant(variant))
        view->reconfigureWithSource(source);
}

std::shared_ptr<PWImage> HTWallpaperController::homescreenLightForegroundBlurImage()
{
    // The flag stops recursion if making the image leads back here; such a call gets null. After a
    // failed attempt the flag is cleared and the image stays null, so the next call tries again.
    if (homescreenLightForegroundBlurImage_ || creatingHomescreenLightForegroundBlurImage_)
        return homescreenLightForegroundBlurImage_;
    auto view = _wallpaperViewForVariant(1);
    if (!view)
        return nullptr;
    creatingHomescreenLightForegroundBlurImage_ = true;
    const auto parameters = HTWallpaperBackdropParametersForStyle(HTWallpaperStyleForegroundLightTintedBlur,
                                                                  averageColorForVariant(1));
    // The backdrop object is kept beside its image because its rows are painted later, as
    // rectangles are mapped.
    homescreenLightForegroundBlur_ = view->tintedBackdropForParameters(parameters);
    homescreenLightForegroundBlurImage_ =
        homescreenLightForegroundBlur_ ? PWImage::imageWithBitmap(homescreenLightForegroundBlur_->image()) : nullptr;
    // The cached rectangle was derived from the previous image's size.
    homescreenLightForegroundBlurImageDisplayRect_.reset();
    creatingHomescreenLightForegroundBlurImage_ = false;
    return homescreenLightForegroundBlurImage_;
}

std::optional<FNRect> HTWallpaperController::homescreenLightForegroundBlurImageContentsRectForWallpaperRelativeRect(
    const FNRect& rect)
{
    auto image = homescreenLightForegroundBlurImage();
    if (!image)
        return std::nullopt;
    if (!homescreenLightForegroundBlurImageDisplayRect_) {
        auto view = _wallpaperViewForVariant(1);
        const double contentScale = view ? view->contentScaleFactor() : 1;
        const FNSize size{image->size().width * contentScale, image->size().height * contentScale};
        // The mapping below divides by this size, so a vanishing one must not get through.
        FN_ASSERT(std::fabs(size.width) >= 1.1920929e-7 && std::fabs(size.height) >= 1.1920929e-7,
                  "_homescreenLightForegroundBlurImage=%@ homescreenWallpaperView=%@ contentScale=%f blurImagePointSize=%@",
                  image, view, contentScale, FNStringFromSize(size));
        // Centred on the container and snapped to pixels, then reused until a new image resets it.
        homescreenLightForegroundBlurImageDisplayRect_ =
            integral(centred(size, wallpaperContainerView_->bounds()), HTScreenScaleOrOne());
    }
    const FNRect d = *homescreenLightForegroundBlurImageDisplayRect_;
    // Expresses the rectangle as fractions of the displayed image. With the image at -40, 0 and
    // 400 by 600, a rectangle at 0, 0 of 100 by 300 becomes 0.1, 0, 0.25, 0.5.
    const FNRect unit = FNRect::make((rect.minX() - d.minX()) / d.width(), (rect.minY() - d.minY()) / d.height(),
                                     rect.width() / d.width(), rect.height() / d.height());
    // Whoever maps a rectangle shows that part: it is painted before it is drawn.
    if (homescreenLightForegroundBlur_)
        homescreenLightForegroundBlur_->paintRowsInUnitRect(unit);
    return unit;
}

std::shared_ptr<GXImage> HTWallpaperController::_getImageInRectWithZoomFactorForVariantStyle(const FNRect& rect,
                                                                                            double zoom, int variant,
                                                                                            int* style)
{
    auto view = _wallpaperViewForVariant(variant);
    auto picture = _HTFakeBlurView::_imageForStyleWithSource(style, view);
    if (!picture || !picture->bitmap())
        return nullptr;
    const double scale = HTScreenScaleOrOne();
    const FNRect container = wallpaperContainerView_->bounds();
    GXContext context(container.size, scale, false);
    FNRect drawing = integral(centred(picture->size(), container), scale);
    const double effectiveZoom = zoom * view->contentScaleFactor();
    if (!HTFloatEqualsFloat(effectiveZoom, 1)) {
        const FNPoint c{container.midX(), container.midY()};
        // Scales about the container's centre, so the middle stays in place. In a container 320
        // wide, a drawing from 0 to 320 at zoom 1.5 starts at 160 - 240 = -80 and is 480 wide.
        drawing = FNRect::make(c.x + (drawing.minX() - c.x) * effectiveZoom, c.y + (drawing.minY() - c.y) * effectiveZoom,
                               drawing.width() * effectiveZoom, drawing.height() * effectiveZoom);
    }
    // With Reduce Transparency on, the picture serves only for its size and a flat average colour
    // is filled in its place. Without legibility settings the fill is clear.
    if (PWAccessibilityIsReduceTransparencyEnabled()) {
        auto settings = legibilitySettingsForVariant(variant);
        context.fillRect(drawing, HTGXColorFromColor(settings ? averageColorForVariant(variant) : nullptr));
    } else {
        context.drawImage(*picture->bitmap(), drawing);
    }
    return context.target()->croppedImage(rect);
}
