/*
 * Shows a wallpaper picture and derives colours, contrast and blurred backdrops from it. A picture
 * comes in through setConfiguration, which wraps it in an image view; setContentView installs that
 * view, and _pictureChanged then drops what was derived from the old picture and tells the
 * observer and the delegate. Answers start from displayedImage and are worked out on demand, with
 * legibility and blurs cached until the next change. Parallax runs beside this: _updateParallax
 * picks one of two process-wide groups by variant and applies it to the content view.
 */
#include "hearthwallpaper/HTFWallpaperView.h"

#include "compositing/GXContext.h"
#include "compositing/LYLayer.h"
#include "foundation/FNFormat.h"
#include "foundation/FNProcessState.h"
#include "hearthfoundation/HTFParallaxSettings.h"
#include "hearthwallpaper/HTFWallpaperCommon.h"
#include "hearthwallpaper/HTFTintedBackdropImage.h"
#include "hearthwallpaper/HTFWallpaperConfiguration.h"
#include "hearthwallpaper/HTFWallpaperViewInternalObserver.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWInterpolatingMotionEffect.h"
#include "toolkit/_PWLegibilitySettings.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

std::shared_ptr<PWColor> pwColor(const GXColor& color)
{
    return PWColor::colorWithRedGreenBlueAlpha(color.red, color.green, color.blue, color.alpha);
}

} // namespace

namespace {

struct HTFWallpaperParallaxGroups {
    std::shared_ptr<HTFParallaxSettings> lockScreen;
    std::shared_ptr<HTFParallaxSettings> homeScreen;
};

FNProcessWide<HTFWallpaperParallaxGroups>& wallpaperParallaxGroups()
{
    static FNProcessWide<HTFWallpaperParallaxGroups> groups;
    return groups;
}

} // namespace

void HTFWallpaperViewSetParallaxSettingsOnce(std::shared_ptr<HTFParallaxSettings> lockScreen,
                                             std::shared_ptr<HTFParallaxSettings> homeScreen)
{
    auto groups = wallpaperParallaxGroups().get();
    // One group is enough to count as handed: a first call with a null home screen group leaves
    // that group null for good, while a call with two nulls still lets a later call set them.
    if (groups->lockScreen || groups->homeScreen)
        return;
    groups->lockScreen = std::move(lockScreen);
    groups->homeScreen = std::move(homeScreen);
}

std::shared_ptr<HTFParallaxSettings> HTFWallpaperViewParallaxSettingsForVariant(int variant)
{
    auto groups = wallpaperParallaxGroups().get();
    // Variant 1 alone gets the home screen's group; any other number gets the lock screen's.
    return variant == 1 ? groups->homeScreen : groups->lockScreen;
}

// Re-applies the view's parallax when a tunable of its group changes; the settings hold it weakly.
class HTFWallpaperView::ParallaxObserver : public _PWSettingsKeyObserver {
public:
    explicit ParallaxObserver(HTFWallpaperView* view) : view_(view) {}
    void settingsChangedValueForKey(const std::shared_ptr<_PWSettings>&, const std::string&) override { view_->_updateParallax(); }

private:
    // Not owned. The view owns this observer and takes it off the settings in its destructor, so
    // the pointer must not be used beyond the view's life.
    HTFWallpaperView* const view_;
};

// The observer gets a bare this because no shared pointer to the view exists during construction.
// It is registered later, when _updateParallax first finds a group.
HTFWallpaperView::HTFWallpaperView(const FNRect& frame, int variant)
    : PWView(frame), variant_(variant), parallaxObserver_(std::make_shared<ParallaxObserver>(this))
{
    // The fill in layoutSubviews and a zoom above 1 both make the picture larger than the view, so
    // the overflow has to be clipped.
    setClipsToBounds(true);
}

HTFWallpaperView::~HTFWallpaperView()
{
    if (parallaxSettings_)
        parallaxSettings_->removeKeyObserver(parallaxObserver_);
}

void HTFWallpaperView::setParallaxFactor(double factor)
{
    if (factor == parallaxFactor_)
        return;
    parallaxFactor_ = factor;
    _updateParallax();
}

void HTFWallpaperView::setParallaxEnabled(bool flag)
{
    if (flag == parallaxEnabled_)
        return;
    parallaxEnabled_ = flag;
    _updateParallax();
}

