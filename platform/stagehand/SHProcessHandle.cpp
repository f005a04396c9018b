#include "stagehand/SHProcessHandle.h"

#include "groundwork/GWAuditToken.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "groundwork/GWEntitlementsRegistry.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHProcessManager.h"

SHProcessHandle::SHProcessHandle(std::shared_ptr<GWAuditToken> token) : token_(std::move(token)) {}

std::shared_ptr<SHProcessHandle> SHProcessHandle::processHandleForAuditToken(std::shared_ptr<GWAuditToken> token)
{
    return token ? std::make_shared<SHProcessHandle>(std::move(token)) : nullptr;
}

std::int32_t SHProcessHandle::pid() const
{
    return token_ ? token_->pid() : 0;
}

bool SHProcessHandle::hasEntitlement(std::string_view entitlement) const
{
    return GWAuditTokenTaskHasEntitlement(token_, entitlement);
}

std::string SHProcessHandle::bundleIdentifier() const
{
    auto process = SHProcessManager::sharedInstance()->processForPID(pid());
    return process ? process->bundleIdentifier() : std::string();
}

std::string SHProcessHandle::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendInt(pid(), "pid");
    const std::string identifier = bundleIdentifier();
    if (!identifier.empty())
        builder->appendString(identifier, "bundleIdentifier");
    return builder->build();
}
