/*
 * Builds and runs the car's vertical status-bar strip and the window that holds it. Style and hide
 * requests are recorded first and applied to the bar only when it exists and is showing; loading
 * the view or removing the last hide reason picks up what was recorded. The controller is the
 * bar's style delegate and passes style questions and button presses on to a second delegate set
 * from outside. One stored width drives the frames of the real bar, the separator and the
 * temporary bars made for transitions, and it follows the bar's own size changes.
 */
#include "car/HTAurigaStatusBarViewController.h"

#include "car/HTAurigaSessionConfiguring.h"
#include "car/HTAurigaStatusBarStateProvider.h"
#include "foundation/FNAssert.h"
#include "groundwork/GWAnimationSettings.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "toolkit/PWColor.h"

// The provider is made only for a non-null configuration, because the initializers run before the
// assertion in the body.
HTAurigaStatusBarViewController::HTAurigaStatusBarViewController(std::shared_ptr<HTAurigaSessionConfiguring> configuration)
    : configuration_(std::move(configuration)),
      statusBarStateProvider_(configuration_ ? HTAurigaStatusBarStateProvider::make(configuration_) : nullptr)
{
    FN_PARAMETER_ASSERT(configuration_);
}

void HTAurigaStatusBarViewController::loadView()
{
    setView(std::make_shared<PWView>(FNRect{}));
    // A style requested before the view loaded is kept; otherwise the default 400 is used. This
    // comes before the width is computed, as the width depends on the style.
    if (!styleHasBeenRequested_) {
        requestedStyle_ = kDefaultStyle;
        styleHasBeenRequested_ = true;
    }
    separatorView_ = std::make_shared<PWView>(FNRect{});
    separatorView_->setBackgroundColor(PWColor::colorWithWhiteAlpha(48.0 / 255.0, 1));
    separatorView_->setAlpha(0);
    separatorHidden_ = true;
    // The bar is used with orientation 1, where the toolkit's "height" for a style is the width of
    // this strip.
    statusBarWidth_ = PWStatusBar::heightForStyleOrientation(requestedStyle_, 1);
    // Drawn from the car's own record (its time has no day-half marker), not the phone's.
    statusBarView_ = std::make_shared<PWStatusBar>(FNRect{}, true, statusBarStateProvider_);
    _layoutStatusBar(*statusBarView_);
    // Needs the controller to be owned by a shared_ptr already, so the view must not be loaded
    // from the constructor.
    statusBarView_->setStyleDelegate(std::static_pointer_cast<HTAurigaStatusBarViewController>(shared_from_this()));
    statusBarView_->setOrientation(1);
    view()->addSubview(statusBarView_);
    view()->addSubview(separatorView_);
    // Hide reasons can be added before the view loads. The bar then starts transparent, and its
    // style is requested when the last reason goes.
    if (_isStatusBarHidden())
        statusBarView_->setAlpha(0);
    else
        statusBarView_->requestStyle(requestedStyle_);
}

// Places the given bar, real or temporary, at full height against its edge, with the separator
// just inside it. With a view 800 wide and a strip of 50, justification 1 gives the bar x = 750
// and the separator x = 749; any other value gives 0 and 50. Nothing is placed before the view is
// loaded, since the frames come from its bounds.
void HTAurigaStatusBarViewController::_layoutStatusBar(PWStatusBar& statusBar)
{
    if (!isViewLoaded())
        return;
    const FNRect bounds = view()->bounds();
    const double width = bounds.size.width;
    const double height = bounds.size.height;
    if (configuration_->layoutJustification() == 1) {
        statusBar.setFrame(FNRect::make(width - statusBarWidth_, 0, statusBarWidth_, height));
        if (separatorView_)
            separatorView_->setFrame(FNRect::make(width - statusBarWidth_ - 1, 0, 1, height));
    } else {
        statusBar.setFrame(FNRect::make(0, 0, statusBarWidth_, height));
        if (separatorView_)
            separatorView_->setFrame(FNRect::make(statusBarWidth_, 0, 1, height));
    }
}

void HTAurigaStatusBarViewController::viewDidLayoutSubviews()
{
    // The strip follows the root view's size (the bar keeps to its edge).
    if (statusBarView_) {
        _layoutStatusBar(*statusBarView_);
        statusBarView_->forgetEitherSideHistory();
    }
}

void HTAurigaStatusBarViewController::setStatusBarStyleDelegate(std::shared_ptr<PWStatusBarStyleDelegate> delegate)
{
    if (delegate == statusBarStyleDelegate_)
        return;
    // The delegate is held strongly. Clearing it requests nothing, so the bar keeps its current
    // style until the next request.
    statusBarStyleDelegate_ = std::move(delegate);
    // The new delegate's overrides apply at once.
    if (statusBarView_ && !_isStatusBarHidden() && statusBarStyleDelegate_)
        statusBarView_->requestStyle(requestedStyle_);
}

