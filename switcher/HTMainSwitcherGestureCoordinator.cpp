/*
 * Drives the switcher from a slide-up and a force press. A slide-up locks the orientation when it
 * begins, may show or dismiss the switcher once while it moves or when it ends, and releases the
 * lock at the end, cancelled or not. A force press asks the workspace for a transition whose
 * validator runs later and builds the transaction; from then on recognizer changes are passed to
 * that transaction until it completes. Two flags carry the slide-up from one callback to the next,
 * and another marks the gap between asking for a transaction and getting it.
 */
#include "switcher/HTMainSwitcherGestureCoordinator.h"

#include "aggregation/AGClient.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "foundation/FNProcessState.h"
#include "gestures/HTSystemGestureLogger.h"
#include "gestures/HTTouchTemplateGestureRecognizer.h"
#include "switcher/HTMainSwitcherViewController.h"
#include "switcher/HTSwitcherForcePressSystemGestureTransaction.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTWorkspace.h"

namespace {

constexpr const char* kGestureLockReason = "HTOrientationLockForSwitcherGesture";
constexpr const char* kForcePressLabel = "ActivateSwitcherForcePress";

std::string counterKey(const std::string& family, const std::string& suffix)
{
    return "com.varnel.multitasking.systemgesture." + family + "." + suffix;
}

} // namespace

HTMainSwitcherGestureCoordinator::HTMainSwitcherGestureCoordinator(std::shared_ptr<HTMainSwitcherViewController> switcherController)
    : switcherController_(std::move(switcherController))
{
    FN_ASSERT(switcherController_, "%s", "use initWithMainSwitcherController");
}

std::shared_ptr<HTMainSwitcherGestureCoordinator> HTMainSwitcherGestureCoordinator::sharedInstance()
{
    // Process-wide beside the switcher it drives, so a new shell's coordinator drives the new
    // switcher and the old one goes with the old shell.
    static FNProcessWide<HTMainSwitcherGestureCoordinator> shared(
        [] { return std::make_shared<HTMainSwitcherGestureCoordinator>(HTMainSwitcherViewController::sharedInstance()); });
    return shared.get();
}

bool HTMainSwitcherGestureCoordinator::isAppSwitcherShowing() const
{
    return switcherController_->isVisible();
}

void HTMainSwitcherGestureCoordinator::handleSwitcherForcePressGesture(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    _handleSwitcherForcePressGesture(recognizer);
}

void HTMainSwitcherGestureCoordinator::handleSwitcherSlideUpGesture(const std::shared_ptr<HTTouchTemplateGestureRecognizer>& recognizer)
{
    _handleSwitcherSlideUpGesture(recognizer);
}

void HTMainSwitcherGestureCoordinator::transactionDidComplete(const std::shared_ptr<GWTransaction>& transaction)
{
    // A completion from some other transaction must not clear the one being tracked, or the
    // current gesture would lose its receiver.
    if (!transaction || transaction != switcherForcePressTransaction_)
        return;
    HTSystemGestureLog(HTAppSwitcherSystemGestureLogCategory, "told that the transaction %p completed", static_cast<const void*>(transaction.get()));
    switcherForcePressTransaction_.reset();
}

std::string HTMainSwitcherGestureCoordinator::_slideUpFamily(bool atBegin) const
{
    // At the start of a gesture switcherAnimationRevealing_ still holds the previous gesture's
    // direction, so visibility is read instead. Later the switcher may already have changed, and
    // the direction saved at the start is the one to report.
    const bool show = atBegin ? !isAppSwitcherShowing() : switcherAnimationRevealing_;
    return show ? "ShowSwitcher" : "HideSwitcher";
}

void HTMainSwitcherGestureCoordinator::_handleSwitcherSlideUpGesture(const std::shared_ptr<HTTouchTemplateGestureRecognizer>& recognizer)
{
    const auto state = recognizer->state();
    // Counting comes before the dispatch because _slideUpGestureBegan overwrites the saved
    // direction and the handlers can change visibility.
    if (state != PWGestureRecognizerState::Possible && state != PWGestureRecognizerState::Changed)
        AGClientAddValueForScalarKey(
            counterKey(_slideUpFamily(state == PWGestureRecognizerState::Began), PWGestureRecognizerStateName(state)), 1);
    switch (state) {
    case PWGestureRecognizerState::Began:
        _slideUpGestureBegan();
        break;
    case PWGestureRecognizerState::Changed:
        _slideUpGestureChanged(recognizer->cumulativePercentage());
        break;
    case PWGestureRecognizerState::Ended:
        _slideUpGestureEndedWithCompletionTypeCumulativePercentage(recognizer->projectedCompletionTypeForInterval(1.0),
                                                                   recognizer->cumulativePercentage());
        break;
    case PWGestureRecognizerState::Cancelled:
    case PWGestureRecognizerState::Failed:
        _slideUpGestureCancelled();
        break;
    default:
        break;
    }
}

void HTMainSwitcherGestureCoordinator::_slideUpGestureBegan()
{
    HTSystemGestureLog(HTAppSwitcherSystemGestureLogCategory, "Gesture began");
    slideUpGestureRevealedOrDismissedSwitcher_ = false;
    // The direction is fixed once here: a gesture that starts with the switcher hidden is a
    // reveal, whatever happens to visibility afterwards.
    switcherAnimationRevealing_ = !isAppSwitcherShowing();
    HTSwitcherSetOrientationLockedForReason(true, kGestureLockReason);
}

