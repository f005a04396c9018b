/*
 * Maps one reveal fraction onto the frames of a sliding container, the content container inside it
 * and the dimming view. setRevealPercentage stores the fraction, recolours the dimming and then
 * sets the frames; layoutSubviews repeats only the frame steps. Three flags alter this:
 * animatingDynamically_ leaves the sliding container's frame alone, useMaxDarkness_ pins the
 * dimming and adjustingBrightness_ clears it. The observer methods reset the pin and, during
 * transitions, drive the panel's chevron.
 */
#include "controlcenter/HTControlCenterContainerView.h"

#include "animations/PWView+HTAnimations.h"
#include "controlcenter/HTControlCenterContentContainerView.h"
#include "controlcenter/HTControlCenterContentView.h"
#include "controlcenter/HTControlCenterGrabberView.h"
#include "controlcenter/HTControlCenterMetrics.h"
#include "compositing/LYLayer.h"
#include "gestures/HTChevronView.h"
#include "hearthuiservices/HTUIGeometry.h"
#include "settings/HTControlCenterSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWColor.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kContainerMaxDarkness = 0.9;

double containerBackgroundAlphaFactor()
{
    // A null at any link of the chain gives a factor of 1.0, which leaves the dimming alpha
    // unscaled.
    auto prototypes = HTPrototypeController::sharedInstance();
    auto root = prototypes ? prototypes->rootSettings() : nullptr;
    auto settings = root ? root->controlCenterSettings() : nullptr;
    return settings ? settings->backgroundAlphaFactor() : 1.0;
}

} // namespace

HTControlCenterContainerView::HTControlCenterContainerView(const FNRect& frame) : PWView(frame)
{
    setOpaque(false);
    darkeningView_ = std::make_shared<PWView>(FNRect{});
    darkeningView_->setOpaque(false);
    darkeningView_->setUserInteractionEnabled(false);
    dynamicsContainerView_ = std::make_shared<PWView>(FNRect{});
    dynamicsContainerView_->setOpaque(false);
    // With the anchor at the middle of the top edge, the layer's position is that point, so a
    // change of height grows the container downward and leaves its top in place.
    dynamicsContainerView_->layer()->setAnchorPoint({0.5, 0});
    contentContainerView_ = HTControlCenterContentContainerView::make(FNRect{});
    dynamicsContainerView_->addSubview(contentContainerView_);
}

std::shared_ptr<HTControlCenterContainerView> HTControlCenterContainerView::make(const FNRect& frame)
{
    auto view = std::make_shared<HTControlCenterContainerView>(frame);
    // The dimming is on top, but only ever covers the area above the panel.
    view->addSubview(view->dynamicsContainerView_);
    view->addSubview(view->darkeningView_);
    return view;
}

std::shared_ptr<HTChevronView> HTControlCenterContainerView::panelChevron() const
{
    return contentContainerView_->contentView()->grabberView()->chevronView();
}

void HTControlCenterContainerView::setContentHeight(double height)
{
    // The height is stored first, then layout is forced, so the frames already match the new
    // height on return.
    contentContainerView_->setContentHeight(height);
    setNeedsLayout();
    layoutIfNeeded();
}

// The sliding container keeps the full height of the bounds and hangs past the bottom edge; only
// its top moves. With bounds 568 high, a content height of 400 and a reveal of 0.5, 200 is
// revealed: the container's top is at 368 and the content container is 200 high. The top is
// rounded down and the height up, so rounding can't open a gap at the bottom edge.
void HTControlCenterContainerView::_updateContentFrame()
{
    const FNRect b = bounds();
    const double scale = HTControlCenterMainScreenScale();
    const double revealed = contentContainerView_->contentHeight() * revealPercentage_;
    if (!animatingDynamically_)
        dynamicsContainerView_->setFrame(
            FNRect::make(b.origin.x, HTFloatFloorForScale(b.size.height - revealed, scale), b.size.width, b.size.height));
    contentContainerView_->setFrame(FNRect::make(0, 0, b.size.width, HTFloatCeilForScale(revealed, scale)));
}

// Reads the sliding container's frame, so it has to run after _updateContentFrame. A container top
// above the bounds gives a height of 0, not a negative one.
void HTControlCenterContainerView::_updateDarkeningFrame()
{
    const FNRect b = bounds();
    darkeningView_->setFrame(
        FNRect::make(b.origin.x, b.origin.y, b.size.width, std::max(0.0, dynamicsContainerView_->frame().minY() - b.origin.y)));
}

void HTControlCenterContainerView::layoutSubviews()
{
    _updateContentFrame();
    _updateDarkeningFrame();
}

// At a reveal of 0.5 and a factor of 1 the alpha is 0.58 * 1.1 * 0.5 = 0.319; from 0.9 upward it
// stays at about 0.574. Enhanced contrast uses plain black at 0.6 times the reveal instead, 0.3 at
// half open, and ignores both the pin and the factor.
std::shared_ptr<PWColor> HTControlCenterContainerView::_currentBGColor()
{
    if (PWAccessibilityIsEnhanceBackgroundContrastEnabled())
        return PWColor::colorWithWhiteAlpha(0, 0.6 * std::clamp(revealPercentage_, 0.0, 1.0));
    double darkness = std::min(revealPercentage_, kContainerMaxDarkness);
    // Asking for the colour can change state here: once a dynamic animation passes 0.9 the
    // darkness stays pinned, even if the reveal swings back below, until an observer method clears
    // the flag.
    if (revealPercentage_ > kContainerMaxDarkness && animatingDynamically_)
        useMaxDarkness_ = true;
    if (useMaxDarkness_)
        darkness = kContainerMaxDarkness;
    const double alpha = (0.08 + 0.5) * 1.1 * std::clamp(darkness, 0.0, 1.0) * containerBackgroundAlphaFactor();
    return PWColor::colorWithRedGreenBlueAlpha(0, 8.0 / 255, 21.0 / 255, alpha);
}

