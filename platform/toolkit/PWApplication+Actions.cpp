/*
 * Hands scene actions, in order, to the application hook for their kind: opening a URL, a local
 * notification or a remote one. The hooks here are defaults that ignore what they are given,
 * though the one for a local notification's action still runs its completion. An action of another
 * kind is logged and the rest carry on.
 */
#include "toolkit/PWApplication.h"

#include "foundation/FNLog.h"
#include "toolkit/PWAction.h"
#include "toolkit/PWFetchContentInBackgroundAction.h"

void PWApplication::_handleSceneActions(const std::vector<std::shared_ptr<PWAction>>& actions)
{
    for (const auto& action : actions) {
        if (auto openURL = std::dynamic_pointer_cast<PWOpenURLAction>(action)) {
            applicationHandleOpenURL(openURL->url());
        } else if (auto local = std::dynamic_pointer_cast<PWHandleLocalNotificationAction>(action)) {
            if (local->action().empty()) {
                applicationDidReceiveLocalNotification(local->notification());
                local->sendResponse(nullptr);
            } else {
                // The response waits for the completion, which an override may run after this loop
                // has moved on; the lambda's copy of the pointer keeps the action alive till then.
                applicationHandleActionWithIdentifierForLocalNotificationWithResponseInfoCompletionHandler(
                    local->action(), local->notification(), local->userResponse(), [local] { local->sendResponse(nullptr); });
            }
        } else if (auto remote = std::dynamic_pointer_cast<PWHandleRemoteNotificationAction>(action)) {
            applicationDidReceiveRemoteNotification(remote->payload());
            remote->sendResponse(nullptr);
        } else {
            FNLog("No handler for %@", action);
        }
    }
}

bool PWApplication::applicationHandleOpenURL(const std::string&)
{
    return false;
}

void PWApplication::applicationDidReceiveLocalNotification(const std::shared_ptr<UESLocalNotification>&) {}

void PWApplication::applicationHandleActionWithIdentifierForLocalNotificationWithResponseInfoCompletionHandler(
    const std::string&, const std::shared_ptr<UESLocalNotification>&, const FNValue&, std::function<void()> completion)
{
    if (completion)
        completion();
}

void PWApplication::applicationDidReceiveRemoteNotification(const FNValue&) {}
