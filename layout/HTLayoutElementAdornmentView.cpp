/*
 * Draws and hit-tests the overlay of a layout element: a dimming view, the side switcher's grabber
 * and, where pinning is available, a pin/resize grabber. The factory method creates the subviews,
 * and the setters and layout rely on them being there. Style and pressed state meet in one update
 * method that recolours or hides the top grabber, while the offsets are stored and take effect at
 * the next layout pass. Touches are matched against the subviews, with an enlarged area for the
 * pin/resize grabber, so bare areas of the overlay claim nothing for themselves.
 */
#include "layout/HTLayoutElementAdornmentView.h"

#include "core/HTPlatformController.h"
#include "gestures/HTChevronView.h"
#include "hearthuiservices/HTUICommon.h"
#include "layout/HTLayoutElementPinResizeGrabberView.h"
#include "layout/HTSceneDimmingView.h"
#include "layout/HTSideSwitcherViewController.h"
#include "settings/HTMosaicSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWScreen.h"

#include <cmath>

namespace {

// The strip at the top edge the side switcher's grabber is centred in.
constexpr double kGrabberStripHeight = 20;

// A missing controller or settings object at any step counts as no. The answer is read when an
// overlay is made, so a later change of the setting does not add or remove the grabber of an
// existing one.
bool canPinSideApplications()
{
    auto platform = HTPlatformController::sharedInstance();
    if (!platform || !platform->isMosaicDevice())
        return false;
    auto prototype = HTPrototypeController::sharedInstance();
    auto root = prototype ? prototype->rootSettings() : nullptr;
    auto mosaic = root ? root->mosaicSettings() : nullptr;
    return mosaic && mosaic->enablePinningSideApps();
}

// Rounds down to a whole device pixel: at scale 2, 10.8 becomes 21.6, then 21, then 10.5. Without
// a screen or a positive scale it rounds down to whole points.
double floorToScreenScale(double value)
{
    auto screen = PWScreen::mainScreen();
    const double scale = screen && screen->scale() > 0 ? screen->scale() : 1;
    return std::floor(value * scale) / scale;
}

} // namespace

std::shared_ptr<HTLayoutElementAdornmentView> HTLayoutElementAdornmentView::make(const FNRect& frame)
{
    auto view = std::make_shared<HTLayoutElementAdornmentView>(frame);
    view->dimmingView_ = std::make_shared<HTSceneDimmingView>(view->bounds());
    view->dimmingView_->setDimmingLevel(0);
    view->addSubview(view->dimmingView_);
    if (canPinSideApplications()) {
        view->pinResizeGrabberView_ = std::make_shared<HTLayoutElementPinResizeGrabberView>();
        view->pinResizeGrabberView_->setAlpha(0);
        view->addSubview(view->pinResizeGrabberView_);
    }
    view->sideSwitcherGrabberView_ = makeSideSwitcherGrabberView();
    view->addSubview(view->sideSwitcherGrabberView_);
    // Going through the setter applies the hidden state to the new grabber; the field's default of
    // 2 alone would not touch its alpha.
    view->setSideSwitcherGrabberStyle(2);
    // The grabbers were added after the dimming view, so it has to be raised over them again.
    view->bringSubviewToFront(view->dimmingView_);
    return view;
}

void HTLayoutElementAdornmentView::setDimmingLevelWithPercent(int level, double percent)
{
    dimmingLevel_ = level;
    dimmingView_->setAlpha(percent);
    dimmingView_->setDimmingLevel(level);
}

void HTLayoutElementAdornmentView::setSideSwitcherGrabberStyle(int style)
{
    sideSwitcherGrabberStyle_ = style;
    _updateGrabberColorAndVisibility();
}

void HTLayoutElementAdornmentView::setSideSwitcherGrabberPressed(bool pressed)
{
    sideSwitcherGrabberPressed_ = pressed;
    _updateGrabberColorAndVisibility();
}

std::shared_ptr<HTChevronView> HTLayoutElementAdornmentView::makeSideSwitcherGrabberView()
{
    auto grabber = HTChevronView::withColor(HTSideSwitcherViewController::grabberColorForGrabberStatePressed(0, false));
    // Blending needs the real backdrop under it; plainly drawn it stays legible.
    const bool plain = PWAccessibilityIsEnhanceBackgroundContrastEnabled() || HTUIGraphicsQuality() != kHTUIGraphicsQualityFull;
    grabber->setDrawsAsBackdropOverlayWithBlendMode(plain ? 0 : 3);
    grabber->sizeToFit();
    grabber->setState(HTChevronView::None);
    return grabber;
}

void HTLayoutElementAdornmentView::_updateGrabberColorAndVisibility()
{
    // didMoveToSuperview also leads here and may run on a view whose grabber has not been made.
    if (!sideSwitcherGrabberView_)
        return;
    // Colour and blend mode are left alone while hidden. The pressed flag is still stored, and the
    // next change to a visible style applies it.
    if (sideSwitcherGrabberStyle_ == 2) {
        sideSwitcherGrabberView_->setAlpha(0);
        return;
    }
    sideSwitcherGrabberView_->setAlpha(1);
    sideSwitcherGrabberView_->setColor(
        HTSideSwitcherViewController::grabberColorForGrabberStatePressed(sideSwitcherGrabberStyle_, sideSwitcherGrabberPressed_));
    sideSwitcherGrabberView_->setDrawsAsBackdropOverlayWithBlendMode(
        HTSideSwitcherViewController::overlayBlendModeForGrabberStatePressed(sideSwitcherGrabberStyle_, sideSwitcherGrabberPressed_));
}

