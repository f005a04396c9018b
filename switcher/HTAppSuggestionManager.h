#pragma once

#include "foundation/FNObject.h"
#include "useractivity/UYBestAppSuggestionManager.h"

#include <memory>

class FNNotificationObservation;
class HTBestAppSuggestion;
class _TECConsumer;
class _TECResult;

// Posted on the default centre (no object) whenever the current suggestion is worked out again;
// the user info holds the new suggestion under HTNewSuggestedAppKey, and is absent without one.
inline constexpr const char* HTSuggestedAppChangedNotification = "HTSuggestedAppChangedNotification";
inline constexpr const char* HTNewSuggestedAppKey = "HTNewSuggestedAppKey";

// Where a shown suggestion was launched or given up from.
inline constexpr int HTAppSuggestionSourceUnknown = -1;
inline constexpr int HTAppSuggestionSourceLockScreen = 0;
inline constexpr int HTAppSuggestionSourceSwitcher = 1;

// The one application the shell suggests: a carryover from another device or a usage prediction,
// merged into one. The sources listen only while a suggestion can be seen (the switcher shows, or
// the locked screen is lit), and feedback goes back to the source that made the suggestion.
// Main thread; the sources call back on threads of their own.
class HTAppSuggestionManager : public FNObject, public UYBestAppSuggestionManagerDelegate {
public:
    static std::shared_ptr<HTAppSuggestionManager> sharedInstance();
    // Whether the managed settings allow the voice assistant over the lock screen.
    static bool isAssistantAllowedWhileLocked();
    ~HTAppSuggestionManager() override;

    std::shared_ptr<HTBestAppSuggestion> currentSuggestedApp() const { return current_; }

    void startFetchingPayloadForAppSuggestion(const std::shared_ptr<HTBestAppSuggestion>& suggestion);
    void noteActivatingForAppSuggestionFromSource(const std::shared_ptr<HTBestAppSuggestion>& suggestion, int source);
    void noteNotActivatingForAppSuggestionFromSource(const std::shared_ptr<HTBestAppSuggestion>& suggestion, int source);

    // UYBestAppSuggestionManagerDelegate (any thread)
    void bestAppSuggestionChanged(const std::shared_ptr<UYBestAppSuggestion>& suggestion) override;
    // The prediction source's handler (any thread).
    void expertCenterSuggestionChanged(const std::shared_ptr<_TECResult>& result);

    bool isListeningForCarryover() const { return listeningForCarryover_; }
    bool isListeningForPredictions() const { return listeningForPredictions_; }

private:
    void _startObserving();
    void _evaluateSuggestionUpdates();
    void _setCarryoverSuggestionUpdatesEnabledExpertCenterSuggestionUpdatesEnabled(bool carryover, bool prediction);
    void _acceptCarryoverSuggestion(const std::shared_ptr<UYBestAppSuggestion>& suggestion);
    void _acceptPrediction(const std::shared_ptr<_TECResult>& result);
    void _calculateBestSuggestionAndNotifyListeners();
    void _backlightWillTurnOnWhileLocked(const FNValue& userInfo);
    void _userEventOccurred();
    static bool _isApplicationRestricted(const std::string& bundleIdentifier);

    std::shared_ptr<UYBestAppSuggestionManager> carryoverSource_;
    std::shared_ptr<UYBestAppSuggestion> carryoverSuggestion_;
    std::shared_ptr<_TECConsumer> predictionSource_;
    std::shared_ptr<_TECResult> prediction_;
    std::shared_ptr<HTBestAppSuggestion> current_;
    bool listeningForCarryover_ = false;
    bool listeningForPredictions_ = false;
    bool screenOnDueToUserEvent_ = false;
    bool screenOnLookingForUserEvent_ = false;
    std::shared_ptr<FNNotificationObservation> userEventObservation_;
};
