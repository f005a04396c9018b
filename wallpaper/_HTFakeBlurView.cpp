/*
 * Shows a ready-made picture of the wallpaper for a requested style and records which style it
 * could really show. The controller supplies the source wallpaper view; the picture chosen from it
 * goes into an image view inside a wallpaper view of its own, which copies the source's parallax
 * and zoom so that the two match. Requests and source changes meet in updateImage, which swaps the
 * picture and may tell the observer. Rotation and layout then keep the inner view filling this
 * one.
 */
#include "wallpaper/_HTFakeBlurView.h"

#include "compositing/LYLayer.h"
#include "foundation/FNFormat.h"
#include "hearthwallpaper/HTFWallpaperView.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWWindow.h"
#include "toolkit/_PWLegibilitySettings.h"
#include "wallpaper/HTWallpaperBackdrop.h"
#include "wallpaper/HTWallpaperController.h"
#include "wallpaper/HTWallpaperStyle.h"

#include <cmath>

namespace {

FNRect mainScreenBounds()
{
    auto screen = PWScreen::mainScreen();
    return screen ? screen->bounds() : FNRect::make(0, 0, 320, 568);
}

} // namespace

_HTFakeBlurView::_HTFakeBlurView(int variant) : PWView(mainScreenBounds())
{
    wallpaperView_ = std::make_shared<HTFWallpaperView>(bounds(), variant);
    imageView_ = std::make_shared<PWImageView>();
}

// Registering needs a shared pointer, so views must be made here and not through the constructor.
// The reconfiguration copies parallax and zoom but no picture.
std::shared_ptr<_HTFakeBlurView> _HTFakeBlurView::withVariant(int variant)
{
    auto view = std::make_shared<_HTFakeBlurView>(variant);
    view->addSubview(view->wallpaperView_);
    view->wallpaperView_->setContentView(view->imageView_);
    if (auto controller = HTWallpaperController::sharedInstanceIfExists()) {
        view->controller_ = controller;
        controller->_registerFakeBlurView(view);
        view->reconfigureWithSource(controller->_sourceForFakeBlurView(*view));
    }
    return view;
}

_HTFakeBlurView::~_HTFakeBlurView()
{
    // The controller is held weakly and may be gone by now. While the destructor runs no shared
    // pointer to this view can be had, so it unregisters by its raw address.
    if (auto controller = controller_.lock()) {
        controller->_keepImageOfLeavingFakeBlurView(wallpaperView_->variant(), imageView_->image());
        controller->_unregisterFakeBlurView(this);
    }
}

int _HTFakeBlurView::variant() const
{
    return wallpaperView_->variant();
}

// The style goes in as the one wanted and comes out as the one the picture shows. If 14 is asked
// for and the source has no picture for it, the plain blur is tried and the style becomes 3; if
// that is missing too, the result is null and the style 0.
std::shared_ptr<PWImage> _HTFakeBlurView::_imageForStyleWithSource(int* style,
                                                                   const std::shared_ptr<HTFWallpaperView>& source)
{
    if (!source) {
        *style = 0;
        return nullptr;
    }
    auto plainBlur = [&]() {
        auto image = source->blurredImage();
        *style = image ? HTWallpaperStyleBlur : 0;
        return image;
    };
    if (*style == HTWallpaperStyleBlur)
        return plainBlur();
    auto settings = source->legibilitySettings();
    const HTFWallpaperBackdropParameters parameters =
        HTWallpaperBackdropParametersForStyle(*style, settings ? settings->contentColor() : nullptr);
    // The backdrop parameters alone do not settle the picture: the tint flag is passed as well,
    // which tells styles such as 8 and 14 apart.
    if (auto image = source->imageForBackdropParametersIncludeTint(parameters, HTWallpaperStyleIncludesTint(*style)))
        return image;
    if (*style != 0)
        return plainBlur();
    // Only style 0 gets here, so an unblurred snapshot never stands in for a blur.
    return source->snapshotImage();
}

void _HTFakeBlurView::requestStyle(int style)
{
    // Asking again for the same style does nothing, even if it could not be shown before; a new
    // source has to come through updateImageWithSource.
    if (style == requestedStyle_)
        return;
    requestedStyle_ = style;
    auto controller = HTWallpaperController::sharedInstanceIfExists();
    // The observer is not told about a change the caller asked for itself, so the caller should
    // read effectiveStyle afterwards.
    updateImage(controller ? controller->_sourceForFakeBlurView(*this) : nullptr, false);
}

void _HTFakeBlurView::updateImageWithSource(const std::shared_ptr<HTFWallpaperView>& source)
{
    updateImage(source, true);
}

