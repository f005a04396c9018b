/*
 * Keeps the process's chats in two lists, invitations and chats going on, and moves a chat between
 * them as its state changes. A change asked of a chat goes to the shared call controller, which
 * calls back into applyState and then reports it. The availability centre stands apart and answers
 * from its own tables.
 */
#include "callcontrol/IQCallChat.h"

#include "callcontrol/IQCallController.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

#include <algorithm>

namespace {

struct CallChats {
    std::vector<std::shared_ptr<IQCallChat>> invitations;
    std::vector<std::shared_ptr<IQCallChat>> chats;
};

CallChats& callChats()
{
    static CallChats chats;
    static const FNProcessStateReset kResetCallChats([] { chats = {}; });
    return chats;
}

} // namespace

std::vector<std::shared_ptr<IQCallChat>> IQCallChat::incomingInvitations()
{
    return callChats().invitations;
}

std::vector<std::shared_ptr<IQCallChat>> IQCallChat::chatList()
{
    return callChats().chats;
}

std::shared_ptr<IQCallChat> IQCallChat::receiveInvitation(const std::string& handle, bool video)
{
    return IQCallController::sharedInstance()->receiveInvitation(handle, video);
}

void IQCallChat::setState(int state)
{
    IQCallController::sharedInstance()->setChatState(std::static_pointer_cast<IQCallChat>(shared_from_this()), state);
}

// Leaving both lists first keeps the chat in at most one: from 1 to 3 it moves from the
// invitations to the chats, and 0 or 5 leaves it in neither. The chat must already be owned by a
// shared_ptr.
void IQCallChat::applyState(int state)
{
    state_ = state;
    auto self = std::static_pointer_cast<IQCallChat>(shared_from_this());
    auto& chats = callChats();
    std::erase(chats.invitations, self);
    std::erase(chats.chats, self);
    if (state == 1)
        chats.invitations.push_back(self);
    else if (state >= 2 && state <= 4)
        chats.chats.push_back(self);
    // The notice carries no state, so an observer that reads the chat may see a later one.
    FNQueue::main()->async([self] {
        FNNotificationCenter::defaultCenter()->postNotificationName(IQCallChatStateChangedNotification, self);
    });
}

void IQCallChat::endChat()
{
    setState(5);
}

std::shared_ptr<VXCServiceAvailabilityCenter> VXCServiceAvailabilityCenter::sharedInstance()
{
    static FNProcessWide<VXCServiceAvailabilityCenter> shared;
    return shared.get();
}

// A registered listener also gets 0 while the service's availability has not been set.
int VXCServiceAvailabilityCenter::availabilityForListenerIDForService(const std::string& listener, int service) const
{
    if (!hasListenerIDForService(listener, service))
        return 0;
    auto found = availability_.find(service);
    return found == availability_.end() ? 0 : found->second;
}
