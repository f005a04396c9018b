#include "services/HTCardItemsController.h"

#include "compositing/GXImage.h"
#include "core/HTNotifications.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "hearthservices/HTSCardItem.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "payments/PYPassSnapshotter.h"
#include "ports/FNIPCConnection.h"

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
    return HTLockScreenManager::sharedInstance()->lockScreenViewController();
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
        FNLog("HTCardItemsController connection interrupted.");
        FNQueue::main()->async([weakSelf, weakConnection] {
            if (auto self = weakSelf.lock())
                self->removeConnection(weakConnection.lock());
        });
    });
    connection->setInvalidationHandler([weakSelf, weakConnection] {
        FNLog("HTCardItemsController connection invalidated.");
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
    const CardItems stored = cardItems_[*identifier];
    CardItems& updated = cardItems_[*identifier];
    auto snapshotter = std::make_shared<PYPassSnapshotter>();
    for (const auto& item : items) {
        auto found = std::find_if(stored.begin(), stored.end(), [&](const auto& each) { return each->isEqual(item.get()); });
        if (found != stored.end()) {
            item->setThumbnail((*found)->thumbnail());
            _updateThumbnailForCardItemWithSnapshotterCompletion(item, snapshotter, [item] { cardItemsLockScreen()->updateCardItem(item); });
        } else {
            _updateThumbnailForCardItemWithSnapshotterCompletion(item, snapshotter,
                                                                 [item] { cardItemsLockScreen()->activateCardItemAnimated(item, true); });
            updated.push_back(item);
        }
    }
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
    for (const auto& item : items)
        lockScreen->activateCardItemAnimated(item, true);
    cardItems_[*identifier] = items;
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
    cardItems_.erase(found);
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
