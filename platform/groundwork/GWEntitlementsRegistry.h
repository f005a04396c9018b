#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>

class GWAuditToken;

// The entitlements of the simulated processes by audit token: the simulated scene server enters
// them when it launches a process and removes them when the process ends; the shell asks through
// the audit token of a message. A token answers only when it is the whole token the process was
// entered with (a pid reused or a token of another version or user is a stranger).
class GWEntitlementsRegistry : public FNObject {
public:
    static std::shared_ptr<GWEntitlementsRegistry> sharedInstance();

    // A dictionary of entitlement names to values; anything else is refused with a log line and
    // leaves what the process had.
    void setEntitlementsForAuditToken(const std::shared_ptr<GWAuditToken>& token, const FNValue& entitlements);
    void removeEntitlementsForAuditToken(const std::shared_ptr<GWAuditToken>& token);
    // Null for a token the registry does not know.
    FNValue entitlementsForAuditToken(const std::shared_ptr<GWAuditToken>& token) const;

private:
    struct Entry {
        std::shared_ptr<GWAuditToken> token;
        FNValue entitlements;
    };
    mutable std::mutex mutex_;
    // By pid: one process per pid at a time.
    std::map<std::int32_t, Entry> entriesByPid_;
};

// Whether the process behind the token holds the boolean entitlement (true, not merely truthy).
bool GWAuditTokenTaskHasEntitlement(const std::shared_ptr<GWAuditToken>& token, std::string_view entitlement);
// The entitlement's value; null when the process or the entitlement is unknown.
FNValue GWAuditTokenTaskCopyEntitlementValue(const std::shared_ptr<GWAuditToken>& token, std::string_view entitlement);
