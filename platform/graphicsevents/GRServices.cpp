/*
 * Records preference changes in a mutex-guarded list and announces each as a system-wide
 * notification, and keeps an atomic flag for the hardware keyboard.
 */
#include "graphicsevents/GRServices.h"

#include "foundation/FCNotifyCenter.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"

#include <atomic>
#include <mutex>

namespace {

std::mutex changesMutex;
std::vector<GRAppPreferencesChange>& sentChanges()
{
    static std::vector<GRAppPreferencesChange> changes;
    return changes;
}

std::atomic<bool> keyboardAttached{false};

const FNProcessStateReset kResetSentChanges([] {
    std::lock_guard lock(changesMutex);
    sentChanges().clear();
    keyboardAttached = false;
});

} // namespace

void GRSendAppPreferencesChanged(const std::string& bundleIdentifier, const std::string& key)
{
    {
        // The lock ends before the post below: the mutex is not recursive, so a handler run by the
        // post could not otherwise send or read changes.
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

bool GREventIsHardwareKeyboardAttached()
{
    return keyboardAttached;
}

void GRSimulateHardwareKeyboardAttached(bool attached)
{
    // Swapping and comparing in one step means a repeated state posts nothing, and of two threads
    // reporting the same change only one posts. Observers already see the new state.
    if (keyboardAttached.exchange(attached) == attached)
        return;
    FNNotificationCenter::defaultCenter()->postNotificationName(kGRHardwareKeyboardAvailabilityChangedNotification);
}
