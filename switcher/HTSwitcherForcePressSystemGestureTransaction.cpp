/*
 * Runs the press-and-drag gesture that opens the app switcher as one transaction with child
 * transactions for the scene layout, the presentation and, if needed, a dismissal. While the
 * finger is down, its travel or its force becomes transition parameters for the present
 * controller. Each way of ending meets in _endInteractionWithParametersVelocity, which chooses
 * between going back, staying in the switcher and going on to the next item, and starts the
 * closing animation. The layout transaction's completions are parked until the animations are
 * done, and its end either continues into a second layout or finishes the whole. Milestones keep
 * the transaction and the present controller open in between.
 */
#include "switcher/HTSwitcherForcePressSystemGestureTransaction.h"

#include "aggregation/AGClient.h"
#include "alerts/HTMainAlertManager.h"
#include "car/HTAurigaScreenManager.h"
#include "core/HTCommon.h"
#include "core/HTImageHelpers.h"
#include "core/HTUIController.h"
#include "core/Hearth.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "groundwork/GWSpringAnimationSettings.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "gestures/HTSystemGestureLogger.h"
#include "layout/HTLayoutRole.h"
#include "layout/HTSceneLayoutViewController.h"
#include "settings/HTAppSwitcherSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "switcher/HTMainSwitcherGestureCoordinator.h"
#include "switcher/HTMainSwitcherViewController.h"
#include "switcher/HTUIDismissSwitcherAnimationController.h"
#include "switcher/HTUIPresentSwitcherAnimationController.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWHapticFeedbackEngine.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWPanGestureRecognizer.h"
#include "toolkit/PWView.h"
#include "toolkit/PWViewDefaultTiming.h"
#include "workspace/HTAlertChangeTransaction.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTWorkspace.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceEntity.h"

#include <algorithm>
#include <cmath>

namespace {

// Held from _begin until the interaction ends, so the transaction can't complete while the finger
// is still down.
constexpr const char* kTrackingMilestone = "HTGestureFinishedTrackingGestureMilestone";
// Put on the present controller when its animation ends but a dismissal is still to finish.
constexpr const char* kKeepPresentationAlive = "HTSwitcherForcePressKeepPresentationAnimationAlive";
constexpr const char* kDismissLabel = "DismissSwitcherForcePress";
// The toolkit's normal scroll deceleration per millisecond, which scales the throw.
constexpr double kNormalDecelerationRate = 0.998;
constexpr unsigned kSpringOptions = 6;

// A setting of 0 counts as unset and gives 0.8, which also keeps the divisions by this fraction
// defined.
float commitFraction(const HTAppSwitcherSettings& settings)
{
    const float c = settings.commitToNextAppTranslation();
    return c == 0 ? 0.8f : c;
}

// Falls back to orientation 1 when there is no application object.
int activeOrientation()
{
    auto application = Hearth::sharedApplicationIfExists();
    return application ? application->activeInterfaceOrientation() : 1;
}

void springTo(double mass, double stiffness, double damping, double epsilon, double initialVelocity,
              const GWUIAnimationFactory::Actions& actions, GWUIAnimationFactory::Completion completion)
{
    auto settings = GWSpringAnimationSettings::settingsWithMassStiffnessDampingEpsilonInitialVelocityDelayTimingFunction(
        mass, stiffness, damping, epsilon, initialVelocity, 0, nullptr);
    GWUIAnimationFactory::animateWithFactoryOptionsActionsCompletion(GWUIAnimationFactory::factoryWithSettings(settings),
                                                                     kSpringOptions, actions, std::move(completion));
}

} // namespace

HTSwitcherForcePressSystemGestureTransaction::HTSwitcherForcePressSystemGestureTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTSystemGestureWorkspaceTransaction(std::move(request))
{
    auto context = transitionRequest()->applicationContext();
    // The switcher is told what was on screen before, the active alert included; without an
    // application context the previous state is null.
    HTMainSwitcherViewController::sharedInstance()->_setPreviousLayoutStateWithTopAlert(context ? context->previousLayoutState() : nullptr,
                                                                                      HTWorkspaceActiveAlert());
    if (auto root = HTPrototypeController::sharedInstance()->rootSettings())
        switcherSettings_ = root->appSwitcherSettings();
    // From here on the settings are never null, which the rest of the class relies on.
    if (!switcherSettings_)
        switcherSettings_ = std::make_shared<HTAppSwitcherSettings>();
    // The lower limit for the card's travel. _currentProgressForGesture drops it to 0 once the
    // card has caught up with the finger.
    minNormalizedTranslation_ = switcherSettings_->minTranslation();
}

