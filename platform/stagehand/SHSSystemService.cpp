#include "stagehand/SHSSystemService.h"

#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

#include <mutex>

namespace {

std::mutex shsSystemServiceMutex;
std::vector<SHSSystemService::OpenRequest>& shsSystemServiceRequests()
{
    static std::vector<SHSSystemService::OpenRequest> requests;
    return requests;
}
const FNProcessStateReset kSHSSystemServiceResetRequests([] {
    std::lock_guard lock(shsSystemServiceMutex);
    shsSystemServiceRequests().clear();
});

} // namespace

void SHSSystemService::openApplicationOptionsWithResult(const std::string& bundleIdentifier, const FNValue& options,
                                                        std::function<void(std::optional<FNError>)> result)
{
    {
        std::lock_guard lock(shsSystemServiceMutex);
        shsSystemServiceRequests().push_back({bundleIdentifier, options});
    }
    if (result)
        FNQueue::main()->async([result] { result(std::nullopt); });
}

std::vector<SHSSystemService::OpenRequest> SHSSystemService::recordedOpenRequests()
{
    std::lock_guard lock(shsSystemServiceMutex);
    return shsSystemServiceRequests();
}
