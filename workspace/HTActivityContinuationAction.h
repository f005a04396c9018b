#pragma once

#include "toolkit/PWAction.h"

#include <memory>
#include <optional>
#include <string>

class HTBestAppSuggestion;

// The scene action that carries a continued user activity into an application's activation. Its
// settings are keyed 1 identifier, 2 activity type, 3 to 6 the suggestion's originating device
// type and name, activity type and last update; a key is there only with a value.
class HTActivityContinuationAction : public PWActivityContinuationAction {
public:
    // Who made it: the lock screen or the app switcher.
    enum LaunchSource : int { LaunchSourceLockScreen = 0, LaunchSourceAppSwitcher = 1 };

    HTActivityContinuationAction(const std::optional<std::string>& identifier,
                                 const std::optional<std::string>& activityTypeIdentifier,
                                 std::shared_ptr<HTBestAppSuggestion> appSuggestion, int launchSource);
    int launchSource() const { return launchSource_; }
    const std::shared_ptr<HTBestAppSuggestion>& appSuggestion() const { return appSuggestion_; }

private:
    const int launchSource_;
    const std::shared_ptr<HTBestAppSuggestion> appSuggestion_;
};
