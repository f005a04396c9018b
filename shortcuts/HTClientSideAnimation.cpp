/*
 * Drives animations by handing progress values to callbacks on each tick of a shared display link.
 * Starting an animation puts it in the engine's set, which keeps it alive while it runs; each tick
 * turns elapsed time into a fraction from 0 to 1, passes it through the timing function or the
 * spring, and calls the applier. Finished animations leave the set before their completions run.
 * The link's rate follows the frame intervals of the running animations, so each change to the set
 * or to an interval recomputes it. Applier and completion should be set before the start, because
 * a very short animation calls both at once.
 */
#include "shortcuts/HTClientSideAnimation.h"

#include "compositing/LYDisplayLink.h"
#include "compositing/LYMediaTime.h"
#include "compositing/LYMediaTimingFunction.h"
#include "compositing/LYSpringAnimation.h"
#include "foundation/FNInvalidArgumentException.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNRunLoop.h"
#include "toolkit/PWAnimationDragCoefficient.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

// HTClientSideAnimation

void HTClientSideAnimation::animateWithDurationCurveApplierCompletion(double duration, long curve, Applier applier,
                                                                       Completion completion)
{
    animateWithDurationTimingFunctionApplierCompletion(duration, _functionWithAnimationCurve(curve), std::move(applier),
                                                       std::move(completion));
}

void HTClientSideAnimation::animateWithDurationTimingFunctionApplierCompletion(
    double duration, std::shared_ptr<LYMediaTimingFunction> timingFunction, Applier applier, Completion completion)
{
    // Nobody else needs to keep this object: the engine's set holds it once started, and one too
    // short to run has already called its completion when the local pointer goes.
    auto animation = std::make_shared<HTClientSideAnimation>();
    animation->setDuration(duration);
    animation->setTimingFunction(std::move(timingFunction));
    animation->setApplier(std::move(applier));
    animation->setCompletion(std::move(completion));
    animation->start();
}

std::shared_ptr<LYMediaTimingFunction> HTClientSideAnimation::_functionWithAnimationCurve(long curve)
{
    switch (curve) {
    case 0: return LYMediaTimingFunction::functionWithName(kLYMediaTimingFunctionEaseInEaseOut);
    case 1: return LYMediaTimingFunction::functionWithName(kLYMediaTimingFunctionEaseIn);
    case 2: return LYMediaTimingFunction::functionWithName(kLYMediaTimingFunctionEaseOut);
    case 3: return LYMediaTimingFunction::functionWithName(kLYMediaTimingFunctionLinear);
    default: return nullptr;
    }
}

void HTClientSideAnimation::setDuration(double duration)
{
    // The coefficient is applied once, when the duration is set: with a coefficient of 10, a
    // duration of 0.3 is stored as 3 seconds, and duration() returns 3.
    duration_ = duration * PWAnimationDragCoefficient();
}

void HTClientSideAnimation::setFrameInterval(long interval)
{
    if (interval < 1)
        throw FNInvalidArgumentException("_PWClientSideAnimation cannot have a frame interval less than 1");
    if (interval == frameInterval_)
        return;
    frameInterval_ = interval;
    // Matters only while the animation runs, since the shared link may need another rate;
    // otherwise the engine ignores the call. The object must already be owned by a shared_ptr, or
    // shared_from_this() throws, as it also does in start() and stop().
    _HTClientSideAnimationEngine::sharedEngine()->updateAnimation(
        std::static_pointer_cast<HTClientSideAnimation>(shared_from_this()));
}

void HTClientSideAnimation::start()
{
    _HTClientSideAnimationEngine::sharedEngine()->startAnimation(
        std::static_pointer_cast<HTClientSideAnimation>(shared_from_this()));
}

void HTClientSideAnimation::stop()
{
    _HTClientSideAnimationEngine::sharedEngine()->stopAnimation(
        std::static_pointer_cast<HTClientSideAnimation>(shared_from_this()));
}

bool HTClientSideAnimation::isRunning() const
{
    return _HTClientSideAnimationEngine::sharedEngine()->isRunningAnimation(this);
}

void HTClientSideAnimation::_getEffectiveElapsedTimeFinished(double* elapsed, bool* finished) const
{
    const double time = elapsedTime();
    if (elapsed)
        *elapsed = time;
    // Strictly greater, so a step landing exactly on the duration shows progress 1 but does not
    // finish; the next step does.
    if (finished)
        *finished = time > duration();
}

float HTClientSideAnimation::_solveForInput(float input) const
{
    // Without a timing function, as with an unknown curve number, progress stays linear.
    return timingFunction_ ? static_cast<float>(timingFunction_->_solveForInput(input)) : input;
}

