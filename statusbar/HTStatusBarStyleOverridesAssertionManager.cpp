#include "statusbar/HTStatusBarStyleOverridesAssertionManager.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "foundation/FNAssert.h"
#include "foundation/FNBundle.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWTransaction.h"
#include "hearthservices/HTSStatusBarStyleOverridesAssertionData.h"
#include "ports/FNIPCConnection.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneSettings.h"
#include "stagehand/SHUpdateSceneTransaction.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "toolkit/PWStatusBar.h"
#include "workspace/HTWorkspaceHome.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kBackgroundLocationStyleOverride = 2048;
constexpr std::int64_t kBackgroundLocationStyle = 208;
constexpr unsigned kPostStatusStrings = 1;
constexpr unsigned kUpdateSceneSettings = 2;
constexpr unsigned kAllOptions = ~0u;

template <typename Each> void forEachStyleOverrideIn(std::uint32_t bits, Each each)
{
    PWStatusBar::enumerateStatusBarStyleOverridesWithBlock([&](std::uint32_t bit) {
        if (bits & bit)
            each(bit);
    });
}

std::string localizedFormat(const std::string& key)
{
    return FNBundle::mainBundle()->localizedStringForKeyValueTable(key, std::nullopt, "Hearth");
}

// On the main queue: the application of the pid, if there is one, takes or lets go of the record.
void handToApplication(const std::shared_ptr<HTSStatusBarStyleOverridesAssertionData>& assertion, bool take)
{
    FNQueue::main()->async([assertion, take] {
        auto application = HTApplicationController::sharedInstance()->applicationWithPid(assertion->pid());
        if (!application)
            return;
        if (take)
            application->takeStatusBarStyleOverridesAssertion(assertion);
        else
            application->releaseStatusBarStyleOverridesAssertion(assertion);
    });
}

} // namespace

std::uint32_t HTStatusBarStyleOverridesTableAddAssertion(const std::shared_ptr<HTSStatusBarStyleOverridesAssertionData>& assertion,
                                                         HTStatusBarStyleOverridesTable& table)
{
    std::uint32_t added = 0;
    forEachStyleOverrideIn(assertion->statusBarStyleOverrides(), [&](std::uint32_t bit) {
        auto [found, made] = table.try_emplace(bit);
        if (made)
            added |= bit;
        found->second.push_back(assertion);
    });
    return added;
}

std::uint32_t HTStatusBarStyleOverridesTableRemoveAssertion(const std::shared_ptr<HTSStatusBarStyleOverridesAssertionData>& assertion,
                                                            HTStatusBarStyleOverridesTable& table)
{
    std::uint32_t removed = 0;
    forEachStyleOverrideIn(assertion->statusBarStyleOverrides(), [&](std::uint32_t bit) {
        auto found = table.find(bit);
        if (found == table.end())
            return;
        std::erase_if(found->second, [&](const auto& weak) {
            auto held = weak.lock();
            return !held || held == assertion;
        });
        if (found->second.empty()) {
            table.erase(found);
            removed |= bit;
        }
    });
    return removed;
}

HTStatusBarStyleOverridesAssertionManager::HTStatusBarStyleOverridesAssertionManager()
    : ipcListener_(std::make_shared<FNIPCListener>(kHTSStatusBarStyleOverridesServiceName)),
      internalQueue_(FNQueue::serial("com.varnel.hearth.statusbarservicesqueue")),
      eventQueue_(std::make_shared<SHWorkspaceEventQueue>("com.varnel.hearth.statusbareventqueue"))
{
}

HTStatusBarStyleOverridesAssertionManager::~HTStatusBarStyleOverridesAssertionManager()
{
    ipcListener_->invalidate();
}

std::shared_ptr<HTStatusBarStyleOverridesAssertionManager> HTStatusBarStyleOverridesAssertionManager::sharedInstance()
{
    static FNProcessWide<HTStatusBarStyleOverridesAssertionManager> shared([] {
        auto manager = std::make_shared<HTStatusBarStyleOverridesAssertionManager>();
        manager->ipcListener_->setDelegate(manager);
        manager->ipcListener_->resume();
        return manager;
    });
    return shared.get();
}

