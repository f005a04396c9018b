#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>

class GWAuditToken;

// The entitlements of the simulated processes by process id: the simulated scene server enters
// them when it launches a process and removes them when the process ends; the shell asks through
// the audit token of a message.
class GWEntitlementsRegistry : public FNObject {
public:
    static std::shared_ptr<GWEntitlementsRegistry> sharedInstance();

    // A dictionary of entitlement names to values; anything else is refused with a log line and
    // leaves what the process had.
    void setEntitlementsForPid(std::int32_t pid, const FNValue& entitlements);
    void removeEntitlementsForPid(std::int32_t pid);
    // Null for a process the registry does not know.
    FNValue entitlementsForPid(std::int32_t pid) const;

private:
    mutable std::mutex mutex_;
    std::map<std::int32_t, FNValue> entitlementsByPid_;
};

// Whether the process behind the token holds the boolean entitlement (true, not merely truthy).
bool GWAuditTokenTaskHasEntitlement(const std::shared_ptr<GWAuditToken>& token, std::string_view entitlement);
// The entitlement's value; null when the process or the entitlement is unknown.
FNValue GWAuditTokenTaskCopyEntitlementValue(const std::shared_ptr<GWAuditToken>& token, std::string_view entitlement);
