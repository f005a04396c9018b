/*
 * Runs a screen animation as a transaction that first waits for other transactions. The state goes
 * from none through waiting, running and finished to cleaned up, and most steps assert the state
 * they expect. _begin builds the container and gathers the start dependencies; once all are
 * complete the animation is prepared and started, and a subclass reports its commit and then its
 * end. Completion of the transaction cancels whatever has not finished and then cleans up. An
 * optional stepper lets a caller drive the animation by percentage instead of time.
 */
#include "animations/HTUIAnimationController.h"

#include "alerts/HTAlertItemsController.h"
#include "animations/HTAnimationStepper.h"
#include "applications/HTApplication.h"
#include "compositing/LYTransaction.h"
#include "core/HTNotifications.h"
#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "groundwork/GWAnimationSettings.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "stagehand/SHWorkspaceLogger.h"
#include "toolkit/PWView.h"
#include "toolkit/PWWindow.h"
#include "workspace/HTWaitForAppActivationTransaction.h"
#include "workspace/HTWorkspaceApplication.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

namespace {

// Compares by address, so two distinct objects for the same thing count as different.
template <typename T> bool contains(const std::vector<std::shared_ptr<T>>& items, const T* item)
{
    return std::any_of(items.begin(), items.end(), [&](const std::shared_ptr<T>& member) { return member.get() == item; });
}

} // namespace

// Takes a plain integer so that a value outside the named states can still be printed, as its
// number in parentheses.
std::string HTStringFromAnimationState(std::int32_t state)
{
    switch (state) {
    case HTUIAnimationStateNone:
        return "none";
    case HTUIAnimationStateWaiting:
        return "waiting";
    case HTUIAnimationStateRunning:
        return "running";
    case HTUIAnimationStateFinished:
        return "finished";
    case HTUIAnimationStateCleanedUp:
        return "cleanedUp";
    default:
        return FNFormat("(%d)", state);
    }
}

HTUIAnimationController::HTUIAnimationController(std::shared_ptr<HTUIAnimationControllerTransitionContextProvider> provider)
    : transitionContextProvider_(std::move(provider))
{
}

HTUIAnimationController::~HTUIAnimationController()
{
    // A destructor cannot throw, so a controller dropped mid-animation is reported in the log;
    // what it still holds is given back all the same.
    if (animationState_ != HTUIAnimationStateNone && animationState_ != HTUIAnimationStateCleanedUp)
        FNLogError(" %s : unexpected animation state : expected=%@ actual=%@", "-[HTUIAnimationController dealloc]",
                   FNFormat("(%@ or %@)", HTStringFromAnimationState(HTUIAnimationStateNone),
                            HTStringFromAnimationState(HTUIAnimationStateCleanedUp)),
                   HTStringFromAnimationState(animationState_));
    // In a destructor the object's dynamic type is already this class, so the name cached by
    // _animationIdentifier() is used, with the base name when none was cached.
    if (_workspaceLogIsOn())
        _writeWorkspaceLog(FNFormat("-[%@ dealloc]", identifier_.empty() ? std::string("HTUIAnimationController") : identifier_));
    if (auto animations = std::exchange(significantAnimations_, nullptr))
        HTNoteSignificantAnimationEnded(animations);
    FNNotificationCenter::defaultCenter()->removeObserver(this);
    if (transitionContainer_)
        transitionContainer_->removeFromSuperview();
}

// Logging and assertions

bool HTUIAnimationController::_workspaceLogIsOn()
{
    // Matches the level 3 that _writeWorkspaceLog writes at. Callers ask first, which spares them
    // building the line when it would not be logged.
    return SHWorkspaceLogger::sharedInstance()->level() > 2;
}

void HTUIAnimationController::_writeWorkspaceLog(const std::string& line)
{
    SHWorkspaceLogger::sharedInstance()->logAtLevel(3, "", line);
}

