/*
 * Steps a folder animation through prepare, setFraction, animate and cleanup, leaving the visible
 * work to the underscored virtual methods. While the window rotates, and until the block queued
 * after it has run, prepare does nothing, fractions are remembered and animation requests are
 * queued; _windowFinishedRotating then replays them in that order. Each request is a context whose
 * completion runs at most once, when the count of significant animations has run down or when the
 * animator is invalidated. presentationFraction estimates what is on screen from the clock and the
 * central timing.
 */
#include "animations/HTIconAnimator.h"

#include <utility>

#include "animations/HTIconAnimationContext.h"
#include "animations/HTIconAnimatorDelegate.h"
#include "core/HTUIController.h"
#include "core/HTWindow.h"
#include "compositing/LYMediaTimingFunction.h"
#include "foundation/FNClock.h"
#include "foundation/FNFormat.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWAnimationSettings.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTFolderControllerAnimationContext.h"
#include "homescreen/HTFolderView.h"
#include "homescreen/HTIconController.h"
#include "settings/HTAnimationSettings.h"
#include "settings/HTIconAnimationSettings.h"
#include "toolkit/PWWindow.h"

#include <typeinfo>
#include <utility>

HTIconAnimator::HTIconAnimator(std::shared_ptr<HTFolderController> folderController)
    : folderController_(std::move(folderController))
{
    animationContext_ = folderController_->animationContext();
    auto window = animationContext_ ? animationContext_->animationWindow() : nullptr;
    windowIsRotating_ = window && window->isRotating();
    if (windowIsRotating_) {
        // Observed without a strong reference: the block finds the animator through its address
        // only while the observation lives, and the observation dies with the animator.
        rotationObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
            PWWindowDidRotateNotification, window, nullptr, [this](const auto&) { _windowFinishedRotating(); });
    }
}

const std::string& HTIconAnimator::instanceIdentifier() const
{
    // Made once and kept, because typeid in the destructor names the base class and the rotation
    // reason has to be the one prepare used.
    if (instanceIdentifier_.empty())
        instanceIdentifier_ = FNFormat("<%@:%p>", FNClassNameOfType(typeid(*this)), static_cast<const void*>(this));
    return instanceIdentifier_;
}

HTIconAnimator::~HTIconAnimator()
{
    // The observer holds a bare this, so it goes first.
    rotationObservation_.reset();
    _allowRotationOnMainWindowIfNecessary(true);
    _invalidateCompletions();
}

std::weak_ptr<HTIconAnimator> HTIconAnimator::weakSelf()
{
    return std::static_pointer_cast<HTIconAnimator>(shared_from_this());
}

std::shared_ptr<HTFolderView> HTIconAnimator::referenceView() const { return folderController_->contentView(); }

std::shared_ptr<GWUIAnimationFactory> HTIconAnimator::centralAnimationFactory() const
{
    // Several animations of a step use it: made again only when the settings change.
    auto settings = settings_->centralAnimationSettings()->GWAnimationSettings();
    if (!centralAnimationFactory_ || centralAnimationFactory_->settings() != settings)
        centralAnimationFactory_ = GWUIAnimationFactory::factoryWithSettings(std::move(settings));
    return centralAnimationFactory_;
}

std::shared_ptr<HTFolderController> HTIconAnimator::innerFolderControllerIfAnimated() const
{
    return animatesInnerFolderViews_ ? folderController_->innerFolderController() : nullptr;
}

void HTIconAnimator::prepare()
{
    if (invalidated_ || windowIsRotating_ || startAnimationAfterRotationEnds_)
        return;
    _allowRotationOnMainWindowIfNecessary(false);
    // A current page without an icon list is swapped for page 0, unanimated, before the subclass
    // prepares.
    if (!folderController_->doesPageContainIconListView(folderController_->currentPageIndex()))
        folderController_->setCurrentPageIndexAnimated(0, false);
    _prepareAnimation();
    folderController_->willAnimateWithSettings(settings_);
}

void HTIconAnimator::setFraction(float fraction)
{
    shownFraction_ = fraction;
    // -1 tells presentationFraction that no timed animation is on its way.
    animationBegan_ = -1;
    if (invalidated_ || windowIsRotating_ || startAnimationAfterRotationEnds_) {
        fraction_ = fraction;
        return;
    }
    _setAnimationFraction(fraction);
}

