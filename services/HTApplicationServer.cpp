#include "services/HTApplicationServer.h"

#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWAuditToken.h"
#include "groundwork/GWEntitlementsRegistry.h"
#include "hearthservices/HTSApplicationService.h"

namespace {

std::optional<std::string> ownBundleIdentifier(const std::shared_ptr<SHSystemServiceFacilityClient>& client)
{
    auto process = client ? client->process() : std::nullopt;
    if (!process || process->bundleIdentifier.empty())
        return std::nullopt;
    return process->bundleIdentifier;
}

std::optional<std::string> payloadBundleIdentifier(const FNValue& payload)
{
    if (auto text = payload[kHTSApplicationServiceMessageKeyBundleIdentifier].asString())
        return std::string(*text);
    return std::nullopt;
}

bool holds(const std::shared_ptr<SHSystemServiceMessage>& message, const char* entitlement)
{
    return GWAuditTokenTaskHasEntitlement(message->auditToken(), entitlement);
}

void replyWithRemovability(const std::shared_ptr<SHSystemServiceMessage>& message, HTApplicationRemovability removability)
{
    message->sendReplyWithPayload(
        FNValue::dictionary({{kHTSApplicationServiceServerMessageKeyRemovability, FNValue(static_cast<long long>(removability))}}));
}

} // namespace

std::shared_ptr<HTApplicationServer> HTApplicationServer::sharedInstance()
{
    static FNProcessWide<HTApplicationServer> server([] {
        auto made = std::make_shared<HTApplicationServer>();
        SHSystemServiceFacility::registerFacility(made);
        return made;
    });
    return server.get();
}

HTApplicationServer::HTApplicationServer()
    : SHSystemServiceFacility(HTSApplicationServiceIdentifier,
                              SHSSerialQueue::queueWithDispatchQueue(FNQueue::serial("com.varnel.hearth.application-server")),
                              nullptr)
{
}

std::shared_ptr<HTApplicationServer> HTApplicationServer::sharedServer()
{
    return std::static_pointer_cast<HTApplicationServer>(shared_from_this());
}

std::shared_ptr<HTApplicationServerDelegate> HTApplicationServer::delegate() const
{
    std::lock_guard lock(mutex_);
    return delegate_.lock();
}

void HTApplicationServer::setDelegate(const std::shared_ptr<HTApplicationServerDelegate>& delegate)
{
    std::lock_guard lock(mutex_);
    delegate_ = delegate;
}

void HTApplicationServer::noteDidReceiveMessageWithTypeFromClient(const std::shared_ptr<SHSystemServiceMessage>& message,
                                                                  std::int64_t type,
                                                                  const std::shared_ptr<SHSystemServiceFacilityClient>& client)
{
    switch (type) {
    case 0:
        return _handleFetchRemovabilityMessageFromClient(message, client);
    case 1:
        return _handleSetRemovalAllowedMessageFromClient(message, client);
    case 2:
        return _handleFetchDynamicShortcutItemsMessageFromClient(message, client);
    case 3:
        return _handleUpdateDynamicShortcutItemsMessageFromClient(message, client);
    default:
        FNLog("[%@] Client process [%@] sent a message with an unknown format. Ignoring request.", className(), client);
    }
}

std::optional<std::string> HTApplicationServer::removabilityTarget(const std::shared_ptr<SHSystemServiceMessage>& message,
                                                                   const std::shared_ptr<SHSystemServiceFacilityClient>& client) const
{
    const auto own = ownBundleIdentifier(client);
    const auto target = payloadBundleIdentifier(message->payload()) ? payloadBundleIdentifier(message->payload()) : own;
    if (!target)
        return std::nullopt;
    if ((!own || *target != *own) && !holds(message, HTSApplicationRemovabilityProxyEntitlement))
        return std::nullopt;
    return target;
}

void HTApplicationServer::_handleFetchRemovabilityMessageFromClient(const std::shared_ptr<SHSystemServiceMessage>& message,
                                                                    const std::shared_ptr<SHSystemServiceFacilityClient>& client)
{
    const auto target = message->payload().isDictionary() ? removabilityTarget(message, client) : std::nullopt;
    auto delegate = this->delegate();
    if (!target || !delegate)
        return replyWithRemovability(message, 0);
    delegate->applicationServerFetchRemovabilityForBundleIdentifierWithCompletion(
        sharedServer(), *target, [message](HTApplicationRemovability removability) { replyWithRemovability(message, removability); });
}

void HTApplicationServer::_handleSetRemovalAllowedMessageFromClient(const std::shared_ptr<SHSystemServiceMessage>& message,
                                                                    const std::shared_ptr<SHSystemServiceFacilityClient>& client)
{
    if (message->payload().isDictionary())
        if (const auto target = removabilityTarget(message, client))
            if (auto delegate = this->delegate())
                delegate->applicationServerSetRemovalAllowedForBundleIdentifier(
                    sharedServer(), message->payload()[kHTSApplicationServiceClientMessageKeyRemovabilityAllowed].boolValue(),
                    *target);
    _handleFetchRemovabilityMessageFromClient(message, client);
}