void _HTFakeBlurView::updateImage(const std::shared_ptr<HTFWallpaperView>& source, bool notify)
{
    int style = requestedStyle_;
    auto image = _imageForStyleWithSource(&style, source);
    if (image != imageView_->image()) {
        // The old size has to be read before the new picture replaces it; no picture counts as
        // size zero.
        const FNSize previous = imageView_->image() ? imageView_->image()->size() : FNSize{};
        PWView::performWithoutAnimation([&] {
            imageView_->setImage(image);
            imageView_->sizeToFit();
        });
        // A picture of the same size fits the present layout, so only a missing or differently
        // sized one asks for a new one.
        if (!image || image->size() != previous)
            wallpaperView_->setNeedsLayout();
    }
    if (style != effectiveStyle_) {
        // Stored before the observer is called, so that an observer reading effectiveStyle sees
        // the new style.
        effectiveStyle_ = style;
        if (notify)
            if (auto observer = observer_.lock())
                observer->fakeBlurViewDidChangeStyle(std::dynamic_pointer_cast<_HTFakeBlur>(shared_from_this()), style);
    }
}

void _HTFakeBlurView::reconfigureWithSource(const std::shared_ptr<HTFWallpaperView>& source)
{
    // Without a source the last parallax and zoom settings stay in force.
    if (!source)
        return;
    wallpaperView_->setParallaxFactor(source->parallaxFactor());
    wallpaperView_->setParallaxEnabled(source->parallaxEnabled() && HTFWallpaperView::allowsParallax());
    wallpaperView_->setZoomFactor(source->zoomFactor());
}

void _HTFakeBlurView::rotateToInterfaceOrientation(int orientation)
{
    // The wallpaper turns on the screen; a window that turned with it already carries that turn.
    auto window = this->window();
    const int windowOrientation = window ? window->interfaceOrientation() : 1;
    // Orientations 3 and 4 are opposite quarter turns, so swapping them undoes the window's turn,
    // while 1 and 2 undo themselves. With both the wallpaper and the window at 3, the two turns
    // cancel out. No window counts as orientation 1.
    const int undoWindow = windowOrientation == 3 ? 4 : windowOrientation == 4 ? 3 : windowOrientation;
    wallpaperView_->setTransform(HTWallpaperRotationTransformForOrientation(orientation).concatenating(
        HTWallpaperRotationTransformForOrientation(undoWindow)));
    // Layout reads the transform to choose between the upright and the crosswise size, so it must
    // run again after a turn.
    setNeedsLayout();
    layoutIfNeeded();
}

void _HTFakeBlurView::layoutSubviews()
{
    const FNAffineTransform transform = wallpaperView_->transform();
    const FNRect b = bounds();
    // A quarter turn lays the wallpaper out across the other way, so that turned it fills the view.
    const bool across = std::fabs(transform.b) > 0.5;
    // The turn is taken off while bounds and centre are set, then put back. In a view of 320 by
    // 568, a quarter turn gives the inner view bounds of 568 by 320, which cover 320 by 568 once
    // turned.
    wallpaperView_->setTransform(FNAffineTransform::identity());
    wallpaperView_->setBounds(FNRect{{0, 0}, across ? FNSize{b.size.height, b.size.width} : b.size});
    wallpaperView_->setCenter({b.midX(), b.midY()});
    wallpaperView_->setTransform(transform);
}

void _HTFakeBlurView::willMoveToWindow(const std::shared_ptr<PWWindow>&)
{
    layer()->removeAllAnimations();
}

void _HTFakeBlurView::didMoveToWindow()
{
    coverWindowScreen();
}

void _HTFakeBlurView::coverWindowScreen()
{
    // A full-screen blur keeps the frame it was given.
    if (fullscreen_)
        return;
    auto window = this->window();
    if (!window)
        return;
    FNRect screenRect = convertRectFromView(window->bounds(), window.get());
    // A frame is expressed in the superview's coordinates, so the window's bounds are converted to
    // those. Under an unscaled superview whose origin is at (0, 100) in a window of 320 by 568,
    // the frame becomes (0, -100, 320, 568).
    setFrame(superview() ? superview()->convertRectFromView(window->bounds(), window.get()) : screenRect);
}

std::string _HTFakeBlurView::description() const
{
    auto name = [](int style) { return HTStringFromWallpaperStyle(style).value_or("(null)"); };
    // The two styles differ only after a fallback, and only then are both printed.
    if (requestedStyle_ == effectiveStyle_)
        return FNFormat("<_HTFakeBlurView %p; style = %@; %@>", static_cast<const void*>(this), name(requestedStyle_),
                        PWView::description());
    return FNFormat("<_HTFakeBlurView %p; requestedStyle = %@; effectiveStyle = %@; %@>", static_cast<const void*>(this),
                    name(requestedStyle_), name(effectiveStyle_), PWView::description());
}
