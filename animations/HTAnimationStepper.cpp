/*
 * Scrubs animations by writing layer timing directly. Views are registered first, which stops
 * their layer clocks and plants a marker; the owner then moves the shared fraction, and one of the
 * two finish calls ends the run. Going forward, the clocks run again and the markers report
 * through animationDidStop; going backward, a display link lowers the fraction tick by tick. Both
 * paths collect finished views and meet in _checkForCompletion, which runs the completion when all
 * stepped views are in. Invalidating drops a pending completion without calling it.
 */
#include "animations/HTAnimationStepper.h"

#include "animations/PWView+HTAnimations.h"
#include "compositing/LYAnimation.h"
#include "compositing/LYDisplayLink.h"
#include "compositing/LYLayer.h"
#include "compositing/LYMediaTime.h"
#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "foundation/FNRunLoop.h"
#include "groundwork/GWAnimationSettings.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "toolkit/PWView.h"

#include <algorithm>

namespace {

// A layer time offset this small counts as the start (one step of a 32-bit float above 0).
constexpr double kStartTolerance = 1.1920928955078125e-7;

bool contains(const std::vector<std::shared_ptr<PWView>>& views, const std::shared_ptr<PWView>& view)
{
    return std::find(views.begin(), views.end(), view) != views.end();
}

} // namespace

HTAnimationStepper::HTAnimationStepper(std::shared_ptr<const GWAnimationSettings> settings)
    : animationSettings_(std::move(settings))
{
    // Read once, from the effective settings the factory reports rather than the raw ones. Without
    // settings the duration stays 0 and any fraction maps to offset 0.
    if (animationSettings_)
        duration_ = GWUIAnimationFactory::factoryWithSettings(animationSettings_)->effectiveSettings()->duration();
}

HTAnimationStepper::~HTAnimationStepper()
{
    // A destructor cannot throw: misuse is logged, and the views get their normal time back.
    if (!views_.empty() && !invalidated_)
        FNLogError("stepper wasn't invalidated");
    if (displayLink_)
        FNLogError("Trying to dealloc a HTAnimationStepper but the displayLink is still running");
    invalidate();
}

void HTAnimationStepper::startSteppingAnimationsInView(const std::shared_ptr<PWView>& view)
{
    // A view may be listed once: completion compares list sizes, and the finished list holds no
    // duplicates, so a double entry here could not be matched.
    if (!view || contains(views_, view))
        return;
    view->layoutIfNeeded();
    views_.push_back(view);
    const auto& layer = view->layer();
    layer->setBeginTime(LYCurrentMediaTime());
    layer->setSpeed(0);
    layer->setTimeOffset(0);
    auto marker = LYAnimation::animation();
    marker->setDuration(duration_);
    marker->setRemovedOnCompletion(true);
    marker->setDelegate(std::static_pointer_cast<HTAnimationStepper>(shared_from_this()));
    FN_ASSERT(!layer->animationForKey(kHTAnimationStepperAnimationKey), "multiple steppers shouldn't be operating on the same view");
    layer->addAnimationForKey(marker, kHTAnimationStepperAnimationKey);
    // Keyed by the animation read back from the layer, not the local marker, because
    // animationDidStop looks it up by pointer and the layer may hold a different object.
    markers_[layer->animationForKey(kHTAnimationStepperAnimationKey).get()] = view;
}

void HTAnimationStepper::setStepPercentage(float percentage)
{
    if (invalidated_ || completed_)
        return;
    _setStepPercentage(percentage);
}

void HTAnimationStepper::_setStepPercentage(float percentage)
{
    // With a duration of 0.4 s, a fraction of 0.25 puts the layers at 0.1 s; 1.3 is clamped to 1
    // and gives 0.4 s.
    percentage_ = std::clamp(percentage, 0.0f, 1.0f);
    const double offset = duration_ * percentage_;
    for (const auto& view : views_) {
        const auto& layer = view->layer();
        layer->setSpeed(0);
        layer->setTimeOffset(offset);
    }
}

void HTAnimationStepper::_assertCanFinish() const
{
    FN_ASSERT(!invalidated_, "object already invalidated");
    // The flags are checked as well because a null completion is allowed. They are not reset, so a
    // stepper finishes once and in one direction.
    FN_ASSERT(!completion_ && !finishingForward_ && !finishingBackward_, "can't complete multiple times");
}

void HTAnimationStepper::finishSteppingForwardToEndWithCompletion(Completion completion)
{
    _assertCanFinish();
    finishingForward_ = true;
    beganFinishingTimestamp_ = LYCurrentMediaTime();
    completion_ = std::move(completion);
    _dropDisplayLink();
    for (const auto& view : views_) {
        const auto& layer = view->layer();
        // The time offset is left alone, so the layers go on from the current step: at 0.25 of 0.4
        // s, 0.3 s are left to play.
        layer->setBeginTime(beganFinishingTimestamp_);
        layer->setSpeed(1);
    }
    // Completes at once if there are no views or their markers have all stopped already; otherwise
    // the last animationDidStop does it.
    _checkForCompletion();
}