HTSwitcherForcePressSystemGestureTransaction::~HTSwitcherForcePressSystemGestureTransaction()
{
    // The layout transaction must have come to rest before this object goes away; ending in the
    // middle of a transition is treated as a programming error.
    if (sceneLayoutTransaction_ && sceneLayoutTransaction_->isTransitioning())
        FNRaiseInternalInconsistency(FNFormat("Invalid parameter not satisfying: %@", "[_sceneLayoutTransaction isTransitioning] == NO"));
    _tearDownForceObserver();
}

// Needs the object to be owned by a shared_ptr already, so it can't be used in the constructor or
// the destructor.
std::shared_ptr<HTSwitcherForcePressSystemGestureTransaction> HTSwitcherForcePressSystemGestureTransaction::self()
{
    return std::static_pointer_cast<HTSwitcherForcePressSystemGestureTransaction>(shared_from_this());
}

void HTSwitcherForcePressSystemGestureTransaction::_begin()
{
    // The milestone and the child go in before the base begins, so the transaction has something
    // to wait for from the start.
    addMilestone(kTrackingMilestone);
    HTSwitcherSetOrientationLockedForReason(true, HTSwitcherPresentationOrientationLockReason);
    // Remembers that the lock is held, so that _releaseOrientationLock gives it back once.
    orientationLocked_ = true;
    sceneLayoutTransaction_ = std::make_shared<HTSceneLayoutWorkspaceTransaction>(transitionRequest());
    sceneLayoutTransaction_->setDelegate(std::static_pointer_cast<HTSceneLayoutWorkspaceTransactionDelegate>(self()));
    sceneLayoutTransaction_->setOptions(6);
    addChildTransaction(sceneLayoutTransaction_);
    HTSystemGestureWorkspaceTransaction::_begin();
}

void HTSwitcherForcePressSystemGestureTransaction::_setupAnimation()
{
    presentAnimationController_ = std::make_shared<HTUIPresentSwitcherAnimationController>(transitionRequest(), true);
    presentAnimationController_->addObserver(std::static_pointer_cast<GWTransactionObserver>(self()));
    // Decides whether sideways travel moves the cards at all. When it is false, isPanning_ stays
    // false and the translation passed on is 0.
    canPan_ = presentAnimationController_->canTransitionWithTranslation();
}

void HTSwitcherForcePressSystemGestureTransaction::_beginAnimation()
{
    addChildTransaction(presentAnimationController_);
}

// The layout view's frame in window coordinates, to compare with the finger's travel; empty while
// there is no view.
FNRect HTSwitcherForcePressSystemGestureTransaction::_layoutFrameInWindow() const
{
    const auto& controller = layoutController();
    auto view = controller ? controller->view() : nullptr;
    if (!view)
        return {};
    auto parent = view->superview();
    return parent ? parent->convertRectToView(view->frame(), nullptr) : view->frame();
}

// Never 0 or less: callers divide by it, so a missing view gives 1.
double HTSwitcherForcePressSystemGestureTransaction::_layoutWidth() const
{
    const double width = _layoutFrameInWindow().size.width;
    return width > 0 ? width : 1;
}

// Two turns cancel out. A right-to-left layout in orientation 1 is mirrored, a left-to-right one
// in orientation 2 is too, but right-to-left in orientation 2 is not.
bool HTSwitcherForcePressSystemGestureTransaction::_mirrored() const
{
    // Travel and throws count from the leading edge: from the right in a right-to-left layout, and
    // turned over again upside down.
    return (PWApplication::userInterfaceLayoutDirection() == 1) != (activeOrientation() == 2);
}

void HTSwitcherForcePressSystemGestureTransaction::systemGestureStateChanged(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    HTSystemGestureLog(HTAppSwitcherSystemGestureLogCategory, "<HTSwitcherForcePressSystemGestureTransaction [%p]> %@", static_cast<const void*>(this),
                       FNFormat("gesture: %p state: %@", static_cast<const void*>(recognizer.get()), PWGestureRecognizerStateName(recognizer->state())));
    switch (recognizer->state()) {
    case PWGestureRecognizerState::Began:
        // Makes the card glide to the finger again before it follows directly.
        didAnimateToInitialPosition_ = false;
        if (switcherSettings_->playInitialHaptic())
            PWHapticFeedbackEngine::sharedInstance()->actuateFeedback(0);
        if (switcherSettings_->canPop() && !forceObserver_) {
            // Created and registered before the first force goes in, so that a report of that
            // force can already reach interactionProgressDidUpdate.
            forceObserver_ = std::make_shared<PWPreviewForceInteractionProgress>(recognizer->view(), 3, 0);
            forceObserver_->setRespectsSystemGestureTouchFiltering(false);
            forceObserver_->setCompletesAtTargetState(false);
            forceObserver_->addProgressObserver(std::static_pointer_cast<PWInteractionProgressObserver>(self()));
            forceObserver_->_updateWithForce(recognizer->_maximumForceOfTouches());
        }
        break;
    case PWGestureRecognizerState::Changed:
        // The force arrives with the finger's changes; a pop ends the interaction before the travel counts.
        if (forceObserver_)
            forceObserver_->_updateWithForce(recognizer->_maximumForceOfTouches());
        _updateInteractionProgressWithGesture(recognizer);
        break;
    case PWGestureRecognizerState::Ended:
        _endInteractionWithGesture(recognizer);
        break;
    case PWGestureRecognizerState::Cancelled:
    case PWGestureRecognizerState::Failed:
        _cancelInteractionWithGesture();
        break;
    default:
        break;
    }
}