void HTUIAnimationController::_assertAnimationState(const char* operation,
                                                    std::initializer_list<HTUIAnimationState> expected) const
{
    if (std::find(expected.begin(), expected.end(), animationState_) != expected.end())
        return;
    // Several expected states are joined and bracketed: waiting and running become "(waiting or
    // running)", while a single state stays bare.
    std::string expectedText;
    for (HTUIAnimationState state : expected)
        expectedText += (expectedText.empty() ? "" : " or ") + HTStringFromAnimationState(state);
    if (expected.size() > 1)
        expectedText = "(" + expectedText + ")";
    FNRaiseInternalInconsistency(FNFormat(" %s : unexpected animation state : expected=%@ actual=%@",
                                          FNFormat("-[HTUIAnimationController %s]", operation), expectedText,
                                          HTStringFromAnimationState(animationState_)));
}

const std::string& HTUIAnimationController::_animationIdentifier() const
{
    // Cached on first use, so the reason given to the alert controller in _begin is the same
    // string that withdraws it in __cleanupAnimation.
    if (identifier_.empty())
        identifier_ = className();
    return identifier_;
}

bool HTUIAnimationController::_isNullAnimation() const
{
    // True only for this exact class, whose _startAnimation commits and finishes at once; an
    // instance of a subclass gives false.
    return typeid(*this) == typeid(HTUIAnimationController);
}

std::shared_ptr<GWTransactionObserver> HTUIAnimationController::_selfObserver()
{
    // Needs the controller to be owned by a shared_ptr. Removal passes the raw base pointer
    // instead, which also works where shared_from_this cannot be used.
    return std::dynamic_pointer_cast<GWTransactionObserver>(shared_from_this());
}

// What it animates

std::shared_ptr<PWView> HTUIAnimationController::containerView() const
{
    return transitionContainer_;
}

HTUIAnimationController::Apps HTUIAnimationController::activatingApps() const
{
    return transitionContextProvider_ ? transitionContextProvider_->activatingApps() : Apps{};
}

HTUIAnimationController::Apps HTUIAnimationController::deactivatingApps() const
{
    return transitionContextProvider_ ? transitionContextProvider_->deactivatingApps() : Apps{};
}

std::shared_ptr<HTWorkspaceApplication> HTUIAnimationController::activatingApp() const
{
    auto apps = activatingApps();
    return apps.empty() ? nullptr : apps.front();
}

std::shared_ptr<HTWorkspaceApplication> HTUIAnimationController::deactivatingApp() const
{
    auto apps = deactivatingApps();
    return apps.empty() ? nullptr : apps.front();
}

bool HTUIAnimationController::animating() const
{
    // Waiting for the start dependencies already counts as animating.
    return animationState_ == HTUIAnimationStateWaiting || animationState_ == HTUIAnimationStateRunning;
}

bool HTUIAnimationController::waitingToStart() const
{
    return animationState_ == HTUIAnimationStateWaiting;
}

bool HTUIAnimationController::isFinishedAnimating() const
{
    return animationState_ == HTUIAnimationStateFinished || animationState_ == HTUIAnimationStateCleanedUp;
}

std::vector<std::shared_ptr<PWView>> HTUIAnimationController::_viewsForAnimationStepping()
{
    // The default steps the whole transition window, and without a window nothing is stepped.
    if (auto window = _getTransitionWindow())
        return {window};
    return {};
}

void HTUIAnimationController::_setHidden(bool hidden)
{
    if (transitionContainer_)
        transitionContainer_->setHidden(hidden);
}

std::shared_ptr<GWTransaction>
HTUIAnimationController::__waitForAppActivationTransactionForApplication(const std::shared_ptr<HTApplication>& application)
{
    return std::make_shared<HTWaitForAppActivationTransaction>(application, true);
}

// Begin

