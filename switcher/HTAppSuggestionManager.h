#pragma once

#include "foundation/FNObject.h"
#include "toolkit/_PWSettings.h"

#include <memory>
#include <vector>

class HTBestAppSuggestion;

// Posted on the default centre (no object) whenever the current suggestion is worked out again.
inline constexpr const char* HTSuggestedAppChangedNotification = "HTSuggestedAppChangedNotification";

// The one application the shell suggests to the user, and the feedback on it. Until the
// carryover and prediction sources exist, the suggestion is the application chosen for the lock
// screen's bottom-left corner in the tunable settings ("Slide Up Apps"); the feedback is kept.
// Main thread.
class HTAppSuggestionManager : public FNObject, public _PWSettingsKeyObserver {
public:
    static std::shared_ptr<HTAppSuggestionManager> sharedInstance();
    // Whether the managed settings allow the voice assistant over the lock screen.
    static bool isAssistantAllowedWhileLocked();

    std::shared_ptr<HTBestAppSuggestion> currentSuggestedApp() const { return current_; }

    struct Feedback {
        std::shared_ptr<HTBestAppSuggestion> suggestion;
        int source;
        bool activating;
    };
    void startFetchingPayloadForAppSuggestion(const std::shared_ptr<HTBestAppSuggestion>& suggestion);
    void noteActivatingForAppSuggestionFromSource(const std::shared_ptr<HTBestAppSuggestion>& suggestion, int source);
    void noteNotActivatingForAppSuggestionFromSource(const std::shared_ptr<HTBestAppSuggestion>& suggestion, int source);
    const std::vector<Feedback>& feedback() const { return feedback_; }
    int payloadFetchCount() const { return payloadFetchCount_; }

    // _PWSettingsKeyObserver
    void settingsChangedValueForKey(const std::shared_ptr<_PWSettings>& settings, const std::string& key) override;

private:
    void _recomputeSuggestion();
    void _updateSuggestion();

    std::shared_ptr<HTBestAppSuggestion> current_;
    std::vector<Feedback> feedback_;
    int payloadFetchCount_ = 0;
};
