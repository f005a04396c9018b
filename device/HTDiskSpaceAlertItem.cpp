#include "device/HTDiskSpaceAlertItem.h"

#include "alerts/HTAlertItemsController.h"
#include "compositing/LYMediaTime.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNRunLoopSource.h"
#include "kernel/KNKernelQueue.h"
#include "toolkit/PWAlertView.h"
#include "workspace/HTWorkspaceActivation.h"

#include <limits>

namespace {

constexpr const char* kStorageSettingsURL = "prefs:root=General&path=STORAGE_SKYVAULT_USAGE/DEVICE_STORAGE";
constexpr double kLowDiskAlertInterval = 300;
constexpr long kLowDiskMessageLines = 5;

struct LowDiskWatcher {
    std::shared_ptr<KNKernelQueue> queue;
    std::shared_ptr<FNRunLoopSource> source;
    double lastAlertTime = std::numeric_limits<double>::lowest();
};

LowDiskWatcher& lowDiskWatcher()
{
    static LowDiskWatcher watcher;
    return watcher;
}

const FNProcessStateReset kResetLowDiskWatcher([] { lowDiskWatcher() = LowDiskWatcher(); });

void lowDiskEventArrived()
{
    auto& watcher = lowDiskWatcher();
    if (!watcher.queue)
        return;
    if (watcher.queue->nextEvent()) {
        const double now = LYCurrentMediaTime();
        // A clock that went back (earlier than the last alert) allows an alert too.
        const bool due = now < watcher.lastAlertTime || now - watcher.lastAlertTime > kLowDiskAlertInterval;
        auto alerts = HTAlertItemsController::sharedInstance();
        if (due && !alerts->hasAlertOfClass<HTDiskSpaceAlertItem>()) {
            alerts->activateAlertItem(std::make_shared<HTDiskSpaceAlertItem>());
            watcher.lastAlertTime = now;
        }
    }
    watcher.queue->enableReadCallbacks();
}

} // namespace

void HTStartLowDiskSpaceWatcher()
{
    auto& watcher = lowDiskWatcher();
    if (watcher.queue)
        return;
    auto queue = KNKernelQueue::create();
    if (!queue) {
        FNLogError("Unable to create a kqueue: %s", "Too many open files");
        return;
    }
    const KNKernelEvent change{0, kKNEventFilterFileSystem, kKNEventAdd | kKNEventEnable | kKNEventClear,
                               kKNFileSystemLowDisk | kKNFileSystemQuota, 0};
    std::string error;
    if (!queue->registerEvent(change, &error)) {
        FNLogError("Unable to register for filesystem events: %s", error);
        return;
    }
    watcher.queue = queue;
    watcher.source = queue->runLoopSourceWithReadCallback(lowDiskEventArrived);
    FNRunLoop::current()->addSourceForMode(watcher.source, kFNRunLoopDefaultMode);
}

void HTDiskSpaceAlertItem::configureRequirePasscodeForActions(bool, bool requirePasscode)
{
    auto sheet = alertSheet();
    sheet->setTitle(localizedString("LOW_DISK_SPACE_TITLE"));
    sheet->setMessage(localizedString("LOW_DISK_SPACE_MESSAGE"));
    sheet->setNumberOfLinesInMessage(kLowDiskMessageLines);
    usageButtonIndex_ = kNoButton;
    if (!requirePasscode) {
        sheet->addButtonWithTitle(localizedString("LOW_DISK_SPACE_DISMISS"));
        usageButtonIndex_ = sheet->addButtonWithTitle(localizedString("LOW_DISK_SPACE_SETTINGS"));
    }
}

void HTDiskSpaceAlertItem::alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>&, long index)
{
    if (index == usageButtonIndex_) {
        if (auto settings = HTWorkspaceApplicationForURLWithActivationURL(kStorageSettingsURL))
            HTWorkspaceActivateApplication(settings);
    }
    dismiss();
}

void HTDiskSpaceAlertItem::performUnlockAction()
{
    dismiss();
}
