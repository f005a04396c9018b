/*
 * Composes one icon from an image view, a label, a small label accessory, a badge-like accessory
 * and a close box, and keeps them in step with an icon model and a location. A change of icon,
 * location or setting is stored in a field first, then passed to update methods that make, swap or
 * reconfigure the subviews and mostly just mark layout as needed. The layout pass then places
 * everything from the image outwards. Normally the current image view is the icon's own image
 * view; during a crossfade it is the crossfade view instead, and cleanup switches it back.
 */
#include "homescreen/HTIconView.h"

#include "animations/HTIconImageCrossfadeView.h"
#include "compositing/LYLayer.h"
#include "core/HTCommon.h"
#include "core/HTDeviceClass.h"
#include "core/HTPlatformController.h"
#include "foundation/FNFormat.h"
#include "foundation/FNTimer.h"
#include "hearthfoundation/HTFParallaxSettings.h"
#include "homescreen/icons/HTCloseBoxView.h"
#include "homescreen/icons/HTFolderIconBackgroundView.h"
#include "homescreen/icons/HTIconAccessoryView.h"
#include "homescreen/icons/HTIconAccessoryViewMap.h"
#include "homescreen/icons/HTIconImageView.h"
#include "homescreen/icons/HTIconLabelAccessoryViewMap.h"
#include "homescreen/icons/HTIconLabelImage.h"
#include "homescreen/icons/HTIconLabelImageParameters.h"
#include "homescreen/icons/HTIconLabelImageParametersBuilder.h"
#include "homescreen/icons/HTIconLabelView.h"
#include "homescreen/icons/HTIconViewDelegate.h"
#include "homescreen/icons/HTMutableIconLabelImageParameters.h"
#include "iconmodel/HTFolderIcon.h"
#include "iconmodel/HTIcon.h"
#include "foundation/FNNotificationCenter.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWScreen.h"
#include "toolkit/_PWLegibilitySettings.h"

#include <algorithm>
#include <cmath>

namespace {

// Screen height the metrics below compare with 568, 667 and 1024 to tell device sizes apart.
double iconViewReferenceHeight()
{
    return PWScreen::mainScreen()->_referenceBounds().size.height;
}

// Rounds up to a whole pixel, not a whole point: at scale 2, 10.3 becomes 20.6, then 21, then
// 10.5. Negative values move towards zero, so at scale 3 -13.5 becomes -40 / 3, about -13.33.
double ceilForMainScale(double value)
{
    const double scale = HTScreenScaleOrOne();
    return std::ceil(value * scale) / scale;
}

// Smallest rect that holds both. (0, 0, 60, 74) and (-10, -10, 24, 24) give (-10, -10, 70, 84). An
// empty rect still counts by its origin, so callers leave out views that should not matter.
FNRect unionOfRects(const FNRect& a, const FNRect& b)
{
    const double minX = std::min(a.minX(), b.minX()), minY = std::min(a.minY(), b.minY());
    const double maxX = std::max(a.maxX(), b.maxX()), maxY = std::max(a.maxY(), b.maxY());
    return FNRect::make(minX, minY, maxX - minX, maxY - minY);
}

} // namespace

// Class metrics.

FNRect HTIconView::_rectForLayoutMetric(int metric)
{
    const FNRect visible = HTIconImageVisibleBoundsForFormat(_defaultIconFormat());
    switch (metric) {
    case 0:
        // Frame of the whole image, moved so that its visible part starts at (0, 0) of the icon.
        // If the visible bounds start at (1, 1), the frame starts at (-1, -1) and the margin hangs
        // outside the icon.
        return {{-visible.origin.x, -visible.origin.y}, HTIconImageSizeForFormat(_defaultIconFormat())};
    case 1:
        // Only the visible part, already at the icon's origin. The icon's size, its anchor point
        // and the label's height are all derived from this rect.
        return {{0, 0}, visible.size};
    default:
        return {};
    }
}

FNSize HTIconView::defaultIconSize()
{
    // The label strip adds height but no width: a 60 by 60 visible image with the 14 point label
    // gives a 60 by 74 icon.
    const FNRect visible = _rectForLayoutMetric(1);
    return {visible.size.width, visible.size.height + _labelHeight()};
}

double HTIconView::_labelHeight()
{
    return HTDeviceIsTablet() ? 17 : 14;
}

FNSize HTIconView::maxLabelSize()
{
    // Wider than the icon on purpose of the layout: a label box of this width, centred by
    // _frameForLabel, reaches 13.5 points past the icon on each side.
    return {defaultIconSize().width + 27, HTDeviceIsTablet() ? 22.0 : 19.0};
}

FNSize HTIconView::defaultIconImageSize()
{
    return HTIconImageSizeForFormat(_defaultIconFormat());
}

FNPoint HTIconView::defaultIconImageCenter()
{
    const FNRect frame = defaultIconImageFrame();
    return {frame.midX(), frame.midY()};
}

FNSize HTIconView::defaultVisibleIconImageSize()
{
    return HTIconImageVisibleSizeForFormat(_defaultIconFormat());
}

