#include "applications/HTModelessSyncController.h"

#include "foundation/FCNotifyCenter.h"
#include "foundation/FNDevice.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNQueue.h"
#include "homescreen/HTIconController.h"
#include "iconmodel/HTDownloadingIcon.h"
#include "iconmodel/HTIconModel.h"
#include "syncservice/SYConnection.h"
#include "syncservice/SYSyncService.h"


namespace {

void post(const char* name)
{
    FNNotificationCenter::defaultCenter()->postNotificationName(name, nullptr);
}

} // namespace

// The connection holds its delegate weakly; this one lives with the controller.
class HTModelessSyncController::ConnectionDelegate : public SYConnectionDelegate {
public:
    explicit ConnectionDelegate(HTModelessSyncController& owner) : owner_(owner) {}
    void connectionUpdatedProgress(SYConnection& connection, const FNValue& progress) override
    {
        owner_.connectionUpdatedProgress(connection, progress);
    }
    void connectionWasInterrupted(SYConnection& connection) override { owner_.connectionWasInterrupted(connection); }

private:
    HTModelessSyncController& owner_;
};

HTModelessSyncController::HTModelessSyncController()
{
    _updateAppSyncState();
}

HTModelessSyncController::~HTModelessSyncController()
{
    endMonitoring();
}

namespace {

FNProcessWide<HTModelessSyncController>& sharedSyncController()
{
    static FNProcessWide<HTModelessSyncController> controller;
    return controller;
}

} // namespace

std::shared_ptr<HTModelessSyncController> HTModelessSyncController::sharedInstance()
{
    return sharedSyncController().get();
}

std::shared_ptr<HTModelessSyncController> HTModelessSyncController::sharedInstanceIfExists()
{
    return sharedSyncController().getIfMade();
}

void HTModelessSyncController::beginMonitoring()
{
    auto center = FCNotifyCenter::sharedInstance();
    const std::weak_ptr<FNObject> weakSelf = weak_from_this();
    const auto onMain = [weakSelf](void (HTModelessSyncController::*update)()) {
        return [weakSelf, update](int) {
            if (auto self = std::static_pointer_cast<HTModelessSyncController>(weakSelf.lock()))
                ((*self).*update)();
        };
    };
    if (cloudRestoreToken_ <= 0)
        cloudRestoreToken_ = center->registerDispatch(kBUManagerRestoreStateChangedNotification, FNQueue::main(),
                                                      onMain(&HTModelessSyncController::_updateRestoreState))
                                 .value_or(-1);
    _updateRestoreState();
    if (syncToken_ == 0)
        syncToken_ = center->registerDispatch(SYApplicationSyncNotifyName, FNQueue::main(),
                                              onMain(&HTModelessSyncController::_updateAppSyncState))
                         .value_or(0);
    if (!connectionDelegate_)
        connectionDelegate_ = std::make_shared<ConnectionDelegate>(*this);
    syncConnection_ = SYConnection::connection();
    syncConnection_->setDelegate(connectionDelegate_);
    syncConnection_->registerForStatus();
}

void HTModelessSyncController::endMonitoring()
{
    auto center = FCNotifyCenter::sharedInstance();
    if (cloudRestoreToken_ > 0)
        center->cancel(cloudRestoreToken_);
    cloudRestoreToken_ = -1;
    if (syncToken_ != 0)
        center->cancel(syncToken_);
    syncToken_ = 0;
    if (syncConnection_)
        syncConnection_->setDelegate(nullptr);
    syncConnection_ = nullptr;
}

void HTModelessSyncController::_updateAppSyncState()
{
    // Before monitoring there is no registration to read: not syncing.
    const std::uint64_t state = syncToken_ != 0 ? FCNotifyCenter::sharedInstance()->getState(syncToken_).value_or(0) : 0;
    const bool syncing = state != 0;
    if (syncing == isAppSyncing_)
        return;
    isAppSyncing_ = syncing;
    post(syncing ? kHTWirelessAppSyncBegan : kHTWirelessAppSyncEnded);
    if (syncing)
        return;
    auto icons = HTIconController::sharedInstance();
    if (auto model = icons ? icons->model() : nullptr)
        for (const auto& icon : model->leafIcons())
            if (auto downloading = std::dynamic_pointer_cast<HTDownloadingIcon>(icon))
                downloading->reloadForStatusChange();
}

void HTModelessSyncController::_updateRestoreState()
{
    const std::uint64_t state =
        cloudRestoreToken_ > 0 ? FCNotifyCenter::sharedInstance()->getState(cloudRestoreToken_).value_or(0) : 0;
    const bool restoring = state == 1 || state == 2;
    if (restoring == restoringFromCloud_)
        return;
    restoringFromCloud_ = restoring;
    post(restoring ? HTSkyvaultRestoreDidBeginNotification : HTSkyvaultRestoreDidEndNotification);
}

void HTModelessSyncController::gotLowBatteryWarning()
{
    if (syncConnection_)
        syncConnection_->lowBatteryNotification();
}

void HTModelessSyncController::setSyncing(bool syncing)
{
    if (syncing == isSyncing_)
        return;
    isSyncing_ = syncing;
    post(syncing ? kHTSyncSessionBegan : kHTSyncSessionEnded);
}

void HTModelessSyncController::connectionUpdatedProgress(SYConnection&, const FNValue& progress)
{
    setSyncing(progress["Enabled"].boolValue());
    autoSyncing_ = progress["AutoSync"].boolValue();
    wirelessSyncing_ = progress["Wireless"].boolValue();
}

void HTModelessSyncController::connectionWasInterrupted(SYConnection&)
{
    setSyncing(false);
}

std::optional<FNValue> HTModelessSyncStubs::iconState()
{
    const std::string path = FNPathByAppendingComponent(FNDevice::homeDirectory(), "newIconState.plist");
    if (!FNFileManager::defaultManager()->fileExistsAtPath(path))
        return std::nullopt;
    std::optional<FNValue> state = FNPropertyListSerialization::propertyListWithContentsOfFile(path);
    if (!state || !state->isArray()) {
        FNLog("The synced icon state at %@ is not a list; it is left alone", path);
        return std::nullopt;
    }
    return state;
}