void HTStatusBarStyleOverridesAssertionManager::assertOnInternalQueue() const
{
    FN_ASSERT(internalQueue_->isCurrent(), "this call must be made on the internal queue");
}

void HTStatusBarStyleOverridesAssertionManager::onInternalQueue(
    std::function<void(HTStatusBarStyleOverridesAssertionManager&)> block)
{
    std::weak_ptr<HTStatusBarStyleOverridesAssertionManager> weakSelf =
        std::static_pointer_cast<HTStatusBarStyleOverridesAssertionManager>(shared_from_this());
    internalQueue_->async([weakSelf, block = std::move(block)] {
        if (auto self = weakSelf.lock())
            block(*self);
    });
}

bool HTStatusBarStyleOverridesAssertionManager::listenerShouldAcceptNewConnection(
    const std::shared_ptr<FNIPCListener>& listener, const std::shared_ptr<FNIPCConnection>& connection)
{
    if (listener != ipcListener_)
        return false;
    const FNValue entitled = connection->valueForEntitlement(kHTSStatusBarStyleOverridesEntitlement);
    if (!entitled.isNumber() || !entitled.boolValue()) {
        FNLog("Rejecting connection for status bar style overrides because caller isn't entitled");
        return false;
    }
    onInternalQueue([connection](HTStatusBarStyleOverridesAssertionManager& self) {
        self.assertionsByIdentifierByClientConnection_[connection];
        connection->setExportedInterface(HTStatusBarStyleOverridesAssertionServerInterface());
        connection->setExportedObject(self.shared_from_this());
        connection->setRemoteObjectInterface(HTSStatusBarStyleOverridesAssertionClientInterface());
        std::weak_ptr<FNIPCConnection> weakConnection = connection;
        connection->setInterruptionHandler([weakConnection] {
            if (auto held = weakConnection.lock())
                held->invalidate();
        });
        std::weak_ptr<HTStatusBarStyleOverridesAssertionManager> weakManager =
            std::static_pointer_cast<HTStatusBarStyleOverridesAssertionManager>(self.shared_from_this());
        connection->setInvalidationHandler([weakConnection, weakManager] {
            auto owner = weakManager.lock();
            if (!owner)
                return;
            owner->onInternalQueue([weakConnection](HTStatusBarStyleOverridesAssertionManager& manager) {
                auto ended = weakConnection.lock();
                auto found = ended ? manager.assertionsByIdentifierByClientConnection_.find(ended)
                                   : manager.assertionsByIdentifierByClientConnection_.end();
                if (found == manager.assertionsByIdentifierByClientConnection_.end())
                    return;
                std::set<std::string> identifiers;
                for (const auto& [identifier, assertion] : found->second)
                    identifiers.insert(identifier);
                manager._internalQueue_deactivateStatusBarStyleOverridesAssertionsWithIdentifiersForClientConnection(identifiers,
                                                                                                                     ended);
                manager.assertionsByIdentifierByClientConnection_.erase(ended);
            });
        });
        connection->resume();
    });
    return true;
}

void HTStatusBarStyleOverridesAssertionManager::activateStatusBarStyleOverridesAssertionsReply(
    const std::vector<std::shared_ptr<HTSStatusBarStyleOverridesAssertionData>>& assertions,
    std::function<void(const std::map<std::string, bool>&)> reply)
{
    auto connection = FNIPCConnection::currentConnection();
    onInternalQueue([connection, assertions, reply](HTStatusBarStyleOverridesAssertionManager& self) {
        self._internalQueue_activate(connection, assertions, reply);
    });
}

void HTStatusBarStyleOverridesAssertionManager::deactivateStatusBarStyleOverridesAssertionsWithIdentifiers(
    const std::set<std::string>& identifiers)
{
    auto connection = FNIPCConnection::currentConnection();
    onInternalQueue([connection, identifiers](HTStatusBarStyleOverridesAssertionManager& self) {
        self._internalQueue_deactivateStatusBarStyleOverridesAssertionsWithIdentifiersForClientConnection(identifiers,
                                                                                                          connection);
    });
}

