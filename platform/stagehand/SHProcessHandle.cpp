/*
 * Wraps the audit token of a request's sender and answers questions about that sender from it. The
 * system application is recognised by comparing the whole token with one built from this process's
 * own ids, and other senders get their bundle identifier by looking up the token's pid in the
 * process manager.
 */
#include "stagehand/SHProcessHandle.h"

#include "groundwork/GWAuditToken.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "groundwork/GWEntitlementsRegistry.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHProcessManager.h"
#include "stagehand/SHSystemApp.h"

#include <unistd.h>

namespace {

// Simulated processes are in session 0 and the socket transport's outside peers in 0xFFFFFFFF.
constexpr std::uint32_t kSHSystemApplicationSession = 0xFFFFFFFEu;

// Built afresh on each call from the current user, group and process ids, so a handle made earlier
// matches only while those ids are unchanged.
std::shared_ptr<GWAuditToken> systemApplicationToken()
{
    return GWAuditToken::tokenWithFields({.auid = static_cast<std::uint32_t>(::getuid()),
                                          .euid = static_cast<std::uint32_t>(::geteuid()),
                                          .egid = static_cast<std::uint32_t>(::getegid()),
                                          .ruid = static_cast<std::uint32_t>(::getuid()),
                                          .rgid = static_cast<std::uint32_t>(::getgid()),
                                          .pid = static_cast<std::int32_t>(::getpid()),
                                          .asid = kSHSystemApplicationSession});
}

} // namespace

SHProcessHandle::SHProcessHandle(std::shared_ptr<GWAuditToken> token) : token_(std::move(token)) {}

std::shared_ptr<SHProcessHandle> SHProcessHandle::processHandleForAuditToken(std::shared_ptr<GWAuditToken> token)
{
    return token ? std::make_shared<SHProcessHandle>(std::move(token)) : nullptr;
}

std::shared_ptr<SHProcessHandle> SHProcessHandle::systemApplicationHandle()
{
    return std::make_shared<SHProcessHandle>(systemApplicationToken());
}

bool SHProcessHandle::isSystemApplication() const
{
    // All the words must match: a token with the same pid and user but session 0 is not the system
    // application.
    return token_ && token_->words() == systemApplicationToken()->words();
}

std::int32_t SHProcessHandle::pid() const
{
    return token_ ? token_->pid() : 0;
}

bool SHProcessHandle::hasEntitlement(std::string_view entitlement) const
{
    // Asks about the token itself, so neither the pid nor the bundle identifier decides the
    // answer.
    return GWAuditTokenTaskHasEntitlement(token_, entitlement);
}

std::string SHProcessHandle::bundleIdentifier() const
{
    // Answered before the lookup, which knows only the processes the manager started.
    if (isSystemApplication())
        return kSHSystemApplicationBundleIdentifier;
    // An ended process is still found here until its exit has been reported, because the manager
    // keeps it in its table until then.
    auto process = SHProcessManager::sharedInstance()->processForPID(pid());
    return process ? process->bundleIdentifier() : std::string();
}

std::string SHProcessHandle::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendInt(pid(), "pid");
    // Left out of the description when no process is known for the pid, so the pid may stand
    // alone.
    const std::string identifier = bundleIdentifier();
    if (!identifier.empty())
        builder->appendString(identifier, "bundleIdentifier");
    return builder->build();
}
