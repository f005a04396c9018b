#include "core/HTCommon.h"
#include "services/HTCardItemsController.h"

#include "compositing/GXImage.h"
#include "core/HTNotifications.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWAuditToken.h"
#include "hearthservices/HTSCardItem.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "payments/PYPassSnapshotter.h"
#include "ports/FNIPCConnection.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHProcessManager.h"

#include <algorithm>

namespace {

std::shared_ptr<HTCardItemsController>& cardItemsControllerShared()
{
    static auto* shared = new std::shared_ptr<HTCardItemsController>;
    return *shared;
}

const FNProcessStateReset kResetCardItemsController([] { FNProcessState::retire(std::exchange(cardItemsControllerShared(), nullptr)); });

std::shared_ptr<HTLockScreenViewController> cardItemsLockScreen()
{
    return HTSafeCast<HTLockScreenViewController>(HTLockScreenManager::sharedInstance()->lockScreenViewController());
}

bool cardItemsContain(const HTCardItemsControllerRemoteInterface::CardItems& items, const std::shared_ptr<HTSCardItem>& item)
{
    return std::any_of(items.begin(), items.end(), [&](const auto& each) { return each->isEqual(item.get()); });
}

// The pass of an item: the entry at "seedIndex", or the first when the index is past the end.
std::string cardItemsPassEntry(const FNValue& entries, std::uint64_t seedIndex)
{
    return entries[seedIndex < entries.count() ? std::size_t(seedIndex) : 0].stringValue();
}

bool cardItemsSameClient(const std::shared_ptr<GWAuditToken>& a, const std::shared_ptr<GWAuditToken>& b)
{
    return a == b || (a && b && a->isEqual(b.get()));
}

std::string cardItemsClientName(const std::shared_ptr<GWAuditToken>& client)
{
    return client ? "pid " + std::to_string(client->pid()) : std::string("the shell");
}

void cardItemsLogRefused(std::size_t refused, const std::string& identifier, const std::string& client)
{
    FNLog("Refusing %zu card items for %@ from %@: a client keeps at most %zu cards and the lock screen %zu", refused, identifier, client,
          HTCardItemsController::kMaximumCardsPerClient, HTCardItemsController::kMaximumCards);
}

// The crashed clients remembered, enough for every client of one moment.
constexpr std::size_t kCardItemsRememberedCrashes = 16;

} // namespace

std::shared_ptr<HTCardItemsController> HTCardItemsController::sharedInstance()
{
    if (!cardItemsControllerShared()) {
        cardItemsControllerShared() = std::make_shared<HTCardItemsController>();
        cardItemsControllerShared()->start();
    }
    return cardItemsControllerShared();
}

std::shared_ptr<HTCardItemsController> HTCardItemsController::sharedInstanceIfExists()
{
    return cardItemsControllerShared();
}

void HTCardItemsController::start()
{
    std::weak_ptr<HTCardItemsController> weakSelf = std::static_pointer_cast<HTCardItemsController>(shared_from_this());
    awayViewObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTAwayViewActivatedNotification, nullptr, FNQueue::main(), [weakSelf](const auto&) {
            if (auto self = weakSelf.lock())
                self->_activateAllCardItems();
        });
    SHProcessManager::sharedInstance()->addObserver(std::static_pointer_cast<HTCardItemsController>(shared_from_this()));
    listener_ = std::make_shared<FNIPCListener>(kHTSCardItemsControllerServiceName);
    listener_->setDelegate(weakSelf);
    listener_->resume();
}

HTCardItemsController::~HTCardItemsController()
{
    for (const auto& connection : std::vector(connections_))
        connection->invalidate();
    if (listener_)
        listener_->invalidate();
}

bool HTCardItemsController::listenerShouldAcceptNewConnection(const std::shared_ptr<FNIPCListener>& listener,
                                                               const std::shared_ptr<FNIPCConnection>& connection)
{
    if (listener != listener_)
        return false;
    connection->setRemoteObjectInterface(HTCardItemsControllerClientInterface());
    connection->setExportedInterface(HTCardItemsControllerServerInterface());
    connection->setExportedObject(shared_from_this());
    std::weak_ptr<HTCardItemsController> weakSelf = std::static_pointer_cast<HTCardItemsController>(shared_from_this());
    std::weak_ptr<FNIPCConnection> weakConnection = connection;
    connection->setInterruptionHandler([weakSelf, weakConnection] {
        FNLogDebug("HTCardItemsController connection interrupted.");
        FNQueue::main()->async([weakSelf, weakConnection] {
            if (auto self = weakSelf.lock())
                self->removeConnection(weakConnection.lock());
        });
    });
    connection->setInvalidationHandler([weakSelf, weakConnection] {
        FNLogDebug("HTCardItemsController connection invalidated.");
        FNQueue::main()->async([weakSelf, weakConnection] {
            if (auto self = weakSelf.lock())
                self->removeConnection(weakConnection.lock());
        });
    });
    connection->setQueue(FNQueue::main());
    connection->resume();
    FNQueue::main()->async([weakSelf, connection] {
        if (auto self = weakSelf.lock())
            if (connection->isValid())
                self->connections_.push_back(connection);
    });
    return true;
}

