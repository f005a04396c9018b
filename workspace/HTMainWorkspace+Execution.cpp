/*
 * Carries a transition request from its arrival to a running transaction and on to the clean-up
 * after it. A request is preflighted, given a source and wrapped in an event; foreground events go
 * through the event queue, while background ones run at once. The event asks the validator and the
 * policies, refreshes the applications and then builds an alert or an application transaction. At
 * most one foreground transaction is current, and it holds a lock on the queue so that later
 * requests wait until it completes. Background transactions are kept in a set of their own and do
 * not take that lock.
 */
#include "workspace/HTAlertToAlertWorkspaceTransaction.h"
#include "assistant/HTAssistantController.h"
#include "controlcenter/HTControlCenterController.h"
#include "homescreen/root/HTSearchViewController.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "workspace/HTAppsToAlertWorkspaceTransaction.h"
#include "workspace/HTMainWorkspace.h"

#include "core/Hearth.h"
#include "stagehand/SHDisplayManager.h"
#include "workspace/HTMainWorkspacePrimarySwitcherEntity.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTSceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTSuspendedWorkspaceTransaction.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceTransaction.h"

#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTProcessSettings.h"
#include "core/HTPlatformController.h"
#include "core/HTPolicyAggregator.h"
#include "foundation/FNAssert.h"
#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWWatchdog.h"
#include "kernel/KNKernel.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTLayoutState.h"
#include "lockscreen/HTLockScreenManager.h"
#include "stagehand/SHDisplayLayoutTransition.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "stagehand/SHWorkspaceLogger.h"

#include <array>
#include <utility>

namespace {

// A line is made only when the log takes it (it is usually off, and the descriptions are dear).
template <typename MakeLine> void workspaceLog(const std::string& category, MakeLine&& makeLine)
{
    constexpr int kLineLevel = 3;
    auto logger = SHWorkspaceLogger::sharedInstance();
    if (logger->level() >= kLineLevel)
        logger->logAtLevel(kLineLevel, category, makeLine());
}

// The activation flags that name where a request came from, in the order they are asked.
constexpr std::array<std::pair<HTActivationSetting, HTMainWorkspaceTransitionSource>, 14> kSourceFlags = {{
    {HTActivationSettingFromLocked, HTMainWorkspaceTransitionSourceLockScreen},
    {HTActivationSettingFromCarryover, HTMainWorkspaceTransitionSourceCarryover},
    {HTActivationSettingFromSearchLaunchOrigin, HTMainWorkspaceTransitionSourceLumen},
    {HTActivationSettingFromBanner, HTMainWorkspaceTransitionSourceBanner},
    {HTActivationSettingFromBulletinList, HTMainWorkspaceTransitionSourceNotificationCenter},
    {HTActivationSettingFromAssistant, HTMainWorkspaceTransitionSourceVesper},
    {HTActivationSettingFromAuriga, HTMainWorkspaceTransitionSourceAuriga},
    {HTActivationSettingFromCC, HTMainWorkspaceTransitionSourceControlCenter},
    {HTActivationSettingFromLockScreenBottomCorner, HTMainWorkspaceTransitionSourceLockScreenCorner},
    {HTActivationSettingFromHomeScreen, HTMainWorkspaceTransitionSourceHomeScreen},
    {HTActivationSettingFromSystemGesture, HTMainWorkspaceTransitionSourceSystemGesture},
    {HTActivationSettingFromOpenURLRequest, HTMainWorkspaceTransitionSourceSystemService},
    {HTActivationSettingFromBreadcrumb, HTMainWorkspaceTransitionSourceBreadcrumb},
    {HTActivationSettingFromCommandTab, HTMainWorkspaceTransitionSourceCommandTab},
}};

constexpr std::uint32_t kTraceActivateAlert = 0x2B840008;
constexpr std::uint32_t kTraceActivateApplications = 0x2B840004;

} // namespace

