#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class GWAuditToken;

// Decides whether the sender of a request may use a service. The system-client authenticator
// takes daemons of the scene server; the application-client authenticator takes running
// applications. Either fails closed: a token that is not exactly that of a running process is
// refused. The result handler runs before the call returns, with whether the caller passed and an
// account of the caller (or of the refusal). Any thread.
class SHServiceClientAuthenticator : public FNObject {
public:
    using ResultHandler = std::function<void(bool authenticated, const std::string& account)>;

    static std::shared_ptr<SHServiceClientAuthenticator> sharedSystemClientAuthenticator();
    static std::shared_ptr<SHServiceClientAuthenticator> sharedUIAppClientAuthenticator();

    bool authenticateAuditTokenWithResult(const std::shared_ptr<GWAuditToken>& token, const ResultHandler& result) const;
    // Any running process holding the boolean entitlement passes.
    bool authenticateAuditTokenForEntitlementWithResult(const std::shared_ptr<GWAuditToken>& token,
                                                        std::string_view entitlement, const ResultHandler& result) const;

    std::string description() const override;

    enum class Kind { SystemClient, ApplicationClient };
    explicit SHServiceClientAuthenticator(Kind kind) : kind_(kind) {}

private:
    const Kind kind_;
};