// Turns the finger's place into progress that rises to the commit point and falls again behind it.
// With a width of 400, a commit fraction of 0.8 (320 points) and translateProgress 0.5, travel of
// 80 gives 0.5 * sqrt(80/320) = 0.25, travel of 320 the peak of 0.5, travel of 360 gives 0.5 *
// sqrt(1 - 40/80), about 0.35, and 400 gives 0. The square root makes the first points of travel
// count most.
float HTSwitcherForcePressSystemGestureTransaction::_currentProgressForGesture(const PWGestureRecognizer& recognizer, float& raw,
                                                                                float& normalized)
{
    const auto& controller = layoutController();
    auto view = controller ? controller->view() : nullptr;
    const double width = _layoutWidth();
    const float tp = switcherSettings_->translateProgress();
    double travel = view ? recognizer.locationInView(view).x : recognizer.locationInView(nullptr).x;
    // Travel is measured from the leading edge. Both turns may apply, and then they cancel.
    if ((PWApplication::userInterfaceLayoutDirection() == 1))
        travel = width - travel;
    if (activeOrientation() == 2)
        travel = width - travel;
    raw = static_cast<float>(travel / width);
    // Once the glide has begun and the finger is past the minimum, the limit goes, so the card can
    // follow the finger all the way back to the edge.
    if (didAnimateToInitialPosition_ && raw > switcherSettings_->minTranslation())
        minNormalizedTranslation_ = 0;
    normalized = std::min(1.0f, std::max(minNormalizedTranslation_, raw));
    // Keeps both divisions below defined. The upper bound is held at 1 or more because std::clamp
    // needs its low bound not to exceed the high one, and the width may be the fallback of 1.
    const double commit = std::clamp(width * commitFraction(*switcherSettings_), 1.0, std::max(1.0, width - 1));
    double floor = 0;
    double fraction = 0;
    if (travel < commit) {
        // Progress for travel at the minimum, so a finger nearer the edge doesn't shrink it
        // further. A minimum of 0.1 in the example above gives 0.5 * sqrt(40/320), about 0.18.
        floor = tp * std::sqrt(width * minNormalizedTranslation_ / commit);
        fraction = travel / commit;
    } else {
        fraction = 1 - (travel - commit) / std::max(1.0, width - commit);
    }
    // Travel outside the view can make the fraction negative, which must not reach the square
    // root.
    return static_cast<float>(std::min(1.0, std::max(floor, tp * std::sqrt(std::max(0.0, fraction)))));
}

// Scales the force so that full pressure arrives at the floor _currentProgressForGesture uses for
// small travel: with a minimum of 0.1, a commit fraction of 0.8 and a maximum of 0.5, both give
// about 0.18. The card therefore doesn't jump when the finger takes over from the force. Once the
// minimum has dropped to 0, so does this value.
float HTSwitcherForcePressSystemGestureTransaction::_currentProgressForForceObserverWithMaxProgress(
    const PWPreviewForceInteractionProgress& forceObserver, float maxProgress) const
{
    const double width = _layoutWidth();
    const double value = forceObserver.percentComplete() * maxProgress *
                         std::sqrt(width * minNormalizedTranslation_ / (width * commitFraction(*switcherSettings_)));
    return static_cast<float>(std::clamp(value, 0.0, 1.0));
}