void HTStatusBarStyleOverridesAssertionManager::setStatusStringForAssertionWithIdentifier(
    const std::optional<std::string>& statusString, const std::string& identifier)
{
    auto connection = FNIPCConnection::currentConnection();
    onInternalQueue([connection, statusString, identifier](HTStatusBarStyleOverridesAssertionManager& self) {
        self._internalQueue_setStatusString(connection, statusString, identifier);
    });
}

void HTStatusBarStyleOverridesAssertionManager::_internalQueue_activate(
    const std::shared_ptr<FNIPCConnection>& connection,
    const std::vector<std::shared_ptr<HTSStatusBarStyleOverridesAssertionData>>& assertions,
    const std::function<void(const std::map<std::string, bool>&)>& reply)
{
    assertOnInternalQueue();
    std::map<std::string, bool> result;
    std::uint32_t added = 0;
    std::uint32_t removed = 0;
    bool changed = false;
    auto found = assertionsByIdentifierByClientConnection_.find(connection);
    if (found == assertionsByIdentifierByClientConnection_.end()) {
        reply(result);
        return;
    }
    InnerMap& held = found->second;
    for (const auto& assertion : assertions) {
        if (held.contains(assertion->uniqueIdentifier()))
            continue;
        std::vector<std::shared_ptr<HTSStatusBarStyleOverridesAssertionData>> displaced;
        if (assertion->isExclusive()) {
            for (const auto& [identifier, other] : held)
                if (other->statusBarStyleOverrides() & assertion->statusBarStyleOverrides())
                    displaced.push_back(other);
        } else if (exclusiveStatusBarStyleOverrides_ & assertion->statusBarStyleOverrides()) {
            result[assertion->uniqueIdentifier()] = false;
            continue;
        }
        held[assertion->uniqueIdentifier()] = assertion;
        added |= _internalQueue_addAssertionByStyleOverrides(assertion);
        result[assertion->uniqueIdentifier()] = true;
        handToApplication(assertion, true);
        changed = true;
        if (displaced.empty())
            continue;
        std::set<std::string> identifiers;
        for (const auto& other : displaced) {
            held.erase(other->uniqueIdentifier());
            removed |= _internalQueue_removeAssertionByStyleOverrides(other);
            handToApplication(other, false);
            identifiers.insert(other->uniqueIdentifier());
        }
        _invalidateAssertionsWithIdentifiersForClientConnection(identifiers, connection);
    }
    reply(result);
    if (changed)
        _updateAppSceneSettingsForForegroundAppsAndPostAddedStyleOverridesRemovedStyleOverrides(added, removed);
}

std::uint32_t HTStatusBarStyleOverridesAssertionManager::_internalQueue_addAssertionByStyleOverrides(
    const std::shared_ptr<HTSStatusBarStyleOverridesAssertionData>& assertion)
{
    assertOnInternalQueue();
    const std::uint32_t added = HTStatusBarStyleOverridesTableAddAssertion(assertion, assertionsByStyleOverride_);
    (assertion->isExclusive() ? exclusiveStatusBarStyleOverrides_ : statusBarStyleOverrides_) |= added;
    return added;
}

std::uint32_t HTStatusBarStyleOverridesAssertionManager::_internalQueue_removeAssertionByStyleOverrides(
    const std::shared_ptr<HTSStatusBarStyleOverridesAssertionData>& assertion)
{
    assertOnInternalQueue();
    const std::uint32_t removed = HTStatusBarStyleOverridesTableRemoveAssertion(assertion, assertionsByStyleOverride_);
    (assertion->isExclusive() ? exclusiveStatusBarStyleOverrides_ : statusBarStyleOverrides_) &= ~removed;
    return removed;
}

