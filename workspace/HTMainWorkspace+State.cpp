#include "workspace/HTMainWorkspace.h"

#include "core/HTDefaults.h"
#include "core/HTPlatformController.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "managedconfig/MNProfileConnection.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHProcessState.h"
#include "stagehand/SHSDisplay.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "workspace/HTExtensionPointHandler.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceDeactivatingEntity.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

namespace {

constexpr const char* kMultitaskingAllowed = "MNFeatureMultitaskingAllowed";
constexpr std::int64_t kSettingForbidden = 2;

} // namespace

void HTMainWorkspace::_observeState()
{
    _updateMosaicEnablementAndNotify(false);
    std::weak_ptr<HTMainWorkspace> weakSelf = self();
    auto center = FNNotificationCenter::defaultCenter();
    auto onMain = FNQueue::main();
    center->addObserverForName(weakSelf, "HTDeviceWillEnableDisplaySecureModeNotification", nullptr, nullptr,
                               [weakSelf](const auto&) {
                                   if (auto self = weakSelf.lock())
                                       self->_deviceWillEnableDisplaySecureMode();
                               });
    center->addObserverForName(weakSelf, "HTDeviceWillDisableDisplaySecureModeNotification", nullptr, nullptr,
                               [weakSelf](const auto&) {
                                   if (auto self = weakSelf.lock())
                                       self->_deviceWillDisableDisplaySecureMode();
                               });
    center->addObserverForName(weakSelf, MNEffectiveSettingsChangedNotification, nullptr, onMain, [weakSelf](const auto&) {
        if (auto self = weakSelf.lock())
            self->_updateMosaicEnablementAndNotify(true);
    });
    mosaicObservation_ = HTDefaults::localDefaults()->workspaceDefaults()->observeDefaultOnQueueWithBlock(
        "mosaicEnabled", onMain, [weakSelf] {
            if (auto self = weakSelf.lock())
                self->_updateMosaicEnablementAndNotify(true);
        });
}

void HTMainWorkspace::_updateMosaicEnablementAndNotify(bool notify)
{
    const FNValue allowed = MNProfileConnection::sharedConnection()->effectiveValueForSetting(kMultitaskingAllowed);
    const bool forbidden = allowed.isNumber() && allowed.integerValue() == kSettingForbidden;
    const bool enabled = HTDefaults::localDefaults()->workspaceDefaults()->isMosaicEnabled() &&
                         HTPlatformController::sharedInstance()->isMosaicDevice() && !forbidden;
    if (enabled == mosaicEnabled_)
        return;
    mosaicEnabled_ = enabled;
    if (!enabled)
        requestTransitionWithBuilder([](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
            request->modifyApplicationContext([](HTWorkspaceApplicationTransitionContext& context) {
                context.setEntityForLayoutRole(HTWorkspaceDeactivatingEntity::entity(), HTLayoutRoleSide);
            });
        });
    if (notify)
        FNNotificationCenter::defaultCenter()->postNotificationName("HTMosaicEnabledStateChangedNotification", nullptr);
}

void HTMainWorkspace::_deviceWillEnableDisplaySecureMode()
{
    if (foregroundAppPidsWhenDisplaySecureModeWasEnabled_)
        return;
    std::set<std::int32_t> pids;
    sceneManager_->enumerateScenesWithBlock([&pids](const std::shared_ptr<SHScene>& scene) {
        auto process = scene->clientProcess();
        if (process && process->isApplicationProcess() && scene->display() && scene->display()->isMainDisplay() &&
            scene->settings() && !scene->settings()->isBackgrounded())
            pids.insert(process->pid());
    });
    foregroundAppPidsWhenDisplaySecureModeWasEnabled_ = std::move(pids);
}

void HTMainWorkspace::_deviceWillDisableDisplaySecureMode()
{
    foregroundAppPidsWhenDisplaySecureModeWasEnabled_.reset();
}

void HTMainWorkspace::_registerHandlerForExtensionPoint(const std::shared_ptr<HTExtensionPointHandler>& handler,
                                                        const std::string& extensionPoint)
{
    if (!handler || extensionPoint.empty() || extensionHandlersByType_.contains(extensionPoint))
        return;
    extensionHandlersByType_[extensionPoint] = handler;
}

void HTMainWorkspace::_unregisterHandlerForExtensionPoint(const std::shared_ptr<HTExtensionPointHandler>&,
                                                          const std::string& extensionPoint)
{
    extensionHandlersByType_.erase(extensionPoint);
}

std::shared_ptr<HTExtensionPointHandler> HTMainWorkspace::_handlerForExtensionPoint(const std::string& extensionPoint) const
{
    if (extensionPoint.empty())
        return nullptr;
    auto found = extensionHandlersByType_.find(extensionPoint);
    return found == extensionHandlersByType_.end() ? nullptr : found->second;
}
