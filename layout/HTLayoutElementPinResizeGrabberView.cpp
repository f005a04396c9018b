/*
 * Draws the bar as a solid view and, once vibrancy is first asked for, a second view stacked with
 * it. Both are built lazily and follow the bounds on layout. setVibrant() swaps them by animating
 * their alphas and leaves the bar's own alpha, which carries visibility, alone.
 */
#include "layout/HTLayoutElementPinResizeGrabberView.h"

#include "compositing/LYLayer.h"
#include "toolkit/PWColor.h"
#include "toolkit/_PWBackdropView.h"

namespace {

constexpr long kGrabberBlurStyle = 2020;
constexpr double kGrabberBlurRadius = 10;
constexpr double kGrabberBlurOutset = 10;
constexpr double kGrabberCornerRadius = 2;
constexpr double kGrabberVibrancyDuration = 0.3;

// The blur reaches past the bar, so what it samples at the edges is the backdrop, not nothing.
FNRect pinResizeGrabberBlurFrame(const FNRect& bounds)
{
    // Bounds of (0, 0, 4, 44) give (-10, -10, 24, 64).
    return FNRect::make(bounds.minX() - kGrabberBlurOutset, bounds.minY() - kGrabberBlurOutset,
                        bounds.width() + 2 * kGrabberBlurOutset, bounds.height() + 2 * kGrabberBlurOutset);
}

} // namespace

_HTLayoutElementPinResizeGrabberVibrantView::_HTLayoutElementPinResizeGrabberVibrantView(const FNRect& frame)
    : PWView(frame)
{
    layer()->setAllowsGroupBlending(false);
    layer()->setCornerRadius(kGrabberCornerRadius);
    // Cuts the oversized blur view back to the rounded bar.
    setClipsToBounds(true);
}

// The three subviews are made together, so a non-null blurView_ means the other two exist as well;
// the header's accessors and layoutSubviews() rely on that.
const std::shared_ptr<_PWBackdropView>& _HTLayoutElementPinResizeGrabberVibrantView::blurView()
{
    // Made on first use: a view takes subviews only once it is shared.
    if (!blurView_) {
        auto settings = _PWBackdropViewSettings::settingsForPrivateStyle(kGrabberBlurStyle);
        settings->setBlurRadius(kGrabberBlurRadius);
        blurView_ = std::make_shared<_PWBackdropView>(pinResizeGrabberBlurFrame(bounds()), settings);
        // Added first, so the two filtered white views lie above the blur.
        addSubview(blurView_);
        colorDodgeView_ = std::make_shared<PWView>(bounds());
        colorDodgeView_->setBackgroundColor(PWColor::colorWithWhiteAlpha(0.25, 1));
        colorDodgeView_->layer()->setCompositingFilter(kLYFilterColorDodgeBlendMode);
        addSubview(colorDodgeView_);
        plusLView_ = std::make_shared<PWView>(bounds());
        plusLView_->setBackgroundColor(PWColor::colorWithWhiteAlpha(0.22, 1));
        plusLView_->layer()->setCompositingFilter(kLYFilterPlusL);
        addSubview(plusLView_);
    }
    return blurView_;
}

void _HTLayoutElementPinResizeGrabberVibrantView::layoutSubviews()
{
    PWView::layoutSubviews();
    // Has to come first: the call to blurView() creates the two views dereferenced below.
    blurView()->setFrame(pinResizeGrabberBlurFrame(bounds()));
    colorDodgeView_->setFrame(bounds());
    plusLView_->setFrame(bounds());
}

HTLayoutElementPinResizeGrabberView::HTLayoutElementPinResizeGrabberView() : PWView(FNRect::make(0, 0, 4, 44))
{
    setUserInteractionEnabled(true);
}

const std::shared_ptr<PWView>& HTLayoutElementPinResizeGrabberView::solidView()
{
    // Made on first use: a view takes subviews only once it is shared.
    if (!solidView_) {
        solidView_ = std::make_shared<PWView>(bounds());
        solidView_->layer()->setCornerRadius(kGrabberCornerRadius);
        solidView_->setClipsToBounds(true);
        solidView_->setBackgroundColor(PWColor::colorWithWhiteAlpha(0.67, 1));
        addSubview(solidView_);
    }
    return solidView_;
}

void HTLayoutElementPinResizeGrabberView::setVibrant(bool vibrant)
{
    // Setting the same value again must not restart the fade, which would drop the view now
    // showing to alpha 0.
    if (vibrant == vibrant_)
        return;
    vibrant_ = vibrant;
    // solidView_ is used directly below and is still null if no layout pass or caller has asked
    // for it.
    solidView();
    if (!vibrantView_) {
        vibrantView_ = std::make_shared<_HTLayoutElementPinResizeGrabberVibrantView>(bounds());
        vibrantView_->blurView();
        vibrantView_->setAlpha(0);
        addSubview(vibrantView_);
    }
    std::shared_ptr<PWView> incoming = vibrant ? std::static_pointer_cast<PWView>(vibrantView_) : solidView_;
    std::shared_ptr<PWView> outgoing = vibrant ? solidView_ : std::static_pointer_cast<PWView>(vibrantView_);
    incoming->setAlpha(0);
    // The incoming view fades in on top of the outgoing one, which keeps its alpha for the first
    // 0.15 s.
    bringSubviewToFront(incoming);
    PWView::animateWithDurationAnimations(kGrabberVibrancyDuration, [incoming] { incoming->setAlpha(1); });
    // Starts after 0.15 s and runs for 0.15 s, so both fades end together at 0.3 s.
    PWView::animateWithDurationDelayOptionsAnimationsCompletion(
        kGrabberVibrancyDuration / 2, kGrabberVibrancyDuration / 2, 0, [outgoing] { outgoing->setAlpha(0); }, nullptr);
}

void HTLayoutElementPinResizeGrabberView::layoutSubviews()
{
    PWView::layoutSubviews();
    solidView()->setFrame(bounds());
    // Tests the field because layout alone must not create the vibrant view.
    if (vibrantView_)
        vibrantView_->setFrame(bounds());
}
