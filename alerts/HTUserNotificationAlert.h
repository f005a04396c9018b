#pragma once

#include "foundation/FNValue.h"
#include "hearthui/HTAlertItem.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

class FNCancellable;
class FNExtension;
class KLSProcessAssertion;
class PWViewController;
class GWAuditToken;
class HTApplication;
class HTUISound;
class MPDeadNameNotice;
class MPSendRight;
class PWTextField;

// The name the alert posts, with itself as object, once it has replied and cleaned up.
inline constexpr char HTUserNotificationDoneNotification[] = "HTUserNotificationDoneNotification";

// One request of another process shown as an alert item: its texts, up to three buttons and text
// fields, and how the queue treats it. It activates itself through the queue, replies exactly once
// to the requester's reply right (a button's response with the fields' texts, or cancel), and then
// posts the done notification so the user-notification centre forgets it. Main thread.
class HTUserNotificationAlert : public HTAlertItem {
public:
    // Watches the reply right for its receiver's death, then reads and presents the request.
    static std::shared_ptr<HTUserNotificationAlert> initWithMessageReplyPortRequestFlagsAuditToken(
        const FNValue& message, std::shared_ptr<MPSendRight> replyPort, std::uint32_t requestFlags,
        std::shared_ptr<GWAuditToken> auditToken);
    ~HTUserNotificationAlert() override;

    // Re-reads every key (an absent key resets its field) and presents the alert again.
    void updateWithMessageRequestFlags(const FNValue& message, std::uint32_t requestFlags);
    // Ends the alert and replies cancel unless it has replied already.
    void cancel();

    std::int32_t token() const { return token_; }
    const std::shared_ptr<GWAuditToken>& auditToken() const { return auditToken_; }
    std::uint32_t requestFlags() const { return requestFlags_; }
    std::int32_t timeout() const { return timeout_; }
    bool displayActionButtonOnLockScreen() const override { return displayActionButtonOnLockScreen_; }
    bool dismissesAutomatically() const override { return dismissesAutomatically_; }
    bool _dismissesOverlaysOnLockScreen() const { return dismissesOverlaysOnLockScreen_; }
    bool hasSentResponse() const { return sentResponse_; }
    bool isCleanedUp() const { return cleanedUp_; }
    std::uint32_t replyFlags() const { return replyFlags_; }
    bool isWaitingForPasscode() const { return defaultResponseAppLaunchWaitingForPasscode_; }
    // The content another process draws in the sheet, once it answered; the extension asked for it.
    const std::shared_ptr<PWViewController>& contentViewControllerForAlertController() const
    {
        return contentViewControllerForAlertController_;
    }
    const std::shared_ptr<FNExtension>& alertExtension() const { return alertExtension_; }
    // Keeps a view-service sender's process running while the alert lives.
    const std::shared_ptr<KLSProcessAssertion>& processAssertion() const { return processAssertion_; }
    // The sound the alert plays as it shows, made on first use; none without a sound file or id.
    std::shared_ptr<HTUISound> sound() const override;

    // HTAlertItem
    bool allowInSetup() const override { return allowInSetup_; }
    bool pendInSetupIfNotAllowed() const override { return pendInSetupIfNotAllowed_; }
    bool behavesSuperModally() const override { return behavesSuperModally_; }
    std::optional<std::set<std::string>> allowedBundleIDs() const override { return allowedBundleIDs_; }
    bool pendWhileKeyBagLocked() const override { return pendWhileKeyBagLocked_; }
    bool dismissOnLock() const override { return dismissOnLock_; }
    bool reappearsAfterLock() const override { return !dismissOnLock_; }
    bool reappearsAfterUnlock() const override { return dontDismissOnUnlock_; }
    bool allowMenuButtonDismissal() const override { return allowMenuButtonDismissal_; }
    bool shouldShowInLockScreen() const override { return shouldShowInLockScreen_; }
    bool forcesModalAlertAppearance() const override { return forcesModalAlertAppearance_; }
    void willActivate() override;
    void didFailToActivate() override;
    void willDeactivateForReason(HTAlertItemDeactivationReason reason) override;
    void didDeactivateForReason(HTAlertItemDeactivationReason reason) override;
    void noteVolumeOrLockPressed() override { stopSound(); }
    void performUnlockAction() override;
    std::string description() const override;

    // PWAlertViewDelegate
    void alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>& sheet, long index) override;

    // The button at the end of text field i shows its text in the body in place of the fields.
    void _textFieldButtonPressed(long index);
    // Whether the sheet goes for the button: always, unless a field button's text is shown and
    // the button is not the default one; then the fields come back and the sheet stays.
    bool _needsDismissalWithClickedButtonIndex(long index);
    // The index of the field whose button text is shown, if any.
    std::optional<long> currentTextFieldButtonDisplayIndex() const { return currentTextFieldButtonDisplayIndex_; }
    std::shared_ptr<PWAlertView> newAlertSheet() const override;

