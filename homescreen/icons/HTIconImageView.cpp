/*
 * Shows one icon as layer contents, with a darkening overlay and a progress view that exist just
 * while they are needed. Setting an icon and location swaps the observed icon, drops the cached
 * square image, puts up a new picture and resizes the view; an image change reported by the icon
 * takes the same path with a crossfade. The corner style picks both the picture and the overlay
 * image, so a change of style refreshes the layer, the overlay and the progress mask together.
 * Spare views, the pool's delegate and the home-screen overlays live in one shared record for the
 * process.
 */
#include "homescreen/icons/HTIconImageView.h"

#include "compositing/GXContext.h"
#include "compositing/LYLayer.h"
#include "core/HTCommon.h"
#include "core/HTUIController.h"
#include "core/HTWindow.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "homescreen/icons/HTIconImageFormats.h"
#include "iconmodel/HTIcon.h"
#include "iconmodel/HTIconSupport.h"
#include "tessera/TZBitmap.h"
#include "tessera/TZIconRendering.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWBitmapImage.h"
#include "toolkit/PWIconImages.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"

#include <limits>

namespace {

// The pool's delegate: any number of spare views, waiting in the home-screen window.
class HTIconImageViewPoolDelegate : public HTReusableViewMapDelegate {
public:
    unsigned viewMapMaxRecycledViewsOfClass(HTReusableViewMap&, std::type_index) override
    {
        return std::numeric_limits<std::uint32_t>::max();
    }
    std::shared_ptr<HTWindow> windowForRecycledViewsInViewMap(HTReusableViewMap&) override
    {
        // Until there is a controller the pool gets no window for its spare views.
        auto controller = HTUIController::sharedInstanceIfExists();
        return controller ? controller->window() : nullptr;
    }
};

// The members are initialised in the order they are declared, and the map is built from the
// delegate, so poolDelegate has to stay above viewMap.
struct HTIconImageViewShared {
    std::shared_ptr<HTIconImageViewPoolDelegate> poolDelegate = std::make_shared<HTIconImageViewPoolDelegate>();
    std::shared_ptr<HTReusableViewMap> viewMap = std::make_shared<HTReusableViewMap>(poolDelegate);
    std::shared_ptr<PWImage> basicOverlay;
    std::shared_ptr<PWImage> squareOverlay;
};

HTIconImageViewShared& iconImageViewShared()
{
    static FNProcessWide<HTIconImageViewShared> shared;
    return *shared.get();
}

// The home-screen format's overlay is made once and shared by every view; others are made anew.
std::shared_ptr<PWImage> sharedOverlayForFormat(int format, std::shared_ptr<PWImage>& shared,
                                               std::shared_ptr<PWImage> (*generate)(int))
{
    if (format != kHTIconImageFormatHomeScreen)
        return generate(format);
    // A generator that returns null leaves the shared slot empty, so the next request tries again.
    if (!shared)
        shared = generate(format);
    return shared;
}

} // namespace

HTIconImageView::HTIconImageView() : HTIconImageView(FNRect{}) {}

HTIconImageView::HTIconImageView(const FNRect& frame) : PWView(frame)
{
    setUserInteractionEnabled(false);
}

// By now shared_from_this() no longer works, so the icon is told to forget the raw pointer. The
// progress view may be held elsewhere and outlive this view, hence the delegate is cut too.
HTIconImageView::~HTIconImageView()
{
    if (icon_)
        icon_->removeObserver(this);
    if (progressView_)
        progressView_->setDelegate(nullptr);
}

double HTIconImageView::cornerRadius()
{
    return HTIconIsTabletDevice() ? 15.5 : 13.5;
}

void HTIconImageView::observeMemoryWarnings()
{
    if (memoryWarningObservation_)
        return;
    // The view owns the observation, and the block is held by it: a strong reference here would be
    // a cycle that keeps the view alive.
    std::weak_ptr<HTIconImageView> weakSelf = std::static_pointer_cast<HTIconImageView>(shared_from_this());
    memoryWarningObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        PWApplicationDidReceiveMemoryWarningNotification, nullptr, nullptr, [weakSelf](const auto&) {
            if (auto self = weakSelf.lock())
                self->_clearCachedImages();
        });
}

