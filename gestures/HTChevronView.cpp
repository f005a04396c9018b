#include "gestures/HTChevronView.h"

#include "compositing/LYLayer.h"
#include "core/HTCommon.h"
#include "foundation/FNFormat.h"
#include "toolkit/PWColor.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kBarWidth = 22;
constexpr double kBarHeight = 7;
constexpr double kUnifiedWidth = 36;
constexpr double kRightBarX = 14;
constexpr double kBarY = 3.5;
constexpr double kTiltDegrees = 13;

double onPixelGrid(double value)
{
    const double scale = HTScreenScaleOrOne();
    return std::round(value * scale) / scale;
}

std::shared_ptr<PWColor> opaque(const std::shared_ptr<PWColor>& color, double* alpha)
{
    double r = 0, g = 0, b = 0, white = 0;
    if (color->getRedGreenBlueAlpha(&r, &g, &b, alpha))
        return PWColor::colorWithRedGreenBlueAlpha(r, g, b, 1);
    if (color->getWhiteAlpha(&white, alpha))
        return PWColor::colorWithWhiteAlpha(white, 1);
    *alpha = 1;
    return color;
}

const char* stateName(int state)
{
    switch (state) {
    case HTChevronView::Up:
        return "HTChevronViewStateUp";
    case HTChevronView::None:
        return "HTChevronViewStateNone";
    case HTChevronView::Down:
        return "HTChevronViewStateDown";
    default:
        return "[Invalid]";
    }
}

} // namespace

HTChevronView::HTChevronView(const FNRect& frame) : PWView(frame)
{
    setOpaque(false);
    layer()->setAllowsGroupOpacity(true);
}

std::shared_ptr<HTChevronView> HTChevronView::withFrame(const FNRect& frame)
{
    auto view = std::make_shared<HTChevronView>(frame);
    view->makeViews();
    return view;
}

std::shared_ptr<HTChevronView> HTChevronView::withColor(const std::shared_ptr<PWColor>& color)
{
    auto view = withFrame({});
    view->setColor(color);
    return view;
}

void HTChevronView::makeViews()
{
    alphaContainerView_ = std::make_shared<PWView>(frame());
    addSubview(alphaContainerView_);
    for (auto* bar : {&leftGrabberView_, &rightGrabberView_}) {
        *bar = std::make_shared<PWView>(FNRect::make(0, 0, kBarWidth, kBarHeight));
        (*bar)->layer()->setCornerRadius(kBarHeight / 2);
        (*bar)->layer()->setAllowsEdgeAntialiasing(true);
        alphaContainerView_->addSubview(*bar);
    }
    PWView::performWithoutAnimation([this] {
        _setUnified(state_ == None);
        _layoutGrabberViewForState(true, state_);
        _layoutGrabberViewForState(false, state_);
    });
}

void HTChevronView::setColor(const std::shared_ptr<PWColor>& color)
{
    if (!color || color == color_)
        return;
    double alpha = 1;
    color_ = opaque(color, &alpha);
    leftGrabberView_->setBackgroundColor(color_);
    rightGrabberView_->setBackgroundColor(color_);
    alphaComponent_ = static_cast<float>(alpha);
    applyAlphas();
}

void HTChevronView::applyAlphas()
{
    // Two bars fade together, so their overlap is no darker; a single bar fades by itself.
    alphaContainerView_->setAlpha(unified_ ? 1 : alphaComponent_);
    leftGrabberView_->setAlpha(unified_ ? alphaComponent_ : 1);
}

bool HTChevronView::_setUnified(bool unified)
{
    if (unified == unified_)
        return false;
    unified_ = unified;
    rightGrabberView_->setHidden(unified);
    alphaContainerView_->layer()->setAllowsGroupOpacity(!unified);
    applyAlphas();
    return true;
}

bool HTChevronView::_setState(int state)
{
    if (state < Up || state > Down || state == state_)
        return false;
    state_ = state;
    setNeedsLayout();
    return true;
}

