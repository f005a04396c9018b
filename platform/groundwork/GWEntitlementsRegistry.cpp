#include "groundwork/GWEntitlementsRegistry.h"

#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "groundwork/GWAuditToken.h"

std::shared_ptr<GWEntitlementsRegistry> GWEntitlementsRegistry::sharedInstance()
{
    static FNProcessWide<GWEntitlementsRegistry> registry;
    return registry.get();
}

void GWEntitlementsRegistry::setEntitlementsForPid(std::int32_t pid, const FNValue& entitlements)
{
    if (!entitlements.isDictionary()) {
        FNLogError("Refusing entitlements for pid %d: not a dictionary", pid);
        return;
    }
    std::lock_guard lock(mutex_);
    entitlementsByPid_[pid] = entitlements;
}

void GWEntitlementsRegistry::removeEntitlementsForPid(std::int32_t pid)
{
    std::lock_guard lock(mutex_);
    entitlementsByPid_.erase(pid);
}

FNValue GWEntitlementsRegistry::entitlementsForPid(std::int32_t pid) const
{
    std::lock_guard lock(mutex_);
    auto found = entitlementsByPid_.find(pid);
    return found == entitlementsByPid_.end() ? FNValue() : found->second;
}

bool GWAuditTokenTaskHasEntitlement(const std::shared_ptr<GWAuditToken>& token, std::string_view entitlement)
{
    return GWAuditTokenTaskCopyEntitlementValue(token, entitlement).asBoolean().value_or(false);
}

FNValue GWAuditTokenTaskCopyEntitlementValue(const std::shared_ptr<GWAuditToken>& token, std::string_view entitlement)
{
    if (!token)
        return {};
    return GWEntitlementsRegistry::sharedInstance()->entitlementsForPid(token->pid())[entitlement];
}
