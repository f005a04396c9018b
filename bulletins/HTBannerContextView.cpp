/*
 * Builds the banner's chrome and keeps it arranged as its height changes. The factories create the
 * view and then its subviews; setBannerContextWithReplaceReason asks the context's source for a
 * content view and animates it over the previous one. The minimum and maximum heights turn the
 * current height into a pull fraction, from which layoutSubviews derives the opacities of the
 * grabber, separator and pull-down content. Appearance and dismissal notes go first to
 * wrapperCallbacks_, the chrome's own record, and the current content's callbacks are then matched
 * to it, so content that arrives late can catch up.
 */
#include "bulletins/HTBannerContextView.h"

#include "bulletins/HTBannerViewCallbackManager.h"
#include "bulletins/HTBulletinBannerItem.h"
#include "bulletins/HTDefaultBannerView.h"
#include "compositing/LYLayer.h"
#include "core/HTCommon.h"
#include "core/HTDeviceClass.h"
#include "foundation/FNAssert.h"
#include "foundation/FNBundle.h"
#include "hearthui/HTUIBannerContext.h"
#include "hearthui/HTUIBannerTargetManager.h"
#include "notificationcenter/HTNotificationSeparatorView.h"
#include "postwall/POBulletin.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWScreen.h"
#include "toolkit/_PWBackdropView.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// An absolute tolerance of about 0.0000001 points: it absorbs rounding noise, while heights that
// differ by a fraction of a pixel still count as different.
constexpr double kEpsilon = std::numeric_limits<float>::epsilon();

bool htNearlyEqual(double a, double b) { return std::fabs(a - b) < kEpsilon; }

double htClamp01(double value) { return std::min(std::max(value, 0.0), 1.0); }

// The default banner view's operations the chrome passes on.
HTDefaultBannerView* htDefaultContent(const std::shared_ptr<PWView>& view)
{
    // Gives null for a missing view as well as for content of another type, so callers test the
    // result once.
    return dynamic_cast<HTDefaultBannerView*>(view.get());
}

} // namespace

// The wrapper's manager has neither view nor source: it serves as the record that content managers
// are matched against. The subviews are still null here, and layoutSubviews uses them unchecked,
// so an instance needs _addViews before its first layout.
HTBannerContextView::HTBannerContextView(const FNRect& frame)
    : PWView(frame), wrapperCallbacks_(std::make_shared<HTBannerViewCallbackManager>(nullptr, nullptr))
{
}

HTBannerContextView::~HTBannerContextView() = default;

std::shared_ptr<HTBannerContextView> HTBannerContextView::withFrame(const FNRect& frame)
{
    return withFrameBackdropStyle(frame, HTGraphicsQuality() == 100 ? 11070 : 2039);
}

std::shared_ptr<HTBannerContextView> HTBannerContextView::withFrameBackdropStyle(const FNRect& frame, long backdropStyle)
{
    // It must be owned by a shared_ptr, because the animated replacements call shared_from_this.
    auto view = std::make_shared<HTBannerContextView>(frame);
    view->_addViews(backdropStyle);
    return view;
}

// The order here sets the stacking: the backdrop goes in at index 0, below the grabber and content
// added before it, and the separator and pull-down container end up above them.
void HTBannerContextView::_addViews(long backdropStyle)
{
    grabberView_ = _newGrabberView(HTGraphicsQuality() == 100 && !PWAccessibilityIsEnhanceBackgroundContrastEnabled());
    addSubview(grabberView_);
    contentContainerView_ = std::make_shared<PWView>(frame());
    addSubview(contentContainerView_);
    backdropView_ = std::make_shared<_PWBackdropView>(frame(), _PWBackdropViewSettings::settingsForStyle(backdropStyle));
    backdropView_->setComputesColorSettings(false);
    insertSubviewAtIndex(backdropView_, 0);
    separatorView_ = HTNotificationSeparatorView::separatorForCurrentState();
    addSubview(separatorView_);
    pullDownContainerView_ = std::make_shared<PWView>(frame());
    addSubview(pullDownContainerView_);
    setOpaque(false);
}

