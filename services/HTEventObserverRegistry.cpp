#include "services/HTEventObserverRegistry.h"

#include "foundation/FCNotifyCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "hearthservices/HTSEventObserver.h"

std::shared_ptr<HTEventObserverRegistry> HTEventObserverRegistry::sharedInstance()
{
    static FNProcessWide<HTEventObserverRegistry> registry;
    return registry.get();
}

void HTEventObserverRegistry::postEventToInterestedObservers(const std::string& event)
{
    const std::string name = HTSEventObserverNotificationNameForEvent(event);
    FNQueue::global()->async([name] { FCNotifyCenter::sharedInstance()->post(name); });
}

void HTEventObserverRegistry::setValueForState(bool value, const std::string& state)
{
    std::optional<int> token;
    {
        std::lock_guard lock(stateTokensMutex_);
        auto cached = stateTokens_.find(state);
        if (cached != stateTokens_.end()) {
            token = cached->second;
        } else if ((token = FCNotifyCenter::sharedInstance()->registerCheck(HTSEventObserverNotificationNameForEvent(state)))) {
            stateTokens_[state] = *token;
        }
    }
    if (!token)
        return;
    FNQueue::global()->async([token = *token, value] { FCNotifyCenter::sharedInstance()->setState(token, value ? 1 : 0); });
}

void HTEventObserverRegistry::addObserverWithTokenForEvent(std::uint64_t token, const std::string& event)
{
    observers_[event].insert(std::uint32_t(token));
}

void HTEventObserverRegistry::removeObserverWithTokenForEvent(std::uint64_t token, const std::string& event)
{
    auto found = observers_.find(event);
    if (found != observers_.end())
        found->second.erase(std::uint32_t(token));
}

void HTEventObserverRegistry::handleEventTokenAction(const FNValue& event, std::uint64_t token, int action)
{
    const auto name = event[kHTSEventObserverEventNameKey].asString();
    if (!event.isDictionary() || !name)
        return;
    if (action == 1)
        addObserverWithTokenForEvent(token, std::string(*name));
    else
        removeObserverWithTokenForEvent(token, std::string(*name));
}

std::set<std::uint32_t> HTEventObserverRegistry::observersForEvent(const std::string& event) const
{
    auto found = observers_.find(event);
    return found == observers_.end() ? std::set<std::uint32_t>{} : found->second;
}
