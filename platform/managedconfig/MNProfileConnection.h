#pragma once

#include "foundation/FNDate.h"
#include "foundation/FNError.h"
#include "foundation/FNObject.h"
#include "foundation/FNSavedFile.h"
#include "foundation/FNValue.h"
#include "foundation/FNWeakCollection.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

// The auto-lock interval a profile imposes, in seconds.
inline const std::string MNFeatureAutoLockTime = "maxInactivity";
inline const std::string MNFeatureAllowVoiceDialing = "allowVoiceDialing";
// Posted in-process when the effective settings change.
inline const std::string MNFeatureScreenShotAllowed = "allowScreenShot";
inline const std::string MNFeatureAppRemovalAllowed = "allowAppRemoval";
inline const std::string MNFeatureFingerprintUnlockAllowed = "allowFingerprintForUnlock";
// Whether the control centre may open over the lock screen, and over applications.
inline const std::string MNFeatureLockScreenControlCenterAllowed = "allowLockScreenControlCenter";
inline const std::string MNFeatureControlCenterInAppsAllowed = "allowControlCenterInApps";
// Whether the voice assistant, and pass cards, may be used over the lock screen.
inline const std::string MNFeatureAssistantWhileLockedAllowed = "allowAssistantWhileLocked";
inline const std::string MNFeatureCardsWhileLockedAllowed = "allowCardsWhileLocked";
// A profile that keeps the device in one application, and one that fixes the home-screen layout.
inline const std::string MNSettingSingleAppMode = "singleAppMode";
inline const std::string MNSettingEnforcedHomeScreenLayout = "enforcedHomeScreenLayout";
// What profiles restrict of applications: bundle identifiers refused, the only ones allowed, and
// the highest rating allowed.
inline const std::string MNSettingRestrictedAppBundleIDs = "restrictedAppBundleIDs";
inline const std::string MNSettingWhitelistedAppBundleIDs = "whitelistedAppBundleIDs";
// The names of the Wi-Fi networks that profiles installed, an array of strings.
inline const std::string MNSettingManagedWiFiNetworkNames = "managedWiFiNetworkNames";
inline const std::string MNSettingManagedSystemConfigurationServiceIDs = "managedSystemConfigurationServiceIDs";
inline const std::string MNFeatureMaximumAppsRating = "ratingApps";
// The passcode policy: whether the user may change the passcode, the shortest passcode (a number of
// characters), whether it needs a letter, and the compliance warning pending for the user (a
// dictionary {"Kind": 0-3, "Title": text, "Message": text}; kinds as getPasscodeComplianceWarning...
// answers them).
inline const std::string MNFeaturePasscodeModificationAllowed = "allowPasscodeModification";
inline const std::string MNSettingPasscodeMinimumLength = "minLength";
inline const std::string MNSettingPasscodeRequiresLetter = "requireAlphanumeric";
inline const std::string MNSettingPasscodeComplianceWarning = "passcodeComplianceWarning";
// How long (days) a passcode out of the policy may stay before it must change (none: at once), and
// the longest a passcode may be kept (days; none: for ever). The service notes itself when it
// first found the passcode set out of the policy, so a restart lengthens no grace period.
inline const std::string MNSettingPasscodeChangeGracePeriod = "passcodeChangeGracePeriod";
inline const std::string MNSettingPasscodeMaximumAge = "passcodeMaximumAge";
inline const std::string MNSettingPasscodeNoncompliantSince = "passcodeNoncompliantSince";
inline constexpr const char* MNPasscodeErrorDomain = "MNPasscodeErrorDomain";
inline const std::string MNEffectiveSettingsChangedNotification = "MNEffectiveSettingsChangedNotification";
// Posted in-process when a profile is installed or removed, and when the device's enrolment
// (cloud configuration: supervision, the lost-device message, the asset tag) changes.
inline const std::string MNProfileListChangedNotification = "MNProfileListChangedNotification";
inline const std::string MNCloudConfigurationDidChangeNotification = "MNCloudConfigurationDidChangeNotification";
// The device's enrolment as the simulated device keeps it among the effective settings: the
// message shown while the device is lost, the organisation's asset tag (texts) and whether the
// device is supervised.
inline const std::string MNSettingDeviceIfLostMessage = "deviceIfLostMessage";
inline const std::string MNSettingDeviceAssetTag = "deviceAssetTag";
inline const std::string MNSettingIsSupervised = "isSupervised";

class MNPasscodeKeeper;
class MNProfileConnection;

// Told of what the device-management service announces; held weakly.
class MNProfileConnectionObserver {
public:
    virtual ~MNProfileConnectionObserver() = default;
    // An installed or removed profile changed the passcode policy.
    virtual void profileConnectionDidReceivePasscodePolicyChangedNotificationUserInfo(
        const std::shared_ptr<MNProfileConnection>&, const FNValue& /*userInfo*/)
    {
    }
};

// The device-management service as the shell asks it: the effective value of each setting that
// installed configuration profiles restrict. The simulated device keeps them in
// "/home/Library/ConfigurationProfiles/EffectiveSettings.plist", a dictionary of setting to value,
// read on first use; a missing file means no profile, a corrupt one is logged and ignored.
class MNProfileConnection : public FNObject {
private:
    std::optional<std::string> textSetting(const std::string& setting) const
    {
        const FNValue value = effectiveValueForSetting(setting);
        return value.isString() ? std::optional{value.stringValue()} : std::nullopt;
    }

public:
    static std::shared_ptr<MNProfileConnection> sharedConnection();

