#pragma once

#include "ports/MPSocketFrame.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

class GWAuditToken;
class SHApplicationProcess;

// Programs outside the shell's process that the device's operator attached as simulated processes:
// a peer of the socket with those credentials speaks as a daemon started for an installed
// application's bundle, with that bundle's entitlements, while its connection lasts. Every other
// peer is a process the device does not know. Main thread.
class DCOutsideProcesses {
public:
    static DCOutsideProcesses& shared();

    // The simulated process's token for the peer; nil for a peer nobody attached.
    std::shared_ptr<GWAuditToken> tokenForPeer(const MPPeerCredentials& credentials) const;
    // The credentials of the attached peer the token stands for.
    std::optional<MPPeerCredentials> credentialsForToken(const std::shared_ptr<GWAuditToken>& token) const;
    // The simulated process the attached peer speaks as; nil for others.
    std::shared_ptr<SHApplicationProcess> processForToken(const std::shared_ptr<GWAuditToken>& token) const;
    // False, and the reason, when neither an installed application nor a daemon the device
    // describes ("/System/Library/Daemons/<identifier>.plist", its "Entitlements") has the
    // identifier, or the peer is attached already.
    bool attachPeer(const MPPeerCredentials& credentials, const std::string& bundleIdentifier, std::string* reason);
    // The peer's connection ended: its simulated process ends with it.
    void peerClosed(const MPPeerCredentials& credentials);

private:
    using Key = std::pair<pid_t, uid_t>;
    mutable std::mutex mutex_;
    std::map<Key, std::shared_ptr<SHApplicationProcess>> processes_;
};
