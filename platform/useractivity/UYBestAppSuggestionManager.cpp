/*
 * Passes suggestions from a simulated service to its clients, and records what the clients ask of
 * it. An offer is stored as the current suggestion and handed to each live client; a listening
 * client queues it for its delegate on a serial queue. Starting to listen also delivers the
 * current suggestion, if there is one. The service and each client guard their own state with a
 * mutex, and both release it before a suggestion is delivered.
 */
#include "useractivity/UYBestAppSuggestionManager.h"

#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

// Registration needs the shared pointer, so it happens here and not in the constructor. A manager
// constructed directly would get the current suggestion on starting, but no later offers.
std::shared_ptr<UYBestAppSuggestionManager> UYBestAppSuggestionManager::make(std::weak_ptr<UYBestAppSuggestionManagerDelegate> delegate)
{
    auto manager = std::make_shared<UYBestAppSuggestionManager>(std::move(delegate));
    UYUserActivitySimulation::sharedInstance()->_addClient(manager);
    return manager;
}

UYBestAppSuggestionManager::UYBestAppSuggestionManager(std::weak_ptr<UYBestAppSuggestionManagerDelegate> delegate)
    : delegate_(std::move(delegate)), callbackQueue_(FNQueue::serial("useractivity.bestappsuggestion.callbacks"))
{
}

void UYBestAppSuggestionManager::startListeningForBestAppSuggestions()
{
    auto simulation = UYUserActivitySimulation::sharedInstance();
    {
        // The lock ends with this block because _deliver reads the flag under the same mutex,
        // which is not recursive. The flag must be set first, or _deliver would drop the current
        // suggestion. A repeated start records and delivers nothing.
        std::lock_guard lock(mutex_);
        if (listening_)
            return;
        listening_ = true;
    }
    simulation->_record("startListening", {});
    // A new listener hears of what is offered now, as the service's first answer.
    if (auto current = simulation->currentBestAppSuggestion())
        _deliver(current);
}

void UYBestAppSuggestionManager::stopListeningForBestAppSuggestions()
{
    {
        std::lock_guard lock(mutex_);
        if (!listening_)
            return;
        listening_ = false;
    }
    UYUserActivitySimulation::sharedInstance()->_record("stopListening", {});
}

bool UYBestAppSuggestionManager::isListening() const
{
    std::lock_guard lock(mutex_);
    return listening_;
}

void UYBestAppSuggestionManager::queueFetchOfPayloadForBestAppSuggestion(const std::shared_ptr<UYBestAppSuggestion>& suggestion)
{
    if (!suggestion)
        return;
    auto simulation = UYUserActivitySimulation::sharedInstance();
    // The fetch is complete on return: the call is recorded and the identifier noted at once. A
    // null suggestion leaves no trace, unlike in the launch methods below.
    simulation->_record("fetchPayload", {suggestion->uniqueIdentifier()});
    simulation->_notePayloadFetched(suggestion->uniqueIdentifier());
}

void UYBestAppSuggestionManager::bestAppSuggestionWasLaunched(const std::shared_ptr<UYBestAppSuggestion>& suggestion,
                                                              unsigned long long interactionType)
{
    // A null suggestion is recorded as an empty value, so the interaction type stays the second
    // argument.
    UYUserActivitySimulation::sharedInstance()->_record(
        "launched", {suggestion ? FNValue(suggestion->uniqueIdentifier()) : FNValue(), FNValue(interactionType)});
}

void UYBestAppSuggestionManager::bestAppSuggestionLaunchWasCancelled(const std::shared_ptr<UYBestAppSuggestion>& suggestion)
{
    UYUserActivitySimulation::sharedInstance()->_record("launchCancelled",
                                                        {suggestion ? FNValue(suggestion->uniqueIdentifier()) : FNValue()});
}

