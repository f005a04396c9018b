#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"
#include "hearthservices/HTSCardItemsControllerInterfaces.h"
#include "ports/FNIPCListener.h"
#include "stagehand/SHProcessManagerObserver.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FNIPCConnection;
class FNNotificationObservation;
class GWAuditToken;
class HTSCardItem;
class PYPassSnapshotter;

// The listener through which other processes put pass cards on the lock screen: it keeps the
// items of every controller identifier a client chooses, gives each a thumbnail of its pass, and
// activates, updates and deactivates them on the lock screen, showing them all again whenever the
// lock screen comes back. Every process may connect, so the cards are bounded per client and in
// all; a client's cards go when its last connection ends, except a crashed client's, which stay
// for it to find again. Main thread.
class HTCardItemsController : public FNObject,
                              public HTCardItemsControllerRemoteInterface,
                              public FNIPCListenerDelegate,
                              public SHProcessManagerObserver {
public:
    // The thumbnail of a pass, in points.
    static constexpr FNSize kThumbnailSize{53, 66};
    // Cards kept for one client, and for all of them.
    static constexpr std::size_t kMaximumCardsPerClient = 16;
    static constexpr std::size_t kMaximumCards = 64;

    static std::shared_ptr<HTCardItemsController> sharedInstance();
    static std::shared_ptr<HTCardItemsController> sharedInstanceIfExists();
    ~HTCardItemsController() override;

    const std::map<std::string, CardItems>& cardItems() const { return cardItems_; }

    // HTCardItemsControllerRemoteInterface
    void cardItemsDidChangeForControllerWithIdentifier(const CardItems& items, const std::optional<std::string>& identifier) override;
    void addCardItemsForControllerWithIdentifier(const CardItems& items, const std::optional<std::string>& identifier) override;
    void removeCardItemsForControllerWithIdentifier(const CardItems& items, const std::optional<std::string>& identifier) override;
    void setCardItemsForControllerWithIdentifier(const CardItems& items, const std::optional<std::string>& identifier) override;
    void clearCardItemsForControllerWithIdentifier(const std::optional<std::string>& identifier) override;
    void getCardItemsForControllerWithIdentifierWithHandler(
        const std::optional<std::string>& identifier,
        std::function<void(const std::optional<CardItems>&, const FNValue& error)> handler) override;

    // FNIPCListenerDelegate
    bool listenerShouldAcceptNewConnection(const std::shared_ptr<FNIPCListener>& listener,
                                           const std::shared_ptr<FNIPCConnection>& connection) override;

    // SHProcessManagerObserver
    void processDidExit(const std::shared_ptr<SHApplicationProcess>& process) override;

    void _activateAllCardItems();
    void _updateThumbnailForCardItemWithSnapshotterCompletion(const std::shared_ptr<HTSCardItem>& item,
                                                              const std::shared_ptr<PYPassSnapshotter>& snapshotter,
                                                              std::function<void()> completion);

private:
    void start();
    void removeConnection(const std::shared_ptr<FNIPCConnection>& connection);
    // The client a call comes from: its connection's peer (nullptr for the shell's own calls).
    static std::shared_ptr<GWAuditToken> callingClient();
    // Who an identifier's cards count against: the client that first stored some.
    std::shared_ptr<GWAuditToken> ownerOfIdentifier(const std::string& identifier, const std::shared_ptr<GWAuditToken>& caller);
    // How many more cards the identifier may take.
    std::size_t roomForIdentifier(const std::string& identifier, const std::shared_ptr<GWAuditToken>& caller);
    void forgetIdentifier(const std::string& identifier);
    void clientEnded(const std::shared_ptr<GWAuditToken>& client);

    std::map<std::string, CardItems> cardItems_;
    std::map<std::string, std::shared_ptr<GWAuditToken>> owners_;
    // Clients whose process crashed lately (the last few), whose cards outlive their connection.
    std::vector<std::shared_ptr<GWAuditToken>> crashedClients_;
    std::vector<std::shared_ptr<FNIPCConnection>> connections_;
    std::shared_ptr<FNIPCListener> listener_;
    std::shared_ptr<FNNotificationObservation> awayViewObservation_;
};