// Swaps in the content for another context. The first content appears without animation; later
// content slides down from above while the old fades out. A null context, or one without a source,
// leaves the chrome empty. The reason is passed to the old content's dismissal callbacks.
void HTBannerContextView::setBannerContextWithReplaceReason(const std::shared_ptr<HTUIBannerContext>& context, int reason)
{
    if (context == context_)
        return;
    const auto oldContentView = contentView_;
    const auto oldCallbacks = callbacks_;
    context_ = context;
    auto source = context ? context->source() : nullptr;
    contentView_ = source ? source->newBannerViewForContext(context) : nullptr;
    callbacks_ = contentView_ ? std::make_shared<HTBannerViewCallbackManager>(contentView_, source) : nullptr;
    if (contentView_) {
        // Checked just for the default view, the type through which the chrome can read a context
        // back.
        if (auto content = htDefaultContent(contentView_))
            FN_ASSERT(content->bannerContext() == context,
                      "the view returned from newBannerViewForContext: does not reference the correct bannerContext");
        // A secondary view set before this content existed, or carried over from the previous
        // content, is handed on here.
        if (auto content = htDefaultContent(contentView_))
            content->setSecondaryContentView(secondaryContentView_);
        // Placed without animation, so a caller's animation block cannot make the new content grow
        // from its initial frame. The layout comes before the slide's transform is applied.
        PWView::performWithoutAnimation([&] {
            _layoutContentContainerView();
            contentContainerView_->addSubview(contentView_);
        });
    }
    auto item = context ? std::dynamic_pointer_cast<HTBulletinBannerItem>(context->item()) : nullptr;
    const auto& seed = item ? item->seedBulletin() : nullptr;
    const bool textInput = seed && seed->defaultAction() && seed->defaultAction()->behavior() == 1;
    // The grabber gives way when pulling down reveals something: sub-actions, or a default action
    // with behavior 1, treated here as text input.
    hidesGrabberOnPullDown_ = (item && !item->subActions().empty()) || textInput;
    // Zero marks the cached height as unknown; the new context may have a target of another idiom,
    // so minimumHeight works it out again.
    minimumHeight_ = 0;
    // Having sent any callback is taken as being on screen. Content exchanged before that gets no
    // will-dismiss or will-appear from here.
    const bool onScreen = wrapperCallbacks_->hasSentAnyCallback();
    if (onScreen) {
        if (oldCallbacks)
            oldCallbacks->noteWillDismissWithReason(reason);
        if (callbacks_)
            callbacks_->noteWillAppear();
    }
    // With nothing to replace there is no slide; the content is brought level with the chrome's
    // callbacks at once.
    if (!oldContentView) {
        if (callbacks_)
            callbacks_->matchPreviousCallbacks(*wrapperCallbacks_);
        return;
    }
    // The start position is one full chrome height up: a chrome 64 high moves its new content by
    // -64.
    const FNAffineTransform above = FNAffineTransform::translation(0, -bounds().size.height);
    PWView::performWithoutAnimation([&] {
        if (contentView_)
            contentView_->setTransform(above);
        // The accessory is a sibling of the content view, so it needs its own transform to slide
        // along. It may have been hidden until new content brings it in, hence the unhiding; the
        // secondary view is merely unhidden.
        if (accessoryView_) {
            accessoryView_->setTransform(above);
            accessoryView_->setHidden(false);
        }
        if (secondaryContentView_)
            secondaryContentView_->setHidden(false);
    });
    std::weak_ptr<HTBannerContextView> weakSelf = std::static_pointer_cast<HTBannerContextView>(shared_from_this());
    // Copies keep the completion tied to this replacement even if another context is set while the
    // slide runs.
    const auto newContentView = contentView_;
    const auto newCallbacks = callbacks_;
    PWView::animateWithDurationAnimationsCompletion(
        kReplaceDuration,
        [&] {
            // The fade takes half the slide's duration, so the old content is gone before the new
            // one settles.
            PWView::animateWithDurationAnimationsCompletion(
                kReplaceDuration / 2, [&] { oldContentView->setAlpha(0); },
                // The old view only weakly: the animation that runs this lives on it.
                [weakSelf, weakOld = std::weak_ptr<PWView>(oldContentView), oldCallbacks, reason](bool) {
                    if (auto old = weakOld.lock())
                        old->removeFromSuperview();
                    auto self = weakSelf.lock();
                    if (self && oldCallbacks && self->wrapperCallbacks_->hasSentAnyCallback())
                        oldCallbacks->noteDidDismissWithReason(reason);
                });
            if (newContentView)
                newContentView->setTransform(FNAffineTransform::identity());
            if (accessoryView_)
                accessoryView_->setTransform(FNAffineTransform::identity());
        },
        [weakSelf, newCallbacks](bool) {
            // The record is read when the slide ends, so the new content also learns of notes the
            // chrome received meanwhile.
            auto self = weakSelf.lock();
            if (self && newCallbacks)
                newCallbacks->matchPreviousCallbacks(*self->wrapperCallbacks_);
        });
}

