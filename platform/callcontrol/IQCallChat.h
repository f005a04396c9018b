#pragma once

#include "foundation/FNObject.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Posted on the default in-process centre on the main queue, the chat as object.
inline constexpr const char* IQCallChatStateChangedNotification = "IQCallChatStateChangedNotification";

// One audio or video chat of the audio-video chat service, kept by the simulated call controller
// (IQCallController), which tests, the demo device and the in-call interface script; each state
// change is announced. States: 0 idle, 1 invited, 2 connecting, 3 connected, 4 ending, 5 ended.
class IQCallChat : public FNObject {
public:
    IQCallChat(std::string handle, bool video, bool incoming = true)
        : handle_(std::move(handle)), video_(video), incoming_(incoming)
    {
    }

    const std::string& handle() const { return handle_; }
    bool isVideo() const { return video_; }
    // An invitation this device received, not a chat it started.
    bool isIncoming() const { return incoming_; }
    int state() const { return state_; }
    bool isOnHold() const { return onHold_; }
    // Ends the chat: it leaves both lists.
    void endChat();

    // Chats inviting this device and chats going on (not yet ended), oldest first.
    static std::vector<std::shared_ptr<IQCallChat>> incomingInvitations();
    static std::vector<std::shared_ptr<IQCallChat>> chatList();

    // The simulated service, through the shared call controller.
    static std::shared_ptr<IQCallChat> receiveInvitation(const std::string& handle, bool video);
    void setState(int state);

private:
    friend class IQCallController;
    // Moves the chat between the lists and announces it; the controller reports it.
    void applyState(int state);

    const std::string handle_;
    const bool video_;
    const bool incoming_;
    int state_ = 0;
    bool onHold_ = false;
};

// The video-call service's availability to its listeners, by listener and service: 1 available,
// 0 not (also for a listener not registered). Main thread.
class VXCServiceAvailabilityCenter : public FNObject {
public:
    static std::shared_ptr<VXCServiceAvailabilityCenter> sharedInstance();
    void addListenerIDForService(const std::string& listener, int service) { listeners_.insert({listener, service}); }
    void removeListenerIDForService(const std::string& listener, int service) { listeners_.erase({listener, service}); }
    bool hasListenerIDForService(const std::string& listener, int service) const
    {
        return listeners_.contains({listener, service});
    }
    int availabilityForListenerIDForService(const std::string& listener, int service) const;

    // The simulated service.
    void setAvailabilityForService(int availability, int service) { availability_[service] = availability; }

private:
    std::set<std::pair<std::string, int>> listeners_;
    std::map<int, int> availability_;
};