void HTIconAnimator::animateToFractionAfterDelayWithCompletion(float fraction, double delay, Completion completion)
{
    if (invalidated_) {
        if (completion)
            FNQueue::main()->async([completion] { completion(false); });
        return;
    }
    auto context = std::make_shared<HTIconAnimationContext>();
    context->setFraction(fraction);
    context->setDelay(delay);
    context->setCompletion(std::move(completion));
    if (windowIsRotating_ || startAnimationAfterRotationEnds_) {
        pendedAnimationContexts_.push_back(context);
        // Outlasts windowIsRotating_: requests keep queueing until the block in
        // _windowFinishedRotating clears it.
        startAnimationAfterRotationEnds_ = true;
        return;
    }
    _animateToFractionFromContext(context);
}

// Shared completions count down to one call. With 3 significant animations reporting true, false,
// true, the third runs the completion with false; further calls are ignored. The subclass's count
// must equal the calls it makes, since too few leave the request open.
void HTIconAnimator::_animateToFractionFromContext(const std::shared_ptr<HTIconAnimationContext>& context)
{
    struct Counters {
        bool finished = true;
        unsigned remaining = 0;
    };
    auto counters = std::make_shared<Counters>();
    counters->remaining = _numberOfSignificantAnimations();
    // Held weakly: the shared completion keeps a context alive, so one that has expired has no
    // animation left to report.
    std::erase_if(runningAnimationContexts_, [](const auto& weak) { return weak.expired(); });
    runningAnimationContexts_.push_back(context);
    // Read before the target and start time are overwritten, so a new animation starts from where
    // an interrupted one has got to.
    shownFraction_ = presentationFraction();
    animationTarget_ = context->fraction();
    animationBegan_ = FNClock::current().uptime();
    animationDelay_ = context->delay();
    animationTiming_ = settings_ ? settings_->centralAnimationSettings()->GWAnimationSettings() : nullptr;
    // With nothing to wait for, the subclass hook is not called; the request still ends, on a
    // later turn of the main queue.
    if (counters->remaining == 0) {
        FNQueue::main()->async([context] {
            if (auto completion = context->completion())
                completion(true);
        });
        return;
    }
    _animateToFractionAfterDelayWithSharedCompletion(context->fraction(), context->delay(), [counters, context](bool ok) {
        if (!ok)
            counters->finished = false;
        if (counters->remaining == 0 || --counters->remaining != 0)
            return;
        if (auto completion = context->completion())
            completion(counters->finished);
    });
}

// From 0.2 towards 1 over 0.4 seconds, 0.1 seconds past the delays gives a linear 0.25 and, with
// no curve, 0.2 + 0.8 * 0.25 = 0.4.
float HTIconAnimator::presentationFraction() const
{
    if (animationBegan_ < 0)
        return shownFraction_;
    const double duration = animationTiming_ ? animationTiming_->duration() : 0;
    const double elapsed =
        FNClock::current().uptime() - animationBegan_ - animationDelay_ - (animationTiming_ ? animationTiming_->delay() : 0);
    if (elapsed <= 0)
        return shownFraction_;
    // Null timing means a duration of 0, so one of these two returns is taken before
    // animationTiming_ is dereferenced.
    if (elapsed >= duration)
        return animationTarget_;
    const double linear = elapsed / duration;
    // Pacing wins over the timing function; with neither, progress is linear.
    double progress = linear;
    if (const auto& pacing = animationTiming_->pacing())
        progress = (*pacing)(linear);
    else if (const auto& curve = animationTiming_->timingFunction())
        progress = curve->_solveForInput(linear);
    return float(shownFraction_ + (animationTarget_ - shownFraction_) * progress);
}

void HTIconAnimator::_windowFinishedRotating()
{
    rotationObservation_.reset();
    windowIsRotating_ = false;
    if (!startAnimationAfterRotationEnds_)
        return;
    FNQueue::main()->async([weak = weakSelf()] {
        auto self = weak.lock();
        if (!self)
            return;
        // Cleared first, or prepare and setFraction would put the work off again.
        self->startAnimationAfterRotationEnds_ = false;
        self->prepare();
        self->setFraction(self->fraction_);
        self->_animateToFractionFromPendingContexts();
    });
}

// The latest request decides the fraction and delay, and its outcome goes to all. Requests for 1
// and then 0 animate once to 0, and both completions hear the same result.
void HTIconAnimator::_animateToFractionFromPendingContexts()
{
    if (pendedAnimationContexts_.empty())
        return;
    auto merged = std::make_shared<HTIconAnimationContext>();
    merged->setFraction(pendedAnimationContexts_.back()->fraction());
    merged->setDelay(pendedAnimationContexts_.back()->delay());
    std::vector<Completion> completions;
    for (const auto& context : pendedAnimationContexts_)
        if (context->completion()) {
            completions.push_back(context->completion());
            context->setCompletion(nullptr);
        }
    merged->setCompletion([completions](bool finished) {
        for (const auto& completion : completions)
            completion(finished);
    });
    pendedAnimationContexts_.clear();
    _animateToFractionFromContext(merged);
}

