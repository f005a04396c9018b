/*
 * Relaunches the first application of a request, choosing at construction between a visible, a
 * suspended and an occluded relaunch. Beginning either activates the application at once or first
 * waits for its old scene to be destroyed. A visible relaunch is covered by a static animation,
 * which ends when the main scene commits, when a scene update fails before the animation starts,
 * or at the latest when the transaction completes. The setup application takes a subclass that
 * shows a logo window first and has no animation.
 */
#include "workspace/HTRelaunchAppWorkspaceTransaction.h"

#include "alerts/HTMainAlertManager.h"
#include "animations/HTUIAnimationController.h"
#include "animations/HTUIAnimationControllerGroup.h"
#include "animations/HTUIStaticAnimationController.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTProcessSettings.h"
#include "applications/HTApplicationController.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaScreenManager.h"
#include "car/HTAurigaSessionConfiguration.h"
#include "car/HTUIAurigaScreenAnimationController.h"
#include "device/HTDisableActiveInterfaceOrientationChangeAssertion.h"
#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHWaitForSceneDestructionTransaction.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceHome.h"
#include "workspace/HTWorkspaceLifecycle.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

namespace {

// Takes the first application of the request's context; a missing request, a missing context and
// an empty list all give null.
std::shared_ptr<HTWorkspaceApplication> relaunchedEntity(const std::shared_ptr<HTWorkspaceTransitionRequest>& request)
{
    const auto& context = request ? request->applicationContext() : nullptr;
    const auto applications = context ? context->applications() : std::vector<std::shared_ptr<HTWorkspaceApplication>>{};
    return applications.empty() ? nullptr : applications.front();
}

// Hands the same request back, so the check can sit inside the constructor's initializer and run
// before the base class receives the request.
std::shared_ptr<HTWorkspaceTransitionRequest> checkedRelaunchRequest(std::shared_ptr<HTWorkspaceTransitionRequest> request)
{
    auto entity = relaunchedEntity(request);
    FN_PARAMETER_ASSERT_TEXT(entity != nullptr, "!IS_APP_LAUNCHER(app)");
    FN_PARAMETER_ASSERT_TEXT(entity->boolForProcessSetting(HTProcessSettingRelaunchAfterExiting) ||
                                 entity->boolForActivationSetting(HTActivationSettingSuspended),
                             "[app boolForProcessSetting:HTProcessSettingRelaunchAfterExiting] || [app boolForActivationSetting:HTActivationSettingSuspended]");
    return request;
}

} // namespace

std::shared_ptr<HTRelaunchAppWorkspaceTransaction> HTRelaunchAppWorkspaceTransaction::withTransitionRequest(
    std::shared_ptr<HTWorkspaceTransitionRequest> request)
{
    // The check gets a copy of the pointer because the original is still to be moved into the
    // transaction below. The entity is used without a null test, relying on the assertion just
    // made.
    auto entity = relaunchedEntity(checkedRelaunchRequest(request));
    if (entity->bundleIdentifier() == HTSetupApplicationBundleIdentifier)
        return std::make_shared<HTRelaunchStewardWorkspaceTransaction>(std::move(request));
    return std::make_shared<HTRelaunchAppWorkspaceTransaction>(std::move(request));
}

HTRelaunchAppWorkspaceTransaction::HTRelaunchAppWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTToAppsWorkspaceTransaction(checkedRelaunchRequest(std::move(request)))
{
    // The parameter was moved into the base class, so the entity has to be read back through the
    // stored request.
    toApp_ = relaunchedEntity(transitionRequest());
    const bool alertActive = HTWorkspaceActiveAlert() != nullptr;
    // Held from construction to destruction whenever an alert is active, for a suspended relaunch
    // too, not just for an occluded one.
    if (alertActive)
        disableActiveOrientationChangeAssertion_ = HTDisableActiveInterfaceOrientationChangeAssertion::withReason(kOrientationAssertionReason);
    relaunchSuspended_ = toApp_->boolForActivationSetting(HTActivationSettingSuspended);
    // Suspended wins over occluded: with an alert active, a suspended relaunch gives false here
    // and a normal one true. An alert that appears or leaves later changes nothing.
    willBeOccluded_ = !relaunchSuspended_ && alertActive;
}

HTRelaunchAppWorkspaceTransaction::~HTRelaunchAppWorkspaceTransaction()
{
    if (disableActiveOrientationChangeAssertion_)
        disableActiveOrientationChangeAssertion_->invalidate();
}

std::shared_ptr<HTUIAnimationController> HTRelaunchAppWorkspaceTransaction::_setupAnimation()
{
    // Neither kind is to be seen, so there is no controller, and the methods below must cope with
    // a null one.
    if (relaunchSuspended_ || willBeOccluded_)
        return nullptr;
    auto still = std::make_shared<HTUIStaticAnimationController>(transitionRequest());
    // An application that fills the car screen keeps its picture there too while it comes back.
    auto manager = HTAurigaScreenManager::sharedInstanceIfExists();
    auto car = manager ? manager->activeScreenController() : nullptr;
    const auto& application = toApp_->application();
    if (!car || !application || !application->supportsAurigaFullScreenForConfiguration(car->sessionConfiguration().get()))
        return still;
    auto carStill = std::make_shared<HTUIAurigaStaticAnimationController>(toApp_, car);
    // Grouping the two stills leaves one controller to interrupt, so the clean-up need not know
    // about the car screen.
    return std::make_shared<HTUIAnimationControllerGroup>(std::vector<std::shared_ptr<HTUIAnimationController>>{still, carStill});
}