void HTStatusBarStyleOverridesAssertionManager::_internalQueue_deactivateStatusBarStyleOverridesAssertionsWithIdentifiersForClientConnection(
    const std::set<std::string>& identifiers, const std::shared_ptr<FNIPCConnection>& connection)
{
    assertOnInternalQueue();
    auto found = assertionsByIdentifierByClientConnection_.find(connection);
    if (found == assertionsByIdentifierByClientConnection_.end())
        return;
    InnerMap& held = found->second;
    std::uint32_t removed = 0;
    bool changed = false;
    for (const auto& identifier : identifiers) {
        auto record = held.find(identifier);
        if (record == held.end())
            continue;
        const auto assertion = record->second;
        held.erase(record);
        removed |= _internalQueue_removeAssertionByStyleOverrides(assertion);
        handToApplication(assertion, false);
        changed = true;
    }
    if (changed)
        _updateAppSceneSettingsForForegroundAppsAndPostAddedStyleOverridesRemovedStyleOverrides(0, removed);
}

void HTStatusBarStyleOverridesAssertionManager::invalidateStatusBarStyleOverridesAssertions(
    const HTStatusBarStyleOverridesAssertionSet& assertions)
{
    if (assertions.empty())
        return;
    onInternalQueue([assertions](HTStatusBarStyleOverridesAssertionManager& self) { self._internalQueue_invalidate(assertions); });
}

void HTStatusBarStyleOverridesAssertionManager::_internalQueue_invalidate(HTStatusBarStyleOverridesAssertionSet assertions)
{
    assertOnInternalQueue();
    std::uint32_t removed = 0;
    bool anything = false;
    for (auto& [connection, held] : assertionsByIdentifierByClientConnection_) {
        if (assertions.empty())
            break;
        const std::size_t wanted = assertions.size();
        HTStatusBarStyleOverridesAssertionSet ended;
        for (auto record = held.begin(); record != held.end() && ended.size() < wanted;) {
            if (!assertions.contains(record->second)) {
                ++record;
                continue;
            }
            const auto assertion = record->second;
            record = held.erase(record);
            removed |= _internalQueue_removeAssertionByStyleOverrides(assertion);
            ended.insert(assertion);
        }
        if (ended.empty())
            continue;
        anything = true;
        std::set<std::string> identifiers;
        for (const auto& assertion : ended) {
            assertions.erase(assertion);
            identifiers.insert(assertion->uniqueIdentifier());
        }
        _invalidateAssertionsWithIdentifiersForClientConnection(identifiers, connection);
    }
    if (anything)
        _updateAppSceneSettingsForForegroundAppsAndPostAddedStyleOverridesRemovedStyleOverrides(0, removed);
}

void HTStatusBarStyleOverridesAssertionManager::_internalQueue_setStatusString(
    const std::shared_ptr<FNIPCConnection>& connection, const std::optional<std::string>& statusString,
    const std::string& identifier)
{
    assertOnInternalQueue();
    auto found = assertionsByIdentifierByClientConnection_.find(connection);
    if (found == assertionsByIdentifierByClientConnection_.end())
        return;
    auto record = found->second.find(identifier);
    if (record == found->second.end() || record->second->statusString() == statusString)
        return;
    record->second->setStatusString(statusString);
    std::weak_ptr<HTStatusBarStyleOverridesAssertionManager> weakSelf =
        std::static_pointer_cast<HTStatusBarStyleOverridesAssertionManager>(shared_from_this());
    FNQueue::main()->async([weakSelf] {
        if (auto self = weakSelf.lock())
            self->updateForegroundApplicationsWithOptionsCompletion(HTWorkspaceForegroundApplications(), kPostStatusStrings,
                                                                    nullptr);
    });
}

void HTStatusBarStyleOverridesAssertionManager::_invalidateAssertionsWithIdentifiersForClientConnection(
    const std::set<std::string>& identifiers, const std::shared_ptr<FNIPCConnection>& connection)
{
    std::weak_ptr<FNIPCConnection> weakConnection = connection;
    auto proxy = connection->remoteObjectProxyWithErrorHandler([weakConnection](const std::string& description) {
        FNLog("Error communicating with client: %@", description);
        if (auto failed = weakConnection.lock())
            failed->invalidate();
    });
    FNValue::Array names;
    for (const auto& identifier : identifiers)
        names.emplace_back(identifier);
    proxy->send("invalidateStatusBarStyleOverridesAssertionsWithIdentifiers:", {FNValue(std::move(names))});
}

