#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <optional>
#include <string>

class HTUserSessionController;
class HTWorkspaceApplication;
class HTWorkspaceTransitionRequest;
class MNProfileConnection;
class SHSDisplay;

// The capabilities a display's policy is asked about, by number.
enum HTPolicyCapability : int {
    HTPolicyCapabilitySuggestedApplication = 1,
    HTPolicyCapabilityLockScreenBulletin = 2,
    HTPolicyCapabilityUnlockToPluginSpecifiedApplication = 3,
    HTPolicyCapabilityAssistantEnabled = 4,
    HTPolicyCapabilityAssistant = 5,
    HTPolicyCapabilitySendMediaCommand = 6,
    HTPolicyCapabilitySystemGesture = 7,
    HTPolicyCapabilityVoiceControl = 8,
    HTPolicyCapabilityLumen = 9,
    HTPolicyCapabilityLockScreenCameraSupported = 10,
    HTPolicyCapabilityLockScreenCamera = 11,
    HTPolicyCapabilityNotificationCenter = 12,
    HTPolicyCapabilityControlCenter = 13,
    HTPolicyCapabilityLogout = 14,
    HTPolicyCapabilityLoginWindow = 15,
    HTPolicyCapabilityHomeScreenEditing = 16,
    HTPolicyCapabilityScreenshot = 17,
    HTPolicyCapabilityCommandTab = 18,
};

// Answers for one display whether a capability is allowed now, and if not why, from the live
// state of setup, user sessions, the lock screen, telephony, alerts and managed restrictions; it
// keeps nothing but lazily taken references. It also vetoes transitions while the login window is
// up. Main thread only.
class HTPolicyAggregator : public FNObject {
public:
    explicit HTPolicyAggregator(std::shared_ptr<SHSDisplay> display);

    const std::shared_ptr<SHSDisplay>& display() const { return display_; }

    bool allowsCapability(int capability) { return allowsCapabilityExplanation(capability, nullptr); }
    // The explanation is written only when the answer is no, and never for an unknown number.
    bool allowsCapabilityExplanation(int capability, std::string* explanation);
    bool allowsTransitionRequest(const std::shared_ptr<HTWorkspaceTransitionRequest>& request);

    bool _hasFullySetUpUserWithExplanation(std::string* explanation);
    bool _isWhitelistedApplicationAllowedToLaunchInLoginWindow(const std::shared_ptr<HTWorkspaceApplication>& application);

    std::shared_ptr<HTUserSessionController> _userSessionController();
    void _setUserSessionController(const std::shared_ptr<HTUserSessionController>& controller)
    {
        userSessionController_ = controller;
    }
    std::shared_ptr<MNProfileConnection> _profileConnection();
    void _setProfileConnection(std::shared_ptr<MNProfileConnection> connection) { profileConnection_ = std::move(connection); }

private:
    bool _allowsCapabilitySuggestedApplicationWithExplanation(std::string* explanation);
    bool _allowsCapabilityAssistantWithExplanation(std::string* explanation);
    bool _allowsCapabilitySystemGestureWithExplanation(std::string* explanation);
    bool _allowsCapabilityVoiceControlWithExplanation(std::string* explanation);
    bool _allowsCapabilityLockScreenCameraSupportedWithExplanation(std::string* explanation);
    bool _allowsCapabilityLockScreenCameraWithExplanation(std::string* explanation);
    bool _allowsNotificationOrControlCenterWithExplanation(std::string* explanation);
    bool _allowsCapabilityControlCenterWithExplanation(std::string* explanation);
    bool _allowsCapabilityLogoutWithExplanation(std::string* explanation);
    bool _allowsCapabilityLoginWindowWithExplanation(std::string* explanation);
    bool _allowsCapabilityHomeScreenEditingWithExplanation(std::string* explanation);
    bool _allowsCapabilityScreenshotWithExplanation(std::string* explanation);
    bool _allowsCapabilityCommandTabWithExplanation(std::string* explanation);
    bool isLoginSession();
    int sessionType();

    const std::shared_ptr<SHSDisplay> display_;
    // Weak: the session controller keeps this aggregator, and both end with the shell.
    std::weak_ptr<HTUserSessionController> userSessionController_;
    std::shared_ptr<MNProfileConnection> profileConnection_;
    std::optional<bool> hasCameraCapability_;
};
