#include "stagehand/SHSystemServiceFacility.h"

#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWAuditToken.h"
#include "stagehand/SHServiceClientAuthenticator.h"

#include <map>
#include <mutex>

namespace {

struct Facilities {
    std::mutex mutex;
    std::map<std::string, std::weak_ptr<SHSystemServiceFacility>> byIdentifier;
};

// Never destroyed: facility queues may still send during the exit handlers.
Facilities& facilities()
{
    static Facilities* const table = new Facilities;
    return *table;
}

const FNProcessStateReset kResetFacilities([] {
    std::lock_guard lock(facilities().mutex);
    facilities().byIdentifier.clear();
});

} // namespace

std::shared_ptr<SHSSerialQueue> SHSSerialQueue::queueWithDispatchQueue(std::shared_ptr<FNQueue> queue)
{
    return std::make_shared<SHSSerialQueue>(std::move(queue));
}

std::optional<SHProcessIdentity> SHSystemServiceFacilityClient::process() const
{
    if (!token_)
        return std::nullopt;
    auto identity = SHProcessManager::sharedInstance()->identityForPID(token_->pid());
    if (!identity || !identity->auditToken || !identity->auditToken->isEqual(token_.get()))
        return std::nullopt;
    return identity;
}

std::string SHSystemServiceFacilityClient::description() const
{
    const auto identity = process();
    return FNFormat("<SHSystemServiceFacilityClient: pid %d; %@>", token_ ? token_->pid() : 0,
                    identity ? identity->bundleIdentifier : std::string("unknown"));
}

void SHSystemServiceMessage::sendReplyWithPayload(FNValue payload)
{
    if (replied_.exchange(true) || !reply_)
        return;
    reply_(std::move(payload));
}

SHSystemServiceFacility::SHSystemServiceFacility(std::string identifier, std::shared_ptr<SHSSerialQueue> queue,
                                                 std::shared_ptr<SHServiceClientAuthenticator> authenticator)
    : identifier_(std::move(identifier)), queue_(std::move(queue)), authenticator_(std::move(authenticator))
{
}

void SHSystemServiceFacility::registerFacility(const std::shared_ptr<SHSystemServiceFacility>& facility)
{
    std::lock_guard lock(facilities().mutex);
    facilities().byIdentifier[facility->identifier()] = facility;
}

bool SHSystemServiceFacility::sendMessageToFacility(const std::string& identifier, std::int64_t type, FNValue payload,
                                                    const std::shared_ptr<GWAuditToken>& sender,
                                                    std::function<void(FNValue)> reply)
{
    std::shared_ptr<SHSystemServiceFacility> facility;
    {
        std::lock_guard lock(facilities().mutex);
        auto found = facilities().byIdentifier.find(identifier);
        if (found != facilities().byIdentifier.end())
            facility = found->second.lock();
    }
    if (!facility) {
        FNLog("No system service facility %@", identifier);
        return false;
    }
    if (facility->authenticator_ && !facility->authenticator_->authenticateAuditTokenWithResult(sender, {})) {
        FNLog("Refusing a client of %@: pid %d", identifier, sender ? sender->pid() : 0);
        return false;
    }
    auto message = std::make_shared<SHSystemServiceMessage>(std::move(payload), sender, std::move(reply));
    auto client = std::make_shared<SHSystemServiceFacilityClient>(sender);
    facility->queue_->queue()->async([facility, message, type, client] {
        facility->noteDidReceiveMessageWithTypeFromClient(message, type, client);
    });
    return true;
}