void HTClientSideAnimation::_invokeApplierWithProgress(float progress) const
{
    if (applier_)
        applier_(progress);
}

void HTClientSideAnimation::_invokeCompletionWithFinished(bool finished) const
{
    if (completion_)
        completion_(finished);
}

// HTSpringClientSideAnimation

HTSpringClientSideAnimation::HTSpringClientSideAnimation() : springAnimation_(std::make_shared<LYSpringAnimation>(""))
{
    // Repeats the field's initial value for the sake of the call's other effect, which is to
    // compute the spring's first duration.
    setCompletionEpsilon(0.001);
}

std::shared_ptr<HTSpringClientSideAnimation> HTSpringClientSideAnimation::criticallyDampedSpringAnimation()
{
    auto animation = std::make_shared<HTSpringClientSideAnimation>();
    animation->setMass(3);
    animation->setStiffness(1000);
    // This lies above 2·√(3·1000), about 110, so without an initial velocity the spring nears 1
    // with no overshoot.
    animation->setDamping(500);
    return animation;
}

float HTSpringClientSideAnimation::mass() const { return static_cast<float>(springAnimation_->mass()); }
float HTSpringClientSideAnimation::stiffness() const { return static_cast<float>(springAnimation_->stiffness()); }
float HTSpringClientSideAnimation::damping() const { return static_cast<float>(springAnimation_->damping()); }
float HTSpringClientSideAnimation::velocity() const { return static_cast<float>(springAnimation_->initialVelocity()); }

void HTSpringClientSideAnimation::setMass(float mass)
{
    springAnimation_->setMass(mass);
    _updateDuration();
}

void HTSpringClientSideAnimation::setStiffness(float stiffness)
{
    springAnimation_->setStiffness(stiffness);
    _updateDuration();
}

void HTSpringClientSideAnimation::setDamping(float damping)
{
    springAnimation_->setDamping(damping);
    _updateDuration();
}

void HTSpringClientSideAnimation::setVelocity(float velocity)
{
    springAnimation_->setInitialVelocity(velocity);
    _updateDuration();
}

void HTSpringClientSideAnimation::setCompletionEpsilon(double epsilon)
{
    completionEpsilon_ = epsilon;
    _updateDuration();
}

double HTSpringClientSideAnimation::duration() const
{
    // The spring object holds the duration; the base class's duration_ and the drag coefficient
    // play no part here.
    return springAnimation_->duration();
}

void HTSpringClientSideAnimation::setDuration(double)
{
    throw FNInvalidArgumentException("Spring animations automatically calculate the duration; use `completionEpsilon` "
                                     "to configure the completion threshold.");
}

void HTSpringClientSideAnimation::_updateDuration()
{
    // The settling time depends on mass, stiffness, damping, velocity and epsilon, so each setter
    // must end here or duration() would describe the previous spring.
    springAnimation_->setDuration(springAnimation_->durationForEpsilon(completionEpsilon_));
}

float HTSpringClientSideAnimation::_solveForInput(float input) const
{
    // Turns the fraction back into seconds for the spring: 0.5 of a 0.8 second duration asks for
    // its position at 0.4 seconds. The result is not clamped, and a timing function set on the
    // animation is ignored.
    return static_cast<float>(springAnimation_->springFractionAtTime(input * duration()));
}

// _HTClientSideAnimationEngine

std::shared_ptr<_HTClientSideAnimationEngine> _HTClientSideAnimationEngine::sharedEngine()
{
    static FNProcessWide<_HTClientSideAnimationEngine> shared;
    return shared.get();
}

void _HTClientSideAnimationEngine::startAnimation(const std::shared_ptr<HTClientSideAnimation>& animation)
{
    if (!animation)
        return;
    // Too short to show a frame: it ends at once and never runs.
    if (animation->duration() < std::numeric_limits<float>::epsilon()) {
        animation->_invokeApplierWithProgress(1.0f);
        animation->_invokeCompletionWithFinished(true);
        return;
    }
    animation->_reset();
    // Sets the last fire time too, so elapsed time begins at 0 and an animation with interval 3
    // waits three frames for its first step. Starting one that already runs just rewinds it, as
    // the set keeps a single entry.
    animation->_setStartTime(LYCurrentMediaTime());
    animations_.insert(animation);
    _updateDisplayLink();
}

void _HTClientSideAnimationEngine::updateAnimation(const std::shared_ptr<HTClientSideAnimation>& animation)
{
    if (animations_.contains(animation))
        _updateDisplayLink();
}

