#include "workspace/HTActivityContinuationAction.h"

#include "switcher/HTBestAppSuggestion.h"

namespace {

FNValue continuationSettings(const std::optional<std::string>& identifier, const std::optional<std::string>& type,
                             const HTBestAppSuggestion* suggestion)
{
    FNValue settings = FNValue::dictionary();
    auto put = [&](const char* key, const std::optional<std::string>& value) {
        if (value)
            settings.set(key, *value);
    };
    put("1", identifier);
    put("2", type);
    if (suggestion) {
        put("3", suggestion->originatingDeviceType());
        put("4", suggestion->originatingDeviceName());
        put("5", suggestion->activityType());
        if (auto updated = suggestion->lastUpdateTime())
            settings.set("6", FNValue(*updated));
    }
    return settings;
}

} // namespace

HTActivityContinuationAction::HTActivityContinuationAction(const std::optional<std::string>& identifier,
                                                           const std::optional<std::string>& activityTypeIdentifier,
                                                           std::shared_ptr<HTBestAppSuggestion> appSuggestion,
                                                           int launchSource)
    : PWActivityContinuationAction(continuationSettings(identifier, activityTypeIdentifier, appSuggestion.get())),
      launchSource_(launchSource), appSuggestion_(std::move(appSuggestion))
{
}
