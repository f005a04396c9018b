/*
 * Holds the car's commit back until the main display's application is activated, then brings up
 * the alert as a child transaction and starts the inherited animation. The commit either finishes
 * at once or adds a milestone and observes the application's activation state; the state handler
 * later finishes the commit, or gives it up if the application is no longer running. The
 * application must be noted before the commit, because without one there is nothing to wait for.
 */
#include "car/HTAurigaAppToImpersonatedAppWorkspaceTransaction.h"

#include "alerts/HTAlert.h"
#include "applications/HTApplication.h"
#include "car/HTAurigaWorkspaceTransitionRequest.h"
#include "car/HTUIAurigaDosidoAnimation.h"
#include "car/HTUIAurigaDosidoNowPlayingAnimation.h"
#include "car/HTUIAurigaZoomUpAppFromHomeAnimation.h"
#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "layout/HTLayoutRole.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "workspace/HTAlertChangeTransaction.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"

namespace {
// The car display's workspace type for alert impersonators.
constexpr int kHTAurigaAppToImpersonatedCarWorkspaceType = 2;
constexpr std::int64_t kHTAurigaAppToImpersonatedHostPriority = 3;

// Lets callers pass the activating alert entity unchecked: no entity gives no alert, and the
// commit then adds no child transaction.
std::shared_ptr<HTAlert> aurigaAppToImpersonatedAlert(const std::shared_ptr<HTWorkspaceAlert>& entity)
{
    return entity ? entity->alert() : nullptr;
}

} // namespace

HTAurigaAppToImpersonatedAppWorkspaceTransaction::HTAurigaAppToImpersonatedAppWorkspaceTransaction(
    const std::shared_ptr<HTAurigaWorkspaceTransitionRequest>& request)
    : HTAurigaAppToAppWorkspaceTransaction(request)
{
    const auto& context = request->applicationContext();
    auto primary = context ? context->applicationForLayoutRole(HTLayoutRolePrimary) : nullptr;
    auto application = primary ? primary->application() : nullptr;
    FN_ASSERT(application && application->_alertImpersonatorForWorkspaceType(kHTAurigaAppToImpersonatedCarWorkspaceType),
              "Alert impersonating app is required for this transaction.");
    // The assertion above covers the application's impersonator, not this context, so the
    // activating alert stays null when the request carries none.
    const auto& alerts = request->alertContext();
    activatingAlert_ = alerts ? alerts->alertToActivate() : nullptr;
}

// Ends a wait that is still open when the transaction goes away. The handler gives up the hosting
// request itself only when the application exits; after a successful activation the request lasts
// until this point.
HTAurigaAppToImpersonatedAppWorkspaceTransaction::~HTAurigaAppToImpersonatedAppWorkspaceTransaction()
{
    _endObservation();
    auto application = mainScreenApplication_ ? mainScreenApplication_->application() : nullptr;
    if (auto scene = application ? application->carScene() : nullptr)
        scene->contextHostManager()->disableHostingForRequester(kHostRequester);
}

void HTAurigaAppToImpersonatedAppWorkspaceTransaction::_noteWillActivateApplicationOnMainScreenUnderLock(
    const std::shared_ptr<HTWorkspaceApplication>& application, bool underLock)
{
    // Under the lock, or without an application, the member stays null and the commit goes ahead
    // without waiting.
    if (application && !underLock)
        mainScreenApplication_ = application;
}

std::shared_ptr<HTWorkspaceEntity> HTAurigaAppToImpersonatedAppWorkspaceTransaction::_effectiveTopEntity() const
{
    return activatingAlert_;
}

void HTAurigaAppToImpersonatedAppWorkspaceTransaction::_doCommit()
{
    auto application = mainScreenApplication_ ? mainScreenApplication_->application() : nullptr;
    // An application that is already activated may send no further state change, so waiting for
    // one could leave the milestone in place for good.
    if (!application || application->activationState() == HTActivationStateActivated) {
        _finishCommit();
        return;
    }
    FNLog("Defering finalization of commit until %@ can activate [or exit]: ", application->bundleIdentifier());
    // The application's own car scene is held off the car while its alert takes its place.
    if (auto scene = application->carScene())
        scene->contextHostManager()->enableHostingForRequesterPriority(kHostRequester, kHTAurigaAppToImpersonatedHostPriority);
    // The milestone stands for the wait and is added before observing starts, so the handler has
    // it to remove.
    addMilestone(kWaitingForAppMilestone);
    // A strong pointer in the block would keep the transaction alive for as long as the
    // observation lasts, and the destructor that cancels the observation would not run.
    const std::weak_ptr<HTAurigaAppToImpersonatedAppWorkspaceTransaction> weak =
        std::static_pointer_cast<HTAurigaAppToImpersonatedAppWorkspaceTransaction>(shared_from_this());
    activationObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTApplicationActivationStateDidChange, application, nullptr, [weak](const auto&) {
            if (auto self = weak.lock())
                self->_applicationActivationStateChanged();
        });
}