bool HTLayoutElementAdornmentView::wantsPinResizeGrabber() const
{
    return pinResizeGrabberView_ && pinResizeGrabberView_->isVisible();
}

void HTLayoutElementAdornmentView::setWantsPinResizeGrabberWithPercent(bool wants, double percent)
{
    if (pinResizeGrabberView_)
        pinResizeGrabberView_->setAlpha(wants ? percent : 0);
}

void HTLayoutElementAdornmentView::setPinResizeGrabberHorizontalOffset(double offset)
{
    horizontalOffset_ = offset;
    setNeedsLayout();
}

void HTLayoutElementAdornmentView::setPinResizeGrabberVerticalOffset(double offset)
{
    verticalOffset_ = offset;
    setNeedsLayout();
}

FNRect HTLayoutElementAdornmentView::pinResizeGrabberFrame() const
{
    return pinResizeGrabberView_ ? pinResizeGrabberView_->frame() : FNRect{};
}

FNRect HTLayoutElementAdornmentView::pinResizeGrabberHitTestFrame() const
{
    const FNRect frame = pinResizeGrabberFrame();
    // The width grows by both side margins because the origin has already moved left. A frame at
    // (-7, 100) of 8 by 40 gives an area at (-22, 70) of 45.5 by 100.
    return FNRect::make(frame.minX() - 15, frame.minY() - 30, frame.size.width + 15 + 22.5, frame.size.height + 60);
}

void HTLayoutElementAdornmentView::layoutSubviews()
{
    PWView::layoutSubviews();
    const FNRect b = bounds();
    if (pinResizeGrabberView_) {
        const FNSize size = pinResizeGrabberView_->bounds().size;
        // The offset shortens the height the grabber is centred in, so it moves up by half the
        // offset: height 800, offset 20 and a grabber of 40 give y = 370 instead of 380.
        const double y = floorToScreenScale((b.size.height - verticalOffset_ - size.height) / 2);
        // At zero offset the grabber starts 7 points left of the bounds, which is why touch tests
        // here cannot rely on the bounds alone.
        pinResizeGrabberView_->setFrame(FNRect::make(b.minX() - 3 - 4 + horizontalOffset_, y, size.width, size.height));
        sendSubviewToBack(pinResizeGrabberView_);
    }
    const FNSize grabber = sideSwitcherGrabberView_->bounds().size;
    // Rounded to whole points, halves upward: a width of 320 with a grabber of 37 gives 141.5,
    // placed at 142.
    sideSwitcherGrabberView_->setFrame(FNRect::make(std::round((b.size.width - grabber.width) / 2),
                                                    std::round((kGrabberStripHeight - grabber.height) / 2), grabber.width,
                                                    grabber.height));
    bringSubviewToFront(sideSwitcherGrabberView_);
    dimmingView_->setFrame(b);
    // Must stay the last reordering, or the grabber raised just above would be drawn over the
    // dimming.
    bringSubviewToFront(dimmingView_);
}

bool HTLayoutElementAdornmentView::_grabberTakesTouches() const
{
    if (!pinResizeGrabberView_)
        return false;
    // The grabber's own hit test is bypassed, so visibility is checked here, up through all its
    // ancestors. One hidden or practically transparent view in the chain is enough to refuse the
    // touch.
    for (const PWView* view = pinResizeGrabberView_.get(); view; view = view->superview().get())
        if (view->isHidden() || view->alpha() < std::ldexp(1.0, -23))
            return false;
    return true;
}

std::shared_ptr<PWView> HTLayoutElementAdornmentView::hitTestWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event)
{
    std::shared_ptr<PWView> hit;
    // The loop does not stop at the first match: a later subview that answers replaces an earlier
    // hit, including one on the grabber. With no match the result is null, not this view.
    for (const auto& subview : subviews()) {
        if (subview == pinResizeGrabberView_) {
            if (_grabberTakesTouches() && pinResizeGrabberHitTestFrame().containsPoint(point))
                hit = subview;
            continue;
        }
        // The point is moved into the subview's space by its frame origin alone; the grabber above
        // is tested in this view's space instead.
        const FNRect frame = subview->frame();
        if (auto found = subview->hitTestWithEvent(FNPoint{point.x - frame.minX(), point.y - frame.minY()}, event))
            hit = found;
    }
    return hit;
}

bool HTLayoutElementAdornmentView::pointInsideWithEvent(FNPoint point, const std::shared_ptr<FNObject>&) const
{
    bool inside = false;
    for (const auto& subview : subviews()) {
        if (subview == pinResizeGrabberView_) {
            // Only geometry counts here; whether the grabber is visible enough to take the touch
            // is decided in hitTestWithEvent.
            inside = pinResizeGrabberHitTestFrame().containsPoint(point);
            continue;
        }
        if (subview->frame().containsPoint(point))
            return true;
    }
    return inside;
}