// Stores parameters, velocity and isPanning_ for one input, either the gesture or the force; it
// moves nothing on screen. Callers pass the result on themselves.
void HTSwitcherForcePressSystemGestureTransaction::_noteInteractionProgressWithGestureOrForceObserver(
    const std::shared_ptr<PWGestureRecognizer>& recognizer, const std::shared_ptr<PWPreviewForceInteractionProgress>& forceObserver)
{
    float raw = 0;
    // The force has no position, so the translation noted last is the starting value.
    float normalized = currentTransitionParameters_.initialItemTranslation;
    float progress = 0;
    if (recognizer)
        progress = _currentProgressForGesture(*recognizer, raw, normalized);
    else if (forceObserver)
        progress = _currentProgressForForceObserverWithMaxProgress(*forceObserver, switcherSettings_->translateProgress());
    currentTransitionParameters_.progress = progress;
    // The corners reach their full rounding when progress reaches translateProgress, ahead of the
    // progress itself: 0.25 of 0.5 gives 0.5.
    currentTransitionParameters_.cornerRadiusProgress = std::min(1.0f, progress / switcherSettings_->translateProgress());
    currentVelocity_ = {0, 0};
    if (auto pan = std::dynamic_pointer_cast<PWPanGestureRecognizer>(recognizer)) {
        currentVelocity_ = pan->velocityInView(nullptr);
        // Turned to match the travel, so a positive x means away from the leading edge in each
        // layout and orientation.
        if (_mirrored())
            currentVelocity_.x = -currentVelocity_.x;
    }
    // Travel must pass the range reserved for the pop. Input from the force leaves the recognizer
    // null and so never counts as panning.
    isPanning_ = recognizer && canPan_ && raw > switcherSettings_->maxPopTranslation();
    // While the force drives the start, small movements of the finger must not shift the card, so
    // the old translation stays.
    if (recognizer && (isPanning_ || !switcherSettings_->forceDrivesInitialProgress()))
        currentTransitionParameters_.initialItemTranslation = normalized;
}

void HTSwitcherForcePressSystemGestureTransaction::_updateInteractionProgressWithGesture(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    if (didPop_)
        return;
    _noteInteractionProgressWithGestureOrForceObserver(recognizer, nullptr);
    HTSystemGestureLog(HTAppSwitcherSystemGestureLogCategory, "Gesture changed percentage: %f", static_cast<double>(currentTransitionParameters_.progress));
    // The finger's values are noted but not shown as long as the force is in charge.
    if (!isPanning_ && switcherSettings_->forceDrivesInitialProgress())
        return;
    _updateInteractionParameters(currentTransitionParameters_);
}

// Reports from the force observer drive the card until the press is complete, which pops the
// switcher open without waiting for the finger to lift. A pan in progress, an earlier pop or a
// report from another observer is ignored.
void HTSwitcherForcePressSystemGestureTransaction::interactionProgressDidUpdate(
    const std::shared_ptr<PWPreviewForceInteractionProgress>& progress)
{
    if (progress != forceObserver_ || isPanning_ || didPop_)
        return;
    if (progress->percentComplete() < 1) {
        if (switcherSettings_->forceDrivesInitialProgress()) {
            _noteInteractionProgressWithGestureOrForceObserver(nullptr, progress);
            _updateInteractionParameters(currentTransitionParameters_);
        }
        return;
    }
    // Must be set before the interaction ends below, because that method commits to the switcher
    // on this flag and skips its test of travel and throw. It also makes later gesture states
    // return early.
    didPop_ = true;
    _noteInteractionProgressWithGestureOrForceObserver(nullptr, progress);
    // Translation and velocity of 0 keep the pop from counting as a throw to the next item.
    _endInteractionWithParametersVelocity({1, 1, 0, 0}, {0, 0});
    if (switcherSettings_->playCommitHaptic())
        PWHapticFeedbackEngine::sharedInstance()->actuateFeedback(1);
    _tearDownForceObserver();
}

void HTSwitcherForcePressSystemGestureTransaction::_animateToParameters(HTSwitcherTransitionParameters parameters, unsigned options,
                                                                        std::function<void(bool)> completion)
{
    // The block holds the controller itself, so it doesn't depend on this transaction staying
    // alive.
    auto present = presentAnimationController_;
    PWViewAnimateUsingDefaultTimingWithOptionsAnimationsCompletion(
        options, [present, parameters] { present->setTransitionParameters(parameters); }, std::move(completion));
}