double HTIconView::labelAccessoryViewRightMargin()
{
    // The scale matters only for the small screens that fall through: there the gap between
    // accessory and label is 0 above scale 1 and 4 at scale 1.
    if (HTDeviceIsTablet() || iconViewReferenceHeight() > 568)
        return 4.5;
    return PWScreen::mainScreen()->scale() > 1 ? 0 : 4.0;
}

double HTIconView::_labelVerticalOffset() const
{
    const double height = iconViewReferenceHeight();
    if (HTDeviceIsTablet())
        return height > 1024 ? 6.5 : 4.0;
    // The negative third lifts the label one pixel at scale 3. The float value is slightly more
    // than a third, so 60 minus it, times 3, lands just under 179 and ceilForMainScale gives
    // exactly 179 pixels, not 180.
    return height > 667 ? double(-1.0f / 3.0f) : 2.5;
}

// Life.

HTIconView::HTIconView(int contentType) : HTIconView(contentType, HTIconViewClassMetrics::of<HTIconView>()) {}

// The sizes come from the metrics argument because a base constructor cannot dispatch to a
// subclass; a subclass passes its own metrics to get its own size. Content types other than full
// and image-only start with an empty frame.
HTIconView::HTIconView(int contentType, const HTIconViewClassMetrics& metrics)
    : PWView(contentType == HTIconViewContentTypeFull        ? FNRect{{0, 0}, metrics.defaultIconSize()}
             : contentType == HTIconViewContentTypeImageOnly ? FNRect{{0, 0}, metrics.rectForLayoutMetric(1).size}
                                                             : FNRect{}),
      classMetrics_(metrics), legibilitySettings_(_PWLegibilitySettings::sharedInstanceForStyle(1))
{
    setOpaque(false);
    // Both flags are set directly, not through the setters, because those would run updates that
    // need a shared owner, which does not exist during construction.
    if (contentType == HTIconViewContentTypeImageOnly) {
        hideLabel_ = true;
        hideLabelAccessoryView_ = 1;
    } else if (contentType == HTIconViewContentTypeFull) {
        visibleImageRect_ = classMetrics_.rectForLayoutMetric(1);
        const FNSize size = bounds().size;
        // Puts the anchor at the centre of the visible image, so transforms scale and turn the
        // icon about its image and not about image plus label. For a 60 by 60 image in a 60 by 74
        // icon that is (0.5, 30 / 74).
        layer()->setAnchorPoint({visibleImageRect_.midX() / size.width, visibleImageRect_.midY() / size.height});
    }
    // Resting position of the layer. setFrame records it again whenever the icon is moved.
    unjitterPoint_ = layer()->position();
}

HTIconView::~HTIconView()
{
    // Everything here works with the raw pointer: in a destructor the shared owner is already
    // gone, so self() would throw.
    stopObservingCloseBoxParallax();
    if (icon_)
        icon_->removeObserver(this);
    if (longPressTimer_)
        longPressTimer_->invalidate();
}

std::shared_ptr<HTIconView> HTIconView::self()
{
    // Valid only while a shared_ptr owns the view; in a constructor or destructor shared_from_this
    // throws std::bad_weak_ptr.
    return std::static_pointer_cast<HTIconView>(shared_from_this());
}

// Icon and location.

void HTIconView::_setIconAnimated(const std::shared_ptr<HTIcon>& icon, bool animated)
{
    // Setting the same icon again does nothing, so the observer is not added twice, but nothing is
    // refreshed either.
    if (icon == icon_)
        return;
    if (icon_)
        icon_->removeObserver(this);
    icon_ = icon;
    // With a null icon these updates are skipped, so the subviews keep their last content until
    // another icon arrives or some other update runs.
    if (icon_) {
        icon_->addObserver(std::static_pointer_cast<HTIconObserver>(self()));
        // The image comes first because the progress goes to the image view and the accessory's
        // frame is computed from it.
        _updateIconImageViewAnimated(animated);
        _updateLabel();
        _updateLabelAccessoryView();
        _updateProgressAnimated(animated);
        _updateAccessoryViewWithAnimation(animated);
    }
    // Runs for a null icon too: null matches the stored icon, counts as launchable, and so lifts
    // dimming left by the previous icon.
    iconLaunchEnabledDidChange(icon_);
}

void HTIconView::setLocation(int location)
{
    if (location == location_)
        return;
    // Stored before the updates, which read the field to choose the image class, label parameters
    // and accessory class. The label accessory depends only on the icon, so it is not updated
    // here.
    location_ = location;
    _updateIconImageViewAnimated(false);
    _updateLabel();
    _updateAccessoryViewWithAnimation(false);
    // Told last, when the subviews already match the new location.
    if (auto observer = observer_.lock())
        observer->iconViewDidChangeLocation(*this);
}

// Image.