void HTStatusBarStyleOverridesAssertionManager::_updateAppSceneSettingsForForegroundAppsAndPostAddedStyleOverridesRemovedStyleOverrides(
    std::uint32_t added, std::uint32_t removed)
{
    std::weak_ptr<HTStatusBarStyleOverridesAssertionManager> weakSelf =
        std::static_pointer_cast<HTStatusBarStyleOverridesAssertionManager>(shared_from_this());
    FNQueue::main()->async([weakSelf, added, removed] {
        auto self = weakSelf.lock();
        if (!self)
            return;
        const std::string name = FNFormat("%@-%@", std::string("HTStatusBarStyleOverridesAssertionManager"),
                                          std::string("UpdateSuppressionSettings"));
        std::weak_ptr<SHWorkspaceEventQueue> weakQueue = self->eventQueue_;
        self->eventQueue_->executeOrAppendEvent(SHWorkspaceEvent::eventWithNameHandler(name, [weakSelf, weakQueue, name, added,
                                                                                               removed] {
            auto manager = weakSelf.lock();
            auto queue = weakQueue.lock();
            if (!manager || !queue)
                return;
            auto lock = queue->acquireLockForReason(name);
            if (removed)
                PWStatusBarServer::removeStyleOverrides(removed);
            manager->updateForegroundApplicationsWithOptionsCompletion(HTWorkspaceForegroundApplications(), kAllOptions,
                                                                       [lock, added] {
                                                                           if (added)
                                                                               PWStatusBarServer::addStyleOverrides(added);
                                                                           lock->relinquish();
                                                                       });
        }));
    });
}

void HTStatusBarStyleOverridesAssertionManager::updateForegroundApplicationsWithOptionsCompletion(
    const std::set<std::shared_ptr<HTApplication>>& applications, unsigned options, std::function<void()> completion)
{
    FN_ASSERT(FNQueue::main()->isCurrent(), "this call must be made on the main thread");
    std::weak_ptr<HTStatusBarStyleOverridesAssertionManager> weakSelf =
        std::static_pointer_cast<HTStatusBarStyleOverridesAssertionManager>(shared_from_this());
    _mainQueue_getStatusBarStyleOverridesToSuppressAndStatusStringsByStyleForForegroundApplicationsWithHandler(
        applications, [weakSelf, applications, options, completion = std::move(completion)](
                          std::uint32_t suppressed, const HTStatusBarStatusStringsByStyle& strings) {
            auto self = weakSelf.lock();
            if (!self)
                return;
            if (options & kPostStatusStrings)
                self->_postStatusStringsByStyle(strings);
            if (!(options & kUpdateSceneSettings)) {
                if (completion)
                    completion();
                return;
            }
            auto transaction = std::make_shared<GWTransaction>();
            for (const auto& application : applications) {
                application->setStatusBarStyleOverridesToSuppress(suppressed);
                const auto scene = application->mainScene();
                // A scene that already suppresses these is left alone rather than updated to the same.
                if (!scene || !scene->clientProcess() || scene->settings()->statusBarStyleOverridesToSuppress() == suppressed)
                    continue;
                auto settings = scene->settings()->copy();
                settings->setStatusBarStyleOverridesToSuppress(suppressed);
                auto update = std::make_shared<SHUpdateSceneTransaction>(scene->identifier(), scene->clientProcess(),
                                                                         scene->display(), std::move(settings), nullptr);
                update->setWaitsForSceneCommit(false);
                transaction->addChildTransaction(update);
            }
            self->_runningUpdateTransactions.push_back(transaction);
            std::weak_ptr<GWTransaction> weakTransaction = transaction;
            transaction->setCompletionBlock([weakSelf, weakTransaction, completion] {
                if (completion)
                    completion();
                auto manager = weakSelf.lock();
                auto done = weakTransaction.lock();
                if (manager && done)
                    std::erase(manager->_runningUpdateTransactions, done);
            });
            transaction->begin();
        });
}

