/*
 * Plays the display-colour service inside the process: one mutex-guarded state holds the status,
 * whether the service answers, and a record per client. Clients and the simulation read and change
 * that same state. A change is stored under the lock and reported from copies once the lock is
 * released, so a block may call back into a client without deadlock.
 */
#include "displaycolour/BQBlueLightClient.h"

#include "foundation/FNProcessState.h"

#include <mutex>
#include <vector>

namespace {

struct BQClientRecord {
    // An identity to compare with; it is not dereferenced here.
    const BQBlueLightClient* client;
    // Shared so that a report under way keeps the block alive when it is replaced or its client is
    // destroyed meanwhile.
    std::shared_ptr<BQBlueLightClient::StatusBlock> block;
};

struct BQService {
    std::mutex mutex;
    BQBlueLightStatus status;
    bool answers = true;
    std::optional<int> lastOption;
    std::vector<BQClientRecord> clients;
};

BQService& BQServiceState()
{
    static BQService service;
    return service;
}

// A fresh process's service answers, with night colour off and never switched.
const FNProcessStateReset kResetService([] {
    std::lock_guard lock(BQServiceState().mutex);
    // Client records stay, since the clients' destructors remove them, and no block hears of the
    // reset.
    BQServiceState().status = {};
    BQServiceState().answers = true;
    BQServiceState().lastOption.reset();
});

// Tells every client's block, outside the lock.
void BQReport(const BQBlueLightStatus& status)
{
    std::vector<std::shared_ptr<BQBlueLightClient::StatusBlock>> blocks;
    {
        std::lock_guard lock(BQServiceState().mutex);
        for (const auto& record : BQServiceState().clients)
            if (record.block)
                blocks.push_back(record.block);
    }
    for (const auto& block : blocks)
        (*block)(status);
}

} // namespace

BQBlueLightClient::BQBlueLightClient()
{
    std::lock_guard lock(BQServiceState().mutex);
    BQServiceState().clients.push_back({this, nullptr});
}

BQBlueLightClient::~BQBlueLightClient()
{
    std::lock_guard lock(BQServiceState().mutex);
    std::erase_if(BQServiceState().clients, [this](const auto& record) { return record.client == this; });
}

std::optional<BQBlueLightStatus> BQBlueLightClient::getBlueLightStatus() const
{
    std::lock_guard lock(BQServiceState().mutex);
    if (!BQServiceState().answers)
        return std::nullopt;
    return BQServiceState().status;
}

bool BQBlueLightClient::setEnabledWithOption(bool enabled, int option)
{
    BQBlueLightStatus status;
    {
        std::lock_guard lock(BQServiceState().mutex);
        if (!BQServiceState().answers)
            return false;
        // A refused switch has returned above, so it leaves the last option as it was.
        BQServiceState().lastOption = option;
        BQServiceState().status.enabled = enabled;
        // Copied so that the report needs no lock; it goes out even when enabled already had this
        // value.
        status = BQServiceState().status;
    }
    BQReport(status);
    return true;
}

void BQBlueLightClient::setStatusNotificationBlock(StatusBlock block)
{
    // An empty block clears the record, and BQReport then skips this client.
    std::lock_guard lock(BQServiceState().mutex);
    for (auto& record : BQServiceState().clients)
        if (record.client == this)
            record.block = block ? std::make_shared<StatusBlock>(std::move(block)) : nullptr;
}

void BQBlueLightSimulation::setStatus(const BQBlueLightStatus& status)
{
    {
        std::lock_guard lock(BQServiceState().mutex);
        // Stored and reported even while the service does not answer.
        BQServiceState().status = status;
    }
    BQReport(status);
}

BQBlueLightStatus BQBlueLightSimulation::status()
{
    std::lock_guard lock(BQServiceState().mutex);
    return BQServiceState().status;
}

void BQBlueLightSimulation::setAnswers(bool answers)
{
    std::lock_guard lock(BQServiceState().mutex);
    BQServiceState().answers = answers;
}

std::optional<int> BQBlueLightSimulation::lastOption()
{
    std::lock_guard lock(BQServiceState().mutex);
    return BQServiceState().lastOption;
}
