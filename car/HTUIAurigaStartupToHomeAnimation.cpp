#include "car/HTUIAurigaStartupToHomeAnimation.h"

#include "car/HTAurigaIconController.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaSessionConfiguration.h"
#include "car/HTAurigaStatusBarViewController.h"
#include "compositing/LYMediaTimingFunction.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWAnimationSettings.h"
#include "groundwork/GWSpringAnimationSettings.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWView.h"

namespace {
constexpr std::int32_t kHTAurigaStartupToHomeRightJustified = 1;

std::shared_ptr<LYMediaTimingFunction> HTAurigaStartupToHomeCurve()
{
    return LYMediaTimingFunction::functionWithControlPoints(0.25, 0.1, 0.25, 1.0);
}
} // namespace

std::shared_ptr<PWWindow> HTUIAurigaStartupToHomeAnimation::_getTransitionWindow()
{
    return aurigaScreenController()->iconWindow();
}

void HTUIAurigaStartupToHomeAnimation::_prepareAnimation()
{
    auto controller = aurigaScreenController();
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
    if (const auto& real = statusBar->statusBarView())
        fakeStatusBar_->setFrame(real->convertRectToView(real->bounds(), container.get()));
    // It comes in from off the driver's side.
    const double width = fakeStatusBar_->frame().size.width;
    const bool right = controller->sessionConfiguration()->layoutJustification() == kHTAurigaStartupToHomeRightJustified;
    fakeStatusBar_->setTransform(FNAffineTransform::translation(right ? width : -width, 0));
    fakeStatusBar_->setAlpha(0);
    container->addSubview(fakeStatusBar_);
}

void HTUIAurigaStartupToHomeAnimation::_startAnimation()
{
    auto weak = _weakSelfAs<HTUIAurigaStartupToHomeAnimation>();
    FNQueue::main()->async([weak] {
        if (auto self = weak.lock())
            self->_startNow();
    });
}

void HTUIAurigaStartupToHomeAnimation::_startNow()
{
    if (isFinishedAnimating())
        return;
    auto controller = aurigaScreenController();
    if (auto icons = controller->iconController())
        icons->setHiddenWithAnimationFactory(false, nullptr);
    if (auto from = fromLockoutView())
        GWUIAnimationFactory::animateWithFactoryActionsCompletion(GWUIAnimationFactory::factoryWithDuration(kFromViewFadeDuration),
                                                                  [from] { from->setAlpha(0); }, nullptr);
    auto bar = fakeStatusBar_;
    auto spring = GWUIAnimationFactory::factoryWithSettings(
        GWSpringAnimationSettings::settingsWithMassStiffnessDampingEpsilonDelayTimingFunction(12, 803.2, 250, 0, kStatusBarSlideDelay, nullptr));
    if (bar) {
        GWUIAnimationFactory::animateWithFactoryActionsCompletion(
            GWUIAnimationFactory::factoryWithDurationDelayTimingFunction(kStatusBarFadeDuration, 0, HTAurigaStartupToHomeCurve()),
            [bar] { bar->setAlpha(1); }, nullptr);
    }
    if (auto statusBar = controller->statusBarController()) {
        std::weak_ptr<HTAurigaStatusBarViewController> weakBar = statusBar;
        GWUIAnimationFactory::animateWithFactoryActionsCompletion(
            GWUIAnimationFactory::factoryWithDurationDelayTimingFunction(kSeparatorDuration, kSeparatorDelay, HTAurigaStartupToHomeCurve()),
            [weakBar] {
                if (auto statusBar = weakBar.lock())
                    statusBar->setSeparatorHidden(false);
            },
            nullptr);
    }
    auto weak = _weakSelfAs<HTUIAurigaStartupToHomeAnimation>();
    GWUIAnimationFactory::animateWithFactoryActionsCompletion(
        spring,
        [bar] {
            if (bar)
                bar->setTransform(FNAffineTransform::identity());
        },
        [weak](bool finished) {
            auto self = weak.lock();
            if (!self || self->finished_ || self->isFinishedAnimating())
                return;
            self->finished_ = true;
            self->_noteAnimationDidEnd(finished);
        });
    const double duration = std::max(spring->duration(), kSeparatorDelay + kSeparatorDuration);
    _noteAnimationDidCommitWithSettings(true, GWAnimationSettings::settingsWithDuration(duration));
}

void HTUIAurigaStartupToHomeAnimation::_cleanupEverything()
{
    if (cleanedUp_)
        return;
    cleanedUp_ = true;
    if (auto bar = std::exchange(fakeStatusBar_, nullptr))
        bar->removeFromSuperview();
    auto controller = aurigaScreenController();
    if (auto statusBar = controller->statusBarController()) {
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
    _cleanupEverything();
    HTUIAurigaStartupAnimation::_cancelAnimation();
}