void HTUIAnimationController::_begin()
{
    // A controller can begin only once, because no path leads back to the none state.
    _assertAnimationState("_begin", {HTUIAnimationStateNone});
    _animationIdentifier();
    addMilestone(HTUIAnimationControllerAnimatingMilestone);

    transitionWindow_ = _getTransitionWindow();
    transitionContainer_ = std::make_shared<PWView>(transitionWindow_ ? transitionWindow_->bounds() : FNRect{});
    transitionContainer_->setUserInteractionEnabled(false);
    // The container stays hidden while the observers are told and the stepper takes hold of the
    // views; _setHidden(false) shows it afterwards.
    transitionContainer_->setHidden(true);
    if (transitionWindow_)
        transitionWindow_->addSubview(transitionContainer_);

    const bool willAnimate = _willAnimate();
    if (willAnimate) {
        // Both of these are taken only for an animation that will really run. The significant
        // animation token is returned once, by cleanup or else by the destructor.
        significantAnimations_ = HTNoteSignificantAnimationBegun();
        HTAlertItemsController::sharedInstance()->setForceAlertsToPendForReason(true, _animationIdentifier());
    }
    _logOperation("_begin", "willAnimate: %@", willAnimate ? "YES" : "NO");
    auto self = _self();
    _enumerateAnimationObserversWithBlock(
        [&](HTUIAnimationControllerObserver& observer) { observer.animationControllerWillBeginAnimation(self, willAnimate); });
    if (needsLYTransactionActivate_)
        LYTransaction::activate();

    // While this flag is set, _addStartTransactionDependency only records a dependency. The loop
    // further down begins them together, after _setupStartDependencies has had its say.
    settingUpInitialStartDependencies_ = true;
    if (stepper_)
        for (const auto& view : _viewsForAnimationStepping()) {
            stepper_->startSteppingAnimationsInView(view);
            _addAuditHistory(FNFormat("Stepping animations in view: %@", GWDescriptionBuilder::descriptionForObject(view.get())));
        }
    _setHidden(false);
    PWWindow::_synchronizeDrawing();
    _willSetupStartDependencies();

    std::vector<std::shared_ptr<HTApplication>> watched;
    // Entities without an application are skipped and each application is kept once, so the later
    // comparison by size is meaningful.
    for (const auto& entity : _animationProgressDependencies())
        if (auto application = entity ? entity->application() : nullptr; application && !contains(progressDependencies_, application.get()))
            progressDependencies_.push_back(application);
    watched = progressDependencies_;

    const Apps activating = activatingApps();
    if (!activating.empty() && _waitsForApplicationActivationIfNecessary()) {
        for (const auto& entity : activating) {
            auto application = entity ? entity->application() : nullptr;
            if (!application)
                continue;
            if (!contains(watched, application.get()))
                watched.push_back(application);
            // One wait per activating entity with an application. It is kept in two lists: as a
            // start dependency, and as an activation wait so that its completion can be told
            // apart.
            auto wait = __waitForAppActivationTransactionForApplication(application);
            waitForActivationDependencies_.push_back(wait);
            _addStartTransactionDependency(wait);
        }
    }
    if (!progressDependencies_.empty() && __wantsInitialProgressStateChange())
        _applicationDependencyStateChanged();
    _setupStartDependencies();
    settingUpInitialStartDependencies_ = false;
    _willBeginWaitingForStartDependencies();
    // Iterates over a copy because beginning a dependency can call back into this controller and
    // change the list. One that completes during the loop finds the state still at none and starts
    // nothing; the evaluation after the state change picks it up.
    for (const auto& dependency : std::vector(startDependencies_))
        _startMonitoringStartDependency(dependency);
    animationState_ = HTUIAnimationStateWaiting;
    // With no dependencies, or with all of them complete, the animation starts here, and it may
    // even finish before this call returns.
    __evaluateStartDependencies();

    if (!waitForActivationDependencies_.empty() && !progressDependencies_.empty()) {
        std::vector<std::shared_ptr<HTApplication>> activatingApplications;
        for (const auto& entity : activating)
            if (auto application = entity ? entity->application() : nullptr)
                activatingApplications.push_back(application);
        // Equal sizes plus containment mean the same set. If A and B are activating but only A is
        // a progress dependency, the sizes 2 and 1 differ and the assertion fails.
        const bool same = activatingApplications.size() == progressDependencies_.size() &&
                          std::all_of(activatingApplications.begin(), activatingApplications.end(),
                                      [&](const auto& application) { return contains(progressDependencies_, application.get()); });
        FN_ASSERT(same, "Animation progress dependency was not the same as the activating app.");
    }
    // An animation that already finished during the evaluation above needs no activation news, so
    // nothing is registered for it.
    if (!watched.empty() && animationState_ != HTUIAnimationStateFinished) {
        observingActivation_ = true;
        // The block holds the controller weakly, so a registration does not keep it alive.
        std::weak_ptr<HTUIAnimationController> weakSelf = self;
        for (const auto& application : watched)
            FNNotificationCenter::defaultCenter()->addObserverForName(
                weakSelf, HTApplicationActivationStateDidChange, application, nullptr, [weakSelf](const auto&) {
                    if (auto strong = weakSelf.lock())
                        strong->_applicationActivationStateDidChange();
                });
    }
    GWTransaction::_begin();
}

