/*
 * Runs a set of changes so that the layer animations they cause take their timing from animation
 * settings, stretched by a process-wide factor. The animate calls lead to one method, which builds
 * the timing, runs the changes inside an action scope that lends it out, and arranges the
 * completion. A run object serves as the animations' delegate and counts starts against stops; if
 * it counts none, a timer ends it. The runs, their list and the installed runner have no lock, so
 * their use must stay on one thread.
 */
#include "groundwork/GWUIAnimationFactory.h"

#include "compositing/LYActionScope.h"
#include "compositing/LYAnimation.h"
#include "compositing/LYAnimationDelegate.h"
#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWAnimationSettings.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "groundwork/GWUIAnimationActionsRunner.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Finite and above 0, since the setter refuses other values; atomic, so that threads may read it
// while another sets it.
std::atomic<double> globalSlowDownFactor_{1.0};

// A fresh process runs its animations at their own speed.
const FNProcessStateReset kResetGlobalSlowDownFactor([] { globalSlowDownFactor_.store(1.0); });

GWUIAnimationActionsRunner& actionsRunner()
{
    static auto* runner = new GWUIAnimationActionsRunner;
    return *runner;
}

void applySettings(const GWAnimationSettings& settings, LYAnimation& animation)
{
    animation.setDuration(settings.duration());
    animation.setDelay(settings.delay());
    animation.setTimingFunction(settings.timingFunction());
    // A spring moves by its own motion over its settling time.
    animation.setSharedPacing(settings.pacing());
}

} // namespace

void GWSetUIAnimationActionsRunner(GWUIAnimationActionsRunner runner)
{
    actionsRunner() = std::move(runner);
}

GWUIAnimationFactory::GWUIAnimationFactory(std::shared_ptr<const GWAnimationSettings> settings)
    : settings_(std::move(settings))
{
    // Checks the member, because the parameter is already empty after the move.
    FN_PARAMETER_ASSERT(settings_ != nullptr);
}

std::shared_ptr<GWUIAnimationFactory>
GWUIAnimationFactory::factoryWithSettings(std::shared_ptr<const GWAnimationSettings> settings)
{
    return std::make_shared<GWUIAnimationFactory>(std::move(settings));
}

std::shared_ptr<GWUIAnimationFactory> GWUIAnimationFactory::factoryWithDuration(double duration)
{
    return factoryWithSettings(GWAnimationSettings::settingsWithDuration(duration));
}

std::shared_ptr<GWUIAnimationFactory>
GWUIAnimationFactory::factoryWithDurationTimingFunction(double duration,
                                                        std::shared_ptr<LYMediaTimingFunction> timingFunction)
{
    return factoryWithSettings(GWAnimationSettings::settingsWithDurationTimingFunction(duration, std::move(timingFunction)));
}

std::shared_ptr<GWUIAnimationFactory>
GWUIAnimationFactory::factoryWithDurationDelayTimingFunction(double duration, double delay,
                                                             std::shared_ptr<LYMediaTimingFunction> timingFunction)
{
    return factoryWithSettings(
        GWAnimationSettings::settingsWithDurationDelayTimingFunction(duration, delay, std::move(timingFunction)));
}

void GWUIAnimationFactory::setGlobalSlowDownFactor(double factor)
{
    // NaN needs the finiteness test: comparing it with 0 gives false, so the second test alone
    // would let it through.
    if (!std::isfinite(factor) || factor <= 0) {
        FNLogError("Refusing the animation slow-down factor %g", factor);
        return;
    }
    globalSlowDownFactor_.store(factor);
}

double GWUIAnimationFactory::globalSlowDownFactor()
{
    return globalSlowDownFactor_.load();
}

std::shared_ptr<const GWAnimationSettings> GWUIAnimationFactory::effectiveSettings() const
{
    // Read once, so the test and the stretching agree even if another thread changes the factor in
    // between. The result is worked out per call, so a factory made earlier follows a later change
    // of factor.
    const double factor = globalSlowDownFactor();
    return factor == 1.0 ? settings_ : settings_->settingsSlowedDownByFactor(factor);
}

double GWUIAnimationFactory::duration() const
{
    return effectiveSettings()->duration();
}

