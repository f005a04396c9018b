#include "toolkit/PWView.h"
#include "toolkit/PWViewAnimationGroup.h"
#include "toolkit/PWViewDefaultTiming.h"

#include "compositing/LYActionScope.h"
#include "compositing/LYAnimation.h"
#include "compositing/LYBasicAnimation.h"
#include "compositing/LYLayer.h"
#include "compositing/LYMediaTimingFunction.h"
#include "foundation/FNAssert.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNClock.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWUIAnimationActionsRunner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>


namespace {

// The animate calls whose blocks run now, innermost last; nullptr for a block without animation.
std::vector<std::shared_ptr<void>>& blockStack()
{
    static auto* stack = new std::vector<std::shared_ptr<void>>;
    return *stack;
}

// A block's group, and the timing its changes animate with on the layers.
class BlockScope {
public:
    BlockScope(std::shared_ptr<void> group, std::shared_ptr<const LYAnimation> timing)
        : timing_(std::move(timing)), actions_(timing_.get())
    {
        blockStack().push_back(std::move(group));
    }
    ~BlockScope() { blockStack().pop_back(); }
    BlockScope(const BlockScope&) = delete;
    BlockScope& operator=(const BlockScope&) = delete;

private:
    std::shared_ptr<const LYAnimation> timing_;
    LYActionScope actions_;
};

const char* curveName(unsigned options)
{
    switch (options & (3u << 16)) {
    case PWViewAnimationOptionCurveEaseIn:
        return kLYMediaTimingFunctionEaseIn;
    case PWViewAnimationOptionCurveEaseOut:
        return kLYMediaTimingFunctionEaseOut;
    case PWViewAnimationOptionCurveLinear:
        return kLYMediaTimingFunctionLinear;
    default:
        return kLYMediaTimingFunctionEaseInEaseOut;
    }
}

std::shared_ptr<const LYAnimation> blockTiming(double duration, double delay, unsigned options)
{
    auto timing = LYAnimation::animation();
    timing->setDuration(duration);
    timing->setDelay(std::isfinite(delay) && delay > 0 ? delay : 0);
    timing->setTimingFunction(LYMediaTimingFunction::functionWithName(curveName(options)));
    return timing;
}

// Runs a block under its group and timing. With the layout-subviews option the views the block
// changed lay out before the block's scope closes, so what their layout moves animates with them.
template <typename Group>
void runAnimationBlock(const std::shared_ptr<Group>& group, std::shared_ptr<const LYAnimation> timing, unsigned options,
                       const PWView::Animations& animations)
{
    BlockScope scope(group, std::move(timing));
    if (animations)
        animations();
    if (!group || !(options & PWViewAnimationOptionLayoutSubviews))
        return;
    std::vector<std::shared_ptr<PWView>> changed;
    for (const auto& [weak, key] : group->entries)
        if (auto view = weak.lock(); view && std::find(changed.begin(), changed.end(), view) == changed.end())
            changed.push_back(std::move(view));
    for (const auto& view : changed)
        view->layoutIfNeeded();
}

// The keyframe animations whose blocks run now, innermost last.
struct PWViewKeyframeBlock {
    std::shared_ptr<void> group; // nullptr when nothing animates
    double duration = 0;
    double delay = 0;
    unsigned options = 0;
};

std::vector<PWViewKeyframeBlock>& keyframeBlockStack()
{
    static auto* stack = new std::vector<PWViewKeyframeBlock>;
    return *stack;
}

// Views a factory animation moves without letting them take touches: a hold lasts until its
// animation's end (on the timers' clock), so no timer is set to let it go; a view counts as held
// while a hold not yet ended names it. Each view is named with its weak self, so another view made
// later at its address is not taken for it.
struct FactoryHold {
    std::vector<std::pair<const PWView*, std::weak_ptr<FNObject>>> views;
    // Open while its actions run.
    double ends = std::numeric_limits<double>::infinity();
};

// The holds whose animations run. A hold names its views itself: recording a view, done for
// every change a factory animation makes, is then a push, with nothing to make or drop per view.
std::vector<std::shared_ptr<FactoryHold>>& liveFactoryHolds()
{
    static auto* holds = new std::vector<std::shared_ptr<FactoryHold>>;
    return *holds;
}

const FNProcessStateReset kResetFactoryHolds([] { liveFactoryHolds().clear(); });

void dropEndedFactoryHolds()
{
    const double now = FNClock::current().uptime();
    std::erase_if(liveFactoryHolds(), [now](const std::shared_ptr<FactoryHold>& hold) { return hold->ends <= now; });
}

// The holds of the factory animations whose actions run now, innermost last; nullptr for a
// block without animation.
std::vector<std::shared_ptr<FactoryHold>>& factoryHoldStack()
{
    static auto* stack = new std::vector<std::shared_ptr<FactoryHold>>;
    return *stack;
}

void runFactoryActions(unsigned options, double length, const std::function<void()>& actions)
{
    if ((options & PWViewAnimationOptionAllowUserInteraction) || !std::isfinite(length) || length <= 0) {
        factoryHoldStack().push_back(nullptr);
        actions();
        factoryHoldStack().pop_back();
        return;
    }
    dropEndedFactoryHolds();
    auto hold = std::make_shared<FactoryHold>();
    liveFactoryHolds().push_back(hold);
    factoryHoldStack().push_back(hold);
    actions();
    factoryHoldStack().pop_back();
    if (hold->views.empty()) {
        std::erase(liveFactoryHolds(), hold);
        return;
    }
    // As a timer set now for the length would fire.
    hold->ends = FNClock::current().uptime() + length;
}

const bool kFactoryActionsRunnerInstalled = [] {
    GWSetUIAnimationActionsRunner(runFactoryActions);
    return true;
}();

// The default damped spring is the default timing's.
constexpr double kDefaultSpringStiffness = PWViewDefaultTimingSpring::kStiffness / PWViewDefaultTimingSpring::kMass;
constexpr double kDefaultSpringDamping = PWViewDefaultTimingSpring::kDamping / PWViewDefaultTimingSpring::kMass;
constexpr double kDefaultSpringEpsilon = PWViewDefaultTimingSpring::kEpsilon;

struct DampedSpring {
    double decay;     // damping / 2
    double frequency; // of the damped oscillation
    double sine;      // the weight of its sine term, from the initial velocity