    // Null when no profile sets it.
    FNValue effectiveValueForSetting(const std::string& setting) const;
    // Null when no profile installs Wi-Fi networks; names that are not strings are skipped.
    std::optional<std::vector<std::string>> managedWiFiNetworkNames() const;
    // A restricted feature: 0 not restricted, 1 explicitly allowed, 2 explicitly refused.
    int restrictedBoolValueForFeature(const std::string& feature) const;
    // A permission as it stands: 1 yes, 2 no. What no profile restricts is allowed.
    int effectiveBoolValueForSetting(const std::string& feature) const
    {
        return restrictedBoolValueForFeature(feature) == 2 ? 2 : 1;
    }
    // Whether any profile holds effective settings (a device file that cannot be read holds none).
    bool hasInstalledProfiles() const;
    bool isLockScreenControlCenterAllowed() const
    {
        return effectiveBoolValueForSetting(MNFeatureLockScreenControlCenterAllowed) == 1;
    }
    bool isControlCenterAllowedInApps() const
    {
        return effectiveBoolValueForSetting(MNFeatureControlCenterInAppsAllowed) == 1;
    }
    bool isInSingleAppMode() const { return effectiveValueForSetting(MNSettingSingleAppMode).boolValue(); }
    // Null when no profile enforces a layout.
    FNValue restrictionEnforcedHomeScreenLayout() const
    {
        return effectiveValueForSetting(MNSettingEnforcedHomeScreenLayout);
    }
    // Nothing when unset or not a text.
    std::optional<std::string> deviceIfLostMessage() const { return textSetting(MNSettingDeviceIfLostMessage); }
    std::optional<std::string> deviceAssetTag() const { return textSetting(MNSettingDeviceAssetTag); }
    bool isSupervised() const { return effectiveValueForSetting(MNSettingIsSupervised).boolValue(); }
    // What installing or removing a profile does (the simulation): writes the file and posts
    // MNEffectiveSettingsChangedNotification and MNProfileListChangedNotification; null removes the
    // setting.
    void setEffectiveValueForSetting(const FNValue& value, const std::string& setting);

    // The passcode policy, over the passcode keeper the device lock registers (without one there is
    // no passcode and nothing can be changed). Entry styles: 0 a fixed number of digits (simple type
    // 0 four, 1 six), 1 digits of any length, 2 the full keyboard; the simple type is -1 otherwise.
    void setPasscodeKeeper(MNPasscodeKeeper* keeper);
    void removePasscodeKeeper(const MNPasscodeKeeper* keeper);
    bool isPasscodeSet() const;
    bool isPasscodeModificationAllowed() const
    {
        return effectiveBoolValueForSetting(MNFeaturePasscodeModificationAllowed) == 1;
    }
    bool unlockDeviceWithPasscodeOutError(const std::string& passcode, FNError* error);
    bool passcodeMeetsCurrentConstraintsOutError(const std::string& passcode, FNError* error) const;
    bool changePasscodeFromToOutError(const std::string& oldPasscode, const std::string& newPasscode, FNError* error);
    std::string localizedDescriptionOfCurrentPasscodeConstraints() const;
    int newPasscodeEntryScreenTypeWithOutSimplePasscodeType(int* simpleType) const;
    int unlockScreenTypeWithOutSimplePasscodeType(int* simpleType) const;
    // Answers on the main queue with the pending warning's kind (0: none), title and message.
    using ComplianceWarningCompletion =
        std::function<void(int kind, const std::string& title, const std::string& message)>;
    void getPasscodeComplianceWarningLastLockDateCompletionBlock(std::optional<FNDate> lastLockDate,
                                                                 ComplianceWarningCompletion completion) const;
    // A reminder (kind 3) seen is not given again until the device has locked since.
    void notifyUserHasSeenComplianceMessageWithLastLockDate(std::optional<FNDate> lastLockDate);
    std::optional<FNDate> lastComplianceMessageSeenLockDate() const;

    void addObserver(const std::shared_ptr<MNProfileConnectionObserver>& observer);
    void removeObserver(const std::shared_ptr<MNProfileConnectionObserver>& observer);
    // What a profile changing the passcode policy does (the simulation): tells every observer,
    // on the calling thread.
    void notePasscodePolicyChanged(const FNValue& userInfo = FNValue());

    // The network services that profiles installed (their identifiers, from the effective setting
    // of that name); nothing when no profile installs any.
    std::optional<std::vector<std::string>> managedSystemConfigurationServiceIDs() const;
    // A reset of all settings: profiles' own settings go back to their defaults (counted, for tests).
    void resetAllSettingsToDefaults();
    int settingsResetCountForTesting() const { return settingsResets_; }

private:
    const FNValue& settingsLocked() const;
    void _writeSetting(const FNValue& value, const std::string& setting) const;
    // The service's own note in the settings file: no profile changed, so nobody is told.
    void _noteSettingQuietly(const FNValue& value, const std::string& setting) const;
    // What the policy itself says of the passcode set: {kind, title, message}.
    std::tuple<int, std::string, std::string> _workedOutComplianceWarning() const;
    int _complianceWarningKind() const;

    mutable std::mutex mutex_;
    mutable std::optional<FNValue> settings_;
    std::atomic<int> settingsResets_{0};
    // Never written once a file of it could not be read.
    mutable FNSavedFile file_{"/home/Library/ConfigurationProfiles/EffectiveSettings.plist",
                              "Effective profile settings"};
    FNWeakCollection<MNProfileConnectionObserver> observers_;
    MNPasscodeKeeper* passcodeKeeper_ = nullptr;
    bool complianceMessageSeen_ = false;
    std::optional<FNDate> complianceMessageSeenLockDate_;
};