void HTStatusBarStyleOverridesAssertionManager::
    _mainQueue_getStatusBarStyleOverridesToSuppressAndStatusStringsByStyleForForegroundApplicationsWithHandler(
        const std::set<std::shared_ptr<HTApplication>>& applications,
        std::function<void(std::uint32_t suppressed, const HTStatusBarStatusStringsByStyle& strings)> handler)
{
    FN_ASSERT(FNQueue::main()->isCurrent(), "this call must be made on the main thread");
    AssertionsByStyleOverride inactive;
    for (const auto& application : applications)
        for (const auto& [bit, records] : application->statusBarStyleOverridesAssertionsByStyleOverride())
            for (const auto& record : records)
                if (!record->showsWhenForeground())
                    inactive[bit].insert(record);
    std::weak_ptr<HTStatusBarStyleOverridesAssertionManager> weakSelf =
        std::static_pointer_cast<HTStatusBarStyleOverridesAssertionManager>(shared_from_this());
    onInternalQueue([weakSelf, inactive, handler](HTStatusBarStyleOverridesAssertionManager& self) {
        AssertionsByStyleOverride active;
        std::uint32_t suppressed = 0;
        for (const auto& [bit, holders] : self.assertionsByStyleOverride_) {
            HTStatusBarStyleOverridesAssertionSet rest;
            for (const auto& weak : holders)
                if (auto holder = weak.lock())
                    rest.insert(holder);
            if (rest.empty())
                continue;
            if (auto hidden = inactive.find(bit); hidden != inactive.end())
                for (const auto& record : hidden->second)
                    rest.erase(record);
            if (rest.empty())
                suppressed |= bit;
            else
                active[bit] = std::move(rest);
        }
        // The strings name applications, which are read on the main queue.
        FNQueue::main()->async([weakSelf, active, inactive, suppressed, handler] {
            if (auto manager = weakSelf.lock())
                handler(suppressed,
                        manager->_statusStringsByStyleForActiveAssertionsByStyleOverrideInactiveAssertionsByStyleOverride(active,
                                                                                                                          inactive));
        });
    });
}

HTStatusBarStatusStringsByStyle
HTStatusBarStyleOverridesAssertionManager::_statusStringsByStyleForActiveAssertionsByStyleOverrideInactiveAssertionsByStyleOverride(
    const AssertionsByStyleOverride& active, const AssertionsByStyleOverride& inactive) const
{
    HTStatusBarStatusStringsByStyle strings;
    for (const auto& [bit, records] : active) {
        if (bit == kBackgroundLocationStyleOverride) {
            std::set<std::int32_t> pids;
            for (const auto& record : records)
                pids.insert(record->pid());
            FNValue text;
            if (pids.size() == 1) {
                auto application = HTApplicationController::sharedInstance()->applicationWithPid(*pids.begin());
                text = FNFormat(localizedFormat("STATUS_BAR_BACKGROUND_LOCATION_SINGLE_APP_WITH_NAME_FORMAT"),
                                application ? application->displayName() : std::string());
            } else {
                auto hidden = inactive.find(kBackgroundLocationStyleOverride);
                const bool others = hidden != inactive.end() && !hidden->second.empty();
                text = FNFormat(localizedFormat(others ? "STATUS_BAR_BACKGROUND_LOCATION_MULTIPLE_OTHER_APPS_WITH_COUNT_FORMAT"
                                                       : "STATUS_BAR_BACKGROUND_LOCATION_MULTIPLE_APPS_WITH_COUNT_FORMAT"),
                                int(pids.size()));
            }
            strings[kBackgroundLocationStyle] = text;
            continue;
        }
        FNValue text;
        for (const auto& record : records)
            if (record->statusString()) {
                text = *record->statusString();
                break;
            }
        strings[PWStatusBar::defaultStyleForRequestedStyleStyleOverrides(0, bit)] = text;
    }
    return strings;
}

void HTStatusBarStyleOverridesAssertionManager::_postStatusStringsByStyle(const HTStatusBarStatusStringsByStyle& strings) const
{
    for (const auto& [style, entry] : strings) {
        const std::string text = entry.isString() ? entry.stringValue() : std::string();
        if (text != PWStatusBarServer::getDoubleHeightStatusStringForStyle(style))
            PWStatusBarServer::postDoubleHeightStatusStringForStyle(text, style);
    }
}
