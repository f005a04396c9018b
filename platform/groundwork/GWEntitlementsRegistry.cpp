/*
 * Keeps one entry per pid behind a mutex, each pairing a dictionary of entitlements with the token
 * it was entered under. Lookups and removals find the entry by pid and then compare the whole
 * token, so a mismatch counts as no entry. The free functions at the end read single entitlements
 * through the shared instance.
 */
#include "groundwork/GWEntitlementsRegistry.h"

#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "groundwork/GWAuditToken.h"

std::shared_ptr<GWEntitlementsRegistry> GWEntitlementsRegistry::sharedInstance()
{
    static FNProcessWide<GWEntitlementsRegistry> registry;
    return registry.get();
}

void GWEntitlementsRegistry::setEntitlementsForAuditToken(const std::shared_ptr<GWAuditToken>& token, const FNValue& entitlements)
{
    if (!token)
        return;
    if (!entitlements.isDictionary()) {
        FNLogError("Refusing entitlements for pid %d: not a dictionary", token->pid());
        return;
    }
    std::lock_guard lock(mutex_);
    // A second call for the same pid replaces token and dictionary together, so from then on the
    // earlier token gets no answer.
    entriesByPid_[token->pid()] = {token, entitlements};
}

void GWEntitlementsRegistry::removeEntitlementsForAuditToken(const std::shared_ptr<GWAuditToken>& token)
{
    if (!token)
        return;
    std::lock_guard lock(mutex_);
    auto found = entriesByPid_.find(token->pid());
    // A late removal with an old token must not erase the entry of a newer process that was given
    // the same pid.
    if (found != entriesByPid_.end() && found->second.token->isEqual(token.get()))
        entriesByPid_.erase(found);
}

FNValue GWEntitlementsRegistry::entitlementsForAuditToken(const std::shared_ptr<GWAuditToken>& token) const
{
    if (!token)
        return {};
    std::lock_guard lock(mutex_);
    auto found = entriesByPid_.find(token->pid());
    if (found == entriesByPid_.end() || !found->second.token->isEqual(token.get()))
        return {};
    return found->second.entitlements;
}

bool GWAuditTokenTaskHasEntitlement(const std::shared_ptr<GWAuditToken>& token, std::string_view entitlement)
{
    // A value that yields no boolean counts as false, as does a missing one.
    return GWAuditTokenTaskCopyEntitlementValue(token, entitlement).asBoolean().value_or(false);
}

FNValue GWAuditTokenTaskCopyEntitlementValue(const std::shared_ptr<GWAuditToken>& token, std::string_view entitlement)
{
    return GWEntitlementsRegistry::sharedInstance()->entitlementsForAuditToken(token)[entitlement];
}
