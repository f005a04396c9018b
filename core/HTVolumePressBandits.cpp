#include "core/HTVolumePressBandits.h"

#include "core/HTVolumePressBandit.h"
#include "foundation/FNProcessState.h"

std::shared_ptr<HTVolumePressBandits> HTVolumePressBandits::sharedInstance()
{
    static FNProcessWide<HTVolumePressBandits> bandits;
    return bandits.get();
}

void HTVolumePressBandits::addVolumePressBandit(const std::shared_ptr<HTVolumePressBandit>& bandit)
{
    bandits_.add(bandit);
}

void HTVolumePressBandits::removeVolumePressBandit(const std::shared_ptr<HTVolumePressBandit>& bandit)
{
    bandits_.remove(bandit);
}

bool HTVolumePressBandits::containsVolumePressBandit(const std::shared_ptr<HTVolumePressBandit>& bandit) const
{
    return bandits_.contains(bandit);
}

bool HTVolumePressBandits::_hasVolumeBandits() const
{
    return !bandits_.isEmpty();
}

void HTVolumePressBandits::_sendBanditsVolumeIncreased()
{
    bandits_.forEach([](const auto& bandit) { bandit->handleVolumeIncrease(); });
}

void HTVolumePressBandits::_sendBanditsVolumeDecreased()
{
    bandits_.forEach([](const auto& bandit) { bandit->handleVolumeDecrease(); });
}
