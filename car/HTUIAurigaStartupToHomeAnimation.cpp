#include "car/HTUIAurigaStartupToHomeAnimation.h"

#include "animations/HTCenterAppIconZoomAnimator.h"
#include "animations/HTIconFadeAnimator.h"
#include "car/HTAurigaFolderController.h"
#include "car/HTAurigaIconController.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaSessionConfiguration.h"
#include "car/HTAurigaStatusBarViewController.h"
#include "compositing/LYMediaTimingFunction.h"
#include "core/HTCommon.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWAnimationSettings.h"
#include "groundwork/GWSpringAnimationSettings.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "homescreen/HTFolderView.h"
#include "settings/HTAnimationSettings.h"
#include "settings/HTCenterAppSuspendSettings.h"
#include "settings/HTIconAnimationSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTReducedMotionFadeSettings.h"
#include "settings/HTRootAnimationSettings.h"
#include "settings/HTRootSettings.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWView.h"

namespace {
// Compared with the session's layoutJustification(); any other value brings the bar in from the
// left.
constexpr std::int32_t kHTAurigaStartupToHomeRightJustified = 1;

std::shared_ptr<LYMediaTimingFunction> HTAurigaStartupToHomeCurve()
{
    // The familiar ease curve, quick at first with a long slow end; the bar's fade and the
    // separator share it.
    return LYMediaTimingFunction::functionWithControlPoints(0.25, 0.1, 0.25, 1.0);
}
} // namespace

std::shared_ptr<PWWindow> HTUIAurigaStartupToHomeAnimation::_getTransitionWindow()
{
    // The icons themselves move here, so the animation runs in their window and not in the
    // lock-out window that the base class picks.
    return aurigaScreenController()->iconWindow();
}

void HTUIAurigaStartupToHomeAnimation::_prepareAnimation()
{
    auto controller = aurigaScreenController();
    // The icons stay hidden until _startNow(), even when there is no status bar to prepare.
    if (auto icons = controller->iconController())
        icons->setHiddenWithAnimationFactory(true, nullptr);
    auto statusBar = controller->statusBarController();
    auto container = containerView();
    if (!statusBar)
        return;
    statusBar->setStatusBarHiddenForReasonWithAnimationFactory(true, _animationIdentifier(), nullptr);
    statusBar->setSeparatorHidden(true);
    fakeStatusBar_ = statusBar->newFakeStatusBarWithStyle(kFakeStatusBarStyle);
    if (!fakeStatusBar_ || !container)
        return;
    // The frame is set before the translation below, so the bar's resting place lies exactly over
    // the real one.
    if (const auto& real = statusBar->statusBarView())
        fakeStatusBar_->setFrame(real->convertRectToView(real->bounds(), container.get()));
    // It comes in from off the driver's side.
    const double width = fakeStatusBar_->frame().size.width;
    // A bar 90 points wide starts at +90 when right justified and at -90 otherwise; the spring in
    // _startNow() brings it back to 0.
    const bool right = controller->sessionConfiguration()->layoutJustification() == kHTAurigaStartupToHomeRightJustified;
    fakeStatusBar_->setTransform(FNAffineTransform::translation(right ? width : -width, 0));
    fakeStatusBar_->setAlpha(0);
    container->addSubview(fakeStatusBar_);
}

void HTUIAurigaStartupToHomeAnimation::_startAnimation()
{
    auto weak = _weakSelfAs<HTUIAurigaStartupToHomeAnimation>();
    // The animation may be gone or already over when the block runs: the weak pointer covers the
    // first case, the check at the top of _startNow() the second.
    FNQueue::main()->async([weak] {
        if (auto self = weak.lock())
            self->_startNow();
    });
}

void HTUIAurigaStartupToHomeAnimation::_prepareIconAnimator()
{
    auto icons = aurigaScreenController()->iconController();
    // The folder controller is asked for only once the icons are loaded. Without it iconAnimator_
    // stays null, which _startNow() handles.
    auto folder = icons && icons->isLoaded() ? icons->currentFolderController() : nullptr;
    auto content = folder ? folder->contentView() : nullptr;
    if (!content)
        return;
    // Nothing comes forward with the icons: a clear point in the middle of the icons is where
    // they zoom towards.
    const FNRect bounds = content->bounds();
    // One point square around the centre: for bounds of 800 by 480 at the origin it lies at
    // (399.5, 239.5), so its own middle is (400, 240).
    auto target = std::make_shared<PWView>(FNRect::make(bounds.midX() - 0.5, bounds.midY() - 0.5, 1, 1));
    target->setBackgroundColor(PWColor::clearColor());
    auto animations = HTPrototypeController::sharedInstance()->rootSettings()->rootAnimationSettings();
    // With reduced motion the icons fade and do not zoom. Both animators are driven through the
    // same fractions, so the code after this need not tell them apart.
    if (HTReduceMotionEnabled()) {
        iconAnimator_ = std::make_shared<HTIconFadeAnimator>(folder, target);
        iconAnimator_->setSettings(animations->reducedMotionSettings());
    } else {
        auto zoom = std::make_shared<HTCenterAppIconZoomAnimator>(folder, target);
        zoom->setSettings(animations->centerSuspendSettings());
        zoom->setDistantScale(kIconDistantScale);
        iconAnimator_ = zoom;
    }
    iconAnimator_->prepare();
    // Fraction 1 is where the icons start; _startNow() animates it to 0, their place at rest.
    // Without this line there would be no set starting point to come from.
    iconAnimator_->setFraction(1.0f);
}

