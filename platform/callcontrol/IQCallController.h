#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class FNQueue;
class IQCallChat;
class IQCallController;

// Posted on the default in-process centre when the device's video-call capability changes.
inline constexpr const char* VistelDeviceCapabilityChangedNotification = "VistelDeviceCapabilityChangedNotification";

// A client of the call controller, told on the queue it was added with what the chat service
// reports, in the order it happened and with the state each report announces (the chat may have
// moved on before the delivery). Every operation is optional.
class IQCallControllerDelegate {
public:
    virtual ~IQCallControllerDelegate() = default;
    // A chat invites this device; it rings (state 1).
    virtual void callControllerDidReceiveInvitation(const std::shared_ptr<IQCallController>&,
                                                    const std::shared_ptr<IQCallChat>&) {}
    // A chat this device started is calling out (state 2).
    virtual void callControllerDidStartOutgoingChat(const std::shared_ptr<IQCallController>&,
                                                    const std::shared_ptr<IQCallChat>&) {}
    // A chat's state changed to the one given: connecting 2, connected 3, ending 4, ended 5.
    virtual void callControllerChatDidChangeState(const std::shared_ptr<IQCallController>&,
                                                  const std::shared_ptr<IQCallChat>&, int /*state*/) {}
    // A chat going on was put on hold, or taken off it.
    virtual void callControllerChatDidChangeHold(const std::shared_ptr<IQCallController>&,
                                                 const std::shared_ptr<IQCallChat>&, bool /*held*/) {}
};

// The chat library's call controller, simulated in the process: the engine behind the audio and
// video chats. Tests, the demo device and the simulated in-call interface script chats through it
// (an invitation that rings, an outgoing chat, connecting, holding, ending), it keeps the chat
// lists, announces each chat's change and reports it to its delegates (kept weakly, each with its
// queue). Until it has been set up it reports to nobody: setting up connects it to the service,
// and the shell does it again after a capability change. Main thread.
class IQCallController : public FNObject {
public:
    static std::shared_ptr<IQCallController> sharedInstance();

    void addDelegateQueue(const std::shared_ptr<IQCallControllerDelegate>& delegate, std::shared_ptr<FNQueue> queue);
    void removeDelegate(const std::shared_ptr<IQCallControllerDelegate>& delegate);
    // The live delegates with their queues.
    std::vector<std::pair<std::shared_ptr<IQCallControllerDelegate>, std::shared_ptr<FNQueue>>> delegates() const;

    void setupIQCallController() { ++setupCount_; }
    bool isSetUp() const { return setupCount_ > 0; }
    // How often it was set up (the simulated service's record).
    int setupCount() const { return setupCount_; }

    // The simulated service.
    std::shared_ptr<IQCallChat> receiveInvitation(const std::string& handle, bool video);
    std::shared_ptr<IQCallChat> startChat(const std::string& handle, bool video);
    // The other side answered (or this device accepted an invitation).
    void connectChat(const std::shared_ptr<IQCallChat>& chat);
    // Only a chat going on can be held; a chat is let off hold as it ends.
    void setChatOnHold(const std::shared_ptr<IQCallChat>& chat, bool held);
    // Moves a chat to a state (0 idle to 5 ended); an ended chat leaves both lists.
    void setChatState(const std::shared_ptr<IQCallChat>& chat, int state);

private:
    enum class Report { Invitation, Outgoing, State, Hold };
    void report(Report report, const std::shared_ptr<IQCallChat>& chat, int value);

    std::vector<std::pair<std::weak_ptr<IQCallControllerDelegate>, std::shared_ptr<FNQueue>>> delegates_;
    int setupCount_ = 0;
};
