#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"
#include "hearthservices/HTSStatusBarStyleOverridesAssertionInterfaces.h"
#include "ports/FNIPCListener.h"
#include "statusbar/HTStatusBarStyleOverridesTable.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class FNIPCConnection;
class FNQueue;
class GWTransaction;
class HTApplication;
class HTSStatusBarStyleOverridesAssertionData;
class SHWorkspaceEventQueue;

using HTStatusBarStatusStringsByStyle = std::map<std::int64_t, FNValue>;

// The style-override service: system processes working for applications in the background ask,
// through its named service, for status-bar style overrides with a double-height status string.
// It keeps their assertions per connection and per bit, tells the status-bar server which bits
// are held and which strings to show, and has each foreground application suppress the overrides
// only its own (hidden) assertions hold. The books live on a private queue; applications, scenes
// and the status-bar server are touched on the main queue.
class HTStatusBarStyleOverridesAssertionManager : public FNObject,
                                                  public FNIPCListenerDelegate,
                                                  public HTStatusBarStyleOverridesAssertionServer {
public:
    HTStatusBarStyleOverridesAssertionManager();
    ~HTStatusBarStyleOverridesAssertionManager() override;
    static std::shared_ptr<HTStatusBarStyleOverridesAssertionManager> sharedInstance();

    const std::shared_ptr<FNIPCListener>& ipcListener() const { return ipcListener_; }
    const std::shared_ptr<FNQueue>& internalQueue() const { return internalQueue_; }
    const std::shared_ptr<SHWorkspaceEventQueue>& eventQueue() const { return eventQueue_; }

    // An application's process ended holding these; any thread.
    void invalidateStatusBarStyleOverridesAssertions(const HTStatusBarStyleOverridesAssertionSet& assertions);
    // Option 1 posts the status strings, option 2 writes the suppressed overrides into the
    // applications and their main scenes. Main thread.
    void updateForegroundApplicationsWithOptionsCompletion(const std::set<std::shared_ptr<HTApplication>>& applications,
                                                           unsigned options, std::function<void()> completion);

    // FNIPCListenerDelegate
    bool listenerShouldAcceptNewConnection(const std::shared_ptr<FNIPCListener>& listener,
                                           const std::shared_ptr<FNIPCConnection>& connection) override;
    // HTStatusBarStyleOverridesAssertionServer
    void activateStatusBarStyleOverridesAssertionsReply(
        const std::vector<std::shared_ptr<HTSStatusBarStyleOverridesAssertionData>>& assertions,
        std::function<void(const std::map<std::string, bool>&)> reply) override;
    void deactivateStatusBarStyleOverridesAssertionsWithIdentifiers(const std::set<std::string>& identifiers) override;
    void setStatusStringForAssertionWithIdentifier(const std::optional<std::string>& statusString,
                                                   const std::string& identifier) override;

private:
    using InnerMap = std::map<std::string, std::shared_ptr<HTSStatusBarStyleOverridesAssertionData>>;
    using AssertionsByStyleOverride = std::map<std::uint32_t, HTStatusBarStyleOverridesAssertionSet>;

    void _internalQueue_activate(const std::shared_ptr<FNIPCConnection>& connection,
                                 const std::vector<std::shared_ptr<HTSStatusBarStyleOverridesAssertionData>>& assertions,
                                 const std::function<void(const std::map<std::string, bool>&)>& reply);
    std::uint32_t _internalQueue_addAssertionByStyleOverrides(const std::shared_ptr<HTSStatusBarStyleOverridesAssertionData>& assertion);
    std::uint32_t _internalQueue_removeAssertionByStyleOverrides(const std::shared_ptr<HTSStatusBarStyleOverridesAssertionData>& assertion);
    void _internalQueue_deactivateStatusBarStyleOverridesAssertionsWithIdentifiersForClientConnection(
        const std::set<std::string>& identifiers, const std::shared_ptr<FNIPCConnection>& connection);
    void _internalQueue_invalidate(HTStatusBarStyleOverridesAssertionSet assertions);
    void _internalQueue_setStatusString(const std::shared_ptr<FNIPCConnection>& connection,
                                        const std::optional<std::string>& statusString, const std::string& identifier);
    void _invalidateAssertionsWithIdentifiersForClientConnection(const std::set<std::string>& identifiers,
                                                                 const std::shared_ptr<FNIPCConnection>& connection);
    void _updateAppSceneSettingsForForegroundAppsAndPostAddedStyleOverridesRemovedStyleOverrides(std::uint32_t added,
                                                                                                std::uint32_t removed);
    void _mainQueue_getStatusBarStyleOverridesToSuppressAndStatusStringsByStyleForForegroundApplicationsWithHandler(
        const std::set<std::shared_ptr<HTApplication>>& applications,
        std::function<void(std::uint32_t suppressed, const HTStatusBarStatusStringsByStyle& strings)> handler);
    HTStatusBarStatusStringsByStyle _statusStringsByStyleForActiveAssertionsByStyleOverrideInactiveAssertionsByStyleOverride(
        const AssertionsByStyleOverride& active, const AssertionsByStyleOverride& inactive) const;
    void _postStatusStringsByStyle(const HTStatusBarStatusStringsByStyle& strings) const;
    void assertOnInternalQueue() const;
    // Hands the block to the internal queue, holding the manager weakly.
    void onInternalQueue(std::function<void(HTStatusBarStyleOverridesAssertionManager&)> block);

    std::vector<std::shared_ptr<GWTransaction>> _runningUpdateTransactions;
    std::shared_ptr<FNIPCListener> ipcListener_;
    std::map<std::shared_ptr<FNIPCConnection>, InnerMap> assertionsByIdentifierByClientConnection_;
    HTStatusBarStyleOverridesTable assertionsByStyleOverride_;
    std::shared_ptr<FNQueue> internalQueue_;
    std::uint32_t statusBarStyleOverrides_ = 0;
    std::uint32_t exclusiveStatusBarStyleOverrides_ = 0;
    std::shared_ptr<SHWorkspaceEventQueue> eventQueue_;
};
