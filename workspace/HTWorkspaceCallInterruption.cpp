#include "workspace/HTWorkspaceCallInterruption.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "core/HTSetupManager.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNFormat.h"
#include "foundation/FNProcessState.h"
#include "stagehand/SHWorkspaceLogger.h"
#include "telephony/HTTelephonyManager.h"

#include <optional>

namespace {

struct InterruptionState {
    std::shared_ptr<HTApplication> interruptedApplication;
    bool lockInterrupted = false;
    std::optional<int> interruptedAppToken;
    std::optional<int> lockInterruptedToken;
};

InterruptionState& interruptionState()
{
    static InterruptionState interruption;
    return interruption;
}

const FNProcessStateReset kResetInterruption([] { interruptionState() = InterruptionState(); });

// Registers on first use; a failed registration is tried again at the next change.
void publish(std::optional<int>& token, const char* name, std::uint64_t value)
{
    auto center = FCNotifyCenter::sharedInstance();
    if (!token)
        token = center->registerCheck(name);
    if (!token)
        return;
    center->setState(*token, value);
    center->post(name);
}

// Asked of the telephony manager only once it exists: a shell without one has no call.
bool isCallInProgress()
{
    auto telephony = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
    return telephony && telephony->inCall();
}

} // namespace

std::shared_ptr<HTApplication> HTWorkspaceApplicationInterruptedByCall()
{
    return interruptionState().interruptedApplication;
}

void HTWorkspaceSetApplicationInterruptedByCall(const std::shared_ptr<HTApplication>& application, bool force)
{
    auto interrupted = !force && isCallInProgress() ? nullptr : application;
    if (!interrupted && HTSetupManager::sharedInstance()->isInSetupMode())
        interrupted = HTApplicationController::sharedInstance()->setupApplication();
    auto& current = interruptionState();
    if (interrupted != current.interruptedApplication) {
        SHWorkspaceLogger::sharedInstance()->logAtLevel(3, "", FNFormat("Setting app interrupted by phone: %@", interrupted));
        current.interruptedApplication = interrupted;
    }
    if (!current.interruptedApplication)
        HTWorkspaceSetLockInterrupted(false);
    publish(current.interruptedAppToken, HTCallInterruptedAppNotifyName, current.interruptedApplication ? 1 : 0);
}

void HTWorkspaceSetLockInterrupted(bool flag)
{
    auto& current = interruptionState();
    if (flag == current.lockInterrupted)
        return;
    current.lockInterrupted = flag;
    publish(current.lockInterruptedToken, HTLockInterruptedNotifyName, flag ? 1 : 0);
}

bool HTWorkspaceIsLockInterrupted()
{
    return interruptionState().lockInterrupted;
}