void HTUIAnimationController::_startMonitoringStartDependency(const std::shared_ptr<GWTransaction>& dependency)
{
    if (_workspaceLogIsOn())
        _writeWorkspaceLog(FNFormat("Monitoring animation start dependency: %@", dependency));
    dependency->addObserver(_selfObserver());
    // A dependency may be running already, started by someone else, and is then only observed.
    if (!dependency->isRunning())
        dependency->begin();
}

// Start dependencies

void HTUIAnimationController::_addStartTransactionDependency(const std::shared_ptr<GWTransaction>& dependency)
{
    if (!dependency)
        return;
    dependency->addObserver(_selfObserver());
    startDependencies_.push_back(dependency);
    for (const auto& logger : _debugLoggers())
        dependency->_addDebugLogger(logger);
    // After the initial setup a dependency added while waiting has missed the loop in _begin, so
    // it is begun here.
    if (!settingUpInitialStartDependencies_ && animationState_ == HTUIAnimationStateWaiting)
        _startMonitoringStartDependency(dependency);
}

void HTUIAnimationController::_removeStartTransactionDependency(const std::shared_ptr<GWTransaction>& dependency)
{
    if (!dependency)
        return;
    auto found = std::find(startDependencies_.begin(), startDependencies_.end(), dependency);
    if (found == startDependencies_.end())
        return;
    dependency->removeObserver(static_cast<GWTransactionObserver*>(this));
    startDependencies_.erase(found);
    // The removed dependency may have been the last one outstanding, in which case the animation
    // starts from inside this call.
    __evaluateStartDependencies();
}

// Puts the dependency at the far end of the chain. If this controller waits on controller A, and A
// on controller B, it lands on B, which waits on no other controller. Where the chain branches,
// each such end receives it, and with no controllers in the chain this one takes it itself.
void HTUIAnimationController::_prependStartTransactionDependency(const std::shared_ptr<GWTransaction>& dependency)
{
    if (!dependency)
        return;
    bool placed = false;
    if (!startDependencies_.empty())
        _recursivelyEnumerateStartAnimationDependenciesWithBlock([&](const std::shared_ptr<HTUIAnimationController>& controller) {
            if (!controller->_hasAnimationStartDependency()) {
                controller->_addStartTransactionDependency(dependency);
                placed = true;
            }
        });
    if (!placed)
        _addStartTransactionDependency(dependency);
}

bool HTUIAnimationController::_hasAnimationStartDependency() const
{
    return std::any_of(startDependencies_.begin(), startDependencies_.end(), [](const auto& dependency) {
        return dynamic_cast<HTUIAnimationController*>(dependency.get()) != nullptr;
    });
}

void HTUIAnimationController::_recursivelyEnumerateStartAnimationDependenciesWithBlock(
    const std::function<void(const std::shared_ptr<HTUIAnimationController>&)>& block) const
{
    std::vector<std::shared_ptr<HTUIAnimationController>> stack;
    std::vector<const HTUIAnimationController*> visited;
    for (const auto& dependency : startDependencies_)
        if (auto controller = std::dynamic_pointer_cast<HTUIAnimationController>(dependency))
            stack.push_back(controller);
    while (!stack.empty()) {
        auto controller = stack.back();
        stack.pop_back();
        // A controller reached along two paths is handled once, and a cycle comes to an end.
        if (std::find(visited.begin(), visited.end(), controller.get()) != visited.end())
            continue;
        visited.push_back(controller.get());
        // The inner controllers are collected before the block runs, so the block may add
        // dependencies to this controller without disturbing the loop.
        for (const auto& dependency : controller->startDependencies_)
            if (auto inner = std::dynamic_pointer_cast<HTUIAnimationController>(dependency))
                stack.push_back(inner);
        if (block)
            block(controller);
    }
}