void HTCardItemsController::removeConnection(const std::shared_ptr<FNIPCConnection>& connection)
{
    std::erase(connections_, connection);
    std::erase_if(connections_, [](const auto& each) { return !each->isValid(); });
    if (!connection)
        return;
    const auto client = connection->peerAuditToken();
    const bool stillConnected = std::any_of(connections_.begin(), connections_.end(), [&](const auto& each) {
        return cardItemsSameClient(each->peerAuditToken(), client);
    });
    if (!stillConnected)
        clientEnded(client);
}

void HTCardItemsController::processDidExit(const std::shared_ptr<SHApplicationProcess>& process)
{
    const auto& context = process ? process->exitContext() : nullptr;
    if (!context || !(context->exitReason() & SHApplicationProcessExitContext::kExitReasonCrashed))
        return;
    crashedClients_.push_back(process->auditToken());
    if (crashedClients_.size() > kCardItemsRememberedCrashes)
        crashedClients_.erase(crashedClients_.begin());
}

void HTCardItemsController::clientEnded(const std::shared_ptr<GWAuditToken>& client)
{
    if (!client)
        return;
    const bool crashed = std::any_of(crashedClients_.begin(), crashedClients_.end(),
                                     [&](const auto& each) { return cardItemsSameClient(each, client); });
    if (crashed)
        return;
    std::vector<std::string> owned;
    for (const auto& [identifier, owner] : owners_)
        if (cardItemsSameClient(owner, client))
            owned.push_back(identifier);
    for (const auto& identifier : owned)
        clearCardItemsForControllerWithIdentifier(identifier);
}

std::shared_ptr<GWAuditToken> HTCardItemsController::callingClient()
{
    auto connection = FNIPCConnection::currentConnection();
    return connection ? connection->peerAuditToken() : nullptr;
}

std::shared_ptr<GWAuditToken> HTCardItemsController::ownerOfIdentifier(const std::string& identifier,
                                                                        const std::shared_ptr<GWAuditToken>& caller)
{
    auto found = owners_.find(identifier);
    if (found != owners_.end())
        return found->second;
    owners_[identifier] = caller;
    return caller;
}

std::size_t HTCardItemsController::roomForIdentifier(const std::string& identifier, const std::shared_ptr<GWAuditToken>& caller)
{
    const auto owner = ownerOfIdentifier(identifier, caller);
    std::size_t owned = 0;
    std::size_t all = 0;
    for (const auto& [each, items] : cardItems_) {
        all += items.size();
        if (auto found = owners_.find(each); found != owners_.end() && cardItemsSameClient(found->second, owner))
            owned += items.size();
    }
    const std::size_t clientRoom = owned < kMaximumCardsPerClient ? kMaximumCardsPerClient - owned : 0;
    const std::size_t allRoom = all < kMaximumCards ? kMaximumCards - all : 0;
    return std::min(clientRoom, allRoom);
}

void HTCardItemsController::forgetIdentifier(const std::string& identifier)
{
    cardItems_.erase(identifier);
    owners_.erase(identifier);
}

void HTCardItemsController::_updateThumbnailForCardItemWithSnapshotterCompletion(const std::shared_ptr<HTSCardItem>& item,
                                                                                const std::shared_ptr<PYPassSnapshotter>& snapshotter,
                                                                                std::function<void()> completion)
{
    const FNValue& info = item->userInfo();
    const FNValue& uniqueIDs = info["uniqueIDs"];
    const FNValue& manifestHashes = info["manifestHashes"];
    if (!uniqueIDs.isArray() || !manifestHashes.isArray() || uniqueIDs.count() == 0 || manifestHashes.count() == 0)
        return;
    const std::uint64_t seedIndex = info["seedIndex"].unsignedIntegerValue();
    snapshotter->snapshotWithUniqueIDManifestHashSizeCompletion(
        cardItemsPassEntry(uniqueIDs, seedIndex), cardItemsPassEntry(manifestHashes, seedIndex), kThumbnailSize,
        [item, completion = std::move(completion)](std::shared_ptr<GXImage> snapshot) {
            FNQueue::main()->async([item, snapshot, completion] {
                item->setThumbnail(snapshot);
                if (completion)
                    completion();
            });
        });
}

