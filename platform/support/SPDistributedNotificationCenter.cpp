/*
 * Keeps one centre per name and carries notifications two ways. Posts from the running server are
 * stored as deliveries for the simulated clients listening at that moment; posts from another
 * program's server go through the main queue to the default centre. The map of centres and the
 * members have no lock.
 */
#include "support/SPDistributedNotificationCenter.h"

#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

#include <map>

namespace {

std::map<std::string, std::shared_ptr<SPDistributedNotificationCenter>>& centers()
{
    static std::map<std::string, std::shared_ptr<SPDistributedNotificationCenter>> named;
    return named;
}
// Swaps in an empty map, so the next centerNamed() makes a fresh centre, and hands the old centres
// over to FNProcessState together.
const FNProcessStateReset kResetCenters([] {
    FNProcessState::retire(std::make_shared<std::map<std::string, std::shared_ptr<SPDistributedNotificationCenter>>>(
        std::exchange(centers(), {})));
});

} // namespace

std::shared_ptr<SPDistributedNotificationCenter> SPDistributedNotificationCenter::centerNamed(const std::string& name)
{
    // A new name gets an empty pointer here, which is filled below; later calls find the same
    // centre.
    auto& center = centers()[name];
    if (!center)
        center.reset(new SPDistributedNotificationCenter(name));
    return center;
}

void SPDistributedNotificationCenter::postNotificationNameUserInfo(const std::string& name, const FNValue& userInfo)
{
    if (!running_)
        return;
    // One copy per listening client: with clients 1 and 2 listening, a post adds two deliveries. A
    // client that starts later gets nothing from it.
    for (const std::uint32_t client : listening_)
        deliveries_.push_back({client, {name, userInfo}});
}

void SPDistributedNotificationCenter::postNotificationNameUserInfoFromServerProcess(const std::string& name,
                                                                                  const FNValue& userInfo)
{
    if (!deliveringToMainThread_)
        return;
    std::weak_ptr<SPDistributedNotificationCenter> weakSelf =
        std::static_pointer_cast<SPDistributedNotificationCenter>(shared_from_this());
    // The block holds the centre weakly, so a queued post does not keep it alive.
    FNQueue::main()->async([weakSelf, name, userInfo] {
        auto self = weakSelf.lock();
        // Checked again because delivery may have been stopped between the post and this run; the
        // notification is then dropped.
        if (self && self->deliveringToMainThread_)
            FNNotificationCenter::defaultCenter()->postNotificationName(name, self, userInfo);
    });
}

std::uint32_t SPDistributedNotificationCenter::clientStartsListening()
{
    const std::uint32_t client = nextClient_++;
    // Entered before the announcement, so an observer that posts in response already reaches the
    // new client.
    listening_.insert(client);
    FNNotificationCenter::defaultCenter()->postNotificationName(SPDistributedNotificationCenterClientDidStartListeningNotification,
                                                                shared_from_this());
    return client;
}

void SPDistributedNotificationCenter::clientStopsListening(std::uint32_t client)
{
    // Erasing an unknown or already stopped client removes nothing, so a second stop is not
    // announced.
    if (!listening_.erase(client))
        return;
    FNNotificationCenter::defaultCenter()->postNotificationName(SPDistributedNotificationCenterClientDidStopListeningNotification,
                                                                shared_from_this());
}

std::vector<SPDistributedNotificationCenter::Delivery> SPDistributedNotificationCenter::deliveriesToClient(std::uint32_t client) const
{
    std::vector<Delivery> delivered;
    // Deliveries stay after a client stops, so they can still be read by its number.
    for (const auto& [to, delivery] : deliveries_)
        if (to == client)
            delivered.push_back(delivery);
    return delivered;
}