// Worked out on first use and cached until the context changes, which is why it is not const.
// Without a target, idiom 0 is used.
double HTBannerContextView::minimumHeight()
{
    if (htNearlyEqual(minimumHeight_, 0)) {
        auto target = context_ ? context_->target() : nullptr;
        minimumHeight_ = HTUIBannerViewHeightForTargetIdiom(target ? target->bannerTargetIdiom() : 0);
    }
    return minimumHeight_;
}

// An unset limit, zero or less, falls back to the current height, so the banner then has no
// overshoot.
double HTBannerContextView::maximumHeight() const { return maximumHeight_ > 0 ? maximumHeight_ : bounds().size.height; }

bool HTBannerContextView::_canPullDown() { return !htNearlyEqual(minimumHeight(), maximumHeight()); }

bool HTBannerContextView::isPulledDown() { return _canPullDown() && frame().size.height >= maximumHeight(); }

// The pulled share of the range between minimum and maximum. It can exceed 1 while stretched: with
// limits 64 and 264, a height of 164 gives 0.5 and 314 gives 1.25. The divisor is at least 1,
// which covers a maximum that is below the minimum or less than a point above it.
double HTBannerContextView::percentPulledDown()
{
    if (!_canPullDown())
        return 0;
    const double minimum = minimumHeight();
    return std::max(bounds().size.height - minimum, 0.0) / std::max(maximumHeight() - minimum, 1.0);
}

void HTBannerContextView::setPullDownViewHeight(double height)
{
    pullDownViewHeight_ = height;
    setNeedsLayout();
}

// On a tablet the content becomes a centred column and the rectangle's y is dropped; elsewhere the
// rectangle is returned as it is. In a width of 768 on a screen 1024 high, the column is 468 wide
// and starts at (768 - 468) / 2 = 150.
FNRect HTBannerContextView::_centeredBoundsForRect(const FNRect& rect)
{
    if (!HTDeviceIsTablet())
        return rect;
    auto screen = PWScreen::mainScreen();
    const double width = screen && screen->bounds().size.height > 1024 ? 643 : 468;
    return {{rect.origin.x + (rect.size.width - width) / 2, 0}, {width, rect.size.height}};
}

// Content is measured in the centred column, less the accessory, but the proposed width is
// returned unchanged because the chrome spans it all. Without content the size is zero.
FNSize HTBannerContextView::sizeThatFits(FNSize size) const
{
    if (!contentView_)
        return {0, 0};
    const FNRect centred = _centeredBoundsForRect({{0, 0}, size});
    const double accessoryWidth = accessoryView_ ? accessoryView_->frame().size.width : 0;
    const FNSize content = contentView_->sizeThatFits({centred.size.width - accessoryWidth, centred.size.height});
    auto item = context_ ? std::dynamic_pointer_cast<HTBulletinBannerItem>(context_->item()) : nullptr;
    // With an attachment image, the separator's height replaces the usual bottom inset.
    const double extra = item && item->attachmentImage() ? separatorView_->bounds().size.height : kContentBottomInset;
    return {size.width, content.height + extra};
}

