#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <vector>

class FNNotificationObservation;
class FNTimer;
class MPSendRight;
class SHApplicationProcess;
class SHSystemServiceFacilityConnection;
class TWInCallScreenView;
class HTSUIRemoteViewController;

// The in-call interface's view service and the view controller class of its call screen.
inline constexpr const char* TWInCallServiceBundleIdentifier = "com.varnel.InCallService";
inline constexpr const char* TWInCallRemoteAlertViewControllerClassName = "InCallRemoteAlertViewController";

// The in-call service's process, simulated: it serves its call screen to the view service and,
// as a client of the shell's remote-alert facility, asks for its alert (creating it if none) and
// activates it whenever a call comes in or is dialled, and invalidates it once the last call has
// ended. Told the shell brings it up because the lock button was pressed, it ends the call when
// the call's sound is at the ear (the receiver, or no route known) and asks the shell to lock and
// take it away; on the speaker or a headset the call goes on under the lock. Main thread; the
// facility's replies and the shell's messages are handled on the main queue's next turn.
class TWInCallService : public FNObject {
public:
    // Starts the process (entitled to remote alerts) and connects it; nullptr when the facility is
    // not up yet.
    static std::shared_ptr<TWInCallService> start();
    ~TWInCallService() override;

    const std::shared_ptr<SHApplicationProcess>& process() const { return process_; }
    // A hung process: it hears the shell and the call centre but acts on nothing, neither
    // bringing its screen up or down nor ending a call for the lock button.
    void setHung(bool hung) { hung_ = hung; }
    // The call screens served and still alive, oldest first.
    std::vector<std::shared_ptr<TWInCallScreenView>> screens() const;

private:
    struct Private {};

public:
    explicit TWInCallService(Private) {}

private:
    void callsChanged();
    void askForAlert();
    void alertFound(std::shared_ptr<MPSendRight> token);
    void dropAlert();
    void dismissScreens();
    void updateScreens();
    void endCallForUILock(const std::shared_ptr<HTSUIRemoteViewController>& controller);
    std::shared_ptr<TWInCallService> self();

    std::shared_ptr<SHApplicationProcess> process_;
    std::shared_ptr<SHSystemServiceFacilityConnection> connection_;
    std::shared_ptr<FNNotificationObservation> callsObservation_;
    std::shared_ptr<FNTimer> durationTimer_;
    std::shared_ptr<MPSendRight> alertToken_;
    bool asking_ = false;
    bool hung_ = false;
    unsigned knownCalls_ = 0;
    std::vector<std::weak_ptr<TWInCallScreenView>> screens_;
    // Every screen this service serves, the shell's own presentations included: each goes with the last call.
    std::vector<std::weak_ptr<HTSUIRemoteViewController>> controllers_;
};