    explicit DampedSpring(double velocity)
        : decay(kDefaultSpringDamping / 2),
          frequency(std::sqrt(kDefaultSpringStiffness - decay * decay)),
          sine((decay - (std::isfinite(velocity) ? velocity : 0)) / frequency)
    {
    }
    // The share of the change still to go after the time.
    double displacement(double time) const
    {
        return std::exp(-decay * time) * (std::cos(frequency * time) + sine * std::sin(frequency * time));
    }
    double settlingDuration() const { return std::log(std::sqrt(1 + sine * sine) / kDefaultSpringEpsilon) / decay; }
};

} // namespace

bool PWViewIsHeldByFactoryAnimation(const PWView* view)
{
    dropEndedFactoryHolds();
    const FNObject* object = view;
    for (const auto& hold : liveFactoryHolds())
        for (const auto& [address, self] : hold->views)
            if (address == view && self.lock().get() == object)
                return true;
    return false;
}

double PWView::_defaultDampedSpringDuration()
{
    return DampedSpring(0).settlingDuration();
}

void PWView::_animateUsingDefaultDampedSpringWithDelayInitialSpringVelocityOptionsAnimationsCompletion(
    double delay, double initialSpringVelocity, unsigned options, const Animations& animations, Completion completion)
{
    // The spring's motion is its pace, so the curve options do not apply to it; the others do.
    const DampedSpring spring(initialSpringVelocity);
    const double duration = spring.settlingDuration();
    auto timing = LYAnimation::animation();
    timing->setDuration(duration);
    timing->setDelay(std::isfinite(delay) && delay > 0 ? delay : 0);
    timing->setTimingFunction(LYMediaTimingFunction::functionWithName(kLYMediaTimingFunctionLinear));
    // The spring's own motion paces the change; it may pass the target on the way.
    timing->setPacing([spring, duration](double elapsed) { return elapsed >= 1.0 ? 1.0 : 1.0 - spring.displacement(elapsed * duration); });
    auto group = std::make_shared<AnimationGroup>();
    group->completion = std::move(completion);
    group->allowsUserInteraction = options & PWViewAnimationOptionAllowUserInteraction;
    runAnimationBlock(group, timing, options, animations);
    _startAnimationGroup(group, true, duration + timing->delay());
}

void PWViewAnimateUsingDefaultTimingWithOptionsAnimationsCompletion(unsigned options, const PWView::Animations& animations,
                                                                   PWView::Completion completion)
{
    PWView::_animateUsingDefaultDampedSpringWithDelayInitialSpringVelocityOptionsAnimationsCompletion(0, 0, options, animations,
                                                                                                     std::move(completion));
}

