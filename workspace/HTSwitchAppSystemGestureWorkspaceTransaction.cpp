/*
 * Chains app-switching swipes inside one long-running transaction. Two fields steer it:
 * newGesturePending_ says a swipe is wanted, trackingSwipeTransaction_ holds the one in progress,
 * and _beginNextSwipeTransaction turns the first into the second. That method is called from
 * _begin, from the recognizer's Began state and from a swipe's completion, and it returns early
 * unless a swipe is wanted and none is in progress. A finished swipe hands its ending context to
 * currentTransitionContext_, from which the next swipe's request and its two neighbours in the
 * list are worked out. _didComplete gives back what _begin took.
 */
#include "workspace/HTSwitchAppSystemGestureWorkspaceTransaction.h"

#include "applications/HTActivationSettings.h"
#include "applications/HTApplicationController.h"
#include "device/HTOrientationLockManager.h"
#include "foundation/FNAssert.h"
#include "foundation/FNString.h"
#include "gestures/HTSwitchAppList.h"
#include "gestures/HTSystemGestureManager.h"
#include "gestures/HTTouchTemplateGestureRecognizer.h"
#include "layout/HTLayoutRole.h"
#include "stagehand/SHUIApplicationSceneDeactivationAssertion.h"
#include "wallpaper/HTWallpaperController.h"
#include "workspace/HTWorkspace.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

namespace {

// Identifies both the wallpaper requirement and the orientation override, so the calls that take
// them and the calls that give them back must pass this same string.
constexpr const char* kSwitchAppGestureReason = "HTSwitchAppGesture";
constexpr const char* kStartingNewGestureMilestone = "StartingNewGesture";
constexpr int kSwitchAppWallpaperStylePriority = 10;
constexpr int kSwitchAppWallpaperVariant = 1;

// Serves the log lines: a missing context and a primary role without an application both read as
// "(null)", so the callers need no checks.
std::string switchAppPrimaryBundleIdentifier(const std::shared_ptr<HTWorkspaceApplicationTransitionContext>& context)
{
    auto application = context ? context->applicationForLayoutRole(HTLayoutRolePrimary) : nullptr;
    return application ? application->bundleIdentifier() : "(null)";
}

} // namespace