// True means that the request passed preflight and was handed on, not that a transaction ran. The
// validator and the policies are asked only when the event runs, and a refusal there reaches the
// requester through declineWithReason rather than through this result.
bool HTMainWorkspace::_executeTransitionRequestOptionsValidator(const std::shared_ptr<HTWorkspaceTransitionRequest>& request,
                                                                unsigned, const Validator& validator)
{
    auto main = std::dynamic_pointer_cast<HTMainWorkspaceTransitionRequest>(request);
    FN_PARAMETER_ASSERT(main != nullptr);
    workspaceLog("", [&] { return FNFormat("Executing request: %@", request->succinctDescription()); });
    if (!_preflightTransitionRequest(request)) {
        request->declineWithReason("Failed preflight");
        return false;
    }
    // Taken before queueing, so that the launch time includes the wait. A request made at 100.0
    // whose event runs at 100.4 still stamps its applications with 100.0.
    const double launchTime = FNClock::current().now().timeIntervalSinceReferenceDate;
    _determineSourceForTransitionRequest(main);
    std::weak_ptr<HTMainWorkspace> weakSelf = self();
    // The event owns the request but holds the workspace only weakly, so a waiting event does not
    // keep the workspace alive. If the workspace has gone by then, the event does nothing.
    auto event = SHWorkspaceEvent::eventWithNameHandler(
        request->eventLabel() ? *request->eventLabel() : request->succinctDescription(), [weakSelf, main, validator, launchTime] {
            if (auto self = weakSelf.lock())
                self->_runRequestEvent(main, validator, launchTime);
        });
    // Running the event directly passes by the lock that the current transaction holds on the
    // queue, so a background activation does not wait for the transition on screen to finish.
    if (request->applicationContext()->isBackground()) {
        workspaceLog("", [&] { return FNFormat("Executing suspended-activation immediately: %@", event); });
        event->execute();
    } else {
        eventQueue()->executeOrAppendEvent(event);
    }
    return true;
}

bool HTMainWorkspace::_preflightTransitionRequest(const std::shared_ptr<HTWorkspaceTransitionRequest>& request)
{
    auto& context = *request->applicationContext();
    const bool background = context.isBackground();
    int code = 0;
    for (const auto& entity : context.applications()) {
        const auto& application = entity->application();
        // Checking stops at the first error, so the code sent back is that of the first
        // application that failed. Applications after it are not checked, but the block below
        // still clears their settings.
        if (!code) {
            auto scene = application ? sceneManager_->sceneWithIdentifier(application->sceneIdentifierForDisplay(request->display()))
                                     : nullptr;
            // An application already in front needs no eligibility.
            const bool inForeground = scene && scene->settings() && !scene->settings()->isBackgrounded();
            if (!inForeground) {
                FNValue url = entity->objectForActivationSetting(HTActivationSettingUrl);
                HTWorkspaceCanLaunchApplication(application, background,
                                                url.isString() ? std::optional<std::string>(url.stringValue()) : std::nullopt,
                                                &code);
            }
        }
        if (code && application) {
            // State settings are cleared only for an application that is not running. Activation
            // and process settings belong to the failed attempt and go either way, so that they do
            // not leak into the next launch.
            if (!application->isRunning())
                application->clearStateSettings();
            application->clearActivationSettings();
            application->clearProcessSettings();
        }
    }
    if (code) {
        context.sendActivationResultErrorCode(code);
        return false;
    }
    return true;
}

// A source already set is kept, which makes it harmless to call this again after the validator.
// Applications are searched before flags: if the first carries only the banner flag and the second
// the lock screen flag, the banner is chosen, although the lock screen ranks higher in the table.
void HTMainWorkspace::_determineSourceForTransitionRequest(const std::shared_ptr<HTMainWorkspaceTransitionRequest>& request)
{
    if (request->source() != HTMainWorkspaceTransitionSourceUnspecified)
        return;
    for (const auto& entity : request->applicationContext()->applications())
        for (const auto& [setting, source] : kSourceFlags)
            if (entity->boolForActivationSetting(setting)) {
                request->setSource(source);
                return;
            }
}