void PWView::animateKeyframesWithDurationDelayOptionsAnimationsCompletion(double duration, double delay,
                                                                          unsigned options,
                                                                          const Animations& animations,
                                                                          Completion completion)
{
    auto group = std::make_shared<AnimationGroup>();
    group->completion = std::move(completion);
    group->allowsUserInteraction = options & PWViewAnimationOptionAllowUserInteraction;
    const bool animated = std::isfinite(duration) && duration > 0;
    const double start = std::isfinite(delay) && delay > 0 ? delay : 0;
    keyframeBlockStack().push_back({animated ? group : nullptr, duration, start, options});
    // Changes made outside every keyframe animate over the whole duration.
    runAnimationBlock(animated ? group : nullptr, animated ? blockTiming(duration, start, options) : nullptr, options, animations);
    keyframeBlockStack().pop_back();
    _startAnimationGroup(group, animated, duration + start);
}

void PWView::addKeyframeWithRelativeStartTimeRelativeDurationAnimations(double relativeStartTime,
                                                                        double relativeDuration,
                                                                        const Animations& animations)
{
    FN_ASSERT(!keyframeBlockStack().empty(), "a keyframe is added only inside a keyframe animation's block");
    const PWViewKeyframeBlock frame = keyframeBlockStack().back();
    if (!frame.group) {
        if (animations)
            animations();
        return;
    }
    const double begin = std::clamp(relativeStartTime, 0.0, 1.0) * frame.duration;
    const double length = std::clamp(relativeDuration, 0.0, 1.0 - std::clamp(relativeStartTime, 0.0, 1.0)) * frame.duration;
    if (length <= 0) {
        // A keyframe of no length jumps at its start: nothing to see before it, so at once.
        BlockScope scope(nullptr, nullptr);
        if (animations)
            animations();
        return;
    }
    BlockScope scope(frame.group, blockTiming(length, frame.delay + begin, frame.options));
    if (animations)
        animations();
}

void PWView::animateWithDurationAnimations(double duration, const Animations& animations)
{
    animateWithDurationDelayOptionsAnimationsCompletion(duration, 0, 0, animations, nullptr);
}

void PWView::animateWithDurationAnimationsCompletion(double duration, const Animations& animations,
                                                     Completion completion)
{
    animateWithDurationDelayOptionsAnimationsCompletion(duration, 0, 0, animations, std::move(completion));
}

void PWView::animateWithDurationDelayOptionsAnimationsCompletion(double duration, double delay, unsigned options,
                                                                 const Animations& animations, Completion completion)
{
    auto group = std::make_shared<AnimationGroup>();
    group->completion = std::move(completion);
    group->allowsUserInteraction = options & PWViewAnimationOptionAllowUserInteraction;
    const bool animated = std::isfinite(duration) && duration > 0;
    runAnimationBlock(animated ? group : nullptr, animated ? blockTiming(duration, delay, options) : nullptr, options, animations);
    _startAnimationGroup(group, animated, duration + (std::isfinite(delay) && delay > 0 ? delay : 0));
}

void PWView::_startAnimationGroup(const std::shared_ptr<AnimationGroup>& group, bool animated, double length)
{
    group->started = true;
    // A block that moved nothing and tells nobody leaves nothing to end later.
    if (!group->completion && group->entries.empty())
        return;
    if (!animated) {
        group->completeOnNextTurn(group, true);
        return;
    }
    // Its own block may already have cut every animation it started.
    if (!group->finished && group->live == 0) {
        group->completeOnNextTurn(group, false);
        return;
    }
    group->timer = FNQueue::main()->asyncAfter(length, [group] { group->endOfTime(group); });
}

void PWView::performWithoutAnimation(const Animations& actions)
{
    BlockScope scope(nullptr, nullptr);
    factoryHoldStack().push_back(nullptr);
    if (actions)
        actions();
    factoryHoldStack().pop_back();
}

bool PWView::_isInAnimationBlock()
{
    return !blockStack().empty() && blockStack().back() != nullptr;
}

const char* PWView::animatedPropertyName(AnimatedProperty property)
{
    static constexpr const char* kNames[AnimatedPropertyCount] = {"backgroundColor", "bounds", "opacity", "position",
                                                                  "transform"};
    return kNames[property];
}