void HTChevronView::setStateAnimated(int state, bool animated)
{
    if (!_setState(state))
        return;
    if (!vibrantSettings_)
        HTSetLayerRasterizes(layer(), false);
    if (unified_) {
        // The flat line splits into two bars before they move.
        _setUnified(false);
        leftGrabberView_->setFrame(_frameForGrabberViewForStateUnified(true, None, false));
    }
    std::weak_ptr<HTChevronView> weakSelf = std::static_pointer_cast<HTChevronView>(shared_from_this());
    auto finish = [weakSelf](bool finished) {
        auto self = weakSelf.lock();
        if (!self || !finished)
            return;
        if (self->state_ == None) {
            self->_setUnified(true);
            self->leftGrabberView_->setFrame(_frameForGrabberViewForStateUnified(true, None, true));
        } else if (self->vibrantSettings_) {
            HTSetLayerRasterizes(self->layer(), true);
        }
    };
    if (animated) {
        PWView::animateWithDurationAnimationsCompletion(animationDuration_, [this] { layoutIfNeeded(); }, finish);
    } else {
        layoutIfNeeded();
        finish(true);
    }
}

FNRect HTChevronView::_frameForGrabberViewForStateUnified(bool left, int state, bool unified)
{
    const bool valid = state >= Up && state <= Down;
    const double x = valid && !left ? kRightBarX : 0;
    const double y = valid ? kBarY : 0;
    const double width = left && unified ? kUnifiedWidth : kBarWidth;
    return FNRect::make(onPixelGrid(x), onPixelGrid(y), onPixelGrid(width), onPixelGrid(kBarHeight));
}

FNAffineTransform HTChevronView::_transformForGrabberViewForState(bool left, int state)
{
    if (state != Up && state != Down)
        return FNAffineTransform::identity();
    // Down tilts the bars into a V on a screen whose y axis points down; up into an inverted V.
    const double degrees = (left ? 1 : -1) * (state == Down ? 1 : -1) * kTiltDegrees;
    return FNAffineTransform::rotation(degrees * std::numbers::pi / 180);
}

void HTChevronView::_layoutGrabberViewForState(bool left, int state)
{
    const auto& bar = left ? leftGrabberView_ : rightGrabberView_;
    bar->setTransform(FNAffineTransform::identity());
    bar->setFrame(_frameForGrabberViewForStateUnified(left, state, unified_));
    bar->setTransform(_transformForGrabberViewForState(left, state));
}

void HTChevronView::layoutSubviews()
{
    PWView::layoutSubviews();
    alphaContainerView_->setFrame(bounds());
    if (state_ < Up || state_ > Down)
        return;
    _layoutGrabberViewForState(true, state_);
    _layoutGrabberViewForState(false, state_);
}

void HTChevronView::setVibrantSettings(const std::shared_ptr<_HTFVibrantSettings>& settings)
{
    if (settings == vibrantSettings_ || (settings && vibrantSettings_ && settings->isEqual(vibrantSettings_.get())))
        return;
    vibrantSettings_ = settings;
    if (settings) {
        if (!layer()->mask()) {
            HTSetLayerRasterizes(layer(), false);
            alphaContainerView_->removeFromSuperview();
            layer()->setMask(alphaContainerView_->layer());
        }
        if (tintView_)
            tintView_->removeFromSuperview();
        tintView_ = settings->tintViewWithFrame(bounds());
        addSubview(tintView_);
        return;
    }
    if (!alphaContainerView_->superview())
        addSubview(alphaContainerView_);
    // The bars draw themselves again: the mask that showed the tint through them goes too.
    layer()->setMask(nullptr);
    if (tintView_)
        tintView_->removeFromSuperview();
    tintView_ = nullptr;
}

void HTChevronView::setBackgroundView(const std::shared_ptr<PWView>& view)
{
    if (view == backgroundView_)
        return;
    if (backgroundView_)
        backgroundView_->removeFromSuperview();
    backgroundView_ = view;
    if (view) {
        view->setFrame(bounds());
        insertSubviewAtIndex(view, 0);
    }
}

std::string HTChevronView::description() const
{
    std::string base = PWView::description();
    if (!base.empty() && base.back() == '>')
        base.pop_back();
    return base + FNFormat("; state: %@>", stateName(state_));
}
