#include "graphicsevents/GRServices.h"

#include "foundation/FCNotifyCenter.h"
#include "foundation/FNProcessState.h"

#include <mutex>

namespace {

std::mutex changesMutex;
std::vector<GRAppPreferencesChange>& sentChanges()
{
    static std::vector<GRAppPreferencesChange> changes;
    return changes;
}

const FNProcessStateReset kResetSentChanges([] {
    std::lock_guard lock(changesMutex);
    sentChanges().clear();
});

} // namespace

void GRSendAppPreferencesChanged(const std::string& bundleIdentifier, const std::string& key)
{
    {
        std::lock_guard lock(changesMutex);
        sentChanges().push_back({bundleIdentifier, key});
    }
    // Applications of the simulated device learn of it as a system-wide notification of their own.
    FCNotifyCenter::sharedInstance()->post(bundleIdentifier + ".preferences-changed");
}

std::vector<GRAppPreferencesChange> GRSentAppPreferencesChangesForTesting()
{
    std::lock_guard lock(changesMutex);
    return sentChanges();
}
