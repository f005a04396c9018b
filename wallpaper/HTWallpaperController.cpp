#include "wallpaper/HTWallpaperController.h"

#include <algorithm>

namespace {

void addReason(std::vector<std::string>& reasons, const std::string& reason)
{
    if (std::find(reasons.begin(), reasons.end(), reason) == reasons.end())
        reasons.push_back(reason);
}

} // namespace

std::shared_ptr<HTWallpaperController> HTWallpaperController::sharedInstance()
{
    static const auto controller = std::make_shared<HTWallpaperController>();
    return controller;
}

void HTWallpaperController::beginRequiringWithReason(const std::string& reason)
{
    addReason(requiringReasons_, reason);
}

void HTWallpaperController::endRequiringWithReason(const std::string& reason)
{
    std::erase(requiringReasons_, reason);
}

void HTWallpaperController::suspendColorSamplingForReason(const std::string& reason)
{
    addReason(colorSamplingSuspensionReasons_, reason);
}

void HTWallpaperController::resumeColorSamplingForReason(const std::string& reason)
{
    std::erase(colorSamplingSuspensionReasons_, reason);
}