void HTApplicationServer::_checkShortcutEntitlementsForMessageFromClientCompletionHandler(
    const std::shared_ptr<SHSystemServiceMessage>& message, const std::shared_ptr<SHSystemServiceFacilityClient>& client,
    const std::function<void(bool, unsigned, std::optional<std::string>)>& completion)
{
    const auto named = payloadBundleIdentifier(message->payload());
    unsigned entitlements = 0;
    if (holds(message, HTSApplicationShortcutServiceFullAccessEntitlement) ||
        holds(message, HTSApplicationShortcutServiceFullAccessEntitlementObfuscated))
        entitlements |= kShortcutFullAccess;
    if (holds(message, HTSApplicationShortcutServiceCustomImageEntitlement) ||
        holds(message, HTSApplicationShortcutServiceCustomImageEntitlementObfuscated))
        entitlements |= kShortcutCustomImages;
    const auto own = ownBundleIdentifier(client);
    if (!named || named == own)
        return completion(own.has_value(), entitlements, own);
    if (entitlements & kShortcutFullAccess)
        return completion(true, entitlements, named);
    completion(false, entitlements, std::nullopt);
}

void HTApplicationServer::_handleFetchDynamicShortcutItemsMessageFromClient(const std::shared_ptr<SHSystemServiceMessage>& message,
                                                                            const std::shared_ptr<SHSystemServiceFacilityClient>& client)
{
    _checkShortcutEntitlementsForMessageFromClientCompletionHandler(
        message, client, [&](bool allowed, unsigned, std::optional<std::string> bundleIdentifier) {
            if (!allowed)
                FNLog("[%@] Client process [%@] is not entitled to change shortcut items on behalf of another process. "
                      "Ignoring request.",
                      className(), client);
            auto delegate = this->delegate();
            if (!allowed || !bundleIdentifier || !delegate)
                return message->sendReplyWithPayload(FNValue::dictionary());
            delegate->applicationServerFetchDynamicShortcutItemsForBundleIdentifierWithCompletion(
                sharedServer(), *bundleIdentifier, [message](std::vector<std::shared_ptr<HTSApplicationShortcutItem>> items) {
                    FNValue reply = FNValue::dictionary();
                    if (!items.empty())
                        reply.set(kHTSApplicationServiceMessageKeyShortcutItems, HTSApplicationShortcutItem::encodingsOfItems(items));
                    message->sendReplyWithPayload(std::move(reply));
                });
        });
}

void HTApplicationServer::_handleUpdateDynamicShortcutItemsMessageFromClient(const std::shared_ptr<SHSystemServiceMessage>& message,
                                                                             const std::shared_ptr<SHSystemServiceFacilityClient>& client)
{
    _checkShortcutEntitlementsForMessageFromClientCompletionHandler(
        message, client, [&](bool allowed, unsigned entitlements, std::optional<std::string> bundleIdentifier) {
            if (!allowed) {
                FNLog("[%@] Client process [%@] is not entitled to change shortcut items on behalf of another process. "
                      "Ignoring request.",
                      className(), client);
                return;
            }
            auto delegate = this->delegate();
            if (!bundleIdentifier || !message->payload().isDictionary() || !delegate)
                return;
            const auto items =
                HTSApplicationShortcutItem::itemsWithEncodings(message->payload()[kHTSApplicationServiceMessageKeyShortcutItems]);
            delegate->applicationServerSetDynamicShortcutItemsForBundleIdentifier(
                sharedServer(), _sanitizeShortcutItemsEntitlements(items, entitlements), *bundleIdentifier);
        });
}

std::vector<std::shared_ptr<HTSApplicationShortcutItem>> HTApplicationServer::_sanitizeShortcutItemsEntitlements(
    const std::vector<std::shared_ptr<HTSApplicationShortcutItem>>& items, unsigned entitlements)
{
    std::vector<std::shared_ptr<HTSApplicationShortcutItem>> sanitized;
    for (const auto& item : items) {
        auto copy = item ? item->copy() : nullptr;
        if (!copy)
            continue;
        if (!(entitlements & kShortcutFullAccess)) {
            if (copy->bundleIdentifierToLaunch()) {
                FNLog("[%@] Client is not entitled to set bundleIdentifierToLaunch. Ignoring.", className());
                copy->setBundleIdentifierToLaunch(std::nullopt);
            }
            if (!(entitlements & kShortcutCustomImages)) {
                if (std::dynamic_pointer_cast<HTSApplicationShortcutCustomImageIcon>(copy->icon())) {
                    FNLog("[%@] Client is not entitled to set an icon using a custom (dynamic, non-masked) image. Ignoring.",
                          className());
                    copy->setIcon(nullptr);
                } else if (auto contact = std::dynamic_pointer_cast<HTSApplicationShortcutContactIcon>(copy->icon());
                           contact && contact->imageData()) {
                    FNLog("[%@] Client is not entitled to set a contact icon with custom image data. Ignoring.", className());
                    copy->setIcon(nullptr);
                }
            }
        }
        sanitized.push_back(std::move(copy));
    }
    return sanitized;
}