bool HTUIAnimationController::_isActivationWait(const GWTransaction* transaction) const
{
    return std::any_of(waitForActivationDependencies_.begin(), waitForActivationDependencies_.end(),
                       [&](const auto& wait) { return wait.get() == transaction; });
}

void HTUIAnimationController::transactionDidComplete(const std::shared_ptr<GWTransaction>& transaction)
{
    // Completions of transactions that are not start dependencies, or no longer are, are ignored.
    if (!transaction || !contains(startDependencies_, transaction.get()))
        return;
    transaction->removeObserver(static_cast<GWTransactionObserver*>(this));
    // Subclasses hear of a completed dependency only while waiting, and not of activation waits,
    // which are this class's own bookkeeping. The flag passed on is false for a failed dependency.
    if (animationState_ == HTUIAnimationStateWaiting && !_isActivationWait(transaction.get()))
        _startTransactionDependencyDidComplete(transaction, !transaction->isFailed());
    __evaluateStartDependencies();
}

bool HTUIAnimationController::__animationShouldStart() const
{
    if (animationState_ != HTUIAnimationStateWaiting)
        return false;
    // Asks only for completion, so a dependency that completed with a failure does not hold the
    // animation back. An empty list gives true.
    for (const auto& dependency : startDependencies_)
        if (!dependency->isComplete())
            return false;
    return true;
}

void HTUIAnimationController::__evaluateStartDependencies()
{
    // An interrupted or failed controller only waits for its cancellation: the dependencies it
    // interrupted complete on the way, and must not start the animation.
    if (isInterrupted() || isFailed())
        return;
    if (animationState_ == HTUIAnimationStateWaiting && __animationShouldStart()) {
        // The state is still waiting during _prepareAnimation, and __startAnimation asserts that.
        // An override that ends the animation here, or removes a dependency and so triggers
        // another evaluation, would make that assertion raise.
        _prepareAnimation();
        __startAnimation();
    }
}

// The animation

void HTUIAnimationController::__startAnimation()
{
    _assertAnimationState("__startAnimation", {HTUIAnimationStateWaiting});
    // Set before the hook because _startAnimation may commit and finish synchronously, and the
    // commit asserts the running state.
    animationState_ = HTUIAnimationStateRunning;
    _startAnimation();
}

void HTUIAnimationController::_startAnimation()
{
    // The order matters: the commit is accepted only while running, and the finish call ends that
    // state.
    _noteAnimationDidCommitWithSettings(false, nullptr);
    _noteAnimationDidFinish();
}

void HTUIAnimationController::_noteAnimationDidCommitWithSettings(bool committed,
                                                                  const std::shared_ptr<const GWAnimationSettings>& settings)
{
    _assertAnimationState("_noteAnimationDidCommit:withSettings:", {HTUIAnimationStateRunning});
    // Taken out before it is called, so the block runs at most once, whether from here or from a
    // cancellation.
    if (auto block = std::exchange(commitBlock_, nullptr))
        block(committed, settings);
    _logOperation("_noteAnimationDidCommit:withSettings:", "duration: %.3f; delay: %.3f", settings ? settings->duration() : 0.0,
                  settings ? settings->delay() : 0.0);
}

void HTUIAnimationController::_noteAnimationDidFinish()
{
    __noteAnimationDidTerminateWithSuccess(true);
}

void HTUIAnimationController::_noteAnimationDidFail()
{
    __noteAnimationDidTerminateWithSuccess(false);
}

void HTUIAnimationController::__noteAnimationDidTerminateWithSuccess(bool success)
{
    // A late report, such as a stepper completion arriving after a cancellation, is dropped here
    // instead of raising. Ending from waiting is allowed, so an animation can fail before it has
    // started.
    if (isFinishedAnimating())
        return;
    _assertAnimationState("__noteAnimationDidTerminateWithSuccess:", {HTUIAnimationStateWaiting, HTUIAnimationStateRunning});
    // The state changes before the observers are told because the notification asserts it. The
    // milestone added in _begin is removed last, after they have heard.
    animationState_ = HTUIAnimationStateFinished;
    _logOperation("__noteAnimationDidTerminateWithSuccess:", success ? "Animation succeeded." : "Animation failed.");
    _notifyObserversOfAnimationCompletion();
    removeMilestone(HTUIAnimationControllerAnimatingMilestone);
}