void GWUIAnimationFactory::applySettingsToLYAnimation(const std::shared_ptr<LYAnimation>& animation) const
{
    if (animation)
        applySettings(*effectiveSettings(), *animation);
}

namespace {

// One animate call with a completion: the layer animations its actions made, and the completion,
// run once when the last of them has stopped (NO when any was cut short). A layer held still (a
// finger stepping it) holds its animations, so the completion waits for the finger's end.
class GWAnimationRun;

// The runs waiting for their animations, kept here rather than by themselves (the layers hold
// their delegates weakly), so that a test's reset lets go of those whose layers never ended.
// A few at a time: a list, so that waiting makes no node.
std::vector<std::shared_ptr<GWAnimationRun>>& waitingRuns()
{
    static auto* runs = new std::vector<std::shared_ptr<GWAnimationRun>>; // for the life of the process
    return *runs;
}

// The list is emptied before the runs are retired, so nothing done in the loop can alter the
// vector being walked.
const FNProcessStateReset kForgetWaitingRuns([] {
    for (auto& run : std::exchange(waitingRuns(), {}))
        FNProcessState::retire(std::move(run));
});

class GWAnimationRun final : public LYAnimationDelegate, public std::enable_shared_from_this<GWAnimationRun> {
public:
    explicit GWAnimationRun(GWUIAnimationFactory::Completion completion) : completion_(std::move(completion)) {}

    // LYAnimationDelegate
    void animationDidStart(const std::shared_ptr<LYAnimation>&) override
    {
        // The count can fall to 0 and rise again while the actions still run; waiting_ then
        // prevents a second listing. The list owns the run once the animate call has returned.
        if (live_++ == 0 && !waiting_) {
            waiting_ = true;
            waitingRuns().push_back(shared_from_this());
        }
    }
    void animationDidStop(const std::shared_ptr<LYAnimation>&, bool finished) override
    {
        if (!finished)
            finished_ = false;
        // While open_ is set, reaching 0 proves nothing, as the actions may yet start more
        // animations. With two animations the count goes to 2, then 1, then 0, and if one of them
        // was cut short the completion gets false.
        if (--live_ == 0 && !open_)
            complete(finished_);
    }

    // The actions have run; answers whether the run waits for animations they made.
    bool actionsDidRun()
    {
        open_ = false;
        return live_ > 0;
    }
    void complete(bool finished)
    {
        // The list may hold the last strong reference to this run; keep carries it to the end of
        // the method, so that removing the entry does not destroy the object in use.
        std::shared_ptr<GWAnimationRun> keep;
        auto& runs = waitingRuns();
        if (auto waiting = std::find_if(runs.begin(), runs.end(), [this](const auto& run) { return run.get() == this; });
            waiting != runs.end()) {
            // Order in the list means nothing, so the last entry fills the gap: taking A out of
            // [A, B, C] leaves [C, B].
            keep = std::move(*waiting);
            *waiting = std::move(runs.back());
            runs.pop_back();
        }
        waiting_ = false;
        // Called last, when the run is off the list, so a completion that starts another animation
        // can add to the list freely.
        if (auto completion = std::move(completion_))
            completion(finished);
    }

private:
    GWUIAnimationFactory::Completion completion_;
    int live_ = 0;
    bool finished_ = true;
    bool open_ = true;
    // Listed in waitingRuns().
    bool waiting_ = false;
};

} // namespace