// Shows the parameters in one of three ways: a first glide to the finger, an animated step when
// the commit point for the next item is crossed, or directly in the other cases so the card keeps
// up with the finger.
void HTSwitcherForcePressSystemGestureTransaction::_updateInteractionParameters(HTSwitcherTransitionParameters parameters)
{
    if (!presentAnimationController_)
        return;
    const float commit = switcherSettings_->commitToNextAppTranslation();
    const float translation = canPan_ ? parameters.initialItemTranslation : 0;
    const HTSwitcherTransitionParameters plain{parameters.progress, parameters.cornerRadiusProgress, translation, 0};
    // Past the commit point the card stands out slightly: with a pop scale of 0.9 the progress is
    // multiplied by 1.1, so 0.5 becomes 0.55, and a little dimming is added.
    const HTSwitcherTransitionParameters bumped{parameters.progress * (2 - switcherSettings_->nextAppPopScale()),
                                                parameters.cornerRadiusProgress, translation, 0.1f};
    // The finger may be well away from the card by the time it takes over, so the first update is
    // animated instead of jumping.
    if ((isPanning_ || !switcherSettings_->forceDrivesInitialProgress()) && !didAnimateToInitialPosition_) {
        didAnimateToInitialPosition_ = true;
        std::weak_ptr<HTSwitcherForcePressSystemGestureTransaction> weakSelf = self();
        // The transaction may be gone before the glide ends. The flag set here later lets a
        // release commit even when the translation hasn't passed the minimum itself.
        _animateToParameters(plain, 2, [weakSelf](bool) {
            if (auto strong = weakSelf.lock())
                strong->didFinishAnimatingToInitialPosition_ = true;
        });
        return;
    }
    // Animates just on the crossing. With a commit point of 0.8, moving from 0.79 to 0.81 starts
    // the bump, 0.85 is then set directly with the bumped values, and returning to 0.8 animates
    // back.
    if (!didBump_ && canPan_ && translation > commit) {
        didBump_ = true;
        _animateToParameters(bumped, 4, nullptr);
    } else if (didBump_ && translation <= commit) {
        didBump_ = false;
        _animateToParameters(plain, 4, nullptr);
    } else {
        presentAnimationController_->setTransitionParameters(didBump_ ? bumped : plain);
    }
}

void HTSwitcherForcePressSystemGestureTransaction::_endInteractionWithGesture(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    // A pop has ended the interaction already; ending it twice would start a second closing
    // animation.
    if (didPop_)
        return;
    // Goes first, so that no late force report can change the parameters noted next.
    _tearDownForceObserver();
    _noteInteractionProgressWithGestureOrForceObserver(recognizer, nullptr);
    _endInteractionWithParametersVelocity(currentTransitionParameters_, currentVelocity_);
}

void HTSwitcherForcePressSystemGestureTransaction::_cancelInteractionWithGesture()
{
    if (didPop_)
        return;
    _tearDownForceObserver();
    // Zero travel without a throw stays under the commit limit, so the end method animates back to
    // where the gesture started.
    _endInteractionWithParametersVelocity({0, 0, 0, 0}, {0, 0});
}

// Decides the outcome from where the card would come to rest, then starts the animation that leads
// there. The flags, the follow-up request and the target parameters are all set before any
// animation begins, since the callbacks of those animations and of the layout read them.
void HTSwitcherForcePressSystemGestureTransaction::_endInteractionWithParametersVelocity(HTSwitcherTransitionParameters parameters,
                                                                                         FNPoint velocity)
{
    const FNRect frame = _layoutFrameInWindow();
    const double width = _layoutWidth();
    const float translation = parameters.initialItemTranslation;
    endVelocity_ = velocity;
    // Where the finger's throw would carry the card, decelerating at the normal scroll rate.
    const double acceleration = -1000 * (1 - kNormalDecelerationRate) * 1000;
    // Stopping distance v * v / (2 * a) with the direction kept. The rate of 0.998 gives a
    // deceleration of 2000, so a velocity of 2000 projects 1000, or 500 at a screen scale of 2.
    double projection = (velocity.x > 0 ? 1 : -1) * velocity.x * velocity.x / (-2 * acceleration) / HTScreenScaleOrOne();
    // Forward throws lose a fixed share of the width and can't turn negative: with a width of 400
    // and a setting of 0.1, a throw of 125 counts as 85. Backward throws keep their full length.
    if (velocity.x > 0 && switcherSettings_->additionalThrowDisplacement() > 0)
        projection = std::max(0.0, projection - width * switcherSettings_->additionalThrowDisplacement());
    bool thrownPastEnd = false;
    bool committed = false;
    if (!didPop_) {
        const double end = translation * width + projection;
        thrownPastEnd = end > frame.origin.x + frame.size.width;
        // The resting point alone isn't enough: the card must also have finished its glide or been
        // dragged past the minimum, so a quick flick at the very start opens nothing.
        if (end > frame.origin.x + width * switcherSettings_->minTranslation())
            committed = didFinishAnimatingToInitialPosition_ || translation > switcherSettings_->minTranslation();
    }
    didCommitToSwitcher_ = committed || didPop_;
    // Going to the next item is a stronger form of committing to the switcher, reached by a throw
    // past the far edge or by travel up to the commit point.
    didCommitToNextDisplayItem_ =
        didCommitToSwitcher_ && (thrownPastEnd || translation >= switcherSettings_->commitToNextAppTranslation());
    const bool additional = _requiresAdditionalAnimation();
    _noteDidCommitToActivatingSwitcherDidCommitToNextDisplayItem(didCommitToSwitcher_, didCommitToNextDisplayItem_);
    dismissTransitionRequest_ = _transitionRequestForPresentationWithCommitmentToNextDisplayItem(!additional, didCommitToNextDisplayItem_);
    // For the next item this call comes later, inside the spring of
    // _beginDismissalWithCurrentTranslation.
    if (!didCommitToNextDisplayItem_)
        presentAnimationController_->endInteractionWithCommitment(didCommitToSwitcher_);
    const bool stays = didCommitToSwitcher_ && !didCommitToNextDisplayItem_;
    // Progress, corners and translation end at 1, 1, 0 when the switcher stays open, at 0, 0, 1
    // for the next item, and at 0, 0, 0 when the gesture is abandoned.
    currentTransitionParameters_ = {stays ? 1.0f : 0.0f, stays ? 1.0f : 0.0f, didCommitToNextDisplayItem_ ? 1.0f : 0.0f,
                                    parameters.dimming};
    removeMilestone(kTrackingMilestone);
    if (additional) {
        _beginDismissalWithCurrentTranslation(translation);
    } else if (HTReduceMotionEnabled()) {
        _crossFadeToEndInteraction();
    } else {
        auto present = presentAnimationController_;
        const auto target = currentTransitionParameters_;
        const bool commit = didCommitToSwitcher_;
        // The spring takes the finger's speed without its sign, as the target parameters already
        // give the direction.
        springTo(switcherSettings_->presentAnimationMass(), switcherSettings_->presentAnimationStiffness(),
                 switcherSettings_->presentAnimationDamping(), 0,
                 std::fabs(_initialSpringVelocityForVelocityWithTranslation(endVelocity_, translation)),
                 [present, target] { present->setTransitionParameters(target); },
                 [present, commit](bool) { present->endTransitionWithSuccessCompletion(true, commit, nullptr); });
    }
}