void HTFWallpaperView::_updateParallax()
{
    // A shared view shows the lock screen's picture and slides as it does.
    auto settings = HTFWallpaperViewParallaxSettingsForVariant(sharesContentsAcrossVariants_ ? 0 : variant_);
    // The observer moves with the group: off the old one before the pointer is overwritten, then
    // onto the new one. An unchanged group is skipped, so repeated calls do not register the
    // observer twice.
    if (settings != parallaxSettings_) {
        if (parallaxSettings_)
            parallaxSettings_->removeKeyObserver(parallaxObserver_);
        parallaxSettings_ = settings;
        if (settings)
            settings->addKeyObserver(parallaxObserver_);
    }
    // The group is observed even without a content view; setContentView calls this method again
    // once there is something to move.
    if (!contentView_)
        return;
    if (parallaxEnabled_ && settings && settings->slideEnabled()) {
        HTFApplyParallaxSettingsToView(*settings, *contentView_, parallaxFactor_);
        return;
    }
    // Walks a copy of the list, since removing an effect would change the list under the loop.
    for (const auto& effect : std::vector(contentView_->motionEffects()))
        contentView_->removeMotionEffect(effect);
}

std::shared_ptr<HTFWallpaperView> HTFWallpaperView::self()
{
    // Works only once a shared_ptr owns the view; before that shared_from_this throws, which is
    // why _pictureChanged returns early during construction.
    return std::static_pointer_cast<HTFWallpaperView>(shared_from_this());
}

void HTFWallpaperView::setVariantWithAnimationFactory(int variant, const std::shared_ptr<GWUIAnimationFactory>& factory)
{
    setVariantWithAnimationFactoryForced(variant, factory, false);
}

void HTFWallpaperView::setVariantWithAnimationFactoryForced(int variant, const std::shared_ptr<GWUIAnimationFactory>&,
                                                            bool forced)
{
    // A forced call with the current variant goes on, which re-applies the parallax.
    if (variant == variant_ && !forced)
        return;
    variant_ = variant;
    _updateParallax();
}

bool HTFWallpaperView::isDisplayingWallpaperWithConfigurationForVariant(
    const std::shared_ptr<HTFWallpaperConfiguration>& configuration, int variant) const
{
    // An invalidated view answers no even for its own configuration, so it is not taken for a
    // match.
    if (!configuration || !configuration_ || invalidated_)
        return false;
    // A shared view matches for either variant. An unshared one of variant 0 asked about variant 1
    // answers no, even when the configurations are equal.
    if (!sharesContentsAcrossVariants_ && variant != variant_)
        return false;
    return configuration_->isEqual(configuration.get());
}

void HTFWallpaperView::setContentView(const std::shared_ptr<PWView>& view)
{
    // Passing the view already installed does nothing, so a new image put into that same view
    // needs its own call to _pictureChanged.
    if (contentView_ == view)
        return;
    if (contentView_)
        contentView_->removeFromSuperview();
    contentView_ = view;
    // A null view is allowed: the old picture is taken out and the steps below still run, so
    // caches are dropped and listeners told.
    if (view)
        insertSubviewAtIndex(view, 0);
    _updateParallax();
    setNeedsLayout();
    _pictureChanged();
}

std::shared_ptr<GXImage> HTFWallpaperView::displayedImage() const
{
    // A configured picture wins over whatever content view is installed. Without one, the content
    // view is asked, and it has an answer only if it is an image view that holds an image.
    if (image_)
        return image_;
    if (auto imageView = std::dynamic_pointer_cast<PWImageView>(contentView_))
        return imageView->image() ? imageView->image()->bitmap() : nullptr;
    return nullptr;
}

void HTFWallpaperView::setConfiguration(std::shared_ptr<HTFWallpaperConfiguration> configuration,
                                        std::shared_ptr<GXImage> image)
{
    // Both members are set before the view goes in, because setContentView notifies listeners, and
    // what they ask for is read from image_.
    configuration_ = std::move(configuration);
    image_ = std::move(image);
    auto imageView = std::make_shared<PWImageView>(PWImage::imageWithBitmap(image_));
    // In a subclass constructor no shared_ptr owns the object yet and the weak pointer is expired.
    // The image view then waits in pendingContentView_ until make or the first layout installs it.
    if (weak_from_this().expired())
        pendingContentView_ = imageView;
    else
        setContentView(imageView);
}

void HTFWallpaperView::_installContentView()
{
    // The exchange empties the pending slot before setContentView runs, so a layout that happens
    // inside that call finds nothing left to install.
    if (pendingContentView_)
        setContentView(std::exchange(pendingContentView_, nullptr));
}