void HTMainWorkspace::_runRequestEvent(const std::shared_ptr<HTMainWorkspaceTransitionRequest>& request,
                                       const Validator& validator, double launchTime)
{
    if (validator) {
        if (!validator(request)) {
            request->declineWithReason("Vetoed by request validator.");
            return;
        }
        // The validator receives the request itself and may have changed its applications or their
        // flags, so a source that could not be found earlier is looked for again before the
        // policies and the home screen check read it.
        _determineSourceForTransitionRequest(request);
    }
    auto sceneManager = HTSceneManagerCoordinator::sharedInstance()->sceneManagerForDisplay(request->display());
    // A display without a scene manager, or a manager without a policy aggregator, puts no policy
    // in the way.
    if (auto policy = sceneManager ? sceneManager->policyAggregator() : nullptr; policy && !policy->allowsTransitionRequest(request)) {
        request->declineWithReason("Vetoed by policy aggregator.");
        return;
    }
    // A launch from the home screen that waited in the queue while the interface locked would take
    // the lock screen down with it: the home screen is out of reach now.
    if (request->source() == HTMainWorkspaceTransitionSourceHomeScreen && !request->applicationContext()->isBackground())
        if (auto lock = HTLockScreenManager::sharedInstanceIfExists(); lock && lock->isUILocked()) {
            FNLog("Not launching from the home screen: the interface locked before the launch ran");
            request->declineWithReason("The interface is locked");
            return;
        }
    auto alertContext = request->alertContext();
    const bool activatesAlert = alertContext && alertContext->alertToActivate();
    KNEmitTracePoint(activatesAlert ? kTraceActivateAlert : kTraceActivateApplications);
    auto& context = *request->applicationContext();
    for (const auto& entity : context.applications()) {
        auto application = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(entity->bundleIdentifier());
        // The event may have waited in the queue, so the application found at request time can be
        // out of date. It is looked up again by bundle identifier and stored back in the entity
        // before the transactions use it. An unknown application gives code 4; one that is
        // uninstalled or held for termination gives code 6.
        entity->setApplication(application);
        const int code = !application ? 4 : (application->isUninstalled() || application->isAnyTerminationAssertionHeld()) ? 6 : 0;
        if (code) {
            FNLog("Application %@ cannot be launched because it has been uninstalled or is being terminated.",
                  entity->bundleIdentifier());
            context.sendActivationResultErrorCode(code);
            request->declineWithReason("App is uninstalled or being terminated");
            return;
        }
        application->markUserLaunchInitiationTime();
        application->preHeatDataLinkIfNecessary();
        entity->setObjectForActivationSetting(FNValue(launchTime), HTActivationSettingUserLaunchEventTime);
    }
    const bool created = activatesAlert ? _executeAlertTransitionRequest(request) : _executeApplicationTransitionRequest(request);
    if (!created)
        request->declineWithReason("No transaction created");
}

