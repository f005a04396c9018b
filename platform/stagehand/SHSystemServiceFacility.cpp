/*
 * Passes messages between clients and facilities found by identifier. A sender is admitted by the
 * facility's authenticator, and its message is then handled on the facility's own queue. A single
 * send goes through admission each time, while a connection does so once and then keeps the
 * facility and one client object. Messages to a client go through its sink, which for a connection
 * fills a mailbox. The locks guard lookups and copies, and outside calls are made after they are
 * released.
 */
#include "stagehand/SHSystemServiceFacility.h"

#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWAuditToken.h"
#include "stagehand/SHServiceClientAuthenticator.h"

#include <map>
#include <mutex>
#include <utility>

namespace {

// The table holds facilities weakly: registering one does not keep it alive, so its owner must.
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
    // Only the names are forgotten here; the facilities belong to their owners.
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
    // A pid can be taken over by a new process, so the pid alone is not enough. If pid 40 now
    // belongs to a process with a different token, the client has no identity any more.
    if (!identity || !identity->auditToken || !identity->auditToken->isEqual(token_.get()))
        return std::nullopt;
    return identity;
}

std::string SHSystemServiceFacilityClient::description() const
{
    const auto identity = process();
    // A client whose process has gone still shows its pid, followed by unknown.
    return FNFormat("<SHSystemServiceFacilityClient: pid %d; %@>", token_ ? token_->pid() : 0,
                    identity ? identity->bundleIdentifier : std::string("unknown"));
}

void SHSystemServiceMessage::sendReplyWithPayload(FNValue payload)
{
    // The exchange is atomic, so of two replies, even from two threads, the first is passed on and
    // the second is dropped. A message sent without a reply function accepts the call and does
    // nothing.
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
    // A second facility with the same identifier takes over the name. Connections made earlier
    // hold the first one and go on using it.
    facilities().byIdentifier[facility->identifier()] = facility;
}

std::shared_ptr<SHSystemServiceFacility> SHSystemServiceFacility::_facilityAdmitting(const std::string& identifier,
                                                                                const std::shared_ptr<GWAuditToken>& sender)
{
    std::shared_ptr<SHSystemServiceFacility> facility;
    {
        std::lock_guard lock(facilities().mutex);
        auto found = facilities().byIdentifier.find(identifier);
        // An entry whose facility has been destroyed gives null here, the same as an unknown
        // identifier.
        if (found != facilities().byIdentifier.end())
            facility = found->second.lock();
    }
    if (!facility) {
        FNLog("No system service facility %@", identifier);
        return nullptr;
    }
    // Asked after the table's lock is released, so an authenticator may itself look up a facility
    // without a deadlock. A facility without an authenticator admits each sender.
    if (facility->authenticator_ && !facility->authenticator_->authenticateAuditTokenWithResult(sender, {})) {
        FNLog("Refusing a client of %@: pid %d", identifier, sender ? sender->pid() : 0);
        return nullptr;
    }
    return facility;
}

void SHSystemServiceFacility::_enqueueMessage(std::int64_t type, FNValue payload,
                                              const std::shared_ptr<SHSystemServiceFacilityClient>& client,
                                              std::function<void(FNValue)> reply)
{
    auto message = std::make_shared<SHSystemServiceMessage>(std::move(payload), client->auditToken(), std::move(reply));
    // The block owns the facility, so it lives at least until this message has been handled.
    auto facility = std::static_pointer_cast<SHSystemServiceFacility>(shared_from_this());
    queue_->queue()->async([facility, message, type, client] {
        facility->noteDidReceiveMessageWithTypeFromClient(message, type, client);
    });
}

bool SHSystemServiceFacility::sendMessageToFacility(const std::string& identifier, std::int64_t type, FNValue payload,
                                                    const std::shared_ptr<GWAuditToken>& sender,
                                                    std::function<void(FNValue)> reply)
{
    auto facility = _facilityAdmitting(identifier, sender);
    if (!facility)
        return false;
    // The client made here has no sink, so anything the facility sends back to it, other than the
    // reply, is dropped. The result true means that the message was queued, not that it was
    // handled.
    facility->_enqueueMessage(type, std::move(payload), std::make_shared<SHSystemServiceFacilityClient>(sender), std::move(reply));
    return true;
}

