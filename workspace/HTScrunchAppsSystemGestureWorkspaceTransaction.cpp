/*
 * Turns the states of a pinch into steps of a zoom animation, then lets the zoom run to one of its
 * ends and settles the layout transition to match. _setupAnimation builds the zoom and
 * _beginAnimation adds it as a child; systemGestureStateChanged steps it until the gesture ends,
 * when _finishWithCompletionType sends it forward or back. animationControllerDidFinishAnimation
 * then closes the layout transition opened in _begin. Two milestones mark the phases, one for the
 * tracking of the fingers and one for the zoom, and _didComplete gives back what was taken on the
 * way.
 */
#include "workspace/HTScrunchAppsSystemGestureWorkspaceTransaction.h"

#include "animations/HTUIAnimationController.h"
#include "animations/HTUIAnimationZoomDownApp.h"
#include "compositing/LYMediaTimingFunction.h"
#include "core/HTDeviceClass.h"
#include "device/HTOrientationLockManager.h"
#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "gestures/HTSystemGestureLogger.h"
#include "gestures/HTSystemGestureManager.h"
#include "gestures/HTTouchTemplateGestureRecognizer.h"
#include "groundwork/GWAnimationSettings.h"
#include "layout/HTLayoutState.h"
#include "layout/HTMainDisplaySceneLayoutViewController.h"
#include "stagehand/SHUIApplicationSceneDeactivationAssertion.h"
#include "toolkit/PWApplication.h"
#include "workspace/HTWorkspace.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kScrunchCategory = "HTScrunchSystemGestureLog";
// The lock override is enabled and disabled under this same reason, so both calls must go on using
// the one constant.
constexpr const char* kScrunchOrientationReason = "HTScrunchAppsGestureReason";
constexpr const char* kTrackingGestureMilestone = "trackingGesture";
constexpr const char* kScrunchAnimationFinishedMilestone = "animationFinished";
constexpr double kScrunchReleaseProjection = 3.0;

const char* scrunchStateName(PWGestureRecognizerState state)
{
    using State = PWGestureRecognizerState;
    switch (state) {
    case State::Possible: return "possible";
    case State::Began: return "began";
    case State::Changed: return "changed";
    case State::Ended: return "ended";
    case State::Cancelled: return "cancelled";
    case State::Failed: return "failed";
    }
    return "unknown";
}

} // namespace