HTSwitchAppSystemGestureWorkspaceTransaction::HTSwitchAppSystemGestureWorkspaceTransaction(
    std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTSystemGestureWorkspaceTransaction(std::move(request)),
      resignActiveAssertion_(std::make_shared<SHUIApplicationSceneDeactivationAssertion>(0))
{
    currentTransitionContext_ = transitionRequest()->applicationContext();
    // _beginNextSwipeTransaction dereferences this context unchecked. It is non-null from here on,
    // because _childTransactionDidComplete replaces it only with another non-null context.
    if (!currentTransitionContext_)
        FNRaiseInternalInconsistency("Trying to do a switch app transaction but I have no initial transition context");
    _addSystemGestureDebugLogger("HTSwitchAppSystemGestureLog");
}

HTSwitchAppSystemGestureWorkspaceTransaction::~HTSwitchAppSystemGestureWorkspaceTransaction()
{
    // Covers a transaction that is destroyed after _begin without reaching _didComplete.
    resignActiveAssertion_->relinquish();
}

void HTSwitchAppSystemGestureWorkspaceTransaction::setSwitchAppList(const std::shared_ptr<HTSwitchAppList>& list)
{
    // Null is accepted and leaves the swipes without neighbours. A new list counts from the next
    // swipe on, since the neighbours are looked up when a swipe is made.
    switchAppList_ = list ? list->copy() : nullptr;
}

void HTSwitchAppSystemGestureWorkspaceTransaction::_begin()
{
    // The base goes first because it asserts that a recognizer has been set; the swipe made at the
    // end of this method is handed that recognizer.
    HTSystemGestureWorkspaceTransaction::_begin();
    _dismissNotificationAndControlCentres();
    resignActiveAssertion_->acquire();
    const int orientation = HTSwitchAppGestureCurrentOrientation();
    _lockOrientation(orientation);
    _setDeviceOrientationWithoutAnimation(orientation);
    HTWallpaperController::sharedInstance()->beginRequiringWithReason(kSwitchAppGestureReason);
    // The recognizer change that created the transaction is not reported through
    // systemGestureStateChanged, so the first swipe has to be requested by hand.
    newGesturePending_ = true;
    _beginNextSwipeTransaction();
}

void HTSwitchAppSystemGestureWorkspaceTransaction::_didComplete()
{
    _unlockOrientation();
    auto wallpaper = HTWallpaperController::sharedInstance();
    wallpaper->endRequiringWithReason(kSwitchAppGestureReason);
    wallpaper->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(kSwitchAppWallpaperStylePriority, kSwitchAppWallpaperVariant,
                                                                             nullptr);
    resignActiveAssertion_->relinquish();
    HTSystemGestureWorkspaceTransaction::_didComplete();
}

void HTSwitchAppSystemGestureWorkspaceTransaction::_childTransactionDidComplete(const std::shared_ptr<GWTransaction>& child)
{
    // The null test matters: with no swipe in progress, a null child would otherwise equal the
    // empty field.
    if (child && child == trackingSwipeTransaction_) {
        // The field must be empty before _beginNextSwipeTransaction runs, or that method would
        // take the finished swipe for one in progress and go on waiting. The local pointer keeps
        // the swipe alive for the log line.
        auto swipe = std::exchange(trackingSwipeTransaction_, nullptr);
        if (auto ending = swipe->endingTransitionContext())
            currentTransitionContext_ = ending;
        _addAuditHistoryAndDebugLogWithFormat("Swipe %p completed to %@ (wasInterrupted = %@).", static_cast<const void*>(swipe.get()),
                                              switchAppPrimaryBundleIdentifier(currentTransitionContext_), FNYesNo(swipe->isInterrupted()));
        // A late callback from this swipe would make swipeTransactionFinishedAnimating raise, as
        // it is no longer the tracked one.
        swipe->setDelegate(nullptr);
        // Done before the base call, so that the base already finds the next swipe among the
        // children and does not tell the slaves to commit between two swipes.
        if (newGesturePending_)
            _beginNextSwipeTransaction();
    }
    HTSystemGestureWorkspaceTransaction::_childTransactionDidComplete(child);
}

void HTSwitchAppSystemGestureWorkspaceTransaction::systemGestureStateChanged(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    using State = PWGestureRecognizerState;
    // A null recognizer is read as Possible and so changes nothing.
    switch (recognizer ? recognizer->state() : State::Possible) {
    case State::Ended:
    case State::Cancelled:
    case State::Failed:
        // Withdraws a swipe that was still waiting its turn; the swipe in progress is left alone
        // here.
        newGesturePending_ = false;
        break;
    case State::Began:
        newGesturePending_ = true;
        _beginNextSwipeTransaction();
        break;
    default:
        break;
    }
}

void HTSwitchAppSystemGestureWorkspaceTransaction::_lockOrientation(int orientation)
{
    // Two separate states are set, the gesture's latched orientation and the lock override.
    // _unlockOrientation has to clear both.
    HTSwitchAppGestureLatchOrientationIfUnset(orientation);
    HTOrientationLockManager::sharedInstance()->enableLockOverrideForReasonSuggestOrientation(kSwitchAppGestureReason, orientation);
}

void HTSwitchAppSystemGestureWorkspaceTransaction::_unlockOrientation()
{
    HTSwitchAppGestureClearLatchedOrientation();
    HTOrientationLockManager::sharedInstance()->setLockOverrideEnabledForReason(false, kSwitchAppGestureReason);
}

// Tried at two moments: when a new gesture begins, and again when the running swipe finishes
// animating, since a swipe that refused at the first may allow it at the second. The next swipe is
// not started here but from _childTransactionDidComplete.
void HTSwitchAppSystemGestureWorkspaceTransaction::_interruptGestureIfAppropriate()
{
    if (!newGesturePending_ || !trackingSwipeTransaction_ || !trackingSwipeTransaction_->isInterruptible())
        return;
    _addAuditHistoryAndDebugLogWithFormat("Interrupting current swipe transaction...");
    trackingSwipeTransaction_->interruptWithReason("New gesture starting");
}

void HTSwitchAppSystemGestureWorkspaceTransaction::_beginNextSwipeTransaction()
{
    if (!newGesturePending_)
        return;
    // The pending flag stays set on this path, which is how the completion of the current swipe
    // knows to start another.
    if (trackingSwipeTransaction_) {
        _addAuditHistoryAndDebugLogWithFormat("Waiting for current swipe to finish before starting the next...");
        _interruptGestureIfAppropriate();
        return;
    }
    // Cleared before the swipe is built, so one Began yields one swipe and the new swipe is not
    // interrupted on account of its own gesture.
    newGesturePending_ = false;
    _addAuditHistoryAndDebugLogWithFormat("Creating new swipe transaction.");
    addMilestone(kStartingNewGestureMilestone);
    auto request = transitionRequest()->workspace()->createRequestWithOptions(0);
    request->setEventLabel(std::string("SwitchAppSwipe"));
    // The entities of where the last swipe ended, in a context of the new request's own.
    request->modifyApplicationContext([this](HTWorkspaceApplicationTransitionContext& context) {
        HTLayoutRoleEnumerateAllRoles([&](HTLayoutRole role) {
            if (auto entity = currentTransitionContext_->entityForLayoutRole(role))
                context.setEntityForLayoutRole(entity, role);
        });
    });
    // The second argument is the context from before the whole gesture, not the one the last swipe
    // ended in.
    auto swipe = std::make_shared<HTSwitchAppSwipeTransaction>(request, transitionRequest()->applicationContext());
    swipe->setDelegate(std::static_pointer_cast<HTSwitchAppSystemGestureWorkspaceTransaction>(shared_from_this()));
    const int orientation = HTSwitchAppGestureCurrentOrientation();
    auto primary = request->applicationContext()->entityForLayoutRole(HTLayoutRolePrimary);
    auto application = std::dynamic_pointer_cast<HTWorkspaceApplication>(primary);
    // The primary application's bundle identifier is the position in the list, so a primary entity
    // of another kind gives no place to swipe from.
    if (!application)
        FNRaiseInternalInconsistency("the primary element is not an application");
    const std::string& current = application->bundleIdentifier();
    std::optional<std::string> next;
    std::optional<std::string> previous;
    if (switchAppList_) {
        // With a list of A, B, C and B in front, next is C and previous is A. If that swipe ends
        // on C, the following one looks up the neighbours of C.
        next = switchAppList_->applicationBundleIDAfterBundleID(current);
        previous = switchAppList_->applicationBundleIDBeforeBundleID(current);
    }
    swipe->setPreviousTransitionContext(_contextForApplication(previous, orientation, request, swipe));
    swipe->setNextTransitionContext(_contextForApplication(next, orientation, request, swipe));
    swipe->startTrackingGesture(std::dynamic_pointer_cast<HTTouchTemplateGestureRecognizer>(gestureRecognizer()));
    // Set before the swipe is added as a child, so that a callback arriving during the add already
    // finds it as the tracked swipe.
    trackingSwipeTransaction_ = swipe;
    addChildTransaction(swipe);
    // Removed after the child is added: the removal checks whether the slaves may commit, and the
    // new child is what holds them back.
    removeMilestone(kStartingNewGestureMilestone);
}

std::shared_ptr<HTWorkspaceApplicationTransitionContext> HTSwitchAppSystemGestureWorkspaceTransaction::_contextForApplication(
    const std::optional<std::string>& bundleIdentifier, int orientation, const std::shared_ptr<HTWorkspaceTransitionRequest>& request,
    const std::shared_ptr<HTSwitchAppSwipeTransaction>& swipe) const
{
    auto application = bundleIdentifier ? HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(*bundleIdentifier) : nullptr;
    // Null stands for no neighbour on that side, either because the list gave none or because the
    // application is not known.
    if (!application)
        return nullptr;
    auto context = HTWorkspaceApplicationTransitionContext::context();
    context->setPreferredInterfaceOrientation(orientation);
    context->setEntityForLayoutRole(HTWorkspaceApplication::entityForApplication(application), HTLayoutRolePrimary);
    context->setRequest(request);
    // Every step of the swipe is laid out against the layout before the whole gesture.
    context->setLayoutDelegate(swipe);
    // Orientation, entity, request and layout delegate are all set before finalizing, and the loop
    // below reads the applications afterwards.
    context->finalize();
    for (const auto& entity : context->applications())
        entity->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingPreferSceneSnapshots);
    return context;
}

void HTSwitchAppSystemGestureWorkspaceTransaction::swipeTransactionFinishedAnimating(const std::shared_ptr<HTSwitchAppSwipeTransaction>& transaction)
{
    // The swipe has finished animating but has not completed yet, so it must still be the tracked
    // one.
    if (transaction != trackingSwipeTransaction_)
        FNRaiseInternalInconsistency(FNFormat("Invalid parameter not satisfying: %@", "_trackingSwipeTransaction == transaction"));
    _addAuditHistoryAndDebugLogWithFormat("Swipe %p finished animating to %@.", static_cast<const void*>(transaction.get()),
                                          switchAppPrimaryBundleIdentifier(transaction->endingTransitionContext()));
    _interruptGestureIfAppropriate();
}

bool HTSwitchAppSystemGestureWorkspaceTransaction::shouldWatchdog(std::string* reason)
{
    // The user may rest the fingers for as long as they like, so time spent tracking is no sign of
    // a hang. The reason pointer may be null.
    if (trackingSwipeTransaction_ && trackingSwipeTransaction_->isTrackingGesture()) {
        if (reason)
            *reason = "Still tracking gesture";
        return false;
    }
    return HTSystemGestureWorkspaceTransaction::shouldWatchdog(reason);
}