std::shared_ptr<HTMainWorkspaceTransitionRequest>
HTSwitcherForcePressSystemGestureTransaction::_transitionRequestForPresentationWithCommitmentToNextDisplayItem(bool commit, bool toNext)
{
    // Staying in the switcher needs no further transition, so there is no request and the first
    // layout end finishes the transaction.
    if (commit && !toNext)
        return nullptr;
    auto switcher = HTMainSwitcherViewController::sharedInstance();
    // Without a next item the switcher returns to the item it had already chosen.
    if (toNext)
        if (auto next = switcher->nextDisplayItem())
            switcher->setReturnToDisplayItem(next);
    auto request = std::dynamic_pointer_cast<HTMainWorkspaceTransitionRequest>(HTWorkspace::mainWorkspace()->createRequestWithOptions(0));
    if (!request)
        return nullptr;
    switcher->_configureRequestForDismissalWithEventLabel(request, kDismissLabel);
    // The layout's end continues with this transaction's own application context, so the
    // dismissal's target has to be copied into it. A request for an alert is handled there
    // separately.
    if (!request->alertContext() && request->applicationContext())
        transitionRequest()->setApplicationContext(request->applicationContext());
    return request;
}

double HTSwitcherForcePressSystemGestureTransaction::_initialSpringVelocityForVelocityWithTranslation(FNPoint velocity, float) const
{
    // Springs run over a range of 0 to 1, so points a second become widths a second: 800 over a
    // width of 400 is 2.
    return velocity.x / _layoutWidth();
}

// Closes the switcher again from where the finger left it. The present controller is ended as
// unsuccessful while the dismiss controller takes over the card within the same spring.
void HTSwitcherForcePressSystemGestureTransaction::_beginDismissalWithCurrentTranslation(float translation)
{
    dismissAnimationController_ = std::make_shared<HTUIDismissSwitcherAnimationController>(transitionRequest(), FNValue(), true);
    dismissAnimationController_->addObserver(std::static_pointer_cast<GWTransactionObserver>(self()));
    addChildTransaction(dismissAnimationController_);
    const double epsilon = didCommitToNextDisplayItem_ ? switcherSettings_->dismissAnimationEpsilon() : 0.01;
    auto present = presentAnimationController_;
    auto dismiss = dismissAnimationController_;
    const auto target = currentTransitionParameters_;
    const bool toNext = didCommitToNextDisplayItem_;
    // The blocks hold both controllers strongly but the transaction weakly, so it can go away
    // while the spring runs.
    std::weak_ptr<HTSwitcherForcePressSystemGestureTransaction> weakSelf = self();
    springTo(switcherSettings_->dismissAnimationMass(), switcherSettings_->dismissAnimationStiffness(),
             switcherSettings_->dismissAnimationDamping(), epsilon,
             std::fabs(_initialSpringVelocityForVelocityWithTranslation(endVelocity_, translation)),
             [present, dismiss, target, toNext] {
                 if (toNext)
                     present->endInteractionWithCommitment(false);
                 present->endTransitionWithSuccessCompletion(false, false, nullptr);
                 dismiss->setTransitionParameters(target);
             },
             [weakSelf, dismiss](bool) {
                 // The first layout step has to be completed before the dismissal reports its end,
                 // because the dismissal belongs to the second step.
                 if (auto strong = weakSelf.lock())
                     strong->_runPresentLayoutCompletionIfPossible();
                 dismiss->endTransitionWithSuccessCompletion(false, nullptr);
             });
}