void HTBannerContextView::_layoutContentContainerView()
{
    const FNRect bounds = this->bounds();
    const FNRect centred = _centeredBoundsForRect(bounds);
    // Height beyond the maximum moves the content down instead of enlarging it. With a maximum of
    // 264, a pull-down height of 150 and a minimum of 64, a height of 284 gives y 20 and height
    // 284 - 150 - 20 = 114, the same height as at 264. Part-way down, the minimum is the floor.
    const double overshoot = std::max(bounds.size.height - maximumHeight(), 0.0);
    contentContainerView_->setFrame({{centred.origin.x, centred.origin.y + overshoot},
                                     {centred.size.width,
                                      std::max(centred.size.height - pullDownViewHeight_ - overshoot, minimumHeight())}});
    const FNRect container = contentContainerView_->bounds();
    if (accessoryView_) {
        const FNSize size = accessoryView_->frame().size;
        const FNRect frame{{container.size.width - size.width, container.origin.y + 11}, size};
        // An unchanged frame is not set again, as this runs on every layout pass during a drag.
        if (!(accessoryView_->frame() == frame))
            accessoryView_->setFrame(frame);
    }
    if (contentView_) {
        FNRect content = container;
        if (accessoryView_)
            content.size.width -= accessoryView_->bounds().size.width + 20;
        contentView_->setFrame(content);
    }
}

// Stays 0 for the first third of the pull, then rises evenly: two thirds gives 0.5 and a full pull
// gives 1. The clamp absorbs fractions above 1.
double HTBannerContextView::_pullDownContentAlpha() { return htClamp01(percentPulledDown() * 1.5 - 0.5); }

double HTBannerContextView::_grabberAlpha()
{
    // Fades faster than the pull: half at one third, gone at two thirds, overlapping the pull-down
    // content's fade-in. A banner with nothing to reveal keeps its grabber opaque.
    return hidesGrabberOnPullDown_ ? htClamp01(1 - percentPulledDown() * 1.5) : 1.0;
}

void HTBannerContextView::layoutSubviews()
{
    const FNRect bounds = this->bounds();
    if (backgroundImageView_)
        backgroundImageView_->setFrame(bounds);
    backdropView_->setFrame(bounds);
    _layoutContentContainerView();
    const FNRect centred = _centeredBoundsForRect(bounds);
    // Anchored to the bottom edge, so the content travels with it as the banner grows. The
    // overhang extends below that edge without moving the top: height 264 with 150 of pull-down
    // content starts at 114.
    pullDownContainerView_->setFrame({{centred.origin.x, bounds.size.height - pullDownViewHeight_},
                                      {centred.size.width, pullDownViewHeight_ + pullDownBottomOverhangHeight_}});
    if (pullDownView_ && !(pullDownView_->frame() == pullDownContainerView_->bounds()))
        pullDownView_->setFrame(pullDownContainerView_->bounds());
    const FNSize grabber = grabberView_->frame().size;
    const double scale = HTScreenScaleOrOne();
    // Rounded to whole pixels to keep the bar's edges sharp: at scale 3, a bar 36 wide in a width
    // of 375 moves from 169.5 to 509 / 3, about 169.67.
    grabberView_->setFrame({{std::round((bounds.size.width - grabber.width) * 0.5 * scale) / scale,
                             bounds.size.height - kGrabberBottomInset - grabber.height},
                            grabber});
    const FNRect pullDown = pullDownContainerView_->frame();
    // The separator starts just above the pull-down content, by half a point on denser screens and
    // one point at scale 1.
    separatorView_->setFrame({{pullDown.origin.x, pullDown.origin.y - (scale > 1 ? 0.5 : 1.0)},
                              {pullDown.size.width, separatorView_->frame().size.height}});
    const double contentAlpha = _pullDownContentAlpha();
    separatorView_->setAlpha(contentAlpha);
    pullDownContainerView_->setAlpha(contentAlpha);
    grabberView_->setAlpha(_grabberAlpha());
    const double percent = percentPulledDown();
    // A pull cancels the touch highlight. The call clears highlighted_, so later passes of the
    // same drag do not restart the fade.
    if (percent > 0 && highlighted_)
        setHighlighted(false);
    if (highlightView_)
        highlightView_->setFrame(bounds);
    // The raw fraction is passed on, so the content can receive values above 1 while the banner is
    // stretched.
    if (auto content = htDefaultContent(contentView_))
        content->setPercentPulledDown(percent);
}

