/*
 * Drives the simulated chats and tells the delegates about them. A new chat or a state change goes
 * through the chat's applyState, which updates the lists and queues the notification; only then
 * does report queue a delivery for each live delegate on its own queue. A hold changes just the
 * flag and is reported without a notification. What happens before the set-up is not kept for
 * later delivery.
 */
#include "callcontrol/IQCallController.h"

#include "callcontrol/IQCallChat.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

#include <algorithm>

std::shared_ptr<IQCallController> IQCallController::sharedInstance()
{
    static std::shared_ptr<IQCallController> shared;
    static const FNProcessStateReset kResetCallController([] { shared = nullptr; });
    if (!shared)
        shared = std::make_shared<IQCallController>();
    return shared;
}

void IQCallController::addDelegateQueue(const std::shared_ptr<IQCallControllerDelegate>& delegate,
                                        std::shared_ptr<FNQueue> queue)
{
    // Removing first keeps a delegate in the list once: added again, it moves to the end with its
    // new queue. Expired entries are dropped in the same pass, even when the delegate given is
    // null.
    removeDelegate(delegate);
    if (delegate)
        delegates_.emplace_back(delegate, queue ? std::move(queue) : FNQueue::main());
}

void IQCallController::removeDelegate(const std::shared_ptr<IQCallControllerDelegate>& delegate)
{
    std::erase_if(delegates_, [&delegate](const auto& entry) {
        auto kept = entry.first.lock();
        return !kept || kept == delegate;
    });
}

std::vector<std::pair<std::shared_ptr<IQCallControllerDelegate>, std::shared_ptr<FNQueue>>> IQCallController::delegates() const
{
    std::vector<std::pair<std::shared_ptr<IQCallControllerDelegate>, std::shared_ptr<FNQueue>>> live;
    for (const auto& [weak, queue] : delegates_)
        if (auto delegate = weak.lock())
            live.emplace_back(delegate, queue);
    return live;
}

std::shared_ptr<IQCallChat> IQCallController::receiveInvitation(const std::string& handle, bool video)
{
    auto chat = std::make_shared<IQCallChat>(handle, video, true);
    chat->applyState(1);
    report(Report::Invitation, chat, 1);
    return chat;
}

std::shared_ptr<IQCallChat> IQCallController::startChat(const std::string& handle, bool video)
{
    auto chat = std::make_shared<IQCallChat>(handle, video, false);
    chat->applyState(2);
    report(Report::Outgoing, chat, 2);
    return chat;
}

void IQCallController::connectChat(const std::shared_ptr<IQCallChat>& chat)
{
    setChatState(chat, 3);
}

void IQCallController::setChatOnHold(const std::shared_ptr<IQCallChat>& chat, bool held)
{
    // Putting on hold needs a state from 2 to 4, while letting off works in any state. Asking for
    // the value already set stops here, so it is not reported twice.
    if (!chat || chat->isOnHold() == held || (held && (chat->state() < 2 || chat->state() > 4)))
        return;
    chat->onHold_ = held;
    report(Report::Hold, chat, held);
}

void IQCallController::setChatState(const std::shared_ptr<IQCallChat>& chat, int state)
{
    if (!chat || state < 0 || state > 5)
        return;
    // This comes before applyState so that delegates of a held chat hear the hold end before they
    // hear state 5.
    if (state == 0 || state == 5)
        setChatOnHold(chat, false);
    chat->applyState(state);
    report(Report::State, chat, state);
}

void IQCallController::report(Report report, const std::shared_ptr<IQCallChat>& chat, int value)
{
    if (!isSetUp())
        return;
    auto self = std::static_pointer_cast<IQCallController>(shared_from_this());
    for (const auto& [delegate, queue] : delegates()) {
        // A queued report does not keep its delegate alive, and one gone by delivery is skipped. A
        // delegate that was only removed still hears what was queued before.
        std::weak_ptr<IQCallControllerDelegate> weakDelegate = delegate;
        queue->async([weakDelegate, self, chat, report, value] {
            auto told = weakDelegate.lock();
            if (!told)
                return;
            switch (report) {
            case Report::Invitation:
                told->callControllerDidReceiveInvitation(self, chat);
                break;
            case Report::Outgoing:
                told->callControllerDidStartOutgoingChat(self, chat);
                break;
            case Report::State:
                told->callControllerChatDidChangeState(self, chat, value);
                break;
            case Report::Hold:
                told->callControllerChatDidChangeHold(self, chat, value != 0);
                break;
            }
        });
    }
}
