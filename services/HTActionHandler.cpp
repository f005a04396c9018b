#include "services/HTActionHandler.h"

#include "aggregation/AGClient.h"
#include "alerts/HTAlertItemsController.h"
#include "alerts/HTInsecureDrawingAlertItem.h"
#include "core/HTPlatformController.h"
#include "foundation/FNFormat.h"
#include "foundation/FNQueue.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "hearthservices/HTSRelaunchAction.h"
#include "keelson/KLSInsecureDrawingAction.h"
#include "lockscreen/HTLockStateAggregator.h"
#include "settings/HTLockScreenSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHProcessHandle.h"
#include "stagehand/SHProcessManager.h"
#include "stagehand/SHSDisplay.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceLifecycle.h"

#include <unistd.h>

namespace {

constexpr char kInsecureDrawingEntitlement[] = "com.varnel.keelsond";
constexpr char kRelaunchEntitlement[] = "com.varnel.stagehand.shutdown";
constexpr int kInsecureDrawingKillReason = 8;
constexpr const char* kKilledForInsecureDrawingCounter = "com.varnel.hearth.processesKilledForInsecureDrawing.%@";
constexpr double kInsecureDrawingAlertDelay = 1.0;

bool originHolds(const std::shared_ptr<SHProcessHandle>& origin, const char* entitlement)
{
    return origin && origin->hasEntitlement(entitlement);
}

// The identifiers of the process's scenes in front on a display of the device.
FNValue foregroundScenes(const std::shared_ptr<SHApplicationProcess>& process)
{
    FNValue found = FNValue::array();
    SHSceneManager::sharedInstance()->enumerateScenesWithBlock([&](const std::shared_ptr<SHScene>& scene) {
        if (scene->clientProcess() != process || (scene->display() && scene->display()->type() == SHSDisplayTypeCar))
            return;
        auto settings = scene->settings();
        if (settings && !settings->isBackgrounded() && !settings->isOccluded())
            found.append(scene->identifier());
    });
    return found;
}

} // namespace

std::shared_ptr<HTActionHandler> HTActionHandler::sharedInstance()
{
    static FNProcessWide<HTActionHandler> handler;
    return handler.get();
}

void HTActionHandler::handleActionsOriginWithResult(const std::vector<std::shared_ptr<FNObject>>& actions,
                                                    const std::shared_ptr<SHProcessHandle>& origin,
                                                    const std::function<void(int)>& result)
{
    for (const auto& action : actions) {
        if (auto insecure = std::dynamic_pointer_cast<KLSInsecureDrawingAction>(action)) {
            if (!originHolds(origin, kInsecureDrawingEntitlement)) {
                FNLogDebug("Entitlement %@ required for action: %@", std::string(kInsecureDrawingEntitlement), action->className());
                if (result)
                    result(kResultEntitlementMissing);
                return;
            }
            _reportAndKillInsecureProcesses(insecure->processIds());
        } else if (auto relaunch = std::dynamic_pointer_cast<HTSRelaunchAction>(action)) {
            if (!originHolds(origin, kRelaunchEntitlement)) {
                FNLogDebug("Entitlement %@ required for action: %@", std::string(kRelaunchEntitlement), action->className());
                if (result)
                    result(kResultEntitlementMissing);
                return;
            }
            HTWorkspaceRelaunchWithAction(relaunch, SHProcessManager::sharedInstance()->processForPID(origin->pid()), 0);
        }
    }
    if (result)
        result(kResultDone);
}

void HTActionHandler::_reportAndKillInsecureProcesses(const std::set<std::int32_t>& processIds)
{
    auto settings = HTPrototypeController::sharedInstance()->rootSettings()->lockScreenSettings();
    if (!settings || !settings->killsInsecureDrawingApps() || !HTLockStateAggregator::sharedInstance()->hasAnyLockState())
        return;
    const std::set<std::int32_t> exempt = HTWorkspaceForegroundPidsWhenDisplaySecureModeWasEnabled().value_or(std::set<std::int32_t>{});
    auto manager = SHProcessManager::sharedInstance();
    std::optional<std::string> killedName;
    for (std::int32_t pid : processIds) {
        if (pid <= 0 || pid == getpid())
            continue;
        auto process = manager->processForPID(pid);
        if (!process) {
            // A pid the scene server does not know may be any process of the machine's: the shell
            // only ends the processes it simulates.
            FNLog("Not killing unknown process with pid %i for view security: it is no process of the scene server", pid);
            continue;
        }
        const FNValue scenes = foregroundScenes(process);
        if (!scenes.count() || exempt.count(pid))
            continue;
        FNLog("Killing process with pid %i (bundleID: %@, state: %@, foreground scenes: %@) for view security", pid,
              process->bundleIdentifier(), process->state(), scenes);
        AGClientAddValueForScalarKey(FNFormat(kKilledForInsecureDrawingCounter, process->bundleIdentifier()), 1);
        // A simulated process goes by its bundle identifier.
        if (!killedName)
            killedName = process->bundleIdentifier();
        if (process->isApplicationProcess())
            process->killForReasonAndReportWithDescriptionCompletion(kInsecureDrawingKillReason, true,
                                                           "Process detected doing insecure drawing while in secure mode");
        else
            manager->simulateExitOfProcess(process, SHApplicationProcessExitContext::kExitReasonTerminated);
    }
    if (!killedName || !HTPlatformController::sharedInstance()->isInternalInstall())
        return;
    FNQueue::main()->asyncAfter(kInsecureDrawingAlertDelay, [name = *killedName] {
        auto item = std::make_shared<HTInsecureDrawingAlertItem>();
        item->setProcessName(name);
        HTAlertItemsController::sharedInstance()->activateAlertItem(item);
    });
}