void HTBannerContextView::setBackgroundImage(const std::shared_ptr<PWImage>& image)
{
    if (image && !backgroundImageView_) {
        backgroundImageView_ = std::make_shared<PWImageView>(bounds());
        // Index 0 puts the image below the backdrop. The view is created with the first image; a
        // null image later empties it but leaves it in place.
        insertSubviewAtIndex(backgroundImageView_, 0);
    }
    if (backgroundImageView_)
        backgroundImageView_->setImage(image);
}

std::shared_ptr<PWImage> HTBannerContextView::backgroundImage() const
{
    return backgroundImageView_ ? backgroundImageView_->image() : nullptr;
}

// Highlighting shows at once, and releasing fades over 0.35 seconds. The overlay is made on the
// first call, whichever value it brings.
void HTBannerContextView::setHighlighted(bool highlighted)
{
    highlighted_ = highlighted;
    if (!highlightView_) {
        highlightView_ = std::make_shared<PWView>(bounds());
        highlightView_->setBackgroundColor(PWColor::colorWithWhiteAlpha(0, 0.2));
        highlightView_->setAlpha(0);
        addSubview(highlightView_);
    }
    highlightView_->setFrame(bounds());
    if (highlighted) {
        // Subviews may have been added since the overlay was made, so it is raised above them each
        // time.
        bringSubviewToFront(highlightView_);
        highlightView_->setAlpha(1);
    } else {
        auto view = highlightView_;
        PWView::animateWithDurationAnimations(0.35, [view] { view->setAlpha(0); });
    }
}

void HTBannerContextView::setPullDownView(const std::shared_ptr<PWView>& view)
{
    if (pullDownView_)
        pullDownView_->removeFromSuperview();
    pullDownView_ = view;
    if (view)
        pullDownContainerView_->addSubview(view);
}

void HTBannerContextView::replacePullDownViewWithViewAnimated(const std::shared_ptr<PWView>& view, bool animated)
{
    // Fading a view against itself would leave it both outgoing and incoming, so the same view,
    // like a null one, takes the direct path.
    if (!view || !animated || view == pullDownView_) {
        setPullDownView(view);
        return;
    }
    auto old = std::exchange(pullDownView_, view);
    std::weak_ptr<HTBannerContextView> weakSelf = std::static_pointer_cast<HTBannerContextView>(shared_from_this());
    pullDownContainerView_->addSubview(view);
    // Pending layout is settled before the animation begins, leaving the opacity as the change to
    // animate.
    pullDownContainerView_->layoutIfNeeded();
    view->setAlpha(0);
    PWView::animateWithDurationAnimationsCompletion(
        HTBannerContextView::kPullDownCrossFadeDuration,
        [old, view] {
            if (old)
                old->setAlpha(0);
            view->setAlpha(1);
        },
        [weakSelf, old](bool) {
            if (!old)
                return;
            // Shown again meanwhile, it stays.
            auto self = weakSelf.lock();
            if (!self || self->pullDownView_ != old)
                old->removeFromSuperview();
            // The fade left the old view transparent; restoring it lets the same view be shown
            // again later.
            old->setAlpha(1);
        });
}

void HTBannerContextView::setAccessoryView(const std::shared_ptr<PWView>& view)
{
    if (accessoryView_)
        accessoryView_->removeFromSuperview();
    accessoryView_ = view;
    // Placed in the content container, so it shifts with the content when the banner is stretched.
    if (view)
        contentContainerView_->addSubview(view);
    // The accessory's width is taken from the content's, so adding or removing it requires a new
    // layout.
    setNeedsLayout();
}

void HTBannerContextView::setSecondaryContentView(const std::shared_ptr<PWView>& view)
{
    if (secondaryContentView_)
        secondaryContentView_->removeFromSuperview();
    // Kept even when the present content cannot show it, so that default content set later
    // receives it.
    secondaryContentView_ = view;
    if (auto content = htDefaultContent(contentView_)) {
        content->setSecondaryContentView(view);
        setNeedsLayout();
    }
}