void GWUIAnimationFactory::animateWithFactoryAdditionalDelayOptionsActionsCompletion(
    const std::shared_ptr<GWUIAnimationFactory>& factory, double additionalDelay, unsigned options, const Actions& actions,
    Completion completion)
{
    double length = 0;
    // Lent to the action scope: the animations its actions make copy it.
    std::optional<LYAnimation> timing;
    if (factory) {
        const auto settings = factory->effectiveSettings();
        const double duration = settings->duration();
        // The settings' delay is already stretched, so only the additional one is multiplied here.
        // At factor 2, a duration of 0.3 with delays of 0.1 and 0.05 gives a delay of 0.3 and a
        // length of 0.9.
        const double delay = settings->delay() + additionalDelay * globalSlowDownFactor();
        length = delay + duration;
        // A spring that never comes to rest would hold its start on screen for good.
        if (duration > 0 && std::isfinite(duration)) {
            timing.emplace();
            applySettings(*settings, *timing);
            // Replaces the delay just applied, which lacks the additional one. A negative or
            // non-finite sum becomes 0 for the layers.
            timing->setDelay(std::isfinite(delay) && delay > 0 ? delay : 0);
        }
    }
    std::shared_ptr<GWAnimationRun> run;
    if (completion && timing) {
        run = std::make_shared<GWAnimationRun>(std::move(completion));
        timing->setDelegate(run);
    }
    if (actions) {
        LYActionScope scope(timing ? &*timing : nullptr);
        // The runner has to call the actions before it returns: run later, they would miss the
        // scope, and the run would no longer be open for them.
        if (timing && actionsRunner())
            actionsRunner()(options, length, actions);
        else
            actions();
    }
    if (run) {
        // When animations are pending, their last stop completes the run. Otherwise the timer's
        // closure keeps the run alive, as it may never have been listed.
        if (run->actionsDidRun())
            return;
        // Actions that changed nothing on screen still take the animation's time.
        if (std::isfinite(length))
            FNQueue::main()->asyncAfter(length, [run] { run->complete(true); });
        else
            FNLogError("Not completing an animation that never ends: %@", factory);
        return;
    }
    if (!completion)
        return;
    // Reached with a completion but no timing, as without a factory or with a duration of 0.
    // Posting keeps the completion from running inside the caller's own call. An undamped spring
    // has an infinite length, so its completion is dropped with a log line.
    if (std::isfinite(length))
        FNQueue::main()->async([completion = std::move(completion)] { completion(true); });
    else
        FNLogError("Not completing an animation that never ends: %@", factory);
}

void GWUIAnimationFactory::animateWithFactoryActionsCompletion(const std::shared_ptr<GWUIAnimationFactory>& factory,
                                                               const Actions& actions, Completion completion)
{
    animateWithFactoryAdditionalDelayOptionsActionsCompletion(factory, 0, 0, actions, std::move(completion));
}

void GWUIAnimationFactory::animateWithFactoryAdditionalDelayActionsCompletion(
    const std::shared_ptr<GWUIAnimationFactory>& factory, double additionalDelay, const Actions& actions,
    Completion completion)
{
    animateWithFactoryAdditionalDelayOptionsActionsCompletion(factory, additionalDelay, 0, actions, std::move(completion));
}

void GWUIAnimationFactory::animateWithFactoryOptionsActionsCompletion(const std::shared_ptr<GWUIAnimationFactory>& factory,
                                                                      unsigned options, const Actions& actions,
                                                                      Completion completion)
{
    animateWithFactoryAdditionalDelayOptionsActionsCompletion(factory, 0, options, actions, std::move(completion));
}

void GWUIAnimationFactory::animateWithFactoryAdditionalDelayActions(const std::shared_ptr<GWUIAnimationFactory>& factory,
                                                                    double additionalDelay, const Actions& actions)
{
    animateWithFactoryAdditionalDelayOptionsActionsCompletion(factory, additionalDelay, 0, actions, nullptr);
}

void GWUIAnimationFactory::animateWithFactoryActions(const std::shared_ptr<GWUIAnimationFactory>& factory,
                                                     const Actions& actions)
{
    animateWithFactoryAdditionalDelayOptionsActionsCompletion(factory, 0, 0, actions, nullptr);
}

void GWUIAnimationFactory::animateWithSettingsActions(const std::shared_ptr<const GWAnimationSettings>& settings,
                                                      const Actions& actions)
{
    animateWithSettingsActionsCompletion(settings, actions, nullptr);
}

void GWUIAnimationFactory::animateWithSettingsActionsCompletion(const std::shared_ptr<const GWAnimationSettings>& settings,
                                                                const Actions& actions, Completion completion)
{
    // Null settings become a null factory, which applies the changes at once; handing them to
    // factoryWithSettings would trip the constructor's assertion.
    animateWithFactoryActionsCompletion(settings ? factoryWithSettings(settings) : nullptr, actions, std::move(completion));
}

std::string GWUIAnimationFactory::description() const
{
    // Shows the stored settings, not the slowed-down ones in effect.
    return GWDescriptionBuilder::builderWithObject(this)->appendObject(settings_.get(), "settings").build();
}
