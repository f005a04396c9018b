/*
 * Resolves an audit token to a running process, then judges it by process kind or by entitlement.
 * Both checks share the same lookup and the same account text, and both report to the optional
 * handler before returning the same verdict.
 */
#include "stagehand/SHServiceClientAuthenticator.h"

#include "foundation/FNFormat.h"
#include "groundwork/GWAuditToken.h"
#include "groundwork/GWEntitlementsRegistry.h"
#include "stagehand/SHProcessManager.h"

namespace {

// The running process the token stands for; none for a stale or forged token.
std::optional<SHProcessIdentity> runningIdentity(const std::shared_ptr<GWAuditToken>& token)
{
    return SHProcessManager::sharedInstance()->identityForAuditToken(token);
}

std::string accountOf(const std::shared_ptr<GWAuditToken>& token, const std::optional<SHProcessIdentity>& identity)
{
    // A null token is reported as pid 0, so a refusal can still be described.
    const int pid = token ? token->pid() : 0;
    if (!identity)
        return FNFormat("<unknown process: pid %d>", pid);
    return FNFormat("<%s process %@: pid %d>", identity->isApplicationProcess ? "application" : "daemon",
                    identity->bundleIdentifier, pid);
}

} // namespace

std::shared_ptr<SHServiceClientAuthenticator> SHServiceClientAuthenticator::sharedSystemClientAuthenticator()
{
    // The local static is built on the first call, once even when threads race for it, and is
    // shared from then on.
    static const auto authenticator = std::make_shared<SHServiceClientAuthenticator>(Kind::SystemClient);
    return authenticator;
}

std::shared_ptr<SHServiceClientAuthenticator> SHServiceClientAuthenticator::sharedUIAppClientAuthenticator()
{
    static const auto authenticator = std::make_shared<SHServiceClientAuthenticator>(Kind::ApplicationClient);
    return authenticator;
}

bool SHServiceClientAuthenticator::authenticateAuditTokenWithResult(const std::shared_ptr<GWAuditToken>& token,
                                                                     const ResultHandler& result) const
{
    const auto identity = runningIdentity(token);
    // No identity means refusal before the kind is looked at. Otherwise the two flags must agree:
    // for the system-client kind a daemon gives false == false and passes, an application gives
    // true == false and is refused.
    const bool passed = identity && identity->isApplicationProcess == (kind_ == Kind::ApplicationClient);
    if (result)
        result(passed, accountOf(token, identity));
    return passed;
}

bool SHServiceClientAuthenticator::authenticateAuditTokenForEntitlementWithResult(const std::shared_ptr<GWAuditToken>& token,
                                                                                   std::string_view entitlement,
                                                                                   const ResultHandler& result) const
{
    const auto identity = runningIdentity(token);
    // The kind of this authenticator plays no part here. The entitlement is looked up only once
    // the token has resolved to a process.
    const bool passed = identity && GWAuditTokenTaskHasEntitlement(token, entitlement);
    if (result)
        result(passed, accountOf(token, identity));
    return passed;
}

std::string SHServiceClientAuthenticator::description() const
{
    return kind_ == Kind::SystemClient ? "<SHServiceClientAuthenticator: system clients>"
                                       : "<SHServiceClientAuthenticator: application clients>";
}
