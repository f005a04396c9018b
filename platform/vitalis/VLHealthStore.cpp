#include "vitalis/VLHealthStore.h"

#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

#include <mutex>

namespace {

struct Service {
    std::mutex mutex;
    std::vector<std::string> deleted;
};

Service& service()
{
    static Service shared;
    return shared;
}

const FNProcessStateReset kResetService([] {
    std::lock_guard lock(service().mutex);
    service().deleted.clear();
});

} // namespace

void VLHealthStore::deleteSourceWithBundleIdentifierCompletion(const std::string& bundleIdentifier,
                                                               std::function<void(bool)> completion)
{
    {
        std::lock_guard lock(service().mutex);
        service().deleted.push_back(bundleIdentifier);
    }
    if (completion)
        FNQueue::main()->async([completion = std::move(completion)] { completion(true); });
}

std::vector<std::string> VLHealthStoreSimulation::deletedSources()
{
    std::lock_guard lock(service().mutex);
    return service().deleted;
}
