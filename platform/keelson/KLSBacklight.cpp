#include "keelson/KLSBacklight.h"

#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "groundwork/GWDescriptionBuilder.h"

#include <algorithm>
#include <cmath>

void KLSBacklight::setFactorWithFadeDuration(float factor, double fadeSeconds)
{
    if (std::isnan(factor) || std::isnan(fadeSeconds)) {
        FNLogError("Refusing backlight factor %f with fade duration %f", factor, fadeSeconds);
        return;
    }
    const double now = FNClock::current().uptime();
    std::lock_guard lock(mutex_);
    state_.startFactor = factorLocked(now);
    state_.targetFactor = std::clamp(factor, 0.0f, 1.0f);
    state_.fadeStart = now;
    state_.fadeDuration = std::max(fadeSeconds, 0.0);
}

float KLSBacklight::factor() const
{
    const double now = FNClock::current().uptime();
    std::lock_guard lock(mutex_);
    return factorLocked(now);
}

float KLSBacklight::targetFactor() const
{
    std::lock_guard lock(mutex_);
    return state_.targetFactor;
}

bool KLSBacklight::isFading() const
{
    const double now = FNClock::current().uptime();
    std::lock_guard lock(mutex_);
    return now < state_.fadeStart + state_.fadeDuration;
}

double KLSBacklight::fadeDuration() const
{
    std::lock_guard lock(mutex_);
    return state_.fadeDuration;
}

bool KLSBacklight::isFactorPending() const
{
    std::lock_guard lock(mutex_);
    return state_.factorPending;
}

void KLSBacklight::setFactorPending(bool pending)
{
    std::lock_guard lock(mutex_);
    state_.factorPending = pending;
}

int KLSBacklight::architectureVersion() const
{
    std::lock_guard lock(mutex_);
    return state_.architectureVersion;
}

void KLSBacklight::setArchitectureVersion(int version)
{
    std::lock_guard lock(mutex_);
    state_.architectureVersion = version;
}

void KLSBacklight::resetForTesting()
{
    std::lock_guard lock(mutex_);
    state_ = State();
}

std::string KLSBacklight::description() const
{
    const double now = FNClock::current().uptime();
    std::lock_guard lock(mutex_);
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendDouble(factorLocked(now), "factor", 3);
    if (now < state_.fadeStart + state_.fadeDuration)
        builder->appendDouble(state_.targetFactor, "fadingTo", 3);
    builder->appendBoolIfYes(state_.factorPending, "pending");
    return builder->build();
}

float KLSBacklight::factorLocked(double now) const
{
    if (now >= state_.fadeStart + state_.fadeDuration)
        return state_.targetFactor;
    const double progress = (now - state_.fadeStart) / state_.fadeDuration;
    return static_cast<float>(state_.startFactor + (state_.targetFactor - state_.startFactor) * progress);
}