void HTSwitcherForcePressSystemGestureTransaction::_crossFadeToEndInteraction()
{
    // The snapshot must be taken before the parameters jump to their final values, as it has to
    // show the old state that fades out over the new one.
    auto imageView = std::make_shared<PWImageView>(HTScreenSnapshotImage());
    presentAnimationController_->setTransitionParameters(currentTransitionParameters_);
    presentAnimationController_->endTransitionWithSuccessCompletion(true, didCommitToSwitcher_, nullptr);
    const auto& controller = layoutController();
    auto view = controller ? controller->view() : nullptr;
    // Without a view the change happens at once; the controller has been ended above in either
    // case, so the transaction still moves on.
    if (!view)
        return;
    imageView->setFrame(view->bounds());
    view->addSubview(imageView);
    PWViewAnimateUsingDefaultTimingWithOptionsAnimationsCompletion(
        PWViewAnimationOptionAllowUserInteraction, [imageView] { imageView->setAlpha(0); },
        [imageView](bool) { imageView->removeFromSuperview(); });
}

// Counts one of three outcomes. The next item is reported just together with a commitment to the
// switcher, which is how the caller sets the two flags.
void HTSwitcherForcePressSystemGestureTransaction::_noteDidCommitToActivatingSwitcherDidCommitToNextDisplayItem(bool switcher, bool next)
{
    const char* outcome = switcher && next ? "KnollShowSwitcher.completion.previousapp"
                          : switcher       ? "KnollShowSwitcher.completion.appswitcher"
                                           : "KnollShowSwitcher.cancelled";
    AGClientSetValueForScalarKey(FNFormat("com.varnel.hearth.multitasking.systemgesture.%@", outcome), 1);
}

void HTSwitcherForcePressSystemGestureTransaction::_tearDownForceObserver()
{
    if (!forceObserver_)
        return;
    // Takes the plain pointer, so this also works from the destructor, where self() would throw.
    forceObserver_->removeProgressObserver(this);
    forceObserver_.reset();
}

void HTSwitcherForcePressSystemGestureTransaction::animationControllerDidFinishAnimation(const std::shared_ptr<HTUIAnimationController>& controller)
{
    if (controller && controller == presentAnimationController_) {
        // A dismissal still depends on the present controller, so a milestone keeps it from
        // completing until the branch below removes it.
        if (_requiresAdditionalAnimation())
            presentAnimationController_->addMilestone(kKeepPresentationAlive);
        else
            _runPresentLayoutCompletionIfPossible();
    } else if (controller && controller == dismissAnimationController_) {
        // Recorded for the case that the layout asks for its second step after the animation has
        // already ended.
        dismissAnimationFinished_ = true;
        _runPresentLayoutCompletionIfPossible();
        _runDismissLayoutCompletionIfPossible();
        presentAnimationController_->removeMilestone(kKeepPresentationAlive);
    }
}

// Parks the layout's completions so that it waits for the animations: the first step belongs to
// the presentation, the second to the dismissal. Later steps have no animation to wait for and
// complete at once.
void HTSwitcherForcePressSystemGestureTransaction::transactionPerformTransitionWithCompletion(const Transaction& transaction,
                                                                                             std::function<void()> completion)
{
    // Another transaction's completion must still be called, or that transaction would hang.
    if (transaction != sceneLayoutTransaction_) {
        if (completion)
            completion();
        return;
    }
    ++layoutStepsSeen_;
    if (layoutStepsSeen_ == 1 && !didPerformPresentLayoutCompletion_) {
        presentLayoutCompletion_ = std::move(completion);
    } else if (layoutStepsSeen_ <= 2) {
        dismissLayoutCompletion_ = std::move(completion);
        // Nothing else would run the completion parked here if the dismissal is already over.
        if (dismissAnimationFinished_) {
            _runPresentLayoutCompletionIfPossible();
            _runDismissLayoutCompletionIfPossible();
        }
    } else if (completion) {
        completion();
    }
}

void HTSwitcherForcePressSystemGestureTransaction::_runPresentLayoutCompletionIfPossible()
{
    if (!presentLayoutCompletion_)
        return;
    didPerformPresentLayoutCompletion_ = true;
    // The member is emptied before the call, so a completion that leads back here finds nothing
    // and can't run twice.
    std::exchange(presentLayoutCompletion_, nullptr)();
}

