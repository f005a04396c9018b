#include "groundwork/GWAnimationSettings.h"

#include "compositing/LYMediaTimingFunction.h"
#include "groundwork/GWCommon.h"
#include "groundwork/GWDescriptionBuilder.h"

#include <functional>

GWAnimationSettings::GWAnimationSettings(double duration, double delay,
                                         std::shared_ptr<LYMediaTimingFunction> timingFunction)
    : duration_(duration), delay_(delay), timingFunction_(std::move(timingFunction))
{
}

std::shared_ptr<GWAnimationSettings> GWAnimationSettings::settingsWithDuration(double duration)
{
    return settingsWithDurationDelayTimingFunction(duration, 0, nullptr);
}

std::shared_ptr<GWAnimationSettings> GWAnimationSettings::settingsWithDurationDelay(double duration, double delay)
{
    return settingsWithDurationDelayTimingFunction(duration, delay, nullptr);
}

std::shared_ptr<GWAnimationSettings>
GWAnimationSettings::settingsWithDurationTimingFunction(double duration,
                                                        std::shared_ptr<LYMediaTimingFunction> timingFunction)
{
    return settingsWithDurationDelayTimingFunction(duration, 0, std::move(timingFunction));
}

std::shared_ptr<GWAnimationSettings>
GWAnimationSettings::settingsWithDurationDelayTimingFunction(double duration, double delay,
                                                             std::shared_ptr<LYMediaTimingFunction> timingFunction)
{
    return std::make_shared<GWAnimationSettings>(duration, delay, std::move(timingFunction));
}

std::shared_ptr<GWAnimationSettings> GWAnimationSettings::settingsSlowedDownByFactor(double factor) const
{
    return settingsWithDurationDelayTimingFunction(duration_ * factor, delay_ * factor, timingFunction_);
}

const std::shared_ptr<const LYAnimation::Pacing>& GWAnimationSettings::pacing() const
{
    static const std::shared_ptr<const LYAnimation::Pacing> none;
    return none;
}

bool GWAnimationSettings::isEqual(const FNObject* other) const
{
    auto settings = dynamic_cast<const GWAnimationSettings*>(other);
    return settings && typeid(*settings) == typeid(*this) && GWFloatEqualToFloat(settings->duration(), duration()) &&
           GWFloatEqualToFloat(settings->delay_, delay_) && GWEqualObjects(settings->timingFunction_, timingFunction_);
}

std::size_t GWAnimationSettings::hash() const
{
    // Equality is tolerant of rounding, so only the kind of settings may go into the hash.
    return std::hash<std::string>()(className());
}

std::string GWAnimationSettings::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendDouble(duration(), "duration").appendDouble(delay_, "delay");
    builder->appendObject(timingFunction_, "timingFunction", true);
    return builder->build();
}