void HTIconView::_updateIconImageViewAnimated(bool animated)
{
    if (!icon_)
        return;
    const HTViewClass viewClass = icon_->iconImageViewClassForLocation(location_);
    // The existing image view is kept as long as its exact type matches; a subclass of the wanted
    // class counts as different and is replaced.
    if (!imageView_ || FNTypeOf(*imageView_) != viewClass.type) {
        // Must be read before the swap. It is true for the very first image view as well, since
        // both pointers are null then. During a crossfade it is false, so the new view is neither
        // inserted here nor made current.
        const bool wasCurrent = currentImageView_ == imageView_;
        if (imageView_)
            HTIconImageView::recycleIconImageView(imageView_);
        imageView_ = HTIconImageView::dequeueRecycledIconImageViewOfClass(viewClass);
        if (wasCurrent) {
            // Keeps the image above the label. _updateLabel does the reverse insertion, so the
            // order is the same whichever view is made first.
            if (labelView_ && labelView_->superview().get() == this)
                insertSubviewAboveSubview(imageView_, labelView_);
            else
                insertSubviewAtIndex(imageView_, 0);
        }
        // The replacement takes over the alpha and pause state stored here, as setters called
        // earlier could not reach it.
        imageView_->setAlpha(imageAlpha_);
        imageView_->setPaused(paused_);
        if (wasCurrent)
            currentImageView_ = imageView_;
    }
    // Also runs when the view was kept, so a new icon or location of the same image class still
    // reaches it.
    imageView_->setIconLocationAnimated(icon_, location_, animated);
    _updateBrightness();
    setNeedsLayout();
}

std::shared_ptr<PWImage> HTIconView::iconImageSnapshot() const
{
    return imageView_ ? imageView_->snapshot() : nullptr;
}

FNRect HTIconView::iconImageFrame() const
{
    // Reports the view on screen, so during a crossfade this is the crossfade's frame, whereas
    // iconImageVisibleSize still asks the icon's own image view.
    return currentImageView_ ? currentImageView_->frame() : FNRect{};
}

FNPoint HTIconView::iconImageCenter() const
{
    return currentImageView_ ? currentImageView_->center() : FNPoint{};
}

FNSize HTIconView::iconImageVisibleSize() const
{
    return imageView_ ? imageView_->visibleBounds().size : FNSize{};
}

void HTIconView::setPaused(bool paused)
{
    // The flag is stored first so that an image view created later starts in the same state.
    paused_ = paused;
    _updateJitter();
    if (imageView_)
        imageView_->setPaused(paused);
}

// Alphas.

void HTIconView::setIconImageAlpha(double alpha)
{
    // The setters store the alpha for views made later; the _apply methods change only the present
    // views and leave the stored value alone.
    imageAlpha_ = alpha;
    _applyIconImageAlpha(alpha);
}

void HTIconView::setIconAccessoryAlpha(double alpha)
{
    accessoryAlpha_ = alpha;
    _applyIconAccessoryAlpha(alpha);
}

void HTIconView::setIconLabelAlpha(double alpha)
{
    labelAlpha_ = alpha;
    _applyIconLabelAlpha(alpha);
}

void HTIconView::setIconImageAndAccessoryAlpha(double alpha)
{
    setIconImageAlpha(alpha);
    setIconAccessoryAlpha(alpha);
}

void HTIconView::_applyIconImageAlpha(double alpha)
{
    if (currentImageView_)
        currentImageView_->setAlpha(alpha);
}

// One value fades the accessory, the close box and the progress together, though the progress is
// drawn by the image view.
void HTIconView::_applyIconAccessoryAlpha(double alpha)
{
    if (accessoryView_)
        accessoryView_->setAlpha(alpha);
    if (closeBox_)
        closeBox_->setAlpha(alpha);
    if (imageView_)
        imageView_->setProgressAlpha(alpha);
}

void HTIconView::_applyIconLabelAlpha(double alpha)
{
    if (labelView_)
        labelView_->setAlpha(alpha);
    if (labelAccessoryView_)
        labelAccessoryView_->setAlpha(alpha);
}

// Label.

void HTIconView::setLabelHidden(bool hidden)
{
    if (hidden == hideLabel_)
        return;
    hideLabel_ = hidden;
    _updateLabel();
}

void HTIconView::setLabelAccessoryViewHidden(bool hidden)
{
    if (hidden == (hideLabelAccessoryView_ != 0))
        return;
    hideLabelAccessoryView_ = hidden ? 1 : 0;
    _updateLabelAccessoryView();
}

std::shared_ptr<HTIconLabelImage> HTIconView::_labelImage() const
{
    // Null when there is no label view or its image is of another kind; _frameForLabel turns that
    // into an empty frame.
    return labelView_ ? std::dynamic_pointer_cast<HTIconLabelImage>(labelView_->image()) : nullptr;
}

std::shared_ptr<HTIconLabelImageParameters> HTIconView::_labelImageParameters()
{
    // The contrast setting is read afresh on each call, so rebuilding the label is enough to pick
    // up a change. Needs a shared owner because of self().
    HTIconLabelImageParametersBuilder builder;
    builder.setIconForLocation(icon_, location_);
    builder.setIconView(self());
    builder.setSettings(legibilitySettings_);
    builder.setAccessibilityIncreaseContrastEnabled(PWAccessibilityIsEnhanceBackgroundContrastEnabled());
    return builder.buildParameters();
}

