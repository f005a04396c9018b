/*
 * Runs the same swap with the car's now-playing screen on at least one side. The Sides value fixed
 * at construction decides which of the two pictures comes from now playing and which is left to
 * the base class, and whether the start waits for now playing to become active. The factories pair
 * each Sides value with a matching provider, where a side without an application is null.
 * Now-playing hosting is separate from the hosting the base class releases, so it is released
 * here, both in cleanup and in the destructor.
 */
#include "car/HTUIAurigaDosidoNowPlayingAnimation.h"

#include "animations/HTUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider.h"
#include "applications/HTActivationSettings.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTWaitForCarNowPlayingActiveTransaction.h"
#include "foundation/FNAssert.h"
#include "toolkit/PWView.h"
#include "toolkit/PWWindow.h"
#include "workspace/HTWorkspaceApplication.h"

namespace {

using Provider = HTUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider;

std::shared_ptr<HTWorkspaceApplication> aurigaDosidoNowPlayingCheckedApp(std::shared_ptr<HTWorkspaceApplication> app)
{
    FN_ASSERT(app != nullptr, "the 'app' parameter must be valid -> app=%@", std::string("(null)"));
    return app;
}

} // namespace

// The wait is for now playing coming in from an application or an alert; now playing to now
// playing doesn't wait.
HTUIAurigaDosidoNowPlayingAnimation::HTUIAurigaDosidoNowPlayingAnimation(
    Sides sides, std::shared_ptr<HTUIAnimationControllerTransitionContextProvider> provider,
    std::shared_ptr<HTAurigaScreenController> aurigaScreenController)
    : HTUIAurigaDosidoAnimation(std::move(provider), std::move(aurigaScreenController)), sides_(sides),
      waitForNowPlaying_(sides == Sides::AppToNowPlaying || sides == Sides::AlertImpersonatorToNowPlaying)
{
    // Of the factories here only fromNowPlayingToApp supplies an activating application; for the
    // others the flag stays false unless _commonInitAlert sets it.
    if (auto to = activatingApp())
        _setFromAssistant(to->boolForActivationSetting(HTActivationSettingFromAssistant));
}

std::shared_ptr<HTUIAurigaDosidoNowPlayingAnimation> HTUIAurigaDosidoNowPlayingAnimation::fromNowPlayingToNowPlayingWithAurigaScreenController(
    std::shared_ptr<HTAurigaScreenController> aurigaScreenController)
{
    // Neither side has an application, so the base's check for a stopped incoming application has
    // nothing to act on.
    return std::make_shared<HTUIAurigaDosidoNowPlayingAnimation>(
        Sides::NowPlayingToNowPlaying, Provider::transitionContextProviderWithActivatingAppDeactivatingApp(nullptr, nullptr),
        std::move(aurigaScreenController));
}

std::shared_ptr<HTUIAurigaDosidoNowPlayingAnimation>
HTUIAurigaDosidoNowPlayingAnimation::fromNowPlayingToAppAurigaScreenController(std::shared_ptr<HTWorkspaceApplication> toApp,
                                                                               std::shared_ptr<HTAurigaScreenController> aurigaScreenController)
{
    // The application can be moved straight into the provider, as the constructor reads the
    // assistant flag back through activatingApp().
    return std::make_shared<HTUIAurigaDosidoNowPlayingAnimation>(
        Sides::NowPlayingToApp,
        Provider::transitionContextProviderWithActivatingAppDeactivatingApp(aurigaDosidoNowPlayingCheckedApp(std::move(toApp)), nullptr),
        std::move(aurigaScreenController));
}

std::shared_ptr<HTUIAurigaDosidoNowPlayingAnimation>
HTUIAurigaDosidoNowPlayingAnimation::fromAppToNowPlayingWithAurigaScreenController(std::shared_ptr<HTWorkspaceApplication> fromApp,
                                                                                   std::shared_ptr<HTAurigaScreenController> aurigaScreenController)
{
    return std::make_shared<HTUIAurigaDosidoNowPlayingAnimation>(
        Sides::AppToNowPlaying,
        Provider::transitionContextProviderWithActivatingAppDeactivatingApp(nullptr, aurigaDosidoNowPlayingCheckedApp(std::move(fromApp))),
        std::move(aurigaScreenController));
}

