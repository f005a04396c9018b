/*
 * Rebuilds an activity from what the simulated service stores under its identifier, and ends it at
 * most once.
 */
#include "useractivity/UYUserActivity.h"

#include "useractivity/UYBestAppSuggestionManager.h"

std::shared_ptr<UYUserActivity> UYUserActivity::userActivityFromUUID(const std::string& identifier, std::string* error)
{
    auto simulation = UYUserActivitySimulation::sharedInstance();
    auto userInfo = simulation->userInfoForActivity(identifier);
    // Missing user information alone makes the lookup fail, and a failed lookup is not recorded; a
    // missing web page is simply passed on as none.
    if (!userInfo) {
        if (error)
            *error = "no activity with identifier " + identifier;
        return nullptr;
    }
    simulation->_record("activityFromUUID", {FNValue(identifier)});
    return std::make_shared<UYUserActivity>(identifier, std::move(*userInfo), simulation->webpageURLForActivity(identifier));
}

void UYUserActivity::invalidate()
{
    // Repeated calls record a single invalidation.
    if (!valid_)
        return;
    valid_ = false;
    userInfo_ = FNValue::dictionary({});
    UYUserActivitySimulation::sharedInstance()->_record("invalidate", {FNValue(identifier_)});
}
