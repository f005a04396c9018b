#include "lockscreen/HTLockScreenNowPlayingPluginController.h"

#include "device/HTMediaController.h"
#include "foundation/FNDate.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNRunLoop.h"
#include "lockscreen/HTLockScreenPluginController.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "power/PXPersistentTimer.h"

#include <utility>

namespace {

constexpr const char* kNowPlayingMediaControlsRequester = "NowPlaying";
constexpr const char* kNowPlayingTimerServiceIdentifier = "com.varnel.hearth.nowplaying";

HTLockScreenPluginAnimationBlock nowPlayingMediaControlsBlock(const std::weak_ptr<HTLockScreenViewController>& weakOwner, bool hidden)
{
    return [weakOwner, hidden](const std::shared_ptr<GWUIAnimationFactory>& factory) {
        auto owner = weakOwner.lock();
        if (auto view = owner ? owner->lockScreenView() : nullptr)
            view->setMediaControlsHiddenForRequesterWithAnimationFactory(hidden, kNowPlayingMediaControlsRequester, factory);
    };
}

} // namespace

std::shared_ptr<HTLockScreenNowPlayingPluginController> HTLockScreenNowPlayingPluginController::withLockScreenViewControllerMediaController(
    const std::shared_ptr<HTLockScreenViewController>& viewController, std::shared_ptr<HTMediaController> mediaController)
{
    auto controller = std::make_shared<HTLockScreenNowPlayingPluginController>(viewController, std::move(mediaController));
    std::weak_ptr<HTLockScreenNowPlayingPluginController> weak = controller;
    auto center = FNNotificationCenter::defaultCenter();
    for (const char* name : {HTMediaNowPlayingChangedNotification, HTMediaNowPlayingAppChangedNotification,
                             HTMediaApplicationActivityDidBeginNotification, HTMediaApplicationActivityDidEndNotification}) {
        controller->observations_.push_back(center->addObserverForName(name, nullptr, nullptr, [weak](const auto&) {
            if (auto self = weak.lock())
                self->_updateNowPlayingPlugin();
        }));
    }
    controller->_updateNowPlayingPlugin();
    return controller;
}

HTLockScreenNowPlayingPluginController::HTLockScreenNowPlayingPluginController(
    const std::shared_ptr<HTLockScreenViewController>& viewController, std::shared_ptr<HTMediaController> mediaController)
    : viewController_(viewController), mediaController_(std::move(mediaController))
{
    if (auto view = viewController ? viewController->lockScreenView() : nullptr)
        view->setMediaControlsHiddenForRequester(true, kNowPlayingMediaControlsRequester);
}

HTLockScreenNowPlayingPluginController::~HTLockScreenNowPlayingPluginController()
{
    observations_.clear();
    invalidateDisableTimer();
}

bool HTLockScreenNowPlayingPluginController::isNowPlayingPluginActive() const
{
    auto owner = viewController_.lock();
    const auto& plugins = owner ? owner->pluginController() : nullptr;
    return plugins && plugins->activePluginBundleName() == HTLockScreenNowPlayingPluginBundleName;
}

void HTLockScreenNowPlayingPluginController::invalidateDisableTimer()
{
    if (auto timer = std::exchange(disableTimer_, nullptr))
        timer->invalidate();
}

void HTLockScreenNowPlayingPluginController::_updateNowPlayingPlugin()
{
    if (!mediaController_)
        return;
    if (mediaController_->isPlaying() || mediaController_->applicationActivityIsActive())
        _enableNowPlayingPlugin();
    else if (!mediaController_->isPaused() || mediaController_->applicationActivityRecentlyEnded())
        _disableNowPlayingPlugin();
    else
        _startDisableTimer();
}

void HTLockScreenNowPlayingPluginController::_enableNowPlayingPlugin()
{
    invalidateDisableTimer();
    if (auto owner = viewController_.lock())
        owner->enableLockScreenBundleWithNameActivationContextAuxiliaryActivationAnimationBlock(
            HTLockScreenNowPlayingPluginBundleName, FNValue(), nowPlayingMediaControlsBlock(owner, false));
}

void HTLockScreenNowPlayingPluginController::_disableNowPlayingPlugin()
{
    invalidateDisableTimer();
    if (auto owner = viewController_.lock())
        owner->disableLockScreenBundleWithNameDeactivationContextAuxiliaryDeactivationAnimationBlock(
            HTLockScreenNowPlayingPluginBundleName, FNValue(), nowPlayingMediaControlsBlock(owner, true));
}

void HTLockScreenNowPlayingPluginController::_startDisableTimer()
{
    invalidateDisableTimer();
    std::weak_ptr<HTLockScreenNowPlayingPluginController> weak =
        std::static_pointer_cast<HTLockScreenNowPlayingPluginController>(shared_from_this());
    disableTimer_ = std::make_shared<PXPersistentTimer>(FNDate::now().dateByAddingTimeInterval(kDelayedDisableInterval),
                                                        kNowPlayingTimerServiceIdentifier, FNValue(), [weak](PXPersistentTimer&) {
                                                            if (auto self = weak.lock())
                                                                self->_disableNowPlayingPlugin();
                                                        });
    disableTimer_->scheduleInRunLoop(FNRunLoop::main());
}