void HTUIAurigaStartupToHomeAnimation::_startNow()
{
    // A cancel may have come since _startAnimation(); going on would start new animations after
    // everything was put back.
    if (isFinishedAnimating())
        return;
    auto controller = aurigaScreenController();
    // The icons are shown in the same turn in which the animator puts them at fraction 1, so that
    // they do not stand at rest first.
    if (auto icons = controller->iconController())
        icons->setHiddenWithAnimationFactory(false, nullptr);
    _prepareIconAnimator();
    if (auto from = fromLockoutView())
        GWUIAnimationFactory::animateWithFactoryActionsCompletion(GWUIAnimationFactory::factoryWithDuration(kFromViewFadeDuration),
                                                                  [from] { from->setAlpha(0); }, nullptr);
    // The blocks hold their own reference, because clean-up empties fakeStatusBar_ while they may
    // still be pending.
    auto bar = fakeStatusBar_;
    if (bar) {
        GWUIAnimationFactory::animateWithFactoryActionsCompletion(
            GWUIAnimationFactory::factoryWithDurationDelayTimingFunction(kStatusBarFadeDuration, 0, HTAurigaStartupToHomeCurve()),
            [bar] { bar->setAlpha(1); }, nullptr);
        // Damping 250 is above the critical value 2 * sqrt(12 * 803.2), about 196, so the bar
        // slides in without passing its place. The slide is separate from the fade because it has
        // its own delay and curve.
        GWUIAnimationFactory::animateWithFactoryActionsCompletion(
            GWUIAnimationFactory::factoryWithSettings(GWSpringAnimationSettings::settingsWithMassStiffnessDampingEpsilonDelayTimingFunction(
                12, 803.2, 250, 0, kStatusBarSlideDelay, nullptr)),
            [bar] { bar->setTransform(FNAffineTransform::identity()); }, nullptr);
    }
    if (auto statusBar = controller->statusBarController()) {
        // Held weakly, so a pending separator animation does not keep the status bar controller
        // alive.
        std::weak_ptr<HTAurigaStatusBarViewController> weakBar = statusBar;
        GWUIAnimationFactory::animateWithFactoryActionsCompletion(
            GWUIAnimationFactory::factoryWithDurationDelayTimingFunction(kSeparatorDuration, kSeparatorDelay, HTAurigaStartupToHomeCurve()),
            [weakBar] {
                if (auto statusBar = weakBar.lock())
                    statusBar->setSeparatorHidden(false);
            },
            nullptr);
    }
    if (!iconAnimator_) {
        // No icons to bring in (the home screen is not built): the animation has nothing to wait for.
        _noteAnimationDidCommitWithSettings(true, GWAnimationSettings::settingsWithDuration(0));
        _finishedAnimation(true);
        return;
    }
    auto weak = _weakSelfAs<HTUIAurigaStartupToHomeAnimation>();
    // Only this completion reports the end, so a bar or separator still moving at that point does
    // not hold the animation open.
    iconAnimator_->animateToFractionAfterDelayWithCompletion(0.0f, 0, [weak](bool finished) {
        if (auto self = weak.lock())
            self->_finishedAnimation(finished);
    });
    auto settings = iconAnimator_->settings();
    // Either settings object may be null. Duration and delay are then noted as 0, while the end
    // still waits for the animator's completion.
    auto central = settings ? settings->centralAnimationSettings() : nullptr;
    _noteAnimationDidCommitWithSettings(true, GWAnimationSettings::settingsWithDurationDelay(central ? central->calculatedDuration() : 0,
                                                                                          central ? central->delay() : 0));
}

void HTUIAurigaStartupToHomeAnimation::_finishedAnimation(bool success)
{
    // Drops a completion that arrives after the animation has already ended, so the end is noted
    // once at most.
    if (finished_ || isFinishedAnimating())
        return;
    finished_ = true;
    _noteAnimationDidEnd(success);
}

void HTUIAurigaStartupToHomeAnimation::_cleanupEverything()
{
    // Cancel and clean-up both come here. A second pass would show the icons and the bar again,
    // although something else may have hidden them since.
    if (cleanedUp_)
        return;
    cleanedUp_ = true;
    if (auto animator = std::exchange(iconAnimator_, nullptr))
        animator->cleanup();
    if (auto bar = std::exchange(fakeStatusBar_, nullptr))
        bar->removeFromSuperview();
    auto controller = aurigaScreenController();
    if (auto statusBar = controller->statusBarController()) {
        // The identifier has to match the one used in _prepareAnimation(), since it names the
        // reason for which the bar was hidden.
        statusBar->setStatusBarHiddenForReasonWithAnimationFactory(false, _animationIdentifier(), nullptr);
        statusBar->setSeparatorHidden(false);
    }
    // However it ended, the car shows its icons.
    if (auto icons = controller->iconController())
        icons->setHiddenWithAnimationFactory(false, nullptr);
}

void HTUIAurigaStartupToHomeAnimation::_cleanupAnimation()
{
    _cleanupEverything();
    HTUIAurigaStartupAnimation::_cleanupAnimation();
}

void HTUIAurigaStartupToHomeAnimation::_cancelAnimation()
{
    // The car's own views are put back before the base cancels, so a cancelled animation does not
    // leave the icons hidden.
    _cleanupEverything();
    HTUIAurigaStartupAnimation::_cancelAnimation();
}