// The static animation holds the screen until it is ended: once the application's scene has
// committed the application is ready, and the transition may end.
void HTRelaunchAppWorkspaceTransaction::transactionDidCommitSceneUpdate(const SHApplicationUpdateScenesTransactionObserver::Transaction& transaction,
                                                                        const std::shared_ptr<SHScene>& scene, bool success)
{
    HTToAppsWorkspaceTransaction::transactionDidCommitSceneUpdate(transaction, scene, success);
    const auto& application = toApp_->application();
    // A commit of another scene leaves the still in place. The success flag is not tested, so a
    // failed commit of the main scene ends the animation as well.
    if (!animationController() || !application || !scene || scene->identifier() != application->mainSceneID())
        return;
    _cleanUpAnimationOnALaterTurn();
}

void HTRelaunchAppWorkspaceTransaction::_cleanUpAnimationOnALaterTurn()
{
    std::weak_ptr<HTRelaunchAppWorkspaceTransaction> weakSelf =
        std::static_pointer_cast<HTRelaunchAppWorkspaceTransaction>(shared_from_this());
    // The block holds the transaction weakly and does nothing if it is gone by then.
    keepAliveForAsyncBlock([weakSelf] {
        if (auto self = weakSelf.lock())
            self->_cleanUpAnimation();
    });
}

void HTRelaunchAppWorkspaceTransaction::_cleanUpAnimation()
{
    // Can run more than once, from a later turn and again from _didComplete, and does nothing
    // without a controller.
    if (auto controller = animationController())
        controller->interrupt();
}

void HTRelaunchAppWorkspaceTransaction::_begin()
{
    auto frontmost = HTWorkspaceFrontmostApplication();
    const auto& application = toApp_->application();
    auto scene = application ? application->mainScene() : nullptr;
    // The wait is needed just when the application in front is the one being relaunched and its
    // main scene still exists; otherwise activation starts at once.
    if (frontmost && frontmost->bundleIdentifier() == toApp_->bundleIdentifier() && scene) {
        auto wait = std::make_shared<SHWaitForSceneDestructionTransaction>(scene);
        std::weak_ptr<HTRelaunchAppWorkspaceTransaction> weakSelf =
            std::static_pointer_cast<HTRelaunchAppWorkspaceTransaction>(shared_from_this());
        // The wait owns this block, so a strong reference to the wait in it would keep both alive
        // for ever.
        std::weak_ptr<SHWaitForSceneDestructionTransaction> weakWait = wait;
        wait->setCompletionBlock([weakSelf, weakWait] {
            auto self = weakSelf.lock();
            if (!self)
                return;
            // The old scene may outlive an interrupted wait; the relaunch goes on all the same.
            if (auto wait = weakWait.lock(); wait && !wait->succeeded())
                FNLogError("Wait for scene destruction failed!");
            self->_handleAppRelaunch(self->toApp_);
        });
        // Added after its completion block is set, so a wait that finishes at once still leads to
        // the relaunch.
        addChildTransaction(wait);
    } else {
        _handleAppRelaunch(toApp_);
    }
    // Goes past the direct base class HTToAppsWorkspaceTransaction. Activation is left to
    // _handleAppRelaunch, which may run only after the wait.
    HTMainWorkspaceTransaction::_begin();
}

void HTRelaunchAppWorkspaceTransaction::_handleAppRelaunch(const std::shared_ptr<HTWorkspaceApplication>& entity)
{
    // The flags must be on the entity before activateApplications runs, or that activation would
    // start without them.
    if (willBeOccluded_) {
        entity->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingNoAnimate);
        entity->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingSeo);
    }
    if (relaunchSuspended_)
        entity->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingSuspended);
    activateApplications();
    // Done after activation, so the settings serve this relaunch and do not stay on the entity;
    // this includes the suspended flag set just above.
    if (relaunchSuspended_) {
        entity->clearActivationSettings();
        entity->clearProcessSettings();
    }
}

void HTRelaunchAppWorkspaceTransaction::_handleApplicationUpdateScenesTransactionFailed(
    const std::shared_ptr<HTApplicationSceneUpdateTransaction>&)
{
    auto controller = animationController();
    // An animation that has already started is left alone here; a scene commit or _didComplete
    // ends it.
    if (!controller || !controller->waitingToStart())
        return;
    _cleanUpAnimationOnALaterTurn();
}

void HTRelaunchAppWorkspaceTransaction::_didComplete()
{
    // The last chance to end the still, for a relaunch whose main scene never committed.
    _cleanUpAnimation();
    HTToAppsWorkspaceTransaction::_didComplete();
}

FNValue::Dictionary HTRelaunchAppWorkspaceTransaction::_customizedDescriptionProperties() const
{
    auto properties = HTToAppsWorkspaceTransaction::_customizedDescriptionProperties();
    properties["relaunchSuspended"] = relaunchSuspended_ ? "YES" : "NO";
    properties["willBeOccluded"] = willBeOccluded_ ? "YES" : "NO";
    properties["animation"] = animationController() ? animationController()->description() : std::string("(null)");
    return properties;
}

void HTRelaunchStewardWorkspaceTransaction::_begin()
{
    // Shown before the base class begins, so the logo is requested before any wait or activation.
    HTWorkspaceShowSetupLogoWindow();
    HTRelaunchAppWorkspaceTransaction::_begin();
}