void HTAurigaStatusBarViewController::setStatusBarHiddenForReasonWithAnimationFactory(
    bool hidden, const std::string& reason, const std::shared_ptr<GWUIAnimationFactory>& factory)
{
    if (reason.empty())
        FNRaiseInternalInconsistency("must provide a valid hide reason to enable/disable");
    const bool wasHidden = _isStatusBarHidden();
    // Reasons form a set, so hiding twice for one reason needs only one call to undo it. With "a"
    // and "b" both hiding, removing "a" leaves the bar hidden and removing "b" shows it. Removing
    // a reason that was never added does nothing.
    if (hidden)
        statusBarHideReasons_.insert(reason);
    else
        statusBarHideReasons_.erase(reason);
    const bool isHidden = _isStatusBarHidden();
    // Only a change between no reasons and some reasons touches the bar. Without a bar the set
    // alone is updated, and loadView reads it.
    if (wasHidden == isHidden || !statusBarView_)
        return;
    // Styles asked for while hidden were only stored, so the current one is requested before the
    // bar fades in.
    if (!isHidden)
        statusBarView_->requestStyle(requestedStyle_);
    std::weak_ptr<PWStatusBar> weakBar = statusBarView_;
    GWUIAnimationFactory::animateWithFactoryActions(factory, [weakBar, isHidden] {
        if (auto bar = weakBar.lock())
            bar->setAlpha(isHidden ? 0 : 1);
    });
}

void HTAurigaStatusBarViewController::updateStatusBarWithRequestedStyleAnimationFactory(
    std::int64_t style, const std::shared_ptr<GWUIAnimationFactory>& factory)
{
    // Stored before the early return, so that a request made while the bar is hidden or not yet
    // loaded is not lost.
    requestedStyle_ = style;
    styleHasBeenRequested_ = true;
    if (!statusBarView_ || _isStatusBarHidden())
        return;
    // Stays null without a factory, which asks for the style with no animation parameters. With
    // one, the duration and delay are copied from it, and the delay is 0 when it has no effective
    // settings.
    std::shared_ptr<PWStatusBarStyleAnimationParameters> parameters;
    if (factory) {
        parameters = std::make_shared<PWStatusBarStyleAnimationParameters>();
        parameters->setDuration(factory->duration());
        parameters->setDelay(factory->effectiveSettings() ? factory->effectiveSettings()->delay() : 0);
        parameters->setAnimationFactory(factory);
    }
    statusBarView_->requestStyleAnimationParameters(style, parameters);
}

std::shared_ptr<PWStatusBar> HTAurigaStatusBarViewController::newFakeStatusBarWithStyle(std::int64_t style)
{
    // The real bar resolves the style, so the copy gets what the real bar would show for this
    // request. Without a real bar the style is used as given.
    const std::int64_t resolved = statusBarView_ ? statusBarView_->styleForRequestedStyle(style) : style;
    auto fake = std::make_shared<PWStatusBar>(FNRect{}, true, statusBarStateProvider_);
    _layoutStatusBar(*fake);
    fake->setOrientation(1);
    fake->setStyleRequest(std::make_shared<PWStatusBarStyleRequest>(resolved, false));
    // Repeated after the style is set, so the copy ends with the strip's frame whatever the style
    // request did to it. The frame uses the current strip width, not one worked out for the
    // requested style.
    _layoutStatusBar(*fake);
    fake->forgetEitherSideHistory();
    return fake;
}

void HTAurigaStatusBarViewController::setSeparatorHidden(bool hidden)
{
    if (hidden == separatorHidden_)
        return;
    separatorHidden_ = hidden;
    // Only the alpha changes; the separator stays in the view and goes on being laid out, so it is
    // in place when shown.
    if (separatorView_)
        separatorView_->setAlpha(hidden ? 0 : 1);
}

std::int64_t HTAurigaStatusBarViewController::statusBarStyleForRequestedStyleOverrides(PWStatusBar* statusBar,
                                                                                      std::int64_t requestedStyle,
                                                                                      std::uint32_t overrides)
{
    return statusBarStyleDelegate_
               ? statusBarStyleDelegate_->statusBarStyleForRequestedStyleOverrides(statusBar, requestedStyle, overrides)
               : requestedStyle;
}

// The new width is stored even when there is nothing to lay out yet. The bar and the separator
// then move together, which keeps them touching on either side.
void HTAurigaStatusBarViewController::statusBarWillAnimateFromHeightToHeightDurationAnimation(PWStatusBar*, double,
                                                                                            double toHeight, double, int)
{
    // The bar's "height" is the strip's width.
    statusBarWidth_ = toHeight;
    if (isViewLoaded() && statusBarView_)
        _layoutStatusBar(*statusBarView_);
}

void HTAurigaStatusBarViewController::statusBarDidTriggerButtonTypeWithAction(PWStatusBar* statusBar,
                                                                             std::int64_t buttonType, std::int64_t action)
{
    if (statusBarStyleDelegate_)
        statusBarStyleDelegate_->statusBarDidTriggerButtonTypeWithAction(statusBar, buttonType, action);
}

void HTAurigaStatusBarWindow::setRootViewController(const std::shared_ptr<PWViewController>& controller)
{
    // A null controller fails the cast too and is refused in the same way.
    if (!std::dynamic_pointer_cast<HTAurigaStatusBarViewController>(controller))
        FNRaiseInternalInconsistency("rootViewController must be a subclass of HTAurigaStatusBarViewController");
    HTWindow::setRootViewController(controller);
}

std::shared_ptr<PWView> HTAurigaStatusBarWindow::hitTestWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event)
{
    auto hit = HTWindow::hitTestWithEvent(point, event);
    // A hit on the window itself or on the root view means no real control was touched, and null
    // lets the touch pass on. Checking isViewLoaded first keeps a hit test from loading the view.
    if (hit.get() == this || (rootViewController() && rootViewController()->isViewLoaded() &&
                              hit == rootViewController()->view()))
        return nullptr;
    return hit;
}