void HTFWallpaperView::_pictureChanged()
{
    // Caches go before anyone is told: a listener that asks for legibility or a blur from its
    // callback then gets one made from the new picture.
    legibility_.reset();
    blurredImage_.reset();
    backdropImages_.clear();
    // Still being made: nobody can be listening yet.
    if (weak_from_this().expired())
        return;
    if (auto observer = internalObserver_.lock())
        observer->wallpaperViewDidInvalidateBlurs(self());
    if (auto legibilityDelegate = delegate_.lock())
        legibilityDelegate->providerLegibilitySettingsChanged(self());
}

void HTFWallpaperView::invalidate()
{
    // One way: nothing in the class clears this flag. The content view stays in place, and blurs
    // can still be made on request.
    invalidated_ = true;
    backdropImages_.clear();
    blurredImage_.reset();
}

void HTFWallpaperView::setZoomFactor(double factor)
{
    if (factor == zoomFactor_)
        return;
    zoomFactor_ = factor;
    // Layout runs at once, so the content view already has its new scale when the observer hears
    // of the zoom.
    setNeedsLayout();
    layoutIfNeeded();
    if (auto observer = internalObserver_.lock())
        observer->wallpaperViewDidChangeZoomFactor(self(), factor);
}

void HTFWallpaperView::setContentsRect(const FNRect& rect)
{
    contentsRect_ = rect;
    if (contentView_)
        contentView_->layer()->setContentsRect(rect);
}

void HTFWallpaperView::setWallpaperAnimationEnabled(bool flag)
{
    wallpaperAnimationEnabled_ = flag;
}

void HTFWallpaperView::setGeneratesBlurredImages(bool flag)
{
    if (flag == generatesBlurredImages_)
        return;
    generatesBlurredImages_ = flag;
    // The backdrops listed are only found, never held, here: one that someone still holds is
    // found again when generation comes back.
    if (!flag)
        blurredImage_.reset();
}

void HTFWallpaperView::notifyWantsRasterizationChanged()
{
    if (auto observer = internalObserver_.lock())
        observer->wallpaperViewDidChangeWantsRasterization(self());
}

void HTFWallpaperView::layoutSubviews()
{
    // Has to come before the test of contentView_, or a view made by its constructor alone would
    // leave its first layout without a picture.
    _installContentView();
    if (!contentView_)
        return;
    // The old zoom comes off before the frame is set and the new one goes on last, so the frame is
    // always given in unzoomed size.
    contentView_->setTransform(FNAffineTransform::identity());
    // The picture fills the view at its own proportions, centred and cropped: a wallpaper drawn
    // for portrait shows a part of itself in landscape rather than stretching.
    FNRect frame = bounds();
    const auto image = displayedImage();
    // contentsRect_ is in fractions of the picture, and the part it selects sets the proportions:
    // half the width of a 2000 by 1000 picture counts as 1000 by 1000. With no image the size
    // stays zero and the content view simply takes the bounds.
    const FNSize shown = image ? FNSize{image->size().width * contentsRect_.size.width,
                                        image->size().height * contentsRect_.size.height}
                               : FNSize{};
    if (shown.width > 0 && shown.height > 0 && !frame.isEmpty()) {
        // The larger ratio covers both sides. A 1000 by 2000 picture in a 400 by 600 view gives
        // 0.4 and 0.3, so it is drawn 400 by 800 with its top at -100, and 100 points are cut off
        // at top and bottom.
        const double fill = std::max(frame.size.width / shown.width, frame.size.height / shown.height);
        const FNSize size{shown.width * fill, shown.height * fill};
        frame = FNRect::make(frame.midX() - size.width / 2, frame.midY() - size.height / 2, size.width, size.height);
    }
    contentView_->setFrame(frame);
    if (zoomFactor_ != 1)
        contentView_->setTransform(FNAffineTransform::scale(zoomFactor_, zoomFactor_));
}

std::shared_ptr<_PWLegibilitySettings> HTFWallpaperView::legibilitySettings() const
{
    if (legibility_)
        return legibility_;
    auto image = displayedImage();
    std::optional<GXColor> average = image ? image->averageColor() : std::nullopt;
    // This fallback is not cached, so a picture that has no average now is asked again at the next
    // call.
    if (!average)
        return _PWLegibilitySettings::sharedInstanceForStyle(2);
    // The weights add up to 1, so components from 0 to 1 give a luminance in the same range.
    // Against the 0.6 below, pure green (0.7152) counts as light and pure red (0.2126) as dark.
    const double luminance = 0.2126 * average->red + 0.7152 * average->green + 0.0722 * average->blue;
    // A light picture wants dark text (1), a dark one light text (2).
    legibility_ = std::make_shared<_PWLegibilitySettings>(luminance > 0.6 ? 1 : 2, pwColor(*average));
    return legibility_;
}