protected:
    void configureRequirePasscodeForActions(bool locked, bool requirePasscode) override;

private:
    HTUserNotificationAlert() = default;
    void watchReplyPort();
    void present(const FNValue& extensionItems);
    void show();
    // Asks the extension, or the view service, for the sheet's content and shows once it answered.
    void presentWithExtension(const FNValue& items);
    void presentWithRemoteViewController();
    void takeContentViewController(const std::shared_ptr<PWViewController>& controller);
    void takeProcessAssertion();
    void _setActivated(bool activated);
    void _sendResponseAndCleanUp(std::uint32_t response);
    void _cleanup();
    void stopSound();
    void _setSheetDefaultButtonTitle(const std::string& title);
    void setTextFieldsHidden(bool hidden);
    void addTextFieldButton(const std::shared_ptr<PWTextField>& field, long index);
    std::optional<FNData> textFieldPayload(std::uint32_t response) const;
    // The application the default response opens, if any.
    std::shared_ptr<HTApplication> defaultResponseTarget() const;
    void openDefaultResponseTarget(const std::shared_ptr<HTApplication>& target) const;
    // The texts of the keys, localised with the request's bundle when it names one.
    // The text, or each text of an array, in the request's localization, cut to the length.
    FNValue localizedValue(const FNValue& value, std::size_t limit = kHTAlertItemMaximumTextLength) const;

    std::string alertSource_;
    std::shared_ptr<MPSendRight> replyPort_;
    std::shared_ptr<MPDeadNameNotice> portWatcher_;
    std::shared_ptr<FNCancellable> expirationTimer_;
    std::shared_ptr<GWAuditToken> auditToken_;
    std::string localizationPath_;
    bool sentResponse_ = false;
    bool cleanedUp_ = false;
    std::int32_t token_ = 0;
    std::int32_t timeout_ = 0;
    std::uint32_t requestFlags_ = 0;
    FNValue alertHeader_, alertMessage_, alertMessageDelimiter_;
    FNValue lockScreenAlertHeader_, lockScreenAlertMessage_, lockScreenAlertMessageDelimiter_;
    FNValue defaultButtonTitle_, alternateButtonTitle_, otherButtonTitle_;
    FNValue keyboardTypes_, autocapitalizationTypes_, autocorrectionTypes_;
    FNValue textFieldTitles_, textFieldValues_;
    FNValue textFieldButtonImagePaths_, textFieldButtonDisplayDefaultButtonURLs_;
    FNValue textFieldButtonDisplayTitles_, textFieldButtonDisplayDefaultButtonTitles_;
    std::optional<long> currentTextFieldButtonDisplayIndex_;
    std::int32_t defaultButtonTag_ = -1;
    std::int32_t unlockActionButtonTag_ = -1;
    std::uint32_t replyFlags_ = 0;
    long defaultButtonIndex_ = -1;
    long alternateButtonIndex_ = -1;
    long otherButtonIndex_ = -1;
    std::string soundPath_;
    std::uint32_t soundID_ = 0;
    std::uint32_t soundIDBehavior_ = 1;
    FNValue vibrationPattern_;
    FNValue avControllerAttributes_, avItemAttributes_;
    double soundRepeatDuration_ = 0;
    // Made on first use.
    mutable std::shared_ptr<HTUISound> sound_;
    mutable bool soundBuilt_ = false;
    std::string defaultResponseLaunchBundleID_;
    std::string defaultResponseLaunchURL_;
    std::optional<std::set<std::string>> allowedBundleIDs_;
    bool canceled_ = false;
    bool isActivated_ = false;
    bool displayActionButtonOnLockScreen_ = false;
    bool dismissOnLock_ = false;
    bool dontDismissOnUnlock_ = false;
    bool behavesSuperModally_ = false;
    bool allowMenuButtonDismissal_ = false;
    bool forcesModalAlertAppearance_ = false;
    bool oneButtonPerLine_ = false;
    bool groupsTextFields_ = false;
    bool dismissesOverlaysOnLockScreen_ = false;
    bool shouldShowInLockScreen_ = false;
    bool allowInSetup_ = false;
    bool pendInSetupIfNotAllowed_ = false;
    bool pendWhileKeyBagLocked_ = false;
    bool dismissesAutomatically_ = false;
    bool defaultResponseAppLaunchWaitingForPasscode_ = false;
    bool usesUndoStyle_ = false;
    std::string remoteViewControllerClassName_, remoteServiceBundleIdentifier_;
    std::shared_ptr<PWViewController> contentViewControllerForAlertController_;
    std::shared_ptr<KLSProcessAssertion> processAssertion_;
    std::string extensionIdentifier_;
    std::shared_ptr<FNExtension> alertExtension_;
    std::string extensionRequest_;
    // Which presentation a content answer belongs to: an update makes the earlier answer stale.
    std::uint64_t presentation_ = 0;
};