void HTAnimationStepper::finishSteppingBackwardToStartWithCompletion(Completion completion)
{
    _assertCanFinish();
    FN_ASSERT(FNRunLoop::current() == FNRunLoop::main(), "Trying to call this but the mainRunLoop != currentRunLoop: %@",
              FNRunLoop::current());
    finishingBackward_ = true;
    beganFinishingTimestamp_ = LYCurrentMediaTime();
    completion_ = std::move(completion);
    finishBackwardTimestamp_ = beganFinishingTimestamp_;
    // Winding back takes as long as the stepped part takes to play: half of 0.4 s gives 0.2 s.
    finishBackwardDuration_ = duration_ * percentage_;
    finishBackwardPercentage_ = percentage_;
    _dropDisplayLink();
    std::weak_ptr<HTAnimationStepper> weakSelf = std::static_pointer_cast<HTAnimationStepper>(shared_from_this());
    displayLink_ = LYDisplayLink::displayLinkWithBlock([weakSelf](LYDisplayLink&) {
        if (auto self = weakSelf.lock())
            self->_stepBackward();
    });
    displayLink_->addToRunLoopForMode(FNRunLoop::current(), kFNRunLoopCommonModes);
    // The first step does not wait for a tick. At fraction 0, or without views, the completion
    // therefore runs before this call returns.
    _stepBackward();
}

void HTAnimationStepper::_stepBackward()
{
    if (invalidated_ || completed_)
        return;
    const double elapsed = LYCurrentMediaTime() - finishBackwardTimestamp_;
    // Starting from 0.5 over 0.2 s, 0.05 s in leaves 0.75 here and a fraction of 0.375. A late
    // tick makes this negative, which the clamp turns into 0; a zero duration skips the division.
    const double remaining = finishBackwardDuration_ > 0 ? 1.0 - elapsed / finishBackwardDuration_ : 0.0;
    _setStepPercentage(static_cast<float>(finishBackwardPercentage_ * remaining));
    // Iterates over a copy, so the loop stays valid even if removing animations leads to
    // invalidate, which clears views_.
    for (const auto& view : std::vector(views_)) {
        const auto& layer = view->layer();
        if (layer->timeOffset() > kStartTolerance)
            continue;
        layer->setTimeOffset(0);
        // The predicate spares animations meant to outlast their completion; the stepper's own
        // marker has the flag set and matches.
        ht_removeAnimationsIncludingSubviewsPredicate(view, true, [](const std::shared_ptr<LYAnimation>& animation) {
            return animation->isRemovedOnCompletion();
        });
        _addFinishedView(view);
    }
    _checkForCompletion();
}

void HTAnimationStepper::animationDidStop(const std::shared_ptr<LYAnimation>& animation, bool finished)
{
    (void)finished;
    // A marker counts whether it ran out or was removed. A stop that comes before a finish call is
    // still recorded, and counts when finishing begins.
    const auto found = markers_.find(animation.get());
    if (found == markers_.end())
        return;
    auto view = found->second.lock();
    markers_.erase(found);
    if (invalidated_ || completed_ || !view)
        return;
    _addFinishedView(view);
    _checkForCompletion();
}

void HTAnimationStepper::_addFinishedView(const std::shared_ptr<PWView>& view)
{
    if (!contains(finishedAnimatingViews_, view))
        finishedAnimatingViews_.push_back(view);
}

void HTAnimationStepper::_checkForCompletion()
{
    if (completed_ || invalidated_ || (!finishingForward_ && !finishingBackward_))
        return;
    if (finishedAnimatingViews_.size() != views_.size())
        return;
    // Set before the completion runs, so later steps and marker stops are ignored. The completion
    // is moved to a local first, so it can call invalidate, which clears completion_, without
    // destroying itself in mid-call.
    completed_ = true;
    _dropDisplayLink();
    if (auto completion = std::exchange(completion_, nullptr))
        completion(true);
}

void HTAnimationStepper::_dropDisplayLink()
{
    if (auto link = std::exchange(displayLink_, nullptr))
        link->invalidate();
}

void HTAnimationStepper::invalidate()
{
    if (invalidated_)
        return;
    // Set first, so that a marker stop reported during the removal below is not taken for a
    // finished view.
    invalidated_ = true;
    for (const auto& view : views_) {
        const auto& layer = view->layer();
        layer->setSpeed(1);
        layer->setBeginTime(0);
        layer->setTimeOffset(0);
        if (auto marker = layer->animationForKey(kHTAnimationStepperAnimationKey)) {
            // While this stepper is being destroyed its markers no longer reach it.
            auto delegate = marker->delegate();
            FN_ASSERT(!delegate || delegate.get() == static_cast<LYAnimationDelegate*>(this),
                      "this animation better be our own");
            layer->removeAnimationForKey(kHTAnimationStepperAnimationKey);
        }
    }
    views_.clear();
    finishedAnimatingViews_.clear();
    markers_.clear();
    _dropDisplayLink();
    completion_ = nullptr;
}

std::shared_ptr<GWDescriptionBuilder> HTAnimationStepper::succinctDescriptionBuilder() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendDouble(percentage_, "percentage");
    builder->appendDouble(duration_, "duration");
    return builder;
}

std::shared_ptr<GWDescriptionBuilder> HTAnimationStepper::descriptionBuilderWithMultilinePrefix(const std::string& prefix) const
{
    auto builder = succinctDescriptionBuilder();
    builder->appendBodySectionWithName("", prefix, [&] {
        builder->appendObject(animationSettings_, "settings");
        if (!views_.empty()) {
            FNValue::Array views;
            for (const auto& view : views_)
                views.push_back(FNValue(GWDescriptionBuilder::descriptionForObject(view.get())));
            builder->appendArraySection(views, "views", true);
        }
    });
    return builder;
}