// The full treatment draws a rounded bar blended with the backdrop; otherwise an image is used.
// Layout positions the grabber by its frame size, so either kind needs a nonzero one.
std::shared_ptr<PWView> HTBannerContextView::_newGrabberView(bool fullTreatment)
{
    if (!fullTreatment) {
        auto image = std::make_shared<PWImageView>(PWImage::imageNamedInBundle("BannerGrabber", FNBundle::mainBundle()));
        // A bundle without the image still leaves the bar's place for the layout.
        if (!image->image())
            image->setFrame(FNRect::make(0, 0, kGrabberWidth, kGrabberHeight));
        return image;
    }
    auto bar = std::make_shared<PWView>(FNRect::make(0, 0, kGrabberWidth, kGrabberHeight));
    bar->layer()->setCornerRadius(2);
    bar->layer()->setAllowsEdgeAntialiasing(true);
    bar->setBackgroundColor(_defaultGrabberColor());
    bar->setDrawsAsBackdropOverlayWithBlendMode(3);
    return bar;
}

void HTBannerContextView::setGrabberVisible(bool visible) { grabberView_->setHidden(!visible); }

std::shared_ptr<PWColor> HTBannerContextView::_defaultGrabberColor()
{
    return PWColor::colorWithWhiteAlpha(0.75, 1.0);
}

std::shared_ptr<PWColor> HTBannerContextView::defaultColorForElement(int element) const
{
    if (element == HTVibrantBannerElementGrabber)
        return _defaultGrabberColor();
    // Elements other than the grabber belong to the content; content that is missing or not
    // vibrant yields null.
    auto vibrant = dynamic_cast<const HTVibrantBannerView*>(contentView_.get());
    return vibrant ? vibrant->defaultColorForElement(element) : nullptr;
}

std::shared_ptr<PWColor> HTBannerContextView::colorForElement(int element) const
{
    // An image grabber has no bar colour to report, so the result is null.
    if (element == HTVibrantBannerElementGrabber)
        return std::dynamic_pointer_cast<PWImageView>(grabberView_) ? nullptr : grabberView_->backgroundColor();
    auto vibrant = dynamic_cast<const HTVibrantBannerView*>(contentView_.get());
    return vibrant ? vibrant->colorForElement(element) : nullptr;
}

void HTBannerContextView::setColorForElement(const std::shared_ptr<PWColor>& color, int element)
{
    if (element == HTVibrantBannerElementGrabber) {
        grabberView_->setBackgroundColor(color);
        return;
    }
    if (auto vibrant = dynamic_cast<HTVibrantBannerView*>(contentView_.get()))
        vibrant->setColorForElement(color, element);
}

void HTBannerContextView::setSeparatorVisible(bool visible) { separatorView_->setHidden(!visible); }

void HTBannerContextView::noteWillAppear()
{
    // The record is updated before the content is matched to it; in the reverse order the content
    // would miss this note. The other three notes rely on the same order.
    wrapperCallbacks_->noteWillAppear();
    if (callbacks_)
        callbacks_->matchPreviousCallbacks(*wrapperCallbacks_);
}

void HTBannerContextView::noteDidAppear()
{
    wrapperCallbacks_->noteDidAppear();
    if (callbacks_)
        callbacks_->matchPreviousCallbacks(*wrapperCallbacks_);
}

void HTBannerContextView::noteWillDismissWithReason(int reason)
{
    // Stays set from this note until noteDidDismissWithReason has informed the content.
    dismissing_ = true;
    wrapperCallbacks_->noteWillDismissWithReason(reason);
    if (callbacks_)
        callbacks_->matchPreviousCallbacks(*wrapperCallbacks_);
}

void HTBannerContextView::noteDidDismissWithReason(int reason)
{
    wrapperCallbacks_->noteDidDismissWithReason(reason);
    if (callbacks_)
        callbacks_->matchPreviousCallbacks(*wrapperCallbacks_);
    dismissing_ = false;
}