// Observation moves from the old icon to the new one before the picture is refreshed. Giving the
// same icon and location again does nothing. With a null icon the fields change but the layer, the
// cached image and the size are left as they are.
void HTIconImageView::setIconLocationAnimated(const std::shared_ptr<HTIcon>& icon, int location, bool animated)
{
    // The view is shared by the time anyone gives it an icon.
    observeMemoryWarnings();
    const bool iconChanged = icon != icon_;
    if (iconChanged) {
        if (icon_)
            icon_->removeObserver(this);
        icon_ = icon;
        if (icon_)
            icon_->addObserver(std::dynamic_pointer_cast<HTIconObserver>(shared_from_this()));
    }
    const bool locationChanged = location != location_;
    location_ = location;
    if (!iconChanged && !locationChanged)
        return;
    if (icon_) {
        // The square image belongs to the previous icon or format and would otherwise be shown for
        // the new one.
        _clearCachedImages();
        updateImageAnimated(animated);
        sizeToFit();
    }
}

int HTIconImageView::iconImageFormat() const
{
    return icon_ ? icon_->iconFormatForLocation(location_) : kHTIconImageFormatHomeScreen;
}

// Takes one of two routes: the bitmap is made now and set on the layer, or the layer gets a maker
// that produces it later.
void HTIconImageView::updateImageAnimated(bool animated)
{
    // weak_from_this() gives an empty pointer where shared_from_this() would throw, so this also
    // works on a view that no shared pointer owns. Such a view takes the immediate route, since
    // the maker needs a weak reference to find it again.
    std::weak_ptr<HTIconImageView> weakSelf = std::static_pointer_cast<HTIconImageView>(weak_from_this().lock());
    if (animated || weakSelf.expired()) {
        std::shared_ptr<GXImage> bitmap = _contentsBitmap();
        if (animated)
            PWView::animateWithDurationAnimations(0.5, [&] { layer()->setContents(bitmap); });
        else
            layer()->setContents(bitmap);
        return;
    }
    // Made when first drawn: the icons of pages no one looks at cost nothing at boot.
    layer()->setContentsMaker([weakSelf]() -> std::shared_ptr<GXImage> {
        // The maker can run after the view is gone, and then there is no picture. While the view
        // lives, the icon, location and corner style are read when the maker runs, not when it was
        // set.
        auto self = weakSelf.lock();
        return self ? self->_contentsBitmap() : nullptr;
    });
}

// Square corners fall back to the ordinary masked image when the icon has no unmasked one.
std::shared_ptr<GXImage> HTIconImageView::_contentsBitmap()
{
    std::shared_ptr<PWImage> image = showsSquareCorners_ ? squareContentsImage() : nullptr;
    if (!image)
        image = contentsImage();
    return PWImageDisplayBitmap(image);
}

std::shared_ptr<PWImage> HTIconImageView::contentsImage()
{
    return icon_ ? icon_->getIconImage(iconImageFormat()) : nullptr;
}

// The cache holds one image without a record of its icon or format, so whatever changes either
// must call _clearCachedImages() first. A null result is not remembered and is asked for again
// next time.
std::shared_ptr<PWImage> HTIconImageView::squareContentsImage()
{
    if (!cachedSquareContentsImage_)
        cachedSquareContentsImage_ = _generateSquareContentsImage();
    return cachedSquareContentsImage_;
}

std::shared_ptr<PWImage> HTIconImageView::_generateSquareContentsImage()
{
    return icon_ ? icon_->getUnmaskedIconImage(iconImageFormat()) : nullptr;
}

std::shared_ptr<PWImage> HTIconImageView::darkeningOverlayImage()
{
    return _iconBasicOverlayImage(iconImageFormat());
}

std::shared_ptr<PWImage> HTIconImageView::squareDarkeningOverlayImage()
{
    return _iconSquareOverlayImage(iconImageFormat());
}

// Uses the ordinary contents image even while square corners are showing.
std::shared_ptr<PWImage> HTIconImageView::snapshot()
{
    return contentsImage();
}

std::shared_ptr<PWImage> HTIconImageView::_currentOverlayImage()
{
    if (showsSquareCorners_)
        if (std::shared_ptr<PWImage> square = squareDarkeningOverlayImage())
            return square;
    return darkeningOverlayImage();
}