void HTControlCenterContainerView::setRevealPercentage(double reveal)
{
    revealPercentage_ = reveal;
    darkeningView_->setBackgroundColor(adjustingBrightness_ ? PWColor::colorWithWhiteAlpha(0, 0) : _currentBGColor());
    _updateContentFrame();
    _updateDarkeningFrame();

    auto chevron = panelChevron();
    auto tracked = chevronToTrack_.lock();
    // With no tracked chevron, or one that has left its superview, the panel's chevron returns to
    // its own place.
    if (!tracked || !tracked->superview()) {
        chevron->setTransform(FNAffineTransform::identity());
        return;
    }
    const FNPoint trackedCenter = tracked->superview()->convertPointToView(tracked->center(), this);
    // A tracked chevron outside the bounds leaves the last transform as it is.
    if (!bounds().containsPoint(trackedCenter))
        return;
    auto chevronParent = chevron->superview();
    if (!chevronParent)
        return;
    // Both centres are converted to this view's coordinates, so they can be subtracted. A tracked
    // centre at 300 against a panel centre at 320 moves the chevron by -20; one at 340 gives 0, as
    // the chevron is only ever shifted upward.
    const FNPoint panelCenter = chevronParent->convertPointToView(chevron->center(), this);
    const double delta = trackedCenter.y - panelCenter.y;
    chevron->setTransform(FNAffineTransform::translation(0, delta < 0 ? delta : 0));
}

void HTControlCenterContainerView::setAdjustingBrightness(bool adjusting)
{
    // The flag is set outside the animation so that later reveal changes also keep the dimming
    // clear while brightness is being adjusted.
    adjustingBrightness_ = adjusting;
    PWView::animateWithDurationAnimations(0.25, [this, adjusting] {
        darkeningView_->setBackgroundColor(adjusting ? PWColor::colorWithWhiteAlpha(0, 0) : _currentBGColor());
    });
}

void HTControlCenterContainerView::updateBackgroundSettings(const std::shared_ptr<HTControlCenterSettings>&)
{
    // The factor is read afresh inside _currentBGColor, so the settings passed in aren't
    // consulted. During a brightness adjustment the dimming stays clear.
    if (!adjustingBrightness_)
        darkeningView_->setBackgroundColor(_currentBGColor());
    _updateDarkeningFrame();
}

void HTControlCenterContainerView::abortAnimatedTransition()
{
    for (const std::shared_ptr<PWView>& view :
         {dynamicsContainerView_, std::static_pointer_cast<PWView>(contentContainerView_)}) {
        // The frame on screen is read before the animations go; afterwards only the frame the
        // animation was heading for would be left, and the panel would jump there.
        const FNRect shown = view->presentationFrame();
        ht_removeAnimationsForKeysUpdate(view, {"bounds", "position"}, [&](const auto&) { view->setFrame(shown); });
    }
    const FNRect shownDimming = darkeningView_->presentationFrame();
    const auto shownColor = darkeningView_->backgroundColor();
    ht_removeAnimationsForKeysUpdate(darkeningView_, {"backgroundColor", "bounds", "position"}, [&](const auto&) {
        darkeningView_->setFrame(shownDimming);
        darkeningView_->setBackgroundColor(shownColor);
    });
    auto chevron = panelChevron();
    // The same order holds for the chevron: its transform on screen is captured first and then set
    // as the lasting one.
    const FNAffineTransform shownTransform = chevron->presentationTransform();
    ht_removeAnimationsForKeysUpdate(chevron, {"transform"}, [&](const auto&) { chevron->setTransform(shownTransform); });
}

void HTControlCenterContainerView::controlCenterWillPresent()
{
    useMaxDarkness_ = false;
    contentContainerView_->controlCenterWillPresent();
}

void HTControlCenterContainerView::controlCenterDidDismiss()
{
    useMaxDarkness_ = false;
    contentContainerView_->controlCenterDidDismiss();
}

void HTControlCenterContainerView::controlCenterWillBeginTransition()
{
    useMaxDarkness_ = false;
    // The change is animated only if the reveal is not practically zero; from a closed panel the
    // chevron switches at once.
    panelChevron()->setStateAnimated(HTChevronView::None, std::fabs(revealPercentage_) >= std::numeric_limits<float>::epsilon());
    contentContainerView_->controlCenterWillBeginTransition();
}

void HTControlCenterContainerView::controlCenterWillFinishTransitionOpenWithDuration(bool open, double duration)
{
    useMaxDarkness_ = false;
    // Closing leaves the chevron alone here; controlCenterDidFinishTransition settles it.
    if (!open)
        return;
    auto chevron = panelChevron();
    // The duration is set before the state change that is to use it; a duration of 0 switches
    // without animation.
    chevron->setAnimationDuration(duration);
    chevron->setStateAnimated(HTChevronView::Down, duration > 0);
}

void HTControlCenterContainerView::controlCenterDidFinishTransition()
{
    auto chevron = panelChevron();
    // The reveal itself decides the outcome: above 0.5 counts as open, exactly 0.5 as closed.
    // Clearing the transform afterwards drops any offset left from tracking.
    const bool open = revealPercentage_ > 0.5;
    chevron->setStateAnimated(open ? HTChevronView::Down : HTChevronView::None, open);
    chevron->setTransform(FNAffineTransform::identity());
    contentContainerView_->controlCenterDidFinishTransition();
}
