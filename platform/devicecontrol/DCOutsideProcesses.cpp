/*
 * Gives programs outside the shell's process a simulated identity, keyed by the pid and uid of
 * their socket connection. attachPeer finds the entitlements for a bundle identifier, starts a
 * daemon process with them and records it; the lookups then translate between credentials, token
 * and process, until peerClosed drops the record and ends the process. The mutex guards the map,
 * and is not held across calls into the process manager.
 */
#include "devicecontrol/DCOutsideProcesses.h"

#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"
#include "groundwork/GWAuditToken.h"
#include "stagehand/SHApplicationInfo.h"
#include "stagehand/SHApplicationLibrary.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHProcessManager.h"

DCOutsideProcesses& DCOutsideProcesses::shared()
{
    static auto* processes = new DCOutsideProcesses; // peers may end while the process exits
    return *processes;
}

std::shared_ptr<GWAuditToken> DCOutsideProcesses::tokenForPeer(const MPPeerCredentials& credentials) const
{
    std::lock_guard lock(mutex_);
    auto found = processes_.find({credentials.pid, credentials.uid});
    return found == processes_.end() ? nullptr : found->second->auditToken();
}

std::optional<MPPeerCredentials> DCOutsideProcesses::credentialsForToken(const std::shared_ptr<GWAuditToken>& token) const
{
    std::lock_guard lock(mutex_);
    // The map is keyed by credentials, not tokens, so the search walks the entries; a null token
    // matches none. The key holds only pid and uid, so the last field comes back as 0.
    for (const auto& [key, process] : processes_)
        if (token && process->auditToken()->isEqual(token.get()))
            return MPPeerCredentials{key.first, key.second, 0};
    return std::nullopt;
}

std::shared_ptr<SHApplicationProcess> DCOutsideProcesses::processForToken(const std::shared_ptr<GWAuditToken>& token) const
{
    std::lock_guard lock(mutex_);
    for (const auto& [key, process] : processes_)
        if (token && process->auditToken()->isEqual(token.get()))
            return process;
    return nullptr;
}

bool DCOutsideProcesses::attachPeer(const MPPeerCredentials& credentials, const std::string& bundleIdentifier,
                                    std::string* reason)
{
    auto library = SHApplicationLibrary::sharedInstance();
    auto application = library ? library->installedApplicationWithBundleIdentifier(bundleIdentifier) : nullptr;
    // Stays null until an application or a daemon file supplies a value, and null below means a
    // refusal. A daemon file without an "Entitlements" dictionary yields an empty one, so it can
    // still be attached.
    FNValue entitlements;
    if (application) {
        entitlements = application->entitlements();
    } else if (bundleIdentifier.find('/') == std::string::npos && !bundleIdentifier.empty() && bundleIdentifier[0] != '.') {
        // The identifier becomes a file name here; "a/b", "../x" and an empty one skip this read
        // and are refused.
        auto daemon = FNPropertyListSerialization::propertyListWithContentsOfFile("/System/Library/Daemons/" +
                                                                                bundleIdentifier + ".plist");
        if (daemon && daemon->isDictionary())
            entitlements = (*daemon)["Entitlements"].isDictionary() ? (*daemon)["Entitlements"] : FNValue::dictionary();
    }
    if (entitlements.isNull()) {
        *reason = "the device has no application or daemon " + bundleIdentifier;
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        if (processes_.contains({credentials.pid, credentials.uid})) {
            *reason = "this process is attached already";
            return false;
        }
    }
    auto manager = SHProcessManager::sharedInstance();
    // Set before the start, so the entitlements are already recorded under the identifier when its
    // process begins.
    manager->setEntitlementsForBundleIdentifier(bundleIdentifier, entitlements);
    auto process = manager->startDaemonProcessForBundleIdentifier(bundleIdentifier);
    if (!process) {
        *reason = "the process for " + bundleIdentifier + " could not start";
        return false;
    }
    FNLogInfo("pid %d outside the device speaks as %@ (pid %d)", int(credentials.pid), bundleIdentifier, process->pid());
    std::lock_guard lock(mutex_);
    processes_[{credentials.pid, credentials.uid}] = std::move(process);
    return true;
}

void DCOutsideProcesses::peerClosed(const MPPeerCredentials& credentials)
{
    // Taken out under the lock but ended after it: std::mutex is not recursive, so an exit that
    // led back into a lookup here would otherwise deadlock. A peer never attached, or closed
    // already, returns early.
    std::shared_ptr<SHApplicationProcess> process;
    {
        std::lock_guard lock(mutex_);
        auto found = processes_.find({credentials.pid, credentials.uid});
        if (found == processes_.end())
            return;
        process = std::move(found->second);
        processes_.erase(found);
    }
    SHProcessManager::sharedInstance()->simulateExitOfProcess(process, 0);
}