std::shared_ptr<PWImage> HTIconImageView::_iconBasicOverlayImage(int format)
{
    return sharedOverlayForFormat(format, iconImageViewShared().basicOverlay, _generateIconBasicOverlayImageForFormat);
}

std::shared_ptr<PWImage> HTIconImageView::_iconSquareOverlayImage(int format)
{
    return sharedOverlayForFormat(format, iconImageViewShared().squareOverlay, _generateIconSquareOverlayImageForFormat);
}

std::shared_ptr<PWImage> HTIconImageView::_generateIconBasicOverlayImageForFormat(int format)
{
    double scale = HTScaleForIconImageFormat(format);
    const TZIconVariant variant = PWIconVariantForImageFormat(format, &scale);
    std::shared_ptr<TZBitmap> shape = TZCreateIconOverlayForVariant(variant);
    std::shared_ptr<GXImage> overlay =
        shape ? shape->sharedImage(scale) : nullptr;
    if (!overlay)
        return nullptr;
    // The shape is copied in as it is, then laid over itself at three quarters strength, which
    // darkens its partly transparent areas while clear ones stay clear. An alpha of 0.5 becomes
    // 0.375 + 0.5 x 0.625, about 0.69.
    GXContext context(overlay->size(), scale);
    const FNRect whole{{0, 0}, overlay->size()};
    context.drawImage(*overlay, whole, GXBlendMode::Copy, 1.0);
    context.drawImage(*overlay, whole, GXBlendMode::Normal, 0.75);
    return PWImage::imageWithBitmap(context.image());
}

std::shared_ptr<PWImage> HTIconImageView::_generateIconSquareOverlayImageForFormat(int format)
{
    const FNPoint origin = HTIconImageVisibleBoundsForFormat(format).origin;
    const double scale = HTScaleForIconImageFormat(format);
    // One black point with the format's clear margin on every side. A visible origin of (2, 3)
    // gives a 5 by 7 image with the black cell at (2, 3), its exact middle, so the centre caps
    // leave the margins clear when the image is resized.
    GXContext context({2 * origin.x + 1, 2 * origin.y + 1}, scale);
    context.fillRect(FNRect::make(origin.x, origin.y, 1, 1), {0, 0, 0, 1});
    return HTResizableImageWithCenterCaps(PWImage::imageWithBitmap(context.image()));
}

// The overlay view is made when brightness first drops below 1 and dropped when it returns to
// exactly 1; values between those two moments just change its alpha. The new value is stored first
// because _updateOverlayAlpha() reads it.
void HTIconImageView::setBrightness(float brightness)
{
    if (brightness == brightness_)
        return;
    brightness_ = brightness;
    if (brightness < 1 && !overlayView_) {
        overlayView_ = std::make_shared<PWImageView>(bounds());
        overlayView_->setUserInteractionEnabled(false);
        addSubview(overlayView_);
        overlayView_->setImage(_currentOverlayImage());
        overlayView_->setAlpha(0);
    } else if (brightness == 1) {
        if (overlayView_)
            overlayView_->removeFromSuperview();
        overlayView_ = nullptr;
    }
    _updateOverlayAlpha();
}

void HTIconImageView::setOverlayAlpha(float alpha)
{
    if (alpha == overlayAlpha_)
        return;
    overlayAlpha_ = alpha;
    _updateOverlayAlpha();
}

void HTIconImageView::_updateOverlayAlpha()
{
    // Both factors count: a brightness of 0.6 with an overlay alpha of 0.5 gives (1 - 0.6) x 0.5 =
    // 0.2.
    if (overlayView_)
        overlayView_->setAlpha((1 - brightness_) * overlayAlpha_);
}

void HTIconImageView::_updateOverlayImage()
{
    if (overlayView_)
        overlayView_->setImage(_currentOverlayImage());
}

void HTIconImageView::setShowsSquareCorners(bool flag)
{
    if (flag == showsSquareCorners_)
        return;
    // The flag must change before the calls below, since the picture, the overlay image and the
    // progress mask are all chosen from it.
    showsSquareCorners_ = flag;
    updateImageAnimated(false);
    _updateOverlayImage();
    setNeedsLayout();
    _updateProgressMask();
}

