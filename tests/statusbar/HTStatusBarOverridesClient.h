/*
 * Plays the daemon's end of the style-override service for the tests. A client comes from
 * connect(), which the sending methods rely on for their connection. Each of them sends one
 * message and then runs the loop until idle, so a test can check the outcome on its next line.
 * Answers come back two ways: as the return value of an activation, or as calls and an
 * invalidation that the client records in its public fields.
 */
#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNQueue.h"
#include "foundation/FNRunLoopTesting.h"
#include "hearthservices/HTSStatusBarStyleOverridesAssertionData.h"
#include "hearthservices/HTSStatusBarStyleOverridesAssertionInterfaces.h"
#include "ports/FNIPCConnection.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHProcessManager.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// A background daemon asking the shell's style-override service for overrides over its own
// connection, as another process would; it keeps what the shell tells it.
class HTStatusBarOverridesClient : public FNObject, public HTSStatusBarStyleOverridesAssertionClient {
public:
    // A daemon of the bundle identifier started by the scene server with the entitlement's value
    // (none for null).
    static std::shared_ptr<HTStatusBarOverridesClient> connect(const std::string& daemon, FNValue entitlement = FNValue(true))
    {
        FNValue entitlements = FNValue::dictionary();
        // Null leaves the key out altogether, while FNValue(false) is stored under it, so tests
        // can tell a missing entitlement from a false one.
        if (!entitlement.isNull())
            entitlements.set(kHTSStatusBarStyleOverridesEntitlement, entitlement);
        auto processes = SHProcessManager::sharedInstance();
        processes->setEntitlementsForBundleIdentifier(daemon, entitlements);
        auto process = processes->startDaemonProcessForBundleIdentifier(daemon);
        auto client = std::make_shared<HTStatusBarOverridesClient>();
        client->connection = FNIPCConnection::withMachServiceName(kHTSStatusBarStyleOverridesServiceName, process->auditToken());
        client->connection->setQueue(FNQueue::main());
        client->connection->setExportedInterface(HTSStatusBarStyleOverridesAssertionClientInterface());
        client->connection->setExportedObject(client);
        client->connection->setRemoteObjectInterface(HTStatusBarStyleOverridesAssertionServerInterface());
        // The client holds the connection and the connection holds this handler, so capturing the
        // client strongly would close an ownership cycle.
        std::weak_ptr<HTStatusBarOverridesClient> weakClient = client;
        client->connection->setInvalidationHandler([weakClient] {
            if (auto held = weakClient.lock())
                held->invalidated = true;
        });
        // The interfaces, exported object and handler are all in place before messages can start
        // to flow.
        client->connection->resume();
        FNRunLoopTesting::runUntilIdleForTesting();
        // A client is returned even when the service refuses it; the refusal shows in invalidated
        // and in activate() giving nothing.
        return client;
    }

    static std::shared_ptr<HTSStatusBarStyleOverridesAssertionData> record(const std::string& identifier, std::int32_t pid,
                                                                           std::uint32_t overrides, bool exclusive = false,
                                                                           bool showsWhenForeground = true)
    {
        return std::make_shared<HTSStatusBarStyleOverridesAssertionData>(identifier, pid, overrides, exclusive,
                                                                         showsWhenForeground);
    }

    // The reply, or nothing when none came.
    std::optional<std::map<std::string, bool>> activate(
        const std::vector<std::shared_ptr<HTSStatusBarStyleOverridesAssertionData>>& records)
    {
        FNValue::Array list;
        for (const auto& item : records)
            list.push_back(item->propertyList());
        // The whole list travels as one argument: records a and b are sent as {[a, b]}, not {a,
        // b}.
        return activateRaw({FNValue(std::move(list))});
    }
    // Sends the arguments exactly as given, so a test can also pass ones that do not decode. No
    // value means no reply came; an empty map is a reply that names no assertion, as when an
    // identifier is already active.
    std::optional<std::map<std::string, bool>> activateRaw(const FNValue::Array& arguments)
    {
        // Shared with the reply block, which may outlive this call; a reference to a local would
        // then dangle.
        auto answer = std::make_shared<std::optional<std::map<std::string, bool>>>();
        connection->remoteObjectProxyWithErrorHandler(nullptr)->sendWithReply(
            "activateStatusBarStyleOverridesAssertions:reply:", arguments, [answer](const FNValue& value) {
                std::map<std::string, bool> result;
                // A reply that is not a dictionary still counts as one and gives an empty map.
                if (auto entries = value.asDictionary())
                    for (const auto& [identifier, active] : *entries)
                        result[std::string(identifier)] = active.boolValue();
                *answer = result;
            });
        FNRunLoopTesting::runUntilIdleForTesting();
        return *answer;
    }
    void deactivate(const std::vector<std::string>& identifiers)
    {
        // There is no reply to wait for, so the effect has to be read from the shell's state.
        FNValue::Array list(identifiers.begin(), identifiers.end());
        connection->remoteObjectProxyWithErrorHandler(nullptr)->send(
            "deactivateStatusBarStyleOverridesAssertionsWithIdentifiers:", {FNValue(std::move(list))});
        FNRunLoopTesting::runUntilIdleForTesting();
    }
    void setStatusString(const std::string& text, const std::string& identifier)
    {
        connection->remoteObjectProxyWithErrorHandler(nullptr)->send("setStatusString:forAssertionWithIdentifier:",
                                                                     {FNValue(text), FNValue(identifier)});
        FNRunLoopTesting::runUntilIdleForTesting();
    }

    // HTSStatusBarStyleOverridesAssertionClient
    void invalidateStatusBarStyleOverridesAssertionsWithIdentifiers(const std::set<std::string>& identifiers) override
    {
        // One entry per call keeps the grouping: {{"b1", "b2"}} is one message ending two
        // assertions, {{"b1"}, {"b2"}} would be two messages.
        invalidations.push_back(identifiers);
    }

    // Tests invalidate this directly to act out the daemon going away.
    std::shared_ptr<FNIPCConnection> connection;
    std::vector<std::set<std::string>> invalidations;
    bool invalidated = false;
};