void _HTClientSideAnimationEngine::stopAnimation(const std::shared_ptr<HTClientSideAnimation>& animation)
{
    // An animation that never started or has already finished gets no completion call from a stop.
    if (!animations_.contains(animation))
        return;
    animation->_invokeCompletionWithFinished(false);
    animations_.erase(animation);
    _updateDisplayLink();
}

bool _HTClientSideAnimationEngine::isRunningAnimation(const HTClientSideAnimation* animation) const
{
    // The set is ordered by shared_ptr, and the caller has only a raw const pointer, hence the
    // walk.
    return std::any_of(animations_.begin(), animations_.end(),
                       [animation](const auto& running) { return running.get() == animation; });
}

unsigned _HTClientSideAnimationEngine::displayLinkFrameInterval() const
{
    return displayLink_ ? displayLink_->frameInterval() : 0;
}

void _HTClientSideAnimationEngine::_updateDisplayLink()
{
    if (animations_.empty()) {
        _tearDownDisplayLink();
        return;
    }
    // Finds the greatest common divisor of all intervals, so that every animation's due frame
    // falls on a tick. For 4 and 6, next goes 4, 3, 2 and stops at 2; a link at every 4th frame
    // would miss frame 6. For 2 and 3 the result is 1.
    long divisor = (*animations_.begin())->frameInterval();
    for (const auto& animation : animations_) {
        const long interval = animation->frameInterval();
        long next = std::min(divisor, interval);
        while (next > 1 && (divisor % next != 0 || interval % next != 0))
            --next;
        divisor = next;
    }
    _ensureDisplayLink();
    displayLink_->setFrameInterval(static_cast<unsigned>(std::max(divisor, 1L)));
}

void _HTClientSideAnimationEngine::_ensureDisplayLink()
{
    if (displayLink_)
        return;
    // The engine owns the link and the link owns the block, so a strong pointer here would keep
    // both alive forever.
    std::weak_ptr<_HTClientSideAnimationEngine> weakSelf =
        std::static_pointer_cast<_HTClientSideAnimationEngine>(shared_from_this());
    displayLink_ = LYDisplayLink::displayLinkWithBlock([weakSelf](LYDisplayLink& link) {
        if (auto engine = weakSelf.lock())
            engine->_onDisplayLink(link);
    });
    displayLink_->addToRunLoopForMode(FNRunLoop::main(), kFNRunLoopCommonModes);
}

void _HTClientSideAnimationEngine::_tearDownDisplayLink()
{
    if (!displayLink_)
        return;
    displayLink_->invalidate();
    displayLink_.reset();
}

void _HTClientSideAnimationEngine::_onDisplayLink(LYDisplayLink&)
{
    const double now = LYCurrentMediaTime();
    // Appliers may not start or stop animations, but walk a copy so a misbehaving one cannot break
    // the walk.
    const std::vector<std::shared_ptr<HTClientSideAnimation>> running(animations_.begin(), animations_.end());
    for (const auto& animation : running) {
        const long interval = animation->frameInterval();
        // A frame's worth of rounding must not make it wait for the next multiple.
        constexpr double kTolerance = 1e-6;
        // The link may tick more often than this animation wants: with intervals 2 and 3 it ticks
        // every frame, and each waits for its own multiple. Interval 1 skips the check and steps
        // on every tick.
        if (interval != 1 && now - animation->_lastFireTime() < interval * LYDisplayLink::kFrameDuration - kTolerance)
            continue;
        // Must come before the elapsed time is read, since that is the last fire time minus the
        // start time; otherwise progress would lag one step behind.
        animation->_setLastFireTime(now);
        double elapsed = 0;
        bool finished = false;
        animation->_getEffectiveElapsedTimeFinished(&elapsed, &finished);
        const double duration = animation->duration();
        // The last step usually comes late, such as 0.51 seconds into 0.5, and the clamp turns
        // 1.02 into 1. A zero duration counts as complete instead of dividing by zero.
        const float progress = static_cast<float>(std::clamp(duration > 0 ? elapsed / duration : 1.0, 0.0, 1.0));
        animation->_invokeApplierWithProgress(animation->_solveForInput(progress));
        if (finished)
            finishedAnimations_.insert(animation);
    }
    if (finishedAnimations_.empty())
        return;
    // Emptied and removed from the running set before any completion runs, so a completion can
    // start its own animation again without that new run being erased here.
    const auto finished = std::exchange(finishedAnimations_, {});
    for (const auto& animation : finished)
        animations_.erase(animation);
    for (const auto& animation : finished)
        animation->_invokeCompletionWithFinished(true);
    // Comes after the completions so that the link is dropped only if they left nothing running.
    _updateDisplayLink();
}