void SHSystemServiceFacility::sendMessageWithTypeToClients(const FNValue& payload, std::int64_t type,
                                                           const std::vector<std::shared_ptr<SHSystemServiceFacilityClient>>& clients) const
{
    // Sinks run on the calling thread, one after another, and null clients are passed over.
    for (const auto& client : clients)
        if (client)
            client->_deliverMessage(type, payload);
}

void SHSystemServiceFacilityClient::_deliverMessage(std::int64_t type, const FNValue& payload) const
{
    std::function<void(std::int64_t, const FNValue&)> sink;
    {
        std::lock_guard lock(sinkMutex_);
        // Copied so that the sink runs without the lock and may replace itself. A delivery that
        // has already taken its copy can still arrive just after the sink was cleared.
        sink = sink_;
    }
    if (sink)
        sink(type, payload);
}

void SHSystemServiceFacilityClient::_setMessageSink(std::function<void(std::int64_t, const FNValue&)> sink)
{
    std::lock_guard lock(sinkMutex_);
    sink_ = std::move(sink);
}

std::shared_ptr<SHSystemServiceFacilityConnection> SHSystemServiceFacilityConnection::connect(const std::string& identifier,
                                                                                              std::shared_ptr<GWAuditToken> sender)
{
    // This is the connection's one admission check; its later messages go straight to the queue.
    auto facility = SHSystemServiceFacility::_facilityAdmitting(identifier, sender);
    if (!facility)
        return nullptr;
    return std::make_shared<SHSystemServiceFacilityConnection>(std::move(facility), std::move(sender));
}

SHSystemServiceFacilityConnection::SHSystemServiceFacilityConnection(std::shared_ptr<SHSystemServiceFacility> facility,
                                                                     std::shared_ptr<GWAuditToken> sender)
    : client_(std::make_shared<SHSystemServiceFacilityClient>(std::move(sender))), facility_(std::move(facility))
{
    // The sink holds only the mailbox, so a client the facility keeps does not keep the connection.
    client_->_setMessageSink([received = received_, mutex = receivedMutex_](std::int64_t type, const FNValue& payload) {
        std::lock_guard lock(*mutex);
        received->push_back({type, payload});
    });
}

SHSystemServiceFacilityConnection::~SHSystemServiceFacilityConnection()
{
    // Does nothing when the connection was ended before, so the facility hears of one
    // disconnection.
    invalidate();
}

bool SHSystemServiceFacilityConnection::sendMessage(std::int64_t type, FNValue payload, std::function<void(FNValue)> reply)
{
    std::shared_ptr<SHSystemServiceFacility> facility;
    {
        std::lock_guard lock(mutex_);
        // The copy keeps the facility alive through the send, even if another thread ends the
        // connection meanwhile.
        facility = facility_;
    }
    if (!facility)
        return false;
    facility->_enqueueMessage(type, std::move(payload), client_, std::move(reply));
    return true;
}

void SHSystemServiceFacilityConnection::invalidate()
{
    std::shared_ptr<SHSystemServiceFacility> facility;
    {
        std::lock_guard lock(mutex_);
        // Whoever takes the pointer out does the rest; a second or simultaneous call finds null
        // and returns.
        facility = std::exchange(facility_, nullptr);
    }
    if (!facility)
        return;
    client_->_setMessageSink(nullptr);
    // Goes through the same queue as the messages, so those queued before it are handed over ahead
    // of the disconnection.
    facility->queue()->queue()->async([facility, client = client_] { facility->noteClientDidDisconnect(client); });
}

bool SHSystemServiceFacilityConnection::isValid() const
{
    std::lock_guard lock(mutex_);
    // Tells whether the connection was ended, not whether the sender's process is still running.
    return facility_ != nullptr;
}

std::vector<SHSystemServiceFacilityConnection::Received> SHSystemServiceFacilityConnection::receivedMessages() const
{
    std::lock_guard lock(*receivedMutex_);
    // Returns a copy and leaves the mailbox as it is, so a later call gives the same messages
    // again, followed by newer ones.
    return *received_;
}
