/*
 * Stores vibration patterns by identifier in the shared manager and hands them out with the repeat
 * choice of each request added.
 */
#include "tones/TOVibrationManager.h"

#include "foundation/FNProcessState.h"

std::shared_ptr<TOVibrationManager> TOVibrationManager::sharedVibrationManager()
{
    static FNProcessWide<TOVibrationManager> manager;
    return manager.get();
}

bool TOVibrationManager::vibrationWithIdentifierIsValid(const std::string& identifier) const
{
    return patterns_.contains(identifier);
}

FNValue TOVibrationManager::patternForVibrationWithIdentifierRepeating(const std::string& identifier, bool repeating) const
{
    const auto found = patterns_.find(identifier);
    if (found == patterns_.end())
        return FNValue();
    FNValue pattern = found->second;
    // Set from the argument on every request, so a "Repeats" value given with the stored pattern
    // doesn't decide.
    pattern.set("Repeats", repeating);
    return pattern;
}

bool TOVibrationManager::addVibrationWithPattern(const std::string& identifier, const FNValue& pattern)
{
    if (identifier.empty() || !pattern.isDictionary())
        return false;
    // Adding a known identifier again replaces its pattern.
    patterns_[identifier] = pattern;
    return true;
}