void HTCardItemsController::addCardItemsForControllerWithIdentifier(const CardItems& items, const std::optional<std::string>& identifier)
{
    if (!identifier)
        return;
    std::size_t room = roomForIdentifier(*identifier, callingClient());
    std::size_t refused = 0;
    const CardItems stored = cardItems_[*identifier];
    CardItems& updated = cardItems_[*identifier];
    auto snapshotter = std::make_shared<PYPassSnapshotter>();
    for (const auto& item : items) {
        auto found = std::find_if(stored.begin(), stored.end(), [&](const auto& each) { return each->isEqual(item.get()); });
        if (found == stored.end() && (room == 0 || cardItemsContain(updated, item))) {
            refused += room == 0;
            continue;
        }
        if (found != stored.end()) {
            item->setThumbnail((*found)->thumbnail());
            _updateThumbnailForCardItemWithSnapshotterCompletion(item, snapshotter, [item] { cardItemsLockScreen()->updateCardItem(item); });
        } else {
            _updateThumbnailForCardItemWithSnapshotterCompletion(item, snapshotter,
                                                                 [item] { cardItemsLockScreen()->activateCardItemAnimated(item, true); });
            updated.push_back(item);
            --room;
        }
    }
    if (refused)
        cardItemsLogRefused(refused, *identifier, cardItemsClientName(callingClient()));
}

void HTCardItemsController::removeCardItemsForControllerWithIdentifier(const CardItems& items, const std::optional<std::string>& identifier)
{
    if (!identifier)
        return;
    CardItems& stored = cardItems_[*identifier];
    std::erase_if(stored, [&](const auto& each) { return cardItemsContain(items, each); });
    for (const auto& item : items) {
        const FNValue& uniqueIDs = item->userInfo()["uniqueIDs"];
        if (uniqueIDs.isArray() && uniqueIDs.count() > 0)
            PYPassSnapshotter::purgeCacheOfPassSnapshotsWithUinqueID(cardItemsPassEntry(uniqueIDs, item->userInfo()["seedIndex"].unsignedIntegerValue()));
        cardItemsLockScreen()->deactivateCardItem(item);
    }
}

void HTCardItemsController::setCardItemsForControllerWithIdentifier(const CardItems& items, const std::optional<std::string>& identifier)
{
    CardItems gone;
    if (identifier)
        for (const auto& each : cardItems_[*identifier])
            if (!cardItemsContain(items, each))
                gone.push_back(each);
    addCardItemsForControllerWithIdentifier(items, identifier);
    removeCardItemsForControllerWithIdentifier(gone, identifier);
}

void HTCardItemsController::cardItemsDidChangeForControllerWithIdentifier(const CardItems& items, const std::optional<std::string>& identifier)
{
    if (!identifier)
        return;
    auto lockScreen = cardItemsLockScreen();
    for (const auto& each : cardItems_[*identifier])
        lockScreen->deactivateCardItem(each);
    cardItems_[*identifier].clear();
    const std::size_t room = roomForIdentifier(*identifier, callingClient());
    CardItems kept(items.begin(), items.begin() + std::ptrdiff_t(std::min(room, items.size())));
    if (kept.size() < items.size())
        cardItemsLogRefused(items.size() - kept.size(), *identifier, cardItemsClientName(callingClient()));
    for (const auto& item : kept)
        lockScreen->activateCardItemAnimated(item, true);
    cardItems_[*identifier] = std::move(kept);
}

void HTCardItemsController::clearCardItemsForControllerWithIdentifier(const std::optional<std::string>& identifier)
{
    if (!identifier)
        return;
    auto found = cardItems_.find(*identifier);
    if (found == cardItems_.end())
        return;
    auto lockScreen = cardItemsLockScreen();
    for (const auto& each : found->second)
        lockScreen->deactivateCardItem(each);
    forgetIdentifier(*identifier);
}

void HTCardItemsController::getCardItemsForControllerWithIdentifierWithHandler(
    const std::optional<std::string>& identifier, std::function<void(const std::optional<CardItems>&, const FNValue& error)> handler)
{
    std::optional<CardItems> items;
    if (identifier)
        if (auto found = cardItems_.find(*identifier); found != cardItems_.end())
            items = found->second;
    if (handler)
        handler(items, FNValue());
}

void HTCardItemsController::_activateAllCardItems()
{
    auto lockScreen = cardItemsLockScreen();
    for (const auto& entry : cardItems_)
        for (const auto& item : entry.second)
            lockScreen->activateCardItemAnimated(item, false);
}
