#include "audio/AQSystemController.h"

#include "foundation/FNProcessState.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<AQSystemController> AQSystemController::sharedAQSystemController()
{
    static FNProcessWide<AQSystemController> controller;
    return controller.get();
}

FNValue AQSystemController::attributeForKey(std::string_view key) const
{
    std::lock_guard lock(mutex_);
    auto found = attributes_.find(key);
    return found == attributes_.end() ? FNValue() : found->second;
}

void AQSystemController::setAttributeForKey(const FNValue& value, const std::string& key)
{
    std::lock_guard lock(mutex_);
    if (value.isNull())
        attributes_.erase(key);
    else
        attributes_[key] = value;
}

bool AQSystemController::getVolumeForCategory(float* volume, const std::string& category) const
{
    std::lock_guard lock(mutex_);
    auto found = volumes_.find(category);
    if (found == volumes_.end())
        return false;
    if (volume)
        *volume = found->second;
    return true;
}

bool AQSystemController::setVolumeToForCategory(float volume, const std::string& category)
{
    if (std::isnan(volume))
        return false;
    std::lock_guard lock(mutex_);
    volumes_[category] = std::clamp(volume, 0.0f, 1.0f);
    return true;
}