void HTSwitcherForcePressSystemGestureTransaction::_runDismissLayoutCompletionIfPossible()
{
    if (dismissLayoutCompletion_)
        std::exchange(dismissLayoutCompletion_, nullptr)();
}

// Called at the end of each layout pass. When a follow-up request is waiting, the continuation
// gets the context for a second pass; otherwise it gets null and the transaction settles alerts
// and finishes.
void HTSwitcherForcePressSystemGestureTransaction::transactionDidEndLayoutTransitionWithContinuation(const Transaction& transaction,
                                                                                                    Continuation continuation)
{
    if (transaction != sceneLayoutTransaction_) {
        if (continuation)
            continuation(nullptr, 0);
        return;
    }
    const auto& context = transitionRequest()->applicationContext();
    auto entity = context ? context->entityForLayoutRole(HTLayoutRolePrimary) : nullptr;
    const std::string identifier = entity && entity->identifier() ? *entity->identifier() : std::string("(null)");
    // Taking the request out makes the next call go to the finishing part instead of looping.
    if (auto request = std::exchange(dismissTransitionRequest_, nullptr)) {
        _addAuditHistoryAndDebugLogWithFormat("Layout transition to %@ complete; pending continuation...", identifier);
        if (const auto& alertContext = request->alertContext()) {
            // An alert isn't laid out as an application, so the second pass goes to the home
            // screen and the alert is remembered, to be activated once that pass has ended.
            auto home = HTWorkspaceApplicationTransitionContext::context();
            home->setEntityForLayoutRole(HTWorkspaceHomeScreenEntity::entity(), HTLayoutRolePrimary);
            alertToGoTo_ = alertContext->alertToActivate();
            if (continuation)
                continuation(home, 0);
        } else if (continuation) {
            continuation(transitionRequest()->applicationContext(), 0);
        }
        // The car's screen follows the main screen only when a request of its own runs after.
        auto car = HTAurigaScreenManager::sharedInstanceIfExists();
        if (car && car->isAurigaActive() && didCommitToNextDisplayItem_)
            if (auto workspace = HTWorkspace::mainWorkspace())
                workspace->executeTransitionRequest(workspace->createRequestWithOptions(0));
        return;
    }
    _addAuditHistoryAndDebugLogWithFormat("Layout transition to %@ complete; ending it now.", identifier);
    if (continuation)
        continuation(nullptr, 0);
    auto workspace = HTMainWorkspace::_instanceIfExists();
    auto alertManager = workspace ? workspace->alertManager() : nullptr;
    auto active = alertManager ? alertManager->activeAlert() : nullptr;
    // The remembered alert is brought up unless it is active already. If instead an application is
    // the target and some alert is still active, the other branch queues a change for that alert.
    if (alertManager && alertToGoTo_ && alertToGoTo_->alert() != active) {
        addChildTransaction(std::make_shared<HTAlertChangeTransaction>(alertManager, alertToGoTo_->alert()));
        alertToGoTo_.reset();
    } else if (alertManager && !alertToGoTo_ && active && entity && entity->isApplicationEntity()) {
        addChildTransaction(std::make_shared<HTAlertChangeTransaction>(alertManager, active, false));
    }
    finishWithCompletionType(_requiresAdditionalAnimation() ? -1 : 1);
    // With an application or an alert in front, the home screen's icon views aren't needed any
    // more.
    if (entity && (entity->isApplicationEntity() || entity->isAlertEntity()))
        if (auto ui = HTUIController::sharedInstance())
            ui->tearDownIconListAndBar();
}

void HTSwitcherForcePressSystemGestureTransaction::_releaseOrientationLock()
{
    // Clears the flag while reading it, so finishing and completing can both call this and the
    // lock is given back once.
    if (std::exchange(orientationLocked_, false))
        HTSwitcherSetOrientationLockedForReason(false, HTSwitcherPresentationOrientationLockReason);
}

void HTSwitcherForcePressSystemGestureTransaction::_finishWithCompletionType(int)
{
    _releaseOrientationLock();
    // Covers a finish that comes before the interaction has ended, when the milestone would still
    // hold the transaction open.
    removeMilestone(kTrackingMilestone);
}

void HTSwitcherForcePressSystemGestureTransaction::_didComplete()
{
    // The layout transaction and the controllers may outlive this object through blocks still
    // holding them, so they must stop calling back before it goes.
    if (sceneLayoutTransaction_)
        sceneLayoutTransaction_->setDelegate(nullptr);
    if (presentAnimationController_)
        presentAnimationController_->removeObserver(this);
    if (dismissAnimationController_)
        dismissAnimationController_->removeObserver(this);
    // A transaction failed or interrupted before its layout ended never finished.
    _releaseOrientationLock();
    HTSystemGestureWorkspaceTransaction::_didComplete();
}