void HTUIAnimationController::_noteAnimationDidRevealApplication()
{
    auto self = _self();
    _enumerateAnimationObserversWithBlock(
        [&](HTUIAnimationControllerObserver& observer) { observer.animationControllerDidRevealApplication(self); });
}

void HTUIAnimationController::_notifyObserversOfAnimationCompletion()
{
    _assertAnimationState("_notifyObserversOfAnimationCompletion", {HTUIAnimationStateFinished, HTUIAnimationStateCleanedUp});
    // Both the normal end and the cancellation in _willComplete come through here, and the flag
    // keeps observers from hearing twice.
    if (didNotifyObserversOfCompletion_)
        return;
    didNotifyObserversOfCompletion_ = true;
    auto self = _self();
    _enumerateAnimationObserversWithBlock(
        [&](HTUIAnimationControllerObserver& observer) { observer.animationControllerDidFinishAnimation(self); });
}

void HTUIAnimationController::_enumerateAnimationObserversWithBlock(
    const std::function<void(HTUIAnimationControllerObserver&)>& block)
{
    _enumerateObserversWithBlock([&](const std::shared_ptr<GWTransactionObserver>& observer) {
        // The transaction keeps one list for all its observers; those that do not implement the
        // animation interface are passed over.
        if (auto animationObserver = dynamic_cast<HTUIAnimationControllerObserver*>(observer.get()))
            block(*animationObserver);
    });
}

// Completion and cleanup

void HTUIAnimationController::_willComplete()
{
    GWTransaction::_willComplete();
    // A transaction can complete with its animation still pending, for instance after an
    // interruption. Cancelling moves the state to finished, which __cleanupAnimation requires.
    if (isFinishedAnimating())
        return;
    _logOperation("_willComplete", "Canceling animation");
    __cancelAnimation();
    _notifyObserversOfAnimationCompletion();
}

void HTUIAnimationController::__cancelAnimation()
{
    animationState_ = HTUIAnimationStateFinished;
    // A commit block that never ran is told false, so whoever waits for the commit still gets an
    // answer.
    if (auto block = std::exchange(commitBlock_, nullptr))
        block(false, nullptr);
    _cancelAnimation();
}

void HTUIAnimationController::_didComplete()
{
    // Cleanup comes before the base class's completion work, so it is over by the time that runs.
    __cleanupAnimation();
    GWTransaction::_didComplete();
}

void HTUIAnimationController::__cleanupAnimation()
{
    _assertAnimationState("__cleanupAnimation", {HTUIAnimationStateFinished});
    _setHidden(true);
    if (transitionContainer_)
        transitionContainer_->removeFromSuperview();
    if (stepper_)
        stepper_->invalidate();
    // The list itself is kept, but the dependencies can no longer call back into this controller
    // or run their completion blocks.
    for (const auto& dependency : startDependencies_) {
        dependency->removeObserver(static_cast<GWTransactionObserver*>(this));
        dependency->setCompletionBlock(nullptr);
    }
    // The subclass hook runs with the state still at finished. The container has left its
    // superview but is still held, so containerView() remains usable there.
    _cleanupAnimation();
    FNNotificationCenter::defaultCenter()->removeObserver(this);
    observingActivation_ = false;
    HTAlertItemsController::sharedInstance()->setForceAlertsToPendForReason(false, _animationIdentifier());
    if (auto animations = std::exchange(significantAnimations_, nullptr))
        HTNoteSignificantAnimationEnded(animations);
    PWWindow::_synchronizeDrawing();
    animationState_ = HTUIAnimationStateCleanedUp;
}

void HTUIAnimationController::_didInterruptWithReason(const std::string& reason)
{
    GWTransaction::_didInterruptWithReason(reason);
    // Works on a copy since an interruption can call back and alter the list. Dependencies that
    // are complete, not running or already interrupted are left alone.
    for (const auto& dependency : std::vector(startDependencies_))
        if (!dependency->isComplete() && dependency->isRunning() && !dependency->isInterrupted())
            dependency->interruptWithReason(reason);
}