void PWView::recordAnimation(AnimatedProperty property)
{
    if (!_isInAnimationBlock()) {
        if (factoryHoldStack().empty() || !factoryHoldStack().back())
            return;
        // A view named twice is no harm; a repeat in a row, the common case, is skipped.
        auto& views = factoryHoldStack().back()->views;
        // Room at once for a page of icons and their parts, rather than growing view by view.
        if (views.empty())
            views.reserve(32);
        if (views.empty() || views.back().first != this)
            views.emplace_back(this, weak_from_this());
        return;
    }
    auto group = std::static_pointer_cast<AnimationGroup>(blockStack().back());
    if (animations_[property].lock() == group)
        return;
    endAnimation(property);
    animations_[property] = group;
    ++group->live;
    group->entries.emplace_back(std::static_pointer_cast<PWView>(weak_from_this().lock()), property);
}

void PWView::endAnimation(AnimatedProperty property)
{
    if (property >= AnimatedPropertyCount)
        return;
    auto group = animations_[property].lock();
    animations_[property].reset();
    if (!group)
        return;
    --group->live;
    group->finished = false;
    if (group->started && group->live == 0)
        group->completeOnNextTurn(group, false);
}

void PWView::setHidden(bool hidden)
{
    if (hidden == hidden_)
        return;
    const LYAnimation* timing = _animatesHidden() && _isInAnimationBlock() ? LYActionScope::currentTiming() : nullptr;
    if (!timing) {
        hidden_ = hidden;
        if (!hidingFade_.expired()) {
            layer_->removeAnimationForKey(kLYLayerOpacityKeyPath);
            hidingFade_.reset();
        }
        return;
    }
    // From what shows now: a fade cut short goes back from where it was.
    const double shown = presentationIsHidden() ? 0 : layer_->presentationOpacity();
    hidden_ = hidden;
    recordAnimation(AnimatedOpacity);
    auto fade = std::make_shared<LYBasicAnimation>(kLYLayerOpacityKeyPath, *timing, LYAnimationValue(shown),
                                                   LYAnimationValue(hidden ? 0.0 : layer_->opacity()));
    fade->setFillMode(kLYFillModeBackwards);
    // Under the opacity's own key, so that a change of alpha cuts it short.
    layer_->addAnimationForKey(fade, kLYLayerOpacityKeyPath);
    if (hidden)
        hidingFade_ = layer_->animationForKey(kLYLayerOpacityKeyPath);
    else
        hidingFade_.reset();
}

bool PWView::presentationIsHidden() const
{
    if (!hidden_)
        return false;
    const std::shared_ptr<const LYAnimation> fade = hidingFade_.lock();
    return !fade || layer_->animationForKey(kLYLayerOpacityKeyPath) != fade;
}

void PWView::removeAllAnimations()
{
    for (unsigned property = 0; property < AnimatedPropertyCount; ++property)
        endAnimation(AnimatedProperty(property));
    for (const auto& hold : liveFactoryHolds())
        std::erase_if(hold->views, [this](const auto& entry) { return entry.first == this; });
    layer_->removeActionAnimations();
    if (!hidingFade_.expired()) {
        layer_->removeAnimationForKey(kLYLayerOpacityKeyPath);
        hidingFade_.reset();
    }
}

std::vector<std::string> PWView::removeAnimationsForKeys(const std::vector<std::string>& keys)
{
    std::vector<std::string> removed;
    for (const std::string& key : keys) {
        // A name no view animation records finds no slot and ends only the layer's animations.
        unsigned property = 0;
        while (property < AnimatedPropertyCount && key != animatedPropertyName(AnimatedProperty(property)))
            ++property;
        const bool viewAnimation = property < AnimatedPropertyCount && !animations_[property].expired();
        endAnimation(AnimatedProperty(property));
        if (key == kLYLayerOpacityKeyPath && !hidingFade_.expired()) {
            layer_->removeAnimationForKey(kLYLayerOpacityKeyPath);
            hidingFade_.reset();
        }
        if (layer_->removeActionAnimationsForKeyPath(key) || viewAnimation)
            removed.push_back(key);
    }
    return removed;
}

std::vector<std::string> PWView::animationKeys() const
{
    std::vector<std::string> keys;
    for (unsigned property = 0; property < AnimatedPropertyCount; ++property)
        if (!animations_[property].expired())
            keys.push_back(animatedPropertyName(AnimatedProperty(property)));
    return keys;
}
