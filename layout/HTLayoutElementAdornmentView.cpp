#include "layout/HTLayoutElementAdornmentView.h"

#include "core/HTPlatformController.h"
#include "layout/HTLayoutElementPinResizeGrabberView.h"
#include "layout/HTSceneDimmingView.h"
#include "settings/HTMosaicSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWScreen.h"

#include <cmath>

namespace {

// The strip at the top edge the side switcher's grabber is centred in.
constexpr double kGrabberStripHeight = 20;
constexpr double kGrabberSize = 36;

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
    view->sideSwitcherGrabberView_ = std::make_shared<PWView>(FNRect::make(0, 0, kGrabberSize, kGrabberSize / 3));
    view->addSubview(view->sideSwitcherGrabberView_);
    view->setSideSwitcherGrabberStyle(2);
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
    sideSwitcherGrabberView_->setAlpha(style == 2 ? 0 : 1);
    sideSwitcherGrabberView_->setBackgroundColor(
        PWColor::colorWithWhiteAlpha(sideSwitcherGrabberWhiteForStylePressed(style, sideSwitcherGrabberPressed_), 1));
}

void HTLayoutElementAdornmentView::setSideSwitcherGrabberPressed(bool pressed)
{
    sideSwitcherGrabberPressed_ = pressed;
    setSideSwitcherGrabberStyle(sideSwitcherGrabberStyle_);
}

double HTLayoutElementAdornmentView::sideSwitcherGrabberWhiteForStylePressed(int style, bool pressed)
{
    if (style == 1)
        return pressed ? 0.7 : 0.52;
    return pressed ? 0.8 : 0.4;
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
    return FNRect::make(frame.minX() - 15, frame.minY() - 30, frame.size.width + 15 + 22.5, frame.size.height + 60);
}

void HTLayoutElementAdornmentView::layoutSubviews()
{
    PWView::layoutSubviews();
    const FNRect b = bounds();
    if (pinResizeGrabberView_) {
        const FNSize size = pinResizeGrabberView_->bounds().size;
        const double y = floorToScreenScale((b.size.height - verticalOffset_ - size.height) / 2);
        pinResizeGrabberView_->setFrame(FNRect::make(b.minX() - 3 - 4 + horizontalOffset_, y, size.width, size.height));
        sendSubviewToBack(pinResizeGrabberView_);
    }
    const FNSize grabber = sideSwitcherGrabberView_->bounds().size;
    sideSwitcherGrabberView_->setFrame(FNRect::make(std::round((b.size.width - grabber.width) / 2),
                                                    std::round((kGrabberStripHeight - grabber.height) / 2), grabber.width,
                                                    grabber.height));
    bringSubviewToFront(sideSwitcherGrabberView_);
    dimmingView_->setFrame(b);
    bringSubviewToFront(dimmingView_);
}

bool HTLayoutElementAdornmentView::_grabberTakesTouches() const
{
    if (!pinResizeGrabberView_)
        return false;
    for (const PWView* view = pinResizeGrabberView_.get(); view; view = view->superview().get())
        if (view->isHidden() || view->alpha() < std::ldexp(1.0, -23))
            return false;
    return true;
}

std::shared_ptr<PWView> HTLayoutElementAdornmentView::hitTestWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event)
{
    std::shared_ptr<PWView> hit;
    for (const auto& subview : subviews()) {
        if (subview == pinResizeGrabberView_) {
            if (_grabberTakesTouches() && pinResizeGrabberHitTestFrame().containsPoint(point))
                hit = subview;
            continue;
        }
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
            inside = pinResizeGrabberHitTestFrame().containsPoint(point);
            continue;
        }
        if (subview->frame().containsPoint(point))
            return true;
    }
    return inside;
}
