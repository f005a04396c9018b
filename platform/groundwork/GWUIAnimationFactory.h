#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>

class GWAnimationSettings;
class LYAnimation;
class LYMediaTimingFunction;

// Runs changes as animations with a set of animation settings, slowed down by the process-wide
// factor (1 normally; prototyping raises it to watch animations closely). The changes take
// their end values at once, as a model does, while the layers' presentation moves there over the
// delays and the duration with the settings' pace (a spring's motion for spring settings). The
// completion runs once, on the main queue, when the layer animations the changes made have all
// stopped: finished when they ran out, not when any was cut short (removed, replaced by another
// change, its layer let go). A layer held still by a stepper holds its animations, and with them
// the completion. Changes that animate nothing complete after the delays and the duration.
class GWUIAnimationFactory : public FNObject {
public:
    using Actions = std::function<void()>;
    using Completion = std::function<void(bool finished)>;

    explicit GWUIAnimationFactory(std::shared_ptr<const GWAnimationSettings> settings);

    static std::shared_ptr<GWUIAnimationFactory> factoryWithSettings(std::shared_ptr<const GWAnimationSettings> settings);
    static std::shared_ptr<GWUIAnimationFactory> factoryWithDuration(double duration);
    static std::shared_ptr<GWUIAnimationFactory>
    factoryWithDurationTimingFunction(double duration, std::shared_ptr<LYMediaTimingFunction> timingFunction);
    static std::shared_ptr<GWUIAnimationFactory>
    factoryWithDurationDelayTimingFunction(double duration, double delay,
                                           std::shared_ptr<LYMediaTimingFunction> timingFunction);

    // Every animation takes the factor times as long; a factor that is not a positive number is
    // refused with a log line.
    static void setGlobalSlowDownFactor(double factor);
    static double globalSlowDownFactor();

    const std::shared_ptr<const GWAnimationSettings>& settings() const { return settings_; }
    // The settings as they run now, slowed down by the global factor.
    std::shared_ptr<const GWAnimationSettings> effectiveSettings() const;
    double duration() const;

    // Gives a layer animation the factory's effective duration, delay and timing function.
    void applySettingsToLYAnimation(const std::shared_ptr<LYAnimation>& animation) const;

    // Without a factory the changes apply at once and the completion still runs, on the main
    // queue's next turn. The options are the toolkit's view-animation options (whether the views
    // moved keep taking touches).
    static void animateWithFactoryActionsCompletion(const std::shared_ptr<GWUIAnimationFactory>& factory,
                                                    const Actions& actions, Completion completion);
    static void animateWithFactoryAdditionalDelayActionsCompletion(const std::shared_ptr<GWUIAnimationFactory>& factory,
                                                                   double additionalDelay, const Actions& actions,
                                                                   Completion completion);
    static void animateWithFactoryOptionsActionsCompletion(const std::shared_ptr<GWUIAnimationFactory>& factory,
                                                           unsigned options, const Actions& actions,
                                                           Completion completion);
    static void animateWithFactoryAdditionalDelayOptionsActionsCompletion(
        const std::shared_ptr<GWUIAnimationFactory>& factory, double additionalDelay, unsigned options,
        const Actions& actions, Completion completion);
    static void animateWithFactoryAdditionalDelayActions(const std::shared_ptr<GWUIAnimationFactory>& factory,
                                                         double additionalDelay, const Actions& actions);
    static void animateWithFactoryActions(const std::shared_ptr<GWUIAnimationFactory>& factory, const Actions& actions);
    static void animateWithSettingsActions(const std::shared_ptr<const GWAnimationSettings>& settings,
                                           const Actions& actions);
    static void animateWithSettingsActionsCompletion(const std::shared_ptr<const GWAnimationSettings>& settings,
                                                     const Actions& actions, Completion completion);

    std::string description() const override;

private:
    const std::shared_ptr<const GWAnimationSettings> settings_;
};