void HTAurigaAppToImpersonatedAppWorkspaceTransaction::_applicationActivationStateChanged()
{
    auto application = mainScreenApplication_ ? mainScreenApplication_->application() : nullptr;
    // The flag makes the outcome count once: a later state change must not commit a second time.
    if (handledActivation_ || !application)
        return;
    // Only not running and activated settle the wait. In any other state neither branch is taken
    // and the observation goes on.
    if (application->activationState() == HTActivationStateNotRunning) {
        // The commit is not finished on this path, so the alert is not brought up and the car
        // animation does not start.
        handledActivation_ = true;
        FNLog("Transaction ending because we were expecting %@ to activate, but it exited instead.", application->bundleIdentifier());
        // Nothing more waits: the car layout has already been let go.
        removeAllMilestones();
        if (auto scene = application->carScene())
            scene->contextHostManager()->disableHostingForRequester(kHostRequester);
    } else if (application->activationState() == HTActivationStateActivated) {
        handledActivation_ = true;
        FNLog("Allowing transaction to finalize it's commit, as %@ finally activated.", application->bundleIdentifier());
        // The commit's work is added before the waiting milestone is removed. In the reverse order
        // the transaction could have nothing outstanding for a moment and complete too early.
        _finishCommit();
        removeMilestone(kWaitingForAppMilestone);
    }
    // This cancels the observation from inside its own block; the strong pointer taken there keeps
    // the transaction alive until the handler returns.
    if (handledActivation_)
        _endObservation();
}

void HTAurigaAppToImpersonatedAppWorkspaceTransaction::_endObservation()
{
    // The member is emptied before the cancel, so the destructor's call after a handled change
    // finds nothing left to end.
    if (auto observation = std::exchange(activationObservation_, nullptr))
        observation->cancel();
}

void HTAurigaAppToImpersonatedAppWorkspaceTransaction::_finishCommit()
{
    // The milestone spans both steps below, so a child transaction that finishes at once cannot
    // complete the whole before the animation has been started.
    addMilestone(kCommitMilestone);
    if (const auto& manager = aurigaScreenAlertManager(); manager && aurigaAppToImpersonatedAlert(activatingAlert_))
        addChildTransaction(std::make_shared<HTAlertChangeTransaction>(manager, aurigaAppToImpersonatedAlert(activatingAlert_)));
    // The base version is named explicitly: an unqualified call would come back to this class's
    // override and, with the application activated, into this method again.
    HTAurigaAppToAppWorkspaceTransaction::_doCommit();
    removeMilestone(kCommitMilestone);
}

// The incoming application is unused here and in the now-playing variant, because the alert is the
// destination; the launcher variant passes both on.
std::shared_ptr<HTUIAnimationController>
HTAurigaAppToImpersonatedAppWorkspaceTransaction::_newAnimationFromAppToApp(const std::shared_ptr<HTWorkspaceApplication>& fromApp,
                                                                            const std::shared_ptr<HTWorkspaceApplication>&)
{
    return HTUIAurigaDosidoAnimation::fromAppToAlertImpersonatorAurigaScreenController(
        fromApp, aurigaAppToImpersonatedAlert(activatingAlert_), aurigaScreenController());
}

std::shared_ptr<HTUIAnimationController>
HTAurigaAppToImpersonatedAppWorkspaceTransaction::_newAnimationFromLauncherToApp(const std::shared_ptr<HTWorkspaceApplication>& toApp)
{
    return std::make_shared<HTUIAurigaZoomUpAppFromHomeAnimation>(toApp, aurigaAppToImpersonatedAlert(activatingAlert_),
                                                                  aurigaScreenController());
}

std::shared_ptr<HTUIAnimationController>
HTAurigaAppToImpersonatedAppWorkspaceTransaction::_newAnimationFromNowPlayingToApp(const std::shared_ptr<HTWorkspaceApplication>&)
{
    return HTUIAurigaDosidoNowPlayingAnimation::fromNowPlayingToAlertImpersonatorAurigaScreenController(
        aurigaAppToImpersonatedAlert(activatingAlert_), aurigaScreenController());
}