void HTMainSwitcherGestureCoordinator::_slideUpGestureChanged(float percentage)
{
    HTSystemGestureLog(HTAppSwitcherSystemGestureLogCategory, "Gesture changed percentage: %f", static_cast<double>(percentage));
    // One gesture acts at most once; without this, staying at full travel or swinging back would
    // show and dismiss the switcher repeatedly.
    if (slideUpGestureRevealedOrDismissedSwitcher_)
        return;
    // Positive travel dismisses and negative travel reveals. The comparison is exact, so 0.99 does
    // nothing here and is left to the end of the gesture.
    if (percentage == 1.0f && isAppSwitcherShowing()) {
        slideUpGestureRevealedOrDismissedSwitcher_ = true;
        switcherController_->dismissSwitcherNoninteractively();
    } else if (percentage == -1.0f && !isAppSwitcherShowing()) {
        slideUpGestureRevealedOrDismissedSwitcher_ = true;
        switcherController_->activateSwitcherNoninteractively();
    }
}

void HTMainSwitcherGestureCoordinator::_slideUpGestureEndedWithCompletionTypeCumulativePercentage(int completionType, float percentage)
{
    HTSystemGestureLog(HTAppSwitcherSystemGestureLogCategory, "Gesture ended with completionType: %ld cumulativePercentage: %f", static_cast<long>(completionType),
                       static_cast<double>(percentage));
    // A reveal reached its end if the switcher is showing, a dismissal if it is not. This is read
    // before the requests below, so it describes what had happened by the time the finger lifted.
    const bool reachedEnd = switcherAnimationRevealing_ == isAppSwitcherShowing();
    AGClientAddValueForScalarKey(
        counterKey(_slideUpFamily(false), reachedEnd ? "completion.forwardtoend" : "completion.backwardtostart"), 1);
    // A gesture that fell short of full travel can still act here when its projected completion
    // type is 1; then the sign of the travel is enough, so -0.4 reveals a hidden switcher.
    if (completionType == 1 && !slideUpGestureRevealedOrDismissedSwitcher_) {
        if (percentage > 0 && isAppSwitcherShowing()) {
            slideUpGestureRevealedOrDismissedSwitcher_ = true;
            switcherController_->dismissSwitcherNoninteractively();
        } else if (percentage < 0 && !isAppSwitcherShowing()) {
            slideUpGestureRevealedOrDismissedSwitcher_ = true;
            switcherController_->activateSwitcherNoninteractively();
        }
    }
    // Reached by cancelled gestures too, so the lock taken in _slideUpGestureBegan is paired with
    // a release under the same reason.
    HTSwitcherSetOrientationLockedForReason(false, kGestureLockReason);
}

void HTMainSwitcherGestureCoordinator::_slideUpGestureCancelled()
{
    HTSystemGestureLog(HTAppSwitcherSystemGestureLogCategory, "Gesture cancelled");
    // A type of -1 fails the completion test, so this path counts the outcome and unlocks without
    // showing or dismissing anything.
    _slideUpGestureEndedWithCompletionTypeCumulativePercentage(-1, 0);
}

void HTMainSwitcherGestureCoordinator::_handleSwitcherForcePressGesture(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    if (recognizer->state() == PWGestureRecognizerState::Began)
        _forcePressGestureBeganWithGesture(recognizer);
    // Until the validator has built the transaction there is nobody to tell, and changes in that
    // gap are dropped. The transaction is given the recognizer itself when it is made.
    if (switcherForcePressTransaction_)
        switcherForcePressTransaction_->systemGestureStateChanged(recognizer);
}

void HTMainSwitcherGestureCoordinator::_forcePressGestureBeganWithGesture(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    // A new press while an older transaction is still tracked breaks the one-at-a-time rule and
    // raises; a press during a pending request is ignored by the next test.
    if (switcherForcePressTransaction_ && !waitingForTransactionCreation_)
        FNRaiseInternalInconsistency(FNFormat("Force Press Gesture Began but I'm still tracking an old gesture with this transaction: %@",
                                              switcherForcePressTransaction_->description()));
    if (switcherForcePressTransaction_ || waitingForTransactionCreation_)
        return;
    waitingForTransactionCreation_ = true;
    std::weak_ptr<HTMainSwitcherGestureCoordinator> weakSelf = std::static_pointer_cast<HTMainSwitcherGestureCoordinator>(shared_from_this());
    auto switcher = switcherController_;
    std::weak_ptr<PWGestureRecognizer> weakRecognizer = recognizer;
    // Runs when the workspace takes up the request. The waiting flag is cleared before any check,
    // because a rejected request that left it set would block later force presses.
    auto validator = [weakSelf, switcher, weakRecognizer](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
        auto self = weakSelf.lock();
        if (self)
            self->waitingForTransactionCreation_ = false;
        auto gesture = weakRecognizer.lock();
        // A recognizer that is gone counts as failed. If the finger lifted while the request
        // waited, the state is neither Began nor Changed and the request is refused.
        const auto state = gesture ? gesture->state() : PWGestureRecognizerState::Failed;
        if (!self || (state != PWGestureRecognizerState::Began && state != PWGestureRecognizerState::Changed))
            return false;
        auto provider = [weakSelf, weakRecognizer](const std::shared_ptr<HTMainWorkspaceTransitionRequest>& main)
            -> std::shared_ptr<HTWorkspaceTransaction> {
            auto transaction = std::make_shared<HTSwitcherForcePressSystemGestureTransaction>(main);
            transaction->setGestureRecognizer(weakRecognizer.lock());
            if (auto strong = weakSelf.lock()) {
                // Stored before the observer is added, so transactionDidComplete can recognise the
                // transaction by pointer.
                strong->switcherForcePressTransaction_ = transaction;
                transaction->addObserver(strong);
            }
            return transaction;
        };
        return switcher->_activateSwitcherValidatorWithEventLabelTransactionProvider(kForcePressLabel, provider)(request);
    };
    HTWorkspace::mainWorkspace()->requestTransitionWithOptionsBuilderValidator(0, nullptr, validator);
}