void UYBestAppSuggestionManager::_deliver(const std::shared_ptr<UYBestAppSuggestion>& suggestion)
{
    // Listening is checked before queueing, not when the task runs, so a callback already queued
    // can still arrive after listening stops.
    if (!isListening())
        return;
    // The task holds the delegate weakly and does not capture the manager, so waiting callbacks
    // keep neither alive. Locking the pointer keeps the delegate alive for the length of the call.
    std::weak_ptr<UYBestAppSuggestionManagerDelegate> delegate = delegate_;
    callbackQueue_->async([delegate, suggestion] {
        if (auto target = delegate.lock())
            target->bestAppSuggestionChanged(suggestion);
    });
}

std::shared_ptr<UYUserActivitySimulation> UYUserActivitySimulation::sharedInstance()
{
    static FNProcessWide<UYUserActivitySimulation> shared;
    return shared.get();
}

// A null suggestion withdraws the offer, and listening clients are told of it with null.
void UYUserActivitySimulation::offerBestAppSuggestion(const std::shared_ptr<UYBestAppSuggestion>& suggestion)
{
    std::vector<std::shared_ptr<UYBestAppSuggestionManager>> clients;
    {
        std::lock_guard lock(mutex_);
        current_ = suggestion;
        // Clients never unregister; destroyed ones are dropped from the list here, at the next
        // offer.
        std::erase_if(clients_, [](const auto& client) { return client.expired(); });
        for (const auto& client : clients_)
            if (auto strong = client.lock())
                clients.push_back(std::move(strong));
    }
    for (const auto& client : clients)
        client->_deliver(suggestion);
}

std::shared_ptr<UYBestAppSuggestion> UYUserActivitySimulation::currentBestAppSuggestion() const
{
    std::lock_guard lock(mutex_);
    return current_;
}

void UYUserActivitySimulation::setUserInfoForActivity(const std::string& identifier, FNValue userInfo)
{
    std::lock_guard lock(mutex_);
    userInfoByActivity_[identifier] = std::move(userInfo);
}

std::optional<FNValue> UYUserActivitySimulation::userInfoForActivity(const std::string& identifier) const
{
    std::lock_guard lock(mutex_);
    auto found = userInfoByActivity_.find(identifier);
    // No value means an unknown identifier, which differs from an activity stored with empty
    // information; rebuilding an activity relies on this.
    return found == userInfoByActivity_.end() ? std::nullopt : std::optional<FNValue>(found->second);
}

void UYUserActivitySimulation::setWebpageURLForActivity(const std::string& identifier, std::string url)
{
    std::lock_guard lock(mutex_);
    webpageURLByActivity_[identifier] = std::move(url);
}

std::optional<std::string> UYUserActivitySimulation::webpageURLForActivity(const std::string& identifier) const
{
    std::lock_guard lock(mutex_);
    auto found = webpageURLByActivity_.find(identifier);
    return found == webpageURLByActivity_.end() ? std::nullopt : std::optional<std::string>(found->second);
}

std::vector<std::string> UYUserActivitySimulation::fetchedPayloads() const
{
    std::lock_guard lock(mutex_);
    return fetchedPayloads_;
}

bool UYUserActivitySimulation::isAnyClientListening() const
{
    // The service's mutex is held while each client's is taken. Client code must therefore not
    // call the service with its own mutex held, or the two could deadlock.
    std::lock_guard lock(mutex_);
    for (const auto& client : clients_)
        if (auto strong = client.lock(); strong && strong->isListening())
            return true;
    return false;
}

void UYUserActivitySimulation::_addClient(const std::shared_ptr<UYBestAppSuggestionManager>& client)
{
    std::lock_guard lock(mutex_);
    clients_.push_back(client);
}

void UYUserActivitySimulation::_notePayloadFetched(const std::string& identifier)
{
    std::lock_guard lock(mutex_);
    // Repeated fetches of one identifier are each kept, in order.
    fetchedPayloads_.push_back(identifier);
}
