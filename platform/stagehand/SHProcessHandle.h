#pragma once

#include "foundation/FNObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class GWAuditToken;

// Who sent a request to the scene server's services: the audit token the transport stamped on
// the message, so what the process is entitled to is read from that token, never from anything
// the process wrote into the request.
class SHProcessHandle : public FNObject {
public:
    explicit SHProcessHandle(std::shared_ptr<GWAuditToken> token);
    static std::shared_ptr<SHProcessHandle> processHandleForAuditToken(std::shared_ptr<GWAuditToken> token);
    // The system application's own handle, on what it sends to the scene server's services itself:
    // its token is in a session of its own that neither a simulated process nor a peer of the
    // socket transport is ever given.
    static std::shared_ptr<SHProcessHandle> systemApplicationHandle();

    std::int32_t pid() const;
    const std::shared_ptr<GWAuditToken>& realToken() const { return token_; }
    // A boolean entitlement held as true.
    bool hasEntitlement(std::string_view entitlement) const;
    // Whether the sender is the system application itself.
    bool isSystemApplication() const;
    // The bundle identifier of the running process with the pid; empty for none.
    std::string bundleIdentifier() const;

    std::string description() const override;

private:
    const std::shared_ptr<GWAuditToken> token_;
};