std::shared_ptr<_PWLegibilitySettings>
HTIconView::_legibilitySettingsWithParameters(const std::shared_ptr<HTIconLabelImageParameters>& parameters) const
{
    // With increased contrast on, icons at location 3 or 7, or any icon whose settings have style
    // 2, get style 2 with opaque black as one colour; the content, secondary and shadow colours
    // are carried over. Null parameters, as for a hidden label, leave the settings unchanged.
    if (parameters && parameters->accessibilityIncreaseContrastEnabled() &&
        (parameters->iconLocation() == 3 || parameters->iconLocation() == 7 || legibilitySettings_->style() == 2))
        return std::make_shared<_PWLegibilitySettings>(2, legibilitySettings_->contentColor(),
                                                       PWColor::colorWithWhiteAlpha(0, 1),
                                                       legibilitySettings_->secondaryColor(),
                                                       legibilitySettings_->shadowColor());
    return legibilitySettings_;
}

void HTIconView::_backgroundContrastDidChange()
{
    // Dropping the view forces _updateLabel to build a new one instead of updating the old one in
    // place.
    if (labelView_) {
        labelView_->removeFromSuperview();
        labelView_.reset();
    }
    _updateLabel();
}

void HTIconView::_updateLabel()
{
    // Observed from the first label on: a view being made has no shared owner yet.
    if (!contrastObservation_)
        if (std::weak_ptr<FNObject> weakSelf = weak_from_this(); !weakSelf.expired())
            contrastObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
                PWAccessibilityEnhanceBackgroundContrastStatusDidChangeNotification, nullptr, nullptr,
                [weakSelf](const std::shared_ptr<FNNotification>&) {
                    // The block holds the view weakly, so the registration does not keep it alive,
                    // and a notification that comes after its end does nothing.
                    if (auto strong = std::static_pointer_cast<HTIconView>(weakSelf.lock()))
                        strong->_backgroundContrastDidChange();
                });
    std::shared_ptr<_PWLegibilitySettings> settings = legibilitySettings_;
    std::shared_ptr<HTIconLabelImageParameters> parameters;
    // A hidden label still gets a label view, but with null parameters.
    if (!hideLabel_) {
        parameters = _labelImageParameters();
        settings = _legibilitySettingsWithParameters(parameters);
    }
    if (labelView_) {
        HTIconLabelView::updateIconLabelViewWithSettingsImageParameters(labelView_, settings, parameters);
    } else {
        labelView_ = HTIconLabelView::newIconLabelViewWithSettingsImageParameters(settings, parameters);
        // Only a new view needs the stored alpha; an existing one already had it from
        // _applyIconLabelAlpha.
        labelView_->setAlpha(labelAlpha_);
        // The superview check is needed because the current image may not be a child of this view,
        // and then there is no sibling to insert below.
        if (currentImageView_ && currentImageView_->superview().get() == this)
            insertSubviewBelowSubview(labelView_, currentImageView_);
        else
            addSubview(labelView_);
    }
    setNeedsLayout();
}

void HTIconView::setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings)
{
    // Compares by identity, then by value, so an equal settings object does not cost a new label.
    if (settings == legibilitySettings_ || (settings && legibilitySettings_ && settings->isEqual(legibilitySettings_.get())))
        return;
    // Null falls back to the shared style 1 settings, the same as in the constructor, because
    // other methods read the style without a null check.
    legibilitySettings_ = settings ? settings : _PWLegibilitySettings::sharedInstanceForStyle(1);
    if (closeBox_)
        closeBox_->setLegibilityStyle(legibilitySettings_->style());
    if (labelView_) {
        labelView_->removeFromSuperview();
        labelView_.reset();
    }
    _updateLabel();
    // Gives the newly built label its frame at once instead of at the next layout pass.
    layoutIfNeeded();
}

bool HTIconView::shouldShowLabelAccessoryView() const
{
    if (hideLabelAccessoryView_ || !classMetrics_.canShowLabelAccessoryView() || !icon_)
        return false;
    return icon_->isBeta() || icon_->isRecentlyUpdated();
}

void HTIconView::_updateLabelAccessoryView()
{
    int type = 0;
    if (shouldShowLabelAccessoryView())
        type = icon_->isBeta() ? 2 : 1;
    _configureLabelAccessoryViewForType(type);
    setNeedsLayout();
}

void HTIconView::_configureLabelAccessoryViewForType(int type)
{
    // An unchanged type keeps the present view. The old view is returned to the map before a new
    // one is asked for.
    if (type == labelAccessoryType_)
        return;
    labelAccessoryType_ = type;
    const auto map = HTIconLabelAccessoryViewMap::homescreenMap();
    if (labelAccessoryView_) {
        map->recycleView(labelAccessoryView_);
        labelAccessoryView_->removeFromSuperview();
        labelAccessoryView_.reset();
    }
    if (type != 0) {
        labelAccessoryView_ = map->viewForLabelAccessoryType(type);
        // The map may return no view for a type, so the result is checked before use.
        if (labelAccessoryView_) {
            labelAccessoryView_->setAlpha(1.0);
            addSubview(labelAccessoryView_);
        }
    }
}