bool HTMainWorkspace::_executeAlertTransitionRequest(const std::shared_ptr<HTMainWorkspaceTransitionRequest>& request)
{
    // Setting the current transaction below takes over the queue lock, so this has to run inside
    // an event, where nothing else from the queue can be halfway through.
    FN_ASSERT(eventQueue()->executingEvent() != nullptr, "must only be called when running on the event queue");
    auto activeAlert = HTWorkspaceAlert::entityForAlert(HTWorkspaceActiveAlert());
    auto toActivate = request->alertContext()->alertToActivate();
    // An alert that dismisses the switcher brings back what the switcher covered.
    auto layout = layoutState();
    auto primary = layout ? layout->elementWithRole(HTLayoutRolePrimary) : nullptr;
    if (toActivate->alert()->_shouldDismissSwitcherOnActivation() && primary &&
        primary->identifier() == kHTPrimarySwitcherIdentifier) {
        // While the switcher is primary, the layout keeps what it covers under the externally
        // managed roles. These are moved back to the ordinary roles: with nothing covered the home
        // screen becomes primary, and with no covered side element the side role is set to null.
        auto covered = layout->elementWithRole(HTLayoutRoleExternallyManagedPrimary);
        auto coveredSide = layout->elementWithRole(HTLayoutRoleExternallyManagedSide);
        request->modifyApplicationContext([&](HTWorkspaceApplicationTransitionContext& context) {
            context.setEntityForLayoutRole(covered ? covered->workspaceEntity() : HTWorkspaceHomeScreenEntity::entity(),
                                           HTLayoutRolePrimary);
            context.setEntityForLayoutRole(coveredSide ? coveredSide->workspaceEntity() : nullptr, HTLayoutRoleSide);
        });
    }
    // A dismissal names the active alert already, with its dismissal settings.
    auto named = request->alertContext()->alertToDeactivate();
    // The entity made above for the active alert is a new wrapper without the caller's settings.
    // The caller's own entity is preferred, but only if it wraps the very alert that is active; if
    // it names another one, the alert really in front is deactivated instead.
    if (named && activeAlert && named->alert() == activeAlert->alert())
        activeAlert = named;
    request->modifyAlertContext([&](HTWorkspaceAlertTransitionContext& context) { context.setAlertToDeactivate(activeAlert); });
    return _setCurrentTransactionForRequestFallbackProvider(
        request, [activeAlert, toActivate](const std::shared_ptr<HTMainWorkspaceTransitionRequest>& request)
                     -> std::shared_ptr<HTWorkspaceTransaction> {
            if (activeAlert)
                return std::make_shared<HTAlertToAlertWorkspaceTransaction>(request);
            if (toActivate->alert()->matchesInCallUIService())
                toActivate->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingAnimateOthersSuspension);
            return std::make_shared<HTAppsToAlertWorkspaceTransaction>(request);
        });
}

bool HTMainWorkspace::_executeApplicationTransitionRequest(const std::shared_ptr<HTMainWorkspaceTransitionRequest>& request)
{
    auto& context = *request->applicationContext();
    const bool background = context.isBackground();
    // This only ever turns from true to false. With three applications of which the second asks
    // for no animation, the second and third are both marked as not animating, and the whole
    // context ends with animation disabled. A background request ends the same way from its first
    // application on.
    bool animate = !context.animationDisabled();
    const auto applications = context.applications();
    for (const auto& entity : applications) {
        if (HTSearchViewController::isVisible())
            entity->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromSearchView);
        const bool animates = !background && animate &&
                              !entity->boolForProcessSetting(HTProcessSettingRelaunchAfterExiting) &&
                              !entity->boolForActivationSetting(HTActivationSettingSeo) &&
                              !entity->boolForActivationSetting(HTActivationSettingNoAnimate);
        entity->setFlagForActivationSetting(GWSettingFlagIfYes(!animates), HTActivationSettingNoAnimate);
        entity->setFlagForActivationSetting(GWSettingFlagIfYes(background), HTActivationSettingSuspended);
        animate = animate && animates;
        // What is in front says where the activation comes from.
        if (background) {
            context.setWaitsForSceneUpdates(false);
        } else {
            // The assistant flag is filled in only when the caller left it unset, so an explicit
            // choice stands. The two centres below only add their flag when visible and do not
            // clear one set by the caller.
            if (entity->flagForActivationSetting(HTActivationSettingFromAssistant) == GWSettingFlagNotSet)
                entity->setFlagForActivationSetting(GWSettingFlagIfYes(HTAssistantController::isAssistantVisible()),
                                                    HTActivationSettingFromAssistant);
            if (auto centre = HTNotificationCenterController::sharedInstanceIfExists(); centre && centre->isVisible())
                entity->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromBulletinList);
            if (auto centre = HTControlCenterController::sharedInstanceIfExists(); centre && centre->isVisible())
                entity->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromCC);
        }
    }
    // Without applications nothing was worked out above, so the context keeps the animation choice
    // it came with.
    if (!applications.empty())
        context.setAnimationDisabled(!animate);
    if (background) {
        auto transaction = std::make_shared<HTSuspendedWorkspaceTransaction>(request);
        // The set keeps the transaction alive once this method returns. It has to be inserted
        // before begin, because a transaction that completes during begin runs the completion
        // block at once, and an insertion after that would never be erased.
        activeSuspendedWorkspaceTransitions_.insert(transaction);
        std::weak_ptr<HTMainWorkspace> weakSelf = self();
        // The completion block belongs to the transaction, so a strong reference here would make
        // the transaction own itself and never be freed.
        std::weak_ptr<HTWorkspaceTransaction> weakTransaction = transaction;
        transaction->setCompletionBlock([weakSelf, weakTransaction] {
            auto self = weakSelf.lock();
            if (auto finished = weakTransaction.lock(); self && finished)
                self->activeSuspendedWorkspaceTransitions_.erase(finished);
        });
        if (auto slaves = _slaveTransactionsForTransitionRequest(request))
            for (const auto& slave : *slaves)
                transaction->addSlaveTransaction(slave);
        transaction->begin();
        return true;
    }
    std::weak_ptr<HTMainWorkspace> weakSelf = self();
    return _setCurrentTransactionForRequestFallbackProvider(
        request, [weakSelf](const std::shared_ptr<HTMainWorkspaceTransitionRequest>& request) {
            auto self = weakSelf.lock();
            return self ? self->_selectTransactionForAppActivationRequest(request) : nullptr;
        });
}

