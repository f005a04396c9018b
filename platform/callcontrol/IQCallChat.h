#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <string>
#include <vector>

// Posted on the default in-process centre on the main queue, the chat as object.
inline constexpr const char* IQCallChatStateChangedNotification = "IQCallChatStateChangedNotification";

// One audio or video chat of the audio-video chat service, simulated in the process: the demo
// device and tests invite, connect and end chats; the chat's state change is announced. States:
// 0 idle, 1 invited, 2 connecting, 3 connected, 4 ending, 5 ended.
class IQCallChat : public FNObject {
public:
    IQCallChat(std::string handle, bool video) : handle_(std::move(handle)), video_(video) {}

    const std::string& handle() const { return handle_; }
    bool isVideo() const { return video_; }
    int state() const { return state_; }
    // Ends the chat: it leaves both lists.
    void endChat();

    // Chats inviting this device and chats going on (not yet ended), oldest first.
    static std::vector<std::shared_ptr<IQCallChat>> incomingInvitations();
    static std::vector<std::shared_ptr<IQCallChat>> chatList();

    // The simulated service.
    static std::shared_ptr<IQCallChat> receiveInvitation(const std::string& handle, bool video);
    void setState(int state);

private:
    const std::string handle_;
    const bool video_;
    int state_ = 0;
};