// Accessory (badge).

bool HTIconView::displaysBadges()
{
    // The delegate may decline to answer by returning an empty optional, which is treated like
    // having no delegate.
    if (auto delegate = delegate_.lock())
        if (auto answer = delegate->iconViewDisplaysBadges(*this))
            return *answer;
    // Without a delegate's answer every badge the icon has is shown.
    return true;
}

void HTIconView::_updateAccessoryViewWithAnimation(bool animated)
{
    if (!icon_ || !displaysBadges()) {
        // The view is only detached, not dropped, so it can be added again below once badges are
        // allowed.
        if (accessoryView_)
            accessoryView_->removeFromSuperview();
        return;
    }
    const std::optional<HTViewClass> viewClass = HTIconAccessoryViewClassForIcon(icon_, location_);
    const auto map = HTIconAccessoryViewMap::homescreenMap();
    // Swaps the view when the class differs. If the icon needs no accessory at all, the old one is
    // recycled right away, without animation, and the method ends below.
    if (!accessoryView_ || !viewClass || FNTypeOf(*accessoryView_) != viewClass->type) {
        if (accessoryView_) {
            map->recycleView(accessoryView_);
            accessoryView_->removeFromSuperview();
            accessoryView_.reset();
        }
        if (viewClass) {
            accessoryView_ = map->viewOfClass(*viewClass);
            if (auto accessory = std::dynamic_pointer_cast<HTIconAccessoryView>(accessoryView_))
                accessory->setAccessoryBrightness(highlighted_ ? 0.6f : 1.0f);
            accessoryView_->setAlpha(accessoryAlpha_);
        }
    }
    if (!accessoryView_)
        return;
    if (accessoryView_->superview().get() != this)
        addSubview(accessoryView_);
    // Needed on every update, since an image view or label inserted meanwhile could cover the
    // accessory.
    bringSubviewToFront(accessoryView_);
    auto accessory = std::dynamic_pointer_cast<HTIconAccessoryView>(accessoryView_);
    if (!accessory)
        return;
    if (!animated) {
        accessory->configureForIconLocationHighlighted(icon_, location_, false);
        // The view was added before it was configured, so it has to be taken out again if it turns
        // out to have nothing to show.
        if (accessory->displayingAccessory())
            accessoryView_->setFrame(_frameForAccessoryView());
        else
            accessoryView_->removeFromSuperview();
        return;
    }
    // The accessory keeps these blocks while it animates (and queues the next update behind the
    // running one), so they must not keep the accessory itself alive.
    std::weak_ptr<HTIconView> weakSelf = self();
    std::weak_ptr<HTIconAccessoryView> weakAccessory = accessory;
    std::weak_ptr<PWView> weakView = accessoryView_;
    // Each block asks what the accessory displays at the moment it runs. The first places a view
    // that shows nothing yet, so an appearing accessory starts in the right spot; the second moves
    // one that is showing, to follow a changed size; the last takes out a view left with nothing
    // to show.
    accessory->configureAnimatedForIconLocationHighlightedWithPreparationAnimationCompletion(
        icon_, location_, false,
        [weakSelf, weakAccessory, weakView] {
            auto strong = weakSelf.lock();
            auto accessory = weakAccessory.lock();
            auto view = weakView.lock();
            if (strong && accessory && view && !accessory->displayingAccessory())
                view->setFrame(strong->_frameForAccessoryView());
        },
        [weakSelf, weakAccessory, weakView] {
            auto strong = weakSelf.lock();
            auto accessory = weakAccessory.lock();
            auto view = weakView.lock();
            if (strong && accessory && view && accessory->displayingAccessory())
                view->setFrame(strong->_frameForAccessoryView());
        },
        [weakAccessory, weakView](bool) {
            auto accessory = weakAccessory.lock();
            auto view = weakView.lock();
            // The bool argument is ignored: only what is displayed now decides, so an accessory
            // that has come back in the meantime stays.
            if (accessory && view && !accessory->displayingAccessory())
                view->removeFromSuperview();
        });
}

void HTIconView::_updateProgressAnimated(bool animated)
{
    if (!imageView_ || !icon_)
        return;
    imageView_->setProgressStatePausedPercentAnimated(icon_->progressState(), icon_->progressIsPaused(),
                                                      icon_->progressPercent(), animated);
    // Progress fades with the accessories, so it takes their alpha and not the image's.
    imageView_->setProgressAlpha(accessoryAlpha_);
}

// Highlight and brightness.

void HTIconView::setHighlighted(bool highlighted)
{
    if (highlighted == highlighted_)
        return;
    highlighted_ = highlighted;
    _updateBrightness();
}

void HTIconView::_updateBrightness()
{
    // Disabled outranks highlighted: an icon that is both is drawn at 0.5, not 0.6.
    const float brightness = launchDisabled_ ? 0.5f : highlighted_ ? 0.6f : 1.0f;
    if (imageView_)
        imageView_->setBrightness(brightness);
    if (auto accessory = std::dynamic_pointer_cast<HTIconAccessoryView>(accessoryView_))
        accessory->setAccessoryBrightness(brightness);
}

