/*
 * Offers one process-wide manager for as long as the framework's directory exists, and lets
 * identities be enrolled, removed or made to fail removal. The mutex guards the identities and the
 * scripted failures together.
 */
#include "plinth/PLManager.h"

#include "foundation/FNFileManager.h"
#include "foundation/FNProcessState.h"

#include <algorithm>

bool PLManager::isFrameworkLoadable()
{
    bool isDirectory = false;
    return FNFileManager::defaultManager()->fileExistsAtPath(kPLFrameworkPath, &isDirectory) && isDirectory;
}

std::shared_ptr<PLManager> PLManager::manager()
{
    static FNProcessWide<PLManager> shared;
    // Checked on each call, so the answer follows the directory as it comes and goes.
    return isFrameworkLoadable() ? shared.get() : nullptr;
}

std::vector<std::string> PLManager::identities() const
{
    std::lock_guard lock(mutex_);
    return identities_;
}

int PLManager::removeIdentity(const std::string& identity)
{
    recorder_.record("removeIdentity", {FNValue(identity)});
    std::lock_guard lock(mutex_);
    // A scripted failure is used up by one removal and comes before the lookup: with error 7 set,
    // the first removal answers 7 and keeps the identity, the second removes it.
    if (auto failure = failures_.find(identity); failure != failures_.end()) {
        const int error = failure->second;
        failures_.erase(failure);
        return error;
    }
    auto found = std::ranges::find(identities_, identity);
    if (found == identities_.end())
        return kPLErrorNoSuchIdentity;
    identities_.erase(found);
    return 0;
}

void PLManager::timestampEvent(unsigned index)
{
    recorder_.record("timestampEvent", {FNValue(static_cast<std::int64_t>(index))});
}

void PLManager::enrollIdentityForSimulation(const std::string& identity)
{
    std::lock_guard lock(mutex_);
    // Enrolling an identity again keeps its first place in the order.
    if (std::ranges::find(identities_, identity) == identities_.end())
        identities_.push_back(identity);
}

void PLManager::failNextRemovalForSimulation(const std::string& identity, int error)
{
    std::lock_guard lock(mutex_);
    failures_[identity] = error;
}
