#pragma once

#include "callcontrol/IQCallController.h"
#include "foundation/FNObject.h"

#include <memory>
#include <vector>

class FNNotification;
class FNNotificationObservation;
class IQCallChat;

inline constexpr const char* HTVistelStateChangedNotification = "HTVistelStateChangedNotification";
inline constexpr const char* HTLockScreenVistelCallUINeedsUpdateNotification = "HTLockScreenVistelCallUINeedsUpdateNotification";

// Whether a video call is ringing or going on, and whether the device can make one: the buttons,
// the lock screen, the idle timers and the active-call state ask it. Follows the chat service's
// state changes on the main thread, and keeps the chat library's call controller set up.
class HTConferenceManager : public FNObject, public IQCallControllerDelegate {
public:
    static std::shared_ptr<HTConferenceManager> sharedInstance();
    static void initialize() { sharedInstance(); }
    ~HTConferenceManager() override;

    // Follows the device property while the manager lives.
    bool hasVistelCapability() const { return hasVistelCapability_; }
    // The video-call service is available to the shell now.
    bool vistelIsAvailable() const;
    std::shared_ptr<IQCallChat> incomingVistelCall() const;
    std::shared_ptr<IQCallChat> activeVistelCall() const;
    std::shared_ptr<IQCallChat> currentVistelCall() const;
    bool vistelInvitationExists() const { return incomingVistelCall() != nullptr; }
    bool activeVistelCallExists() const { return activeVistelCall() != nullptr; }
    bool inVistel() const { return currentVistelCall() != nullptr; }
    bool canStartVistel() const { return !inVistel(); }
    void endVistel();
    void _vistelStateChanged(const std::shared_ptr<FNNotification>& notification);
    void _vistelCapabilityChanged();

private:
    void _start();

    bool hasVistelCapability_ = false;
    int capabilityUpdateToken_ = 0;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
};
