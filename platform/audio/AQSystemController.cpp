#include "audio/AQSystemController.h"

std::shared_ptr<AQSystemController> AQSystemController::sharedAQSystemController()
{
    static const auto controller = std::make_shared<AQSystemController>();
    return controller;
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