// Icon observation.

void HTIconView::iconAccessoriesDidUpdate(const std::shared_ptr<HTIcon>& icon)
{
    // Ignores a message about an icon this view no longer shows.
    if (icon != icon_)
        return;
    _updateLabel();
    _updateLabelAccessoryView();
    // Outside a window the changes are applied at once. Progress also needs the icon's own consent
    // to animate.
    const bool inWindow = window() != nullptr;
    _updateProgressAnimated(inWindow && icon_->shouldAnimateProgress());
    _updateAccessoryViewWithAnimation(inWindow);
    _updateCloseBoxAnimated(inWindow);
}

void HTIconView::iconLaunchEnabledDidChange(const std::shared_ptr<HTIcon>& icon)
{
    if (icon != icon_)
        return;
    const bool disabled = icon_ && !icon_->launchEnabled();
    if (disabled == launchDisabled_)
        return;
    launchDisabled_ = disabled;
    _updateBrightness();
}

// Layout.

FNRect HTIconView::_frameForLabel() const
{
    const auto image = _labelImage();
    if (!image || !image->parameters())
        return {};
    const FNSize maxSize = image->parameters()->maxSize();
    const FNPoint offset = image->maxSizeOffset();
    // Centres the label's largest box, not its image, and then moves the image within it by the
    // offset. Bounds 60 wide and a box 87 wide give -13.5, which at scale 2 is already a whole
    // pixel. Only the box position is rounded; the offset is added as it is.
    const double x = ceilForMainScale((bounds().size.width - maxSize.width) * 0.5);
    const double y = ceilForMainScale(visibleImageRect_.maxY() + _labelVerticalOffset());
    return {{x + offset.x, y + offset.y}, image->size()};
}

FNRect HTIconView::_frameForLabelAccessoryViewWithLabelFrame(const FNRect& labelFrame) const
{
    // Sits to the left of the label. With a label starting at x 5, a 10 point wide accessory and a
    // margin of 4.5, x is -9.5. The vertical centring is floored to a whole point: heights 19 and
    // 10 give 4, not 4.5.
    const FNSize size = HTIconLabelAccessoryViewMap::labelAccessoryViewSizeForType(labelAccessoryType_);
    return {{labelFrame.minX() - (size.width + classMetrics_.labelAccessoryViewRightMargin()),
             labelFrame.minY() + std::floor((labelFrame.height() - size.height) * 0.5)},
            size};
}

FNRect HTIconView::_frameForAccessoryView() const
{
    auto accessory = std::dynamic_pointer_cast<HTIconAccessoryView>(accessoryView_);
    if (!accessory || !imageView_)
        return {};
    // The accessory picks its origin in the image view's own coordinates; the conversion brings it
    // into the icon's and so follows any scaling of the image's container.
    const FNPoint origin = imageView_->convertPointToView(
        accessory->accessoryOriginForIconBounds(imageView_->visibleBounds()), this);
    return {origin, accessoryView_->bounds().size};
}

// Works in whatever coordinates the rect is in, so it serves both the icon's layout and the
// wallpaper position. For a 60 by 60 rect at the origin, a 24 by 24 box and outset 10, the centre
// is (2, 2); right to left the box starts at x 46 and the centre is (58, 2).
FNPoint HTIconView::_centerForCloseBoxRelativeToVisibleImageFrame(const FNRect& rect) const
{
    const FNSize size = closeBox_ ? closeBox_->bounds().size : FNSize{};
    const double outset = HTDeviceIsTablet() && iconViewReferenceHeight() > 1024 ? 11 : 10;
    const double x = PWApplication::userInterfaceLayoutDirectionIsRightToLeft() ? rect.maxX() - size.width + outset
                                                                                : rect.minX() - outset;
    const double y = rect.minY() - outset;
    return {x + size.width / 2, y + size.height / 2};
}

FNPoint HTIconView::_centerForCloseBox() const
{
    if (!closeBox_ || !imageView_)
        return {};
    return _centerForCloseBoxRelativeToVisibleImageFrame(
        imageView_->convertRectToView(imageView_->visibleBounds(), this));
}

void HTIconView::layoutSubviews()
{
    PWView::layoutSubviews();
    // During a crossfade the image view is not laid out here; the crossfade view gets the frame in
    // its place.
    if (imageView_ && currentImageView_ == imageView_)
        imageView_->setFrame(classMetrics_.rectForLayoutMetric(0));
    if (crossfadeView_) {
        crossfadeView_->setFrame(classMetrics_.rectForLayoutMetric(0));
        crossfadeView_->layoutIfNeeded();
    }
    if (labelView_) {
        // The label's frame is computed first because its accessory is placed from it; without a
        // label view the accessory is not placed.
        const FNRect labelFrame = _frameForLabel();
        labelView_->setFrame(labelFrame);
        labelView_->setNeedsLayout();
        labelView_->layoutIfNeeded();
        if (labelAccessoryView_)
            labelAccessoryView_->setFrame(_frameForLabelAccessoryViewWithLabelFrame(labelFrame));
    }
    // Comes after the image's frame is set, since both the accessory and the close box are
    // positioned by converting from the image view. Detached views are skipped.
    if (accessoryView_ && accessoryView_->superview().get() == this)
        accessoryView_->setFrame(_frameForAccessoryView());
    if (closeBox_ && closeBox_->superview().get() == this)
        closeBox_->setCenter(_centerForCloseBox());
}