// Drops pending completions unrun, unlike invalidation, which fails them.
void HTIconAnimator::cleanup()
{
    // Whoever asked for an animation still on its way has cleaned up too: nobody waits for it.
    for (const auto& weak : std::exchange(runningAnimationContexts_, {}))
        if (auto context = weak.lock())
            context->setCompletion(nullptr);
    for (const auto& context : pendedAnimationContexts_)
        context->setCompletion(nullptr);
    pendedAnimationContexts_.clear();
    // Goes straight to the hook, as setFraction would only remember the value during a rotation,
    // and before _cleanupAnimation, which may discard what the hook drives.
    _setAnimationFraction(0);
    _cleanupAnimation();
    folderController_->didAnimate();
    _allowRotationOnMainWindowIfNecessary(true);
}

void HTIconAnimator::setInvalidated(bool invalidated)
{
    if (invalidated == invalidated_)
        return;
    invalidated_ = invalidated;
    if (!invalidated || cleanedUp_)
        return;
    // The delegate may let go of the animator; it stays alive to the end of this call.
    auto keepAlive = weak_from_this().lock();
    // Comes before cleanup(), which would clear the completions without calling them.
    _invalidateCompletions();
    cleanup();
    if (auto delegate = delegate_.lock())
        delegate->iconAnimatorWasInvalidated(std::static_pointer_cast<HTIconAnimator>(shared_from_this()));
    // The home screen puts back whatever the animation left out of place.
    FNQueue::main()->async([] {
        if (auto icons = HTIconController::sharedInstance())
            icons->relayout();
    });
}

void HTIconAnimator::_invalidateCompletions()
{
    // In the destructor the weak pointer has expired and the object posted is null; the loops
    // below still end the requests.
    FNNotificationCenter::defaultCenter()->postNotificationName(HTIconAnimationContextInvalidationNotification,
                                                                weak_from_this().lock());
    // Animations still on their way will not reach their end: their requests fail now.
    for (const auto& weak : std::exchange(runningAnimationContexts_, {}))
        if (auto context = weak.lock())
            if (auto completion = context->completion()) {
                // Cleared before the call, with a copy in hand, so a completion that comes back
                // here cannot run twice.
                context->setCompletion(nullptr);
                completion(false);
            }
    auto pended = std::move(pendedAnimationContexts_);
    pendedAnimationContexts_.clear();
    for (const auto& context : pended)
        if (auto completion = context->completion()) {
            context->setCompletion(nullptr);
            completion(false);
        }
}

// Only the controller's own window is concerned. The identifier is the reason given, so a block
// set by prepare is lifted by cleanup or the destructor under the same name.
void HTIconAnimator::_allowRotationOnMainWindowIfNecessary(bool allow)
{
    auto controller = HTUIController::sharedInstanceIfExists();
    auto window = animationContext_ ? animationContext_->animationWindow() : nullptr;
    if (controller && window && window == std::static_pointer_cast<PWWindow>(controller->window()))
        controller->setAllowIconRotationForReason(allow, instanceIdentifier());
}

void HTIconAnimator::_prepareAnimation()
{
    // Starts at the alpha that belongs to fraction 1, as the animation sets 1 - fraction.
    if (auto inner = innerFolderControllerIfAnimated())
        inner->contentView()->setAlpha(0);
}

void HTIconAnimator::_setAnimationFraction(float) {}

// Matches the single shared call made below, or none when there is no inner folder to animate.
unsigned HTIconAnimator::_numberOfSignificantAnimations() { return innerFolderControllerIfAnimated() ? 1 : 0; }

void HTIconAnimator::_animateToFractionAfterDelayWithSharedCompletion(float fraction, double delay, Completion shared)
{
    auto inner = innerFolderControllerIfAnimated();
    if (!inner)
        return;
    auto view = inner->contentView();
    GWUIAnimationFactory::animateWithFactoryAdditionalDelayOptionsActionsCompletion(
        centralAnimationFactory(), delay, 2, [view, fraction] { view->setAlpha(1 - fraction); }, std::move(shared));
}

// Overrides have to call this, or setInvalidated would clean up a second time.
void HTIconAnimator::_cleanupAnimation() { cleanedUp_ = true; }