std::shared_ptr<HTUIAurigaDosidoNowPlayingAnimation>
HTUIAurigaDosidoNowPlayingAnimation::fromNowPlayingToAlertImpersonatorAurigaScreenController(
    std::shared_ptr<HTAlert> alert, std::shared_ptr<HTAurigaScreenController> aurigaScreenController)
{
    auto animation = std::make_shared<HTUIAurigaDosidoNowPlayingAnimation>(
        Sides::NowPlayingToAlertImpersonator, Provider::transitionContextProviderWithActivatingAppDeactivatingApp(nullptr, nullptr),
        std::move(aurigaScreenController));
    // Takes the assistant flag from the alert, since it is the target. As the provider holds no
    // applications, any bundle identifier the alert stands for is looked up and its car scene
    // hidden during the swap.
    animation->_commonInitAlert(std::move(alert), true);
    return animation;
}

std::shared_ptr<HTUIAurigaDosidoNowPlayingAnimation>
HTUIAurigaDosidoNowPlayingAnimation::fromAlertImpersonatorToNowPlayingWithAurigaScreenController(
    std::shared_ptr<HTAlert> alert, std::shared_ptr<HTAurigaScreenController> aurigaScreenController)
{
    auto animation = std::make_shared<HTUIAurigaDosidoNowPlayingAnimation>(
        Sides::AlertImpersonatorToNowPlaying, Provider::transitionContextProviderWithActivatingAppDeactivatingApp(nullptr, nullptr),
        std::move(aurigaScreenController));
    // The alert is the source here, so its assistant flag isn't read.
    animation->_commonInitAlert(std::move(alert), false);
    return animation;
}

HTUIAurigaDosidoNowPlayingAnimation::~HTUIAurigaDosidoNowPlayingAnimation()
{
    // The base destructor releases only application and alert scenes, so now-playing hosting has
    // to be given up here.
    aurigaScreenController()->disableNowPlayingHostingForRequester(_animationIdentifier());
}

std::shared_ptr<PWView> HTUIAurigaDosidoNowPlayingAnimation::_nowPlayingHostView()
{
    // Uses the same identifier as the release in the destructor and in cleanup; a different one
    // would leave the hosting on.
    return aurigaScreenController()->nowPlayingHostViewForRequesterInView(_animationIdentifier(), containerView());
}

// Called during the base's setup. A null result, such as a missing snapshot, makes the base end
// without a swap.
std::shared_ptr<PWView> HTUIAurigaDosidoNowPlayingAnimation::_newFromView()
{
    switch (sides_) {
    case Sides::NowPlayingToNowPlaying: {
        // The old now-playing screen as it stood; the live scene shows the new one.
        auto snapshot = aurigaScreenController()->nowPlayingSnapshot();
        // A snapshot has to be placed by hand, while the live host view is requested for the
        // container directly.
        if (snapshot)
            snapshot->setFrame(aurigaScreenController()->nowPlayingFrameInView(containerView()));
        return snapshot;
    }
    case Sides::NowPlayingToApp:
    case Sides::NowPlayingToAlertImpersonator:
        return _nowPlayingHostView();
    case Sides::AppToNowPlaying:
    case Sides::AlertImpersonatorToNowPlaying:
        return HTUIAurigaDosidoAnimation::_newFromView();
    }
    // Reached only for a value outside the enumerators handled above.
    return nullptr;
}

// Now playing is the target for the three remaining Sides values. The base may call this twice: at
// setup and, if that gave null, again at the swap.
std::shared_ptr<PWView> HTUIAurigaDosidoNowPlayingAnimation::_newToView()
{
    if (sides_ == Sides::NowPlayingToApp || sides_ == Sides::NowPlayingToAlertImpersonator)
        return HTUIAurigaDosidoAnimation::_newToView();
    return _nowPlayingHostView();
}

void HTUIAurigaDosidoNowPlayingAnimation::_setupStartDependencies()
{
    // Added as a start dependency, with kNowPlayingTimeout passed as its limit.
    if (waitForNowPlaying_)
        _addStartTransactionDependency(std::make_shared<HTWaitForCarNowPlayingActiveTransaction>(aurigaScreenController(), kNowPlayingTimeout));
}

void HTUIAurigaDosidoNowPlayingAnimation::_startAnimation()
{
    // Comes before the base start, because that call can lead on to the swap itself.
    PWWindow::_synchronizeDrawing();
    HTUIAurigaDosidoAnimation::_startAnimation();
}

void HTUIAurigaDosidoNowPlayingAnimation::_cleanupAnimation()
{
    // Only the hosting is released here; the base call then removes the views, including a
    // snapshot held as the outgoing view.
    aurigaScreenController()->disableNowPlayingHostingForRequester(_animationIdentifier());
    HTUIAurigaDosidoAnimation::_cleanupAnimation();
}
