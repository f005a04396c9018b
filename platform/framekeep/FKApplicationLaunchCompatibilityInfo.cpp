/*
 * Builds an application's launch compatibility info from its bundle identifier and the storyboard
 * name in its info dictionary.
 */
#include "framekeep/FKApplicationLaunchCompatibilityInfo.h"

#include "foundation/FNValue.h"
#include "stagehand/SHApplicationInfo.h"

std::shared_ptr<FKApplicationLaunchCompatibilityInfo>
FKApplicationLaunchCompatibilityInfo::_compatibilityInfoForAppInfo(const std::shared_ptr<SHApplicationInfo>& appInfo)
{
    if (!appInfo)
        return nullptr;
    std::optional<std::string> storyboard;
    // When asString gives nothing, storyboard stays empty and the info is still made.
    if (const auto name = appInfo->infoDictionary()["FKLaunchStoryboardName"].asString())
        storyboard = std::string(*name);
    return std::make_shared<FKApplicationLaunchCompatibilityInfo>(appInfo->bundleIdentifier(), std::move(storyboard));
}
