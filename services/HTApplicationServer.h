#pragma once

#include "stagehand/SHSystemServiceFacility.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class HTApplicationServer;
class HTSApplicationShortcutItem;

// Removability answers: 0 no such application or refused, 1 removable, 2 removable but not
// allowed now, 3 not removable.
using HTApplicationRemovability = std::int64_t;

// Does the work of the application service; called on the facility's queue.
class HTApplicationServerDelegate {
public:
    virtual ~HTApplicationServerDelegate() = default;
    virtual void applicationServerFetchRemovabilityForBundleIdentifierWithCompletion(
        const std::shared_ptr<HTApplicationServer>& server, const std::string& bundleIdentifier,
        std::function<void(HTApplicationRemovability)> completion) = 0;
    virtual void applicationServerSetRemovalAllowedForBundleIdentifier(const std::shared_ptr<HTApplicationServer>& server,
                                                                       bool allowed, const std::string& bundleIdentifier) = 0;
    virtual void applicationServerFetchDynamicShortcutItemsForBundleIdentifierWithCompletion(
        const std::shared_ptr<HTApplicationServer>& server, const std::string& bundleIdentifier,
        std::function<void(std::vector<std::shared_ptr<HTSApplicationShortcutItem>>)> completion) = 0;
    virtual void applicationServerSetDynamicShortcutItemsForBundleIdentifier(
        const std::shared_ptr<HTApplicationServer>& server, const std::vector<std::shared_ptr<HTSApplicationShortcutItem>>& items,
        const std::string& bundleIdentifier) = 0;
};

// The application service facility: who may ask about which application's removability and
// shortcut items, and what of a sender's items it may set. Any process may connect; each request
// is judged by itself. The work is the delegate's.
class HTApplicationServer : public SHSystemServiceFacility {
public:
    // Entitlement bits of a shortcut request.
    static constexpr unsigned kShortcutCustomImages = 1;
    static constexpr unsigned kShortcutFullAccess = 2;

    static std::shared_ptr<HTApplicationServer> sharedInstance();
    HTApplicationServer();

    std::shared_ptr<HTApplicationServerDelegate> delegate() const;
    void setDelegate(const std::shared_ptr<HTApplicationServerDelegate>& delegate);

    // SHSystemServiceFacility
    void noteDidReceiveMessageWithTypeFromClient(const std::shared_ptr<SHSystemServiceMessage>& message, std::int64_t type,
                                                 const std::shared_ptr<SHSystemServiceFacilityClient>& client) override;

    // Allowed, entitlement bits and the bundle identifier to act on.
    void _checkShortcutEntitlementsForMessageFromClientCompletionHandler(
        const std::shared_ptr<SHSystemServiceMessage>& message, const std::shared_ptr<SHSystemServiceFacilityClient>& client,
        const std::function<void(bool, unsigned, std::optional<std::string>)>& completion);
    std::vector<std::shared_ptr<HTSApplicationShortcutItem>> _sanitizeShortcutItemsEntitlements(
        const std::vector<std::shared_ptr<HTSApplicationShortcutItem>>& items, unsigned entitlements);

private:
    void _handleFetchRemovabilityMessageFromClient(const std::shared_ptr<SHSystemServiceMessage>& message,
                                                   const std::shared_ptr<SHSystemServiceFacilityClient>& client);
    void _handleSetRemovalAllowedMessageFromClient(const std::shared_ptr<SHSystemServiceMessage>& message,
                                                   const std::shared_ptr<SHSystemServiceFacilityClient>& client);
    void _handleFetchDynamicShortcutItemsMessageFromClient(const std::shared_ptr<SHSystemServiceMessage>& message,
                                                           const std::shared_ptr<SHSystemServiceFacilityClient>& client);
    void _handleUpdateDynamicShortcutItemsMessageFromClient(const std::shared_ptr<SHSystemServiceMessage>& message,
                                                            const std::shared_ptr<SHSystemServiceFacilityClient>& client);
    // The application types 0 and 1 act on, when the sender may ask about it.
    std::optional<std::string> removabilityTarget(const std::shared_ptr<SHSystemServiceMessage>& message,
                                                  const std::shared_ptr<SHSystemServiceFacilityClient>& client) const;
    std::shared_ptr<HTApplicationServer> sharedServer();

    mutable std::mutex mutex_;
    std::weak_ptr<HTApplicationServerDelegate> delegate_;
};