std::shared_ptr<PWColor> HTFWallpaperView::averageColor() const
{
    // Read from the legibility settings, so both share one cached average. Without an average this
    // is the content colour of the shared fallback settings.
    return legibilitySettings()->contentColor();
}

FNRect HTFWallpaperView::pictureRectForViewRect(const FNRect& rect) const
{
    auto image = displayedImage();
    const FNRect b = bounds();
    // Also keeps the divisions below from dividing by zero; the rectangle then comes back
    // unscaled.
    if (!image || b.isEmpty())
        return rect;
    // Maps the whole bounds onto the whole picture, each axis by its own ratio. With a picture
    // 1200 wide in a view 400 wide, sx is 3, and a rectangle at x 10, 50 wide, becomes x 30, 150
    // wide.
    const double sx = image->size().width / b.width();
    const double sy = image->size().height / b.height();
    return FNRect::make((rect.minX() - b.minX()) * sx, (rect.minY() - b.minY()) * sy, rect.width() * sx,
                        rect.height() * sy);
}

std::shared_ptr<PWColor> HTFWallpaperView::averageColorInRectWithSmudgeRadius(const FNRect& rect, double radius) const
{
    auto image = displayedImage();
    if (!image)
        return nullptr;
    FNRect area = pictureRectForViewRect(rect);
    // Grown after the mapping, so the radius counts in the picture's units. A radius of 5 turns a
    // 100 by 50 area at (30, 40) into 110 by 60 at (25, 35).
    area = FNRect::make(area.minX() - radius, area.minY() - radius, area.width() + 2 * radius, area.height() + 2 * radius);
    std::optional<GXColor> average = image->averageColor(area);
    return average ? pwColor(*average) : nullptr;
}

float HTFWallpaperView::contrast() const
{
    auto image = displayedImage();
    // Without a picture the answer is a marker, not a measurement, so callers must compare with it
    // before using the number.
    return image ? static_cast<float>(image->luminanceDeviation()) : HTFWallpaperViewUnknownContrast;
}

float HTFWallpaperView::contrastInRect(const FNRect& rect) const
{
    auto image = displayedImage();
    return image ? static_cast<float>(image->luminanceDeviation(pictureRectForViewRect(rect)))
                 : HTFWallpaperViewUnknownContrast;
}

float HTFWallpaperView::contrastInRectContrastWithinBoxesContrastBetweenBoxes(const FNRect& rect, float* within,
                                                                             float* between) const
{
    auto image = displayedImage();
    // within and between are left untouched on this path; a caller must not read them after the
    // unknown marker comes back.
    if (!image)
        return HTFWallpaperViewUnknownContrast;
    const FNRect area = pictureRectForViewRect(rect);
    double sumWithin = 0, sum = 0, squares = 0;
    for (int i = 0; i < 4; ++i) {
        // i % 2 picks the column and i / 2 the row, so boxes 0 and 1 share the first row and 2 and
        // 3 the second.
        const FNRect box = FNRect::make(area.minX() + (i % 2) * area.width() / 2, area.minY() + (i / 2) * area.height() / 2,
                                        area.width() / 2, area.height() / 2);
        sumWithin += image->luminanceDeviation(box);
        // A box without an average counts as luminance 0 and still takes part in the spread, the
        // same as a black one.
        const GXColor average = image->averageColor(box).value_or(GXColor{0, 0, 0, 0});
        const double luminance = 0.2126 * average.red + 0.7152 * average.green + 0.0722 * average.blue;
        sum += luminance;
        squares += luminance * luminance;
    }
    if (within)
        *within = static_cast<float>(sumWithin / 4);
    // Standard deviation of the four box averages: the mean of the squares less the square of the
    // mean, then the root. Averages 0, 0, 1, 1 give 0.5 - 0.25 = 0.25, so 0.5. Rounding can push
    // equal averages slightly below zero, where the root would be NaN, hence the max.
    if (between)
        *between = static_cast<float>(std::sqrt(std::max(0.0, squares / 4 - (sum / 4) * (sum / 4))));
    return static_cast<float>(image->luminanceDeviation(area));
}

std::shared_ptr<PWImage> HTFWallpaperView::snapshotImage() const
{
    return PWImage::imageWithBitmap(displayedImage());
}