void HTIconView::setFrame(const FNRect& frame)
{
    // The frame is the icon's place without its transform, which stays as it is (and keeps
    // animating, an icon zoom's included).
    const FNPoint anchor = layer()->anchorPoint();
    // The centre is where the anchor point falls in the frame, not the middle. For a frame (10,
    // 20, 60, 74) and an anchor of (0.5, 30 / 74) it is (40, 50).
    PWView::setCenter({frame.minX() + anchor.x * frame.width(), frame.minY() + anchor.y * frame.height()});
    PWView::setBounds({bounds().origin, frame.size});
    unjitterPoint_ = layer()->position();
}

// Wallpaper-derived backgrounds.

void HTIconView::setWallpaperRelativeImageCenter(FNPoint center)
{
    if (center == wallpaperRelativeImageCenter_)
        return;
    wallpaperRelativeImageCenter_ = center;
    // Rebuilds the visible image's rect around the given centre, in wallpaper coordinates, so the
    // close box position follows from the same rule as in the icon's layout.
    const FNSize size = visibleImageRect_.size;
    const FNRect rect{{center.x - size.width / 2, center.y - size.height / 2}, size};
    wallpaperRelativeCloseBoxCenter_ = _centerForCloseBoxRelativeToVisibleImageFrame(rect);
    if (dropGlow_)
        dropGlow_->setWallpaperRelativeCenter(wallpaperRelativeImageCenter_);
    if (closeBox_)
        closeBox_->setWallpaperRelativeCenter(wallpaperRelativeCloseBoxCenter_);
}

void HTIconView::setSuppressesBlurryBackgroundChanges(bool flag)
{
    if (dropGlow_)
        dropGlow_->setSuppressesExternalUpdates(flag);
    if (closeBox_)
        closeBox_->setSuppressesBlurryBackgroundChanges(flag);
}

// Image crossfade.

void HTIconView::prepareToCrossfadeImageWithViewMaskCornersTrueCrossfadeAnchorPoint(const std::shared_ptr<PWView>& view,
                                                                                    bool maskCorners,
                                                                                    bool trueCrossfade,
                                                                                    FNPoint anchorPoint)
{
    // Ends a crossfade still running, which puts the image view back among the subviews so that
    // the search below finds it.
    cleanupAfterImageCrossfade();
    if (!imageView_)
        return;
    const auto& views = subviews();
    const auto found = std::find(views.begin(), views.end(), imageView_);
    // Taken before the image view is removed, so the crossfade can take its exact place in the
    // stacking order; 0 if it is not a subview.
    const std::size_t index = found == views.end() ? 0 : std::size_t(found - views.begin());
    crossfadeView_ = std::make_shared<HTIconImageCrossfadeView>(imageView_, view);
    crossfadeView_->setMasksCorners(maskCorners);
    crossfadeView_->setPerformsTrueCrossfade(trueCrossfade);
    crossfadeView_->setStretchAnchorPoint(anchorPoint);
    // From here on the image alpha and the reported frame and centre refer to the crossfade view.
    currentImageView_ = crossfadeView_;
    setAllowsJitter(false);
    imageView_->removeFromSuperview();
    // Put together before it joins the icon, the crossfade moves into the window in one walk.
    crossfadeView_->setFrame(classMetrics_.rectForLayoutMetric(0));
    crossfadeView_->prepareGeometry();
    insertSubviewAtIndex(crossfadeView_, index);
    // Of the icon's layout only the image's place changes: the label and the rest stay as they are.
    _layoutAroundImageCrossfade();
}

void HTIconView::prepareToCrossfadeImageWithViewMaskCornersTrueCrossfade(const std::shared_ptr<PWView>& view,
                                                                         bool maskCorners, bool trueCrossfade)
{
    prepareToCrossfadeImageWithViewMaskCornersTrueCrossfadeAnchorPoint(view, maskCorners, trueCrossfade, {0.5, 0.5});
}

void HTIconView::setImageCrossfadeFadeFraction(double fraction)
{
    if (!crossfadeView_)
        return;
    // On single-core devices this overrides the corner masking chosen when the crossfade was
    // prepared.
    if (HTPlatformController::sharedInstance()->isSingleCoreDevice())
        crossfadeView_->setMasksCorners(false);
    crossfadeView_->setFadeFraction(fraction);
    // Accessories and label fade out as the other image fades in: a fraction of 0.25 leaves them
    // at 0.75. These setters overwrite the stored alphas, so a fraction of 0 leaves both at 1.
    setIconAccessoryAlpha(1 - fraction);
    setIconLabelAlpha(1 - fraction);
}