bool HTMainWorkspace::_setCurrentTransactionForRequestFallbackProvider(
    const std::shared_ptr<HTMainWorkspaceTransitionRequest>& request, const FallbackProvider& fallback)
{
    FN_ASSERT(eventQueue()->executingEvent() != nullptr, "must only be called when running on the event queue");
    std::shared_ptr<HTWorkspaceTransaction> transaction;
    if (auto provider = request->transactionProvider()) {
        // The provider is used once. It is removed from the request before it is called, so
        // running it cannot find it again, and the local copy keeps it valid during the call. If
        // it returns null, the fallback gets its turn.
        request->setTransactionProvider(nullptr);
        transaction = provider(request);
    }
    if (!transaction && fallback)
        transaction = fallback(request);
    if (!transaction)
        return false;
    FN_ASSERT(transaction->transitionRequest() == request, "the transaction must reference the original request");
    // Slave transactions have to be added before the transaction becomes current, since setting it
    // as current also begins it.
    if (auto slaves = _slaveTransactionsForTransitionRequest(request))
        for (const auto& slave : *slaves)
            transaction->addSlaveTransaction(slave);
    setCurrentTransaction(transaction);
    return true;
}

void HTMainWorkspace::setCurrentTransaction(const std::shared_ptr<HTWorkspaceTransaction>& transaction)
{
    if (transaction == currentTransaction_)
        return;
    // The old lock is set aside rather than released, so that the queue stays locked while one
    // transaction is replaced by the next. It is relinquished at the very end, when the new
    // transaction, if there is one, already has its own lock.
    auto oldLock = std::move(currentTransactionLock_);
    currentTransactionLock_ = nullptr;
    if (transactionWatchdog_) {
        transactionWatchdog_->invalidate();
        transactionWatchdog_ = nullptr;
    }
    if (currentTransaction_) {
        currentTransaction_->removeObserver(static_cast<GWTransactionObserver*>(this));
        currentTransaction_ = nullptr;
    }
    // The previous layout transition is ended and its reason cleared before another begins. A
    // transaction whose request is not a main workspace request sets no reason, and would
    // otherwise inherit the old one.
    displayLayoutTransition_->endTransition();
    displayLayoutTransition_->setTransitionReason(std::nullopt);
    if (transaction) {
        currentTransaction_ = transaction;
        transaction->addObserver(std::static_pointer_cast<GWTransactionObserver>(self()));
        workspaceLog("SHTransactionLog", [&] {
            return FNFormat("Running %@ for transition request: %@", transaction,
                            transaction->transitionRequest()->succinctDescription());
        });
        currentTransactionLock_ = eventQueue()->acquireLockForReason("CurrentTransaction");
        if (auto main = std::dynamic_pointer_cast<HTMainWorkspaceTransitionRequest>(transaction->transitionRequest()))
            displayLayoutTransition_->setTransitionReason(HTDisplayLayoutTransitionReasonForSource(main->source()));
        displayLayoutTransition_->beginTransition();
        transaction->begin();
        // The transaction may complete inside begin, and its completion can call back into this
        // method and clear or replace the current transaction. The check keeps a watchdog from
        // being started for a transaction that is already over.
        if (currentTransaction_ == transaction && !transaction->isComplete() &&
            HTPlatformController::sharedInstance()->isInternalInstall()) {
            transactionWatchdog_ = std::make_shared<GWWatchdog>(transaction, transaction->queue());
            transactionWatchdog_->setDelegate(std::static_pointer_cast<GWWatchdogDelegate>(self()));
            transactionWatchdog_->start();
        }
    }
    if (oldLock)
        oldLock->relinquish();
}