std::shared_ptr<GXImage> HTFWallpaperView::renderBackdrop(const HTFWallpaperBackdropParameters& parameters,
                                                          bool includeTint) const
{
    auto image = displayedImage();
    const HTFBackdropOutputSettings settings = HTFBackdropOutputSettingsForWallpaperBackdropParameters(parameters);
    if (!image || !settings.blurs)
        return nullptr;
    // A backdrop mostly shows a band of the picture (a dock, a banner): only the rows drawn are
    // grown from the blur's shrunk form and tinted, never the whole picture's size of them. The
    // shrunk form, which is what costs, is the one the device keeps for the picture, so the first
    // draw in a process finds it made.
    // The bands of one backdrop share the shrunk form found for the first.
    auto shrunk = std::make_shared<std::optional<std::shared_ptr<GXImage>>>();
    // Captures the picture and a copy of the settings but not this, so the painter may outlive the
    // view. The shrunk form sits behind a shared pointer so that copies of the painter fill and
    // read the same slot.
    auto painter = [image, settings, includeTint, shrunk](GXImage& target, int first, int end) {
        HTFTintedBackdropImage::paintBlurRowsOfPicture(*image, target, settings, includeTint, first, end, *shrunk);
    };
    // A blur of an opaque picture, and tints laid over it, leave every pixel opaque: told so, the
    // renderer paints nothing of what the backdrop hides and lays the backdrop down as a copy.
    return GXImage::imageWithRowPainter(image->pixelWidth(), image->pixelHeight(), image->scale(), painter,
                                        image->isOpaque());
}

std::shared_ptr<HTFTintedBackdropImage> HTFWallpaperView::tintedBackdropForParameters(
    const HTFWallpaperBackdropParameters& parameters)
{
    auto image = displayedImage();
    const HTFBackdropOutputSettings settings = HTFBackdropOutputSettingsForWallpaperBackdropParameters(parameters);
    if (!image || !settings.blurs)
        return nullptr;
    // Counts backdrops made, not painted. Nothing is cached here, so asking twice with the same
    // parameters counts two.
    ++blurRenders_;
    return HTFTintedBackdropImage::imageOfPictureWithSettings(image, settings);
}

std::shared_ptr<PWImage> HTFWallpaperView::blurredImage()
{
    if (blurredImage_)
        return blurredImage_;
    auto image = renderBackdrop(HTFWallpaperBackdropParametersMake(5, 0, 0), false);
    if (!image)
        return nullptr;
    // Counted after the null test, so a request that gives no picture leaves the count alone; a
    // cached answer returns earlier and does not count either.
    ++blurRenders_;
    auto result = PWImage::imageWithBitmap(image);
    // Held strongly, unlike the backdrops in backdropImages_: it lives until the picture changes,
    // the view is invalidated or generation is turned off. With generation off the caller is given
    // the only copy, and the next call renders again.
    if (generatesBlurredImages_)
        blurredImage_ = result;
    return result;
}

std::shared_ptr<PWImage> HTFWallpaperView::imageForBackdropParametersIncludeTint(
    const HTFWallpaperBackdropParameters& p, bool includeTint)
{
    // includeTint is part of the key, so the tinted and plain pictures of the same parameters stay
    // apart. The floats have to match exactly: blur radii of 12 and 12.01 are two entries.
    const BackdropKey key{p.backdropStyle, p.stackingLevel, p.nearWhite, p.blurRadius, p.saturationDeltaFactor,
                          p.grayscaleTintLevel, p.grayscaleTintAlpha, includeTint};
    if (auto found = backdropImages_.find(key); found != backdropImages_.end()) {
        // The lookup does not depend on generatesBlurredImages_, so a picture still held somewhere
        // is reused even with generation off.
        if (auto kept = found->second.lock())
            return kept;
        // The picture is gone, and its entry goes before rendering; otherwise a dead entry would
        // stay behind when the render gives nothing or generation is off.
        backdropImages_.erase(found);
    }
    auto image = renderBackdrop(p, includeTint);
    if (!image)
        return nullptr;
    ++blurRenders_;
    auto result = PWImage::imageWithBitmap(image);
    // Stored as a weak pointer, so result is what keeps the picture alive. If the caller lets go
    // of it, the next request finds an expired entry and renders anew.
    if (generatesBlurredImages_)
        backdropImages_[key] = result;
    return result;
}

std::string HTFWallpaperView::description() const
{
    return FNFormat("%@; variant = %@; configuration = %@", PWView::description(), HTFStringForWallpaperVariant(variant_),
                    configuration_);
}