void HTIconView::setImageCrossfadeMorphFractionTotalScale(double fraction, double totalScale)
{
    if (!crossfadeView_)
        return;
    crossfadeView_->setMorphFractionTotalScale(fraction, totalScale);
    // The morph scales only the image's container, so of the icon's layout just what is placed
    // from the image moves; anything marked meanwhile is still laid out now.
    _layoutAroundImageCrossfade();
}

void HTIconView::_layoutAroundImageCrossfade()
{
    // Flushes layout that is already pending, but does nothing if none is, which is why the
    // accessory and close box are then placed explicitly.
    layoutIfNeeded();
    if (accessoryView_ && accessoryView_->superview().get() == this)
        accessoryView_->setFrame(_frameForAccessoryView());
    if (closeBox_ && closeBox_->superview().get() == this)
        closeBox_->setCenter(_centerForCloseBox());
}

void HTIconView::cleanupAfterImageCrossfade()
{
    if (!crossfadeView_)
        return;
    // The fade and morph are reset while the crossfade view is still set, because the fade setter
    // returns early without one.
    setImageCrossfadeFadeFraction(0);
    crossfadeView_->setMorphFractionTotalScale(0, 1);
    crossfadeView_->cleanup();
    const auto& views = subviews();
    const auto found = std::find(views.begin(), views.end(), crossfadeView_);
    // Looked up before the crossfade view leaves, so the image view returns to the same place in
    // the stacking order.
    const std::size_t index = found == views.end() ? 0 : std::size_t(found - views.begin());
    if (crossfadeView_->crossfadeView())
        crossfadeView_->crossfadeView()->removeFromSuperview();
    crossfadeView_->removeFromSuperview();
    crossfadeView_.reset();
    setAllowsJitter(true);
    imageView_->removeFromSuperview();
    insertSubviewAtIndex(imageView_, index);
    currentImageView_ = imageView_;
    // The alpha may have changed during the crossfade and then reached only the crossfade view, so
    // the stored value is applied again.
    imageView_->setAlpha(imageAlpha_);
    setNeedsLayout();
    layoutIfNeeded();
}

// Snapshot insets and identity.

FNEdgeInsets HTIconView::snapshotEdgeInsets() const
{
    const FNRect box = bounds();
    // Starts from the bounds and only grows, so the resulting insets are zero or negative. A close
    // box at (-10, -10, 24, 24) on a 60 by 74 icon gives -10 at the top and left and 0 at the
    // bottom and right.
    FNRect reach = box;
    // Only direct subviews count, since their frames are in this view's coordinates and can be
    // joined with its bounds.
    const auto inView = [this](const std::shared_ptr<PWView>& view) { return view && view->superview().get() == this; };
    if (inView(closeBox_) && !closeBox_->isHidden())
        reach = unionOfRects(reach, closeBox_->frame());
    if (inView(accessoryView_) && accessoryView_->alpha() > 0)
        reach = unionOfRects(reach, accessoryView_->frame());
    if (inView(labelAccessoryView_) && labelAccessoryView_->alpha() > 0)
        reach = unionOfRects(reach, labelAccessoryView_->frame());
    // A label view without an image does not extend the area, even at full alpha.
    if (inView(labelView_) && labelView_->alpha() > 0 && labelView_->image())
        reach = unionOfRects(reach, labelView_->frame());
    return {reach.minY() - box.minY(), reach.minX() - box.minX(), box.maxY() - reach.maxY(), box.maxX() - reach.maxX()};
}

std::string HTIconView::_automationID() const
{
    // Without an icon the result is just the prefix with its trailing space.
    return "BTN " + (icon_ ? icon_->automationID() : std::string());
}

// Reuse.

void HTIconView::prepareForReuse()
{
    if (imageView_)
        imageView_->prepareForReuse();
    if (auto accessory = std::dynamic_pointer_cast<HTIconAccessoryView>(accessoryView_))
        accessory->prepareForReuse();
    // The flags are cleared directly so that the brightness is worked out once for both.
    highlighted_ = false;
    launchDisabled_ = false;
    _updateBrightness();
    setIconImageAlpha(1);
    setIconAccessoryAlpha(1);
    setIconLabelAlpha(1);
    setPaused(false);
    setIsEditingAnimated(false, false);
    setAllowsJitter(true);
    setIsGrabbed(false);
    setIsOverlapping(false);
    removeDropGlow();
    setTransform(FNAffineTransform::identity());
    setAlpha(1);
    setFrame(FNRect{{0, 0}, classMetrics_.defaultIconSize()});
    removeAllIconAnimations();
    // Cleared before the location is reset, so the updates that a changed location triggers find
    // no icon, build no image and detach the accessory.
    setIcon(nullptr);
    setLocation(1);
    // Reset on the image view directly, because _updateProgressAnimated does nothing without an
    // icon.
    if (imageView_)
        imageView_->setProgressStatePausedPercentAnimated(0, false, 0, false);
    setSuppressesBlurryBackgroundChanges(false);
    setShouldRasterizeImageView(false);
}
