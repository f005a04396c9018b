#pragma once

#include "alerts/HTAlertView.h"
#include "audio/SoundServices.h"
#include "speech/VRRecognitionSession.h"
#include "vesperui/VesperUIViews.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class FNNotificationObservation;
class FNTimer;
class HTVoiceControlAlert;
class PWLabel;
class _PWBackdropView;

// Earcons of a voice-control conversation.
inline constexpr SystemSoundID kHTVoiceControlListenSound = 1110;
inline constexpr SystemSoundID kHTVoiceControlRecognizedSound = 1111;
inline constexpr SystemSoundID kHTVoiceControlCancelSound = 1112;
inline constexpr SystemSoundID kHTVoiceControlListenAgainSound = 1115;
inline constexpr SystemSoundID kHTVoiceControlNoMatchSound = 1116;
inline constexpr SystemSoundID kHTVoiceControlInvalidSound = 4294967295u;

// The view of the voice-control alert and the driver of its conversation: it starts each turn
// with an earcon, shows what was understood, speaks feedback, rotates suggestions of what can be
// said, shows the microphone's level, picks and follows the audio route, opens what a command
// asks for, and dismisses itself when the conversation ends. Main thread.
class HTVoiceControlAlertDisplay : public HTAlertView,
                                   public VRRecognitionSessionDelegate,
                                   public VUICFlamesViewDelegate,
                                   public VesperUISuggestionsViewDelegate {
public:
    // menued: started by holding the home button.
    static std::shared_ptr<HTVoiceControlAlertDisplay> make(const FNRect& frame, std::shared_ptr<VRRecognitionSession> session,
                                                            bool menued);
    HTVoiceControlAlertDisplay(const FNRect& frame, std::shared_ptr<VRRecognitionSession> session);
    ~HTVoiceControlAlertDisplay() override;

    virtual bool _wasTriggeredByMenu() const { return false; }

    // HTAlertView
    void alertDisplayWillBecomeVisible() override;
    void dismiss() override;
    void alertWillBeDismissed();

    void handleButtonUpCancel();
    void handleHeadsetButtonUpFromActivation(bool performed);
    void _resetSession();
    void _invalidateRouting() { didConfigureRouting_ = false; }
    std::string _localizedStringForKey(const std::string& key);
    void setTitleText(const std::optional<std::string>& text);
    void setStatusText(const std::optional<std::string>& text);
    bool alphanumericKeyboard() const { return false; }

    // VRRecognitionSessionDelegate
    bool recognitionSessionWillBeginAction(VRRecognitionSession& session) override;
    void recognitionSessionDidBeginAction(VRRecognitionSession& session) override;
    void recognitionSessionDidCompleteActionWithError(VRRecognitionSession& session, const std::optional<FNError>& error) override;
    std::optional<FNError> recognitionSessionOpenURL(VRRecognitionSession& session, const std::string& url) override;
    void recognitionSessionDidFinishSpeakingFeedbackStringWithError(VRRecognitionSession& session,
                                                                    const std::optional<FNError>& error) override;
    // VesperUISuggestionsViewDelegate, VUICFlamesViewDelegate
    std::vector<std::string> nextSuggestionsForSuggestionsView(VesperUISuggestionsView& view, int maxSuggestions) override;
    float audioLevelForFlamesView(VUICFlamesView& view) override;

    const std::shared_ptr<VRRecognitionSession>& session() const { return session_; }
    const std::shared_ptr<PWLabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<PWLabel>& statusLabel() const { return statusLabel_; }
    const std::shared_ptr<VesperUISuggestionsView>& suggestionsView() const { return suggestionsView_; }
    const std::shared_ptr<VUICFlamesView>& flamesView() const { return flamesView_; }
    bool isAwaitingButtonRelease() const { return awaitingButtonRelease_; }
    // The route picked for this turn, null when none was.
    const FNValue& configuredRoute() const { return configuredRoute_; }

private:
    void construct();
    std::shared_ptr<HTVoiceControlAlert> voiceControlAlert() const;
    std::weak_ptr<HTVoiceControlAlertDisplay> weakSelf();
    // Runs the block with the display when it is still there.
    std::function<void()> weakly(void (HTVoiceControlAlertDisplay::*step)());
    void dismissOnNextTurn();
    void _startSession();
    void _continueRecognitionAction();
    void _continueWithRecognitionAction();
    void _performConfirmationAction();
    void _speakFeedbackText();
    void _speakText(const std::string& text);
    void _performNoMatchFound();
    void _dismissSlightlyLater();
    bool _attemptPlaySound(SystemSoundID sound);
    void _playSound(SystemSoundID sound);
    void _performSoundCompletionAction();
    void _setFeedbackVisibleAnimated(bool visible, bool animated);
    FNValue _desiredRouteDictionary() const;
    void _configureRoutingIfNecessary();
    void _pickedRouteChanged();
    void _keywordsChanged();
    void observeSession();
    void stopObserving();
    std::optional<FNError> _openURLCore(const std::string& url);
    double titleBaseline() const;
    double subtitleBaseline() const;

    std::shared_ptr<VRRecognitionSession> session_;
    bool wasRecognizing_ = false;
    bool didConfigureRouting_ = false;
    bool didDismiss_ = false;
    bool awaitingButtonRelease_ = false;
    int startingKeywordIndex_ = 0;
    std::optional<FNValue> locStrings_;
    std::function<void()> postSoundBlock_;
    FNValue configuredRoute_;
    std::shared_ptr<_PWBackdropView> backdrop_;
    std::shared_ptr<PWView> contentView_;
    std::shared_ptr<PWLabel> titleLabel_;
    std::shared_ptr<PWLabel> statusLabel_;
    std::shared_ptr<VUICFlamesView> flamesView_;
    std::shared_ptr<VesperUISuggestionsView> suggestionsView_;
    std::shared_ptr<FNTimer> confirmationTimer_;
    std::shared_ptr<FNNotificationObservation> keywordsObservation_;
    std::shared_ptr<FNNotificationObservation> routesObservation_;
    std::shared_ptr<FNNotificationObservation> jackObservation_;
};

// The display when voice control was started by holding the home button.
class HTVoiceControlMenuedAlertDisplay : public HTVoiceControlAlertDisplay {
public:
    using HTVoiceControlAlertDisplay::HTVoiceControlAlertDisplay;
    bool _wasTriggeredByMenu() const override { return true; }
};