// Ownership of the background transactions and the current one passes to the caller, which decides
// when they are destroyed. The observer is removed first, so a late completion of the current one
// does not reach transactionDidComplete, whose assertion would no longer hold.
std::vector<std::shared_ptr<HTWorkspaceTransaction>> HTMainWorkspace::releaseTransactionsForEndedShell()
{
    if (transactionWatchdog_) {
        transactionWatchdog_->invalidate();
        transactionWatchdog_ = nullptr;
    }
    std::vector<std::shared_ptr<HTWorkspaceTransaction>> released(activeSuspendedWorkspaceTransitions_.begin(),
                                                                  activeSuspendedWorkspaceTransitions_.end());
    activeSuspendedWorkspaceTransitions_.clear();
    if (currentTransaction_) {
        currentTransaction_->removeObserver(static_cast<GWTransactionObserver*>(this));
        released.push_back(std::exchange(currentTransaction_, nullptr));
    }
    // The queue stays locked for the transaction that was current: nothing more of the ended
    // shell runs, and the workspace's end gives the lock back.
    return released;
}

void HTMainWorkspace::transactionDidComplete(const std::shared_ptr<GWTransaction>& transaction)
{
    FN_ASSERT(transaction == currentTransaction_, "Not the same transaction: _currentTransaction = %p vs transaction = %p",
              static_cast<const void*>(currentTransaction_.get()), static_cast<const void*>(transaction.get()));
    if (transaction->isFailed()) {
        workspaceLog("SHTransactionLog", [] { return std::string("Root transaction failed. Attempting to force us back to HT..."); });
        // The failed transaction is still current here and its queue lock still held, so whatever
        // this call puts on the event queue waits until the transaction is cleared below.
        HTWorkspaceActivateHearthWithOptions(false, false, true, nullptr);
    }
    // The scenes of the main display have settled: the shell looks at what is in front now.
    if (auto shell = Hearth::sharedApplicationIfExists())
        shell->noteSceneLayoutDidUpdateOnDisplay(SHDisplayManager::mainDisplay());
    auto workspaceTransaction = std::dynamic_pointer_cast<HTWorkspaceTransaction>(transaction);
    if (!workspaceTransaction || workspaceTransaction->clearsCompletionAsynchronously()) {
        std::weak_ptr<HTMainWorkspace> weakSelf = self();
        std::weak_ptr<GWTransaction> weakTransaction = transaction;
        FNQueue::main()->async([weakSelf, weakTransaction] {
            auto self = weakSelf.lock();
            // By the time this block runs, another transaction may have become current. Only the
            // one that completed is cleared, since clearing a newer one would drop it in the
            // middle of its run.
            if (self && self->currentTransaction_ && self->currentTransaction_ == weakTransaction.lock())
                self->setCurrentTransaction(nullptr);
        });
    } else {
        FNLogDebug("Running next transaction event synchronously.");
        // Clearing gives back the queue lock within this call, so the next waiting event can run
        // before this method returns. Code added after this point must not assume that there is
        // still no current transaction.
        setCurrentTransaction(nullptr);
    }
}