// The deactivation assertion is only created here; _begin acquires it.
HTScrunchAppsSystemGestureWorkspaceTransaction::HTScrunchAppsSystemGestureWorkspaceTransaction(
    std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTSystemGestureWorkspaceTransaction(std::move(request)),
      resignActiveAssertion_(std::make_shared<SHUIApplicationSceneDeactivationAssertion>(0))
{
    _addSystemGestureDebugLogger(kScrunchCategory);
}

HTScrunchAppsSystemGestureWorkspaceTransaction::~HTScrunchAppsSystemGestureWorkspaceTransaction()
{
    // Completion resumes them, so only a transaction that never completed can get here ignoring.
    if (ignoringEvents_) {
        FNLogError("deallocated while still ignoring interaction events");
        _resumeEventsIfNecessary();
    }
    // Covers a transaction that began but never reached _didComplete.
    resignActiveAssertion_->relinquish();
}

// Positive input is clamped to 0, so spreading the fingers leaves the zoom at its start. The
// square root makes the first movement count for more: -0.04 gives 0.2, -0.25 gives 0.5, and -1
// would give 1 but is capped at 0.99, leaving the last part to finishSteppingForwardToEnd.
float HTScrunchAppsSystemGestureWorkspaceTransaction::stepPercentageForCumulativePercentage(float cumulativePercentage)
{
    return std::min(std::sqrt(std::fabs(std::min(cumulativePercentage, 0.0f))), 0.99f);
}

void HTScrunchAppsSystemGestureWorkspaceTransaction::_begin()
{
    const auto& context = transitionRequest()->applicationContext();
    auto layout = context ? context->layoutState() : nullptr;
    const int orientation = layout ? layout->interfaceOrientation() : 1;
    _lockOrientation(orientation);
    _setDeviceOrientationWithoutAnimation(orientation);
    resignActiveAssertion_->acquire();
    // Must be in place before systemGestureStateChanged can run, since that method drops every
    // state while this milestone is not awaited.
    addMilestone(kTrackingGestureMilestone);
    // The layout transition opened here stays open while the fingers move;
    // animationControllerDidFinishAnimation ends it as done or as failed.
    if (const auto& controller = layoutController())
        controller->_beginLayoutStateTransitionWithContext(context);
    // Has to come before the check below, because systemGestureStateChanged also returns early
    // unless the transaction is running. Began is left out of that check because passing it on
    // would raise.
    HTSystemGestureWorkspaceTransaction::_begin();
    // Fingers that lifted before the transaction could begin leave nothing to wait for.
    if (const auto& recognizer = gestureRecognizer(); recognizer && recognizer->state() != PWGestureRecognizerState::Began &&
                                                      recognizer->state() != PWGestureRecognizerState::Changed)
        systemGestureStateChanged(recognizer);
}

// The cleanup precedes the superclass's own completion. Resuming events does nothing if the end of
// the zoom has already done it.
void HTScrunchAppsSystemGestureWorkspaceTransaction::_didComplete()
{
    // Whatever ended the transaction, the interaction it stopped comes back.
    _resumeEventsIfNecessary();
    resignActiveAssertion_->relinquish();
    _unlockOrientation();
    HTSwitchAppGestureClearLatchedOrientation();
    HTSystemGestureWorkspaceTransaction::_didComplete();
}

void HTScrunchAppsSystemGestureWorkspaceTransaction::systemGestureStateChanged(const std::shared_ptr<PWGestureRecognizer>& changed)
{
    using State = PWGestureRecognizerState;
    auto recognizer = std::dynamic_pointer_cast<HTTouchTemplateGestureRecognizer>(changed);
    // The first end or cancel removes the tracking milestone, so later states are dropped and
    // cannot finish the gesture a second time.
    if (!changed || !isRunning() || !isWaitingForMilestone(kTrackingGestureMilestone))
        return;
    // A recognizer of another class has no percentage to read: it counts as 0 here and as type -1
    // when it ends, so the zoom goes back.
    const float cumulative = recognizer ? recognizer->cumulativePercentage() : 0.0f;
    HTSystemGestureLog(kScrunchCategory, "gesture: %p state: %@ cumulativePercentage: %f", static_cast<const void*>(changed.get()),
                       scrunchStateName(changed->state()), static_cast<double>(cumulative));
    switch (changed->state()) {
    case State::Began:
        FNRaiseInternalInconsistency("Not expecting to be told that the system gesture began");
        break;
    case State::Changed:
        _suspendGestureChanged(stepPercentageForCumulativePercentage(cumulative));
        break;
    case State::Ended:
        _suspendGestureEndedWithCompletionType(recognizer ? recognizer->projectedCompletionTypeForInterval(kScrunchReleaseProjection) : -1);
        break;
    // Possible is handled as a cancel too, which covers a recognizer already back in that state
    // when _begin forwards it.
    case State::Possible:
    case State::Cancelled:
    case State::Failed:
        _suspendGestureCancelled();
        break;
    }
}

void HTScrunchAppsSystemGestureWorkspaceTransaction::_setupAnimation()
{
    auto settings = GWAnimationSettings::settingsWithDurationTimingFunction(
        HTDeviceIsTablet() ? 0.5 : 0.4, LYMediaTimingFunction::functionWithName(kLYMediaTimingFunctionEaseInEaseOut));
    auto zoom = std::make_shared<HTUIAnimationZoomDownApp>(transitionRequest(), false);
    zoom->setAnimationSettings(settings);
    zoom->enableSteppingWithAnimationSettings(settings);
    auto layout = std::dynamic_pointer_cast<HTMainDisplaySceneLayoutViewController>(layoutController());
    // With a main display layout controller the zoom becomes part of a composed controller;
    // otherwise it runs alone. The observer is added to whichever was chosen, because the finish
    // callback accepts that object only.
    animationController_ = layout ? layout->composedAnimationControllerForZoomingDownWithTransitionRequestUsing(transitionRequest(), zoom)
                                  : std::shared_ptr<HTUIAnimationController>(zoom);
    if (animationController_)
        animationController_->addObserver(std::static_pointer_cast<HTScrunchAppsSystemGestureWorkspaceTransaction>(shared_from_this()));
}

void HTScrunchAppsSystemGestureWorkspaceTransaction::_beginAnimation()
{
    // Without a controller no finish callback would come to remove the milestone, so it is not
    // added.
    if (!animationController_)
        return;
    _dismissNotificationAndControlCentres();
    // Added before the child, so a finish reported while the child is being added still finds the
    // milestone to remove.
    addMilestone(kScrunchAnimationFinishedMilestone);
    addChildTransaction(animationController_);
}

void HTScrunchAppsSystemGestureWorkspaceTransaction::_finishWithCompletionType(int completionType)
{
    // Comes before the zoom is told to finish: if that reported its end at once, the resume would
    // otherwise run first and the ignoring would start after it.
    _ignoreEvents();
    if (animationController_) {
        // Any type but 1 goes back: a zoom left where the fingers were would never end, and the
        // interaction ignored until then would never come back.
        if (completionType == 1)
            animationController_->finishSteppingForwardToEnd();
        else
            animationController_->finishSteppingBackwardToStart();
    }
    // Ends the tracking phase. With a controller the zoom's milestone is still pending; without
    // one, _didComplete is what resumes the events.
    removeMilestone(kTrackingGestureMilestone);
}

void HTScrunchAppsSystemGestureWorkspaceTransaction::_suspendGestureChanged(float percentage)
{
    HTSystemGestureLog(kScrunchCategory, "Gesture changed percentage: %f", static_cast<double>(percentage));
    if (animationController_)
        animationController_->setStepPercentage(percentage);
    // Renewed on each change of the gesture; _didComplete clears the latch.
    HTSwitchAppGestureExtendLatchedOrientation();
}

void HTScrunchAppsSystemGestureWorkspaceTransaction::_suspendGestureEndedWithCompletionType(int completionType)
{
    _addAuditHistoryAndDebugLogWithFormat("Gesture ended with completionType: %ld", static_cast<long>(completionType));
    // Calls the inherited entry point, not the override above, and the finish callback later reads
    // the outcome from completionType().
    finishWithCompletionType(completionType);
}

// Takes the same path as an ended gesture with type -1, so a cancel leaves two entries in the
// audit history.
void HTScrunchAppsSystemGestureWorkspaceTransaction::_suspendGestureCancelled()
{
    _addAuditHistoryAndDebugLogWithFormat("Gesture cancelled");
    _suspendGestureEndedWithCompletionType(-1);
}

void HTScrunchAppsSystemGestureWorkspaceTransaction::animationControllerDidFinishAnimation(
    const std::shared_ptr<HTUIAnimationController>& controller)
{
    if (!controller || controller != animationController_)
        return;
    // Interaction returns as soon as the zoom has stopped, before the transition to the home
    // screen is added.
    _resumeEventsIfNecessary();
    const auto& request = transitionRequest();
    const auto& context = request->applicationContext();
    const auto& layout = layoutController();
    if (completionType() == 1) {
        if (layout)
            layout->_endLayoutStateTransitionForContext(context);
        // The change to the home screen itself runs as a child of the gesture.
        if (auto workspace = request->workspace())
            addChildTransaction(workspace->transactionForTransitionRequest(request));
    } else if (layout) {
        layout->_endLayoutStateTransitionForFailedTransactionWithContext(context);
    }
    // Removed last, so the transition to the home screen is already a child when the wait for the
    // zoom ends.
    removeMilestone(kScrunchAnimationFinishedMilestone);
}

// The flag keeps begin and end calls on the application paired, however often either helper is
// called.
void HTScrunchAppsSystemGestureWorkspaceTransaction::_ignoreEvents()
{
    if (ignoringEvents_)
        return;
    ignoringEvents_ = true;
    if (auto application = PWApplication::sharedApplication())
        application->beginIgnoringInteractionEvents();
}

// Called from the finish callback, the completion and the destructor; the first call after
// _ignoreEvents does the work and the others return. The flag is cleared before the application is
// told, so a nested call cannot end the ignoring twice.
void HTScrunchAppsSystemGestureWorkspaceTransaction::_resumeEventsIfNecessary()
{
    if (!ignoringEvents_)
        return;
    ignoringEvents_ = false;
    if (auto application = PWApplication::sharedApplication())
        application->endIgnoringInteractionEvents();
}

void HTScrunchAppsSystemGestureWorkspaceTransaction::_lockOrientation(int orientation)
{
    HTOrientationLockManager::sharedInstance()->enableLockOverrideForReasonSuggestOrientation(kScrunchOrientationReason, orientation);
}

void HTScrunchAppsSystemGestureWorkspaceTransaction::_unlockOrientation()
{
    HTOrientationLockManager::sharedInstance()->setLockOverrideEnabledForReason(false, kScrunchOrientationReason);
}