// A progress view is made for the first state other than none; asking for none without one creates
// nothing. An existing view is given the none state as well and is dropped when it reports back
// through progressViewCanBeRemoved().
void HTIconImageView::setProgressStatePausedPercentAnimated(int state, bool paused, float percent, bool animated)
{
    if (state != HTIconProgressView::kStateNone && !progressView_) {
        progressView_ = std::make_shared<HTIconProgressView>(bounds());
        // Before the delegate is set: a fresh view that may not animate reports at once that it
        // shows nothing, which must not drop it before it is given its state.
        progressView_->setCanAnimate(!isPaused_);
        progressView_->setDelegate(std::dynamic_pointer_cast<HTIconProgressViewDelegate>(shared_from_this()));
        // Progress goes under the darkening overlay, so a dimmed icon dims its progress too.
        if (overlayView_)
            insertSubviewBelowSubview(progressView_, overlayView_);
        else
            addSubview(progressView_);
        _updateProgressMask();
    }
    // The progress view may ask to be dropped while it runs: keep it alive for the call.
    if (std::shared_ptr<HTIconProgressView> progressView = progressView_)
        progressView->setStatePausedFractionLoadedAnimated(state, paused, percent, animated);
}

// The alpha is not stored: without a progress view the call has no effect, and a view made later
// does not receive it.
void HTIconImageView::setProgressAlpha(double alpha)
{
    if (progressView_)
        progressView_->setAlpha(alpha);
}

void HTIconImageView::setPaused(bool paused)
{
    // Kept even without a progress view, because one made later takes its permission to animate
    // from this field.
    isPaused_ = paused;
    if (progressView_)
        progressView_->setCanAnimate(!paused);
}

void HTIconImageView::_updateProgressMask()
{
    if (progressView_)
        progressView_->setOverlayImage(_currentOverlayImage());
}

void HTIconImageView::progressViewCanBeRemoved(HTIconProgressView& view)
{
    // A late report from a view that has already been replaced must not remove the current one.
    if (&view == progressView_.get())
        _clearProgressView();
}

void HTIconImageView::_clearProgressView()
{
    if (!progressView_)
        return;
    // The delegate is cut before the view leaves the tree, so removal cannot call back into this
    // method.
    progressView_->setDelegate(nullptr);
    progressView_->removeFromSuperview();
    progressView_ = nullptr;
}

void HTIconImageView::iconImageDidUpdate(const std::shared_ptr<HTIcon>& icon)
{
    if (icon != icon_)
        return;
    _clearCachedImages();
    updateImageAnimated(true);
    sizeToFit();
}

// Brings the view back to its resting state for the pool. The null icon comes first, which ends
// observation, and full brightness drops the overlay before the corner change would give it a new
// image. The location is kept.
void HTIconImageView::prepareForReuse()
{
    setIconLocationAnimated(nullptr, location_, false);
    setBrightness(1);
    setShowsSquareCorners(false);
    setPaused(false);
    _clearProgressView();
    _clearCachedImages();
}

// The proposed size is ignored: the icon's format alone decides.
FNSize HTIconImageView::sizeThatFits(FNSize) const
{
    return HTIconImageSizeForFormat(iconImageFormat());
}

FNRect HTIconImageView::visibleBounds() const
{
    return HTIconImageVisibleBoundsForFormat(iconImageFormat());
}

void HTIconImageView::layoutSubviews()
{
    if (overlayView_)
        overlayView_->setFrame(bounds());
    if (progressView_)
        progressView_->setFrame(bounds());
}

std::shared_ptr<HTReusableViewMap> HTIconImageView::viewMap()
{
    return iconImageViewShared().viewMap;
}

void HTIconImageView::recycleIconImageView(const std::shared_ptr<HTIconImageView>& view)
{
    viewMap()->recycleView(view);
}

// Gives null when the pool's view is not an icon image view.
std::shared_ptr<HTIconImageView> HTIconImageView::dequeueRecycledIconImageViewOfClass(const HTViewClass& viewClass)
{
    return std::dynamic_pointer_cast<HTIconImageView>(viewMap()->viewOfClass(viewClass));
}
