#include "stagehand/SHSSystemService.h"

#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "stagehand/SHApplicationUpdateScenesTransaction.h"
#include "stagehand/SHProcessHandle.h"
#include "stagehand/SHSystemApp.h"
#include "stagehand/SHSystemService.h"
#include "stagehand/SHSystemServiceDelegate.h"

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
    auto answer = [result = std::move(result)](int code) {
        if (!result)
            return;
        std::optional<FNError> error;
        if (code != 0)
            error = FNError{kSHSOpenRequestErrorDomain, code, SHSOpenApplicationErrorCodeToString(code)};
        FNQueue::main()->async([result, error] { result(error); });
    };
    FNQueue::main()->async([bundleIdentifier, options, answer] {
        auto service = SHSystemService::sharedInstance();
        auto delegate = service->delegate();
        if (!delegate) {
            answer(1);
            return;
        }
        std::optional<std::string> target;
        if (bundleIdentifier != kSHSystemApplicationBundleIdentifier)
            target = bundleIdentifier;
        delegate->systemServiceHandleOpenApplicationRequestOptionsOriginWithResult(
            service, target, options, SHProcessHandle::systemApplicationHandle(), answer);
    });
}

std::vector<SHSSystemService::OpenRequest> SHSSystemService::recordedOpenRequests()
{
    std::lock_guard lock(shsSystemServiceMutex);
    return shsSystemServiceRequests();
}