void HTUIAnimationController::_addDebugLogger(const std::shared_ptr<GWDebugLogger>& logger)
{
    GWTransaction::_addDebugLogger(logger);
    // Covers the dependencies known now; later ones receive the loggers in
    // _addStartTransactionDependency.
    for (const auto& dependency : startDependencies_)
        dependency->_addDebugLogger(logger);
}

void HTUIAnimationController::_applicationActivationStateDidChange()
{
    // Copied first because _applicationDependencyStateChanged and the waits themselves can call
    // back into the controller. A change in one watched application updates every manual wait,
    // each with its own application's state.
    auto waits = waitForActivationDependencies_;
    if (!progressDependencies_.empty())
        _applicationDependencyStateChanged();
    for (const auto& wait : waits)
        if (auto manual = std::dynamic_pointer_cast<HTWaitForAppActivationTransaction>(wait); manual && manual->isManualListener())
            manual->noteActivationStateChanged(manual->application()->activationState());
}

// Stepping

void HTUIAnimationController::enableSteppingWithAnimationSettings(std::shared_ptr<const GWAnimationSettings> settings)
{
    // The first settings win, and later calls change nothing. Stepping has to be enabled before
    // _begin, which is where the stepper is attached to the views.
    if (!stepper_)
        stepper_ = std::make_shared<HTAnimationStepper>(std::move(settings));
}

bool HTUIAnimationController::isStepped() const
{
    return stepper_ != nullptr;
}

float HTUIAnimationController::stepPercentage() const
{
    return stepper_ ? stepper_->stepPercentage() : 0.0f;
}

void HTUIAnimationController::setStepPercentage(float percentage)
{
    // Without a stepper the animation runs on its own time and the percentage is discarded.
    if (!stepper_)
        return;
    _setInteractiveApplicationTransitionAnimationPercentage(percentage);
    stepper_->setStepPercentage(percentage);
}

void HTUIAnimationController::finishSteppingForwardToEnd()
{
    _finishSteppingTowards(true);
}

void HTUIAnimationController::finishSteppingBackwardToStart()
{
    _finishSteppingTowards(false);
}

void HTUIAnimationController::_finishSteppingTowards(bool forward)
{
    if (!stepper_)
        return;
    // Read before the stepper is told to finish, as the transition needs the place it starts from.
    const double p = stepper_->stepPercentage();
    const double d = stepper_->duration();
    const std::string operation = forward ? "finishSteppingForwardToEnd" : "finishSteppingBackwardToStart";
    // The time left is in proportion to the distance left. At 0.25 of a 0.4 s animation, going
    // forward takes 0.3 s and going back takes 0.1 s.
    _animateInteractiveApplicationTransitionFromPercentageToPercentageWithSettings(
        p, forward ? 1.0 : 0.0, GWAnimationSettings::settingsWithDuration((forward ? 1.0 - p : p) * d));
    _addAuditHistory(operation);
    // The completion handed to the stepper holds the controller weakly, because the controller
    // owns the stepper and a strong capture could form a cycle.
    std::weak_ptr<HTUIAnimationController> weakSelf = _self();
    // Stepped back to its start the animation still ends successfully; the owner decides what
    // that means.
    auto completion = [weakSelf, operation](bool finished) {
        auto self = weakSelf.lock();
        if (!self)
            return;
        // An unfinished run is only noted in the history. The state does not change, so some other
        // call has to end the animation.
        if (finished)
            self->_noteAnimationDidFinish();
        else
            self->_addAuditHistory(operation + " didn't complete!");
    };
    if (forward)
        stepper_->finishSteppingForwardToEndWithCompletion(completion);
    else
        stepper_->finishSteppingBackwardToStartWithCompletion(completion);
}

FNValue::Dictionary HTUIAnimationController::_customizedDescriptionProperties() const
{
    // Starts from the transaction's own properties, so the two entries below add to them and
    // replace any under the same keys.
    FNValue::Dictionary properties = GWTransaction::_customizedDescriptionProperties();
    properties["animationState"] = FNValue(HTStringFromAnimationState(animationState_));
    properties["stepped"] = FNValue(stepper_ != nullptr);
    return properties;
}
