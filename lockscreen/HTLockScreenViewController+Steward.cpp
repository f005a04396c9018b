#include "lockscreen/HTLockScreenViewController.h"

#include "core/HTSetupManager.h"
#include "core/Hearth.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "lockscreen/HTLockOverlayContext.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenStewardViewController.h"

namespace {

constexpr const char* kStewardRequester = "Steward";
constexpr std::uint32_t kStewardOverlayPriority = 4;
constexpr const char* kStewardCompletedNotification = "HTSetupStewardCompletedNotification";

} // namespace

void HTLockScreenViewController::_startObservingSteward()
{
    std::weak_ptr<HTLockScreenViewController> weak = std::static_pointer_cast<HTLockScreenViewController>(shared_from_this());
    observations_.push_back(FNNotificationCenter::defaultCenter()->addObserverForName(
        kStewardCompletedNotification, nullptr, FNQueue::main(), [weak](const auto&) {
            if (auto self = weak.lock())
                self->_stewardDidFinish();
        }));
}

void HTLockScreenViewController::_stewardDidFinish() { _addOrRemoveStewardBackgroundIfNecessary(); }

void HTLockScreenViewController::_addOrRemoveStewardBackgroundIfNecessary()
{
    auto setup = HTSetupManager::sharedInstance();
    auto application = Hearth::sharedApplicationIfExists();
    auto manager = HTLockScreenManager::sharedInstanceIfExists();
    const bool wanted = setup && setup->isInSetupMode() && !(application && application->caseIsEnabledAndLatched()) &&
                        !setup->setupHasFinishedRestoringFromBackup() && !(manager && manager->isInLostMode());
    if (!wanted) {
        if (stewardController_)
            _removeStewardBackground();
        return;
    }
    if (stewardController_)
        return;
    auto self = std::static_pointer_cast<HTLockScreenViewController>(shared_from_this());
    stewardController_ = HTLockScreenStewardViewController::initWithLockScreenViewController(self);
    stewardController_->setDelegate(self);
    stewardOverlayContext_ = std::make_shared<HTLockOverlayContext>(stewardController_, kStewardOverlayPriority);
    std::weak_ptr<HTLockScreenViewController> weak = self;
    const auto elements = [weak](bool hidden) {
        auto self = weak.lock();
        if (!self)
            return;
        if (auto view = self->lockScreenView()) {
            view->setTopBottomGrabbersHiddenForRequester(hidden, kStewardRequester);
            view->setNotificationsHiddenForRequester(hidden, kStewardRequester);
            // The slide is drawn for the welcome's white only while the welcome shows: kept after
            // it goes, it would stay drawn for white over the wallpaper.
            view->setUsesCustomSlideToUnlockDisplayForWhiteBackgroundForRequester(hidden, kStewardRequester);
        }
        self->_updateDateTimerStatusBarAndLockSlider();
        if (auto application = Hearth::sharedApplicationIfExists())
            application->updateNativeOrientation();
    };
    stewardOverlayContext_->setActivationBlock([elements] { elements(true); });
    stewardOverlayContext_->setDeactivationBlock([elements] { elements(false); });
    addOverlayTransitionIfNecessaryAnimatedCompletion(stewardOverlayContext_, true, false, nullptr);
}

void HTLockScreenViewController::_removeStewardBackground()
{
    auto context = std::exchange(stewardOverlayContext_, nullptr);
    if (auto steward = std::exchange(stewardController_, nullptr))
        steward->stopCyclingLocalizedStrings();
    if (context)
        removeOverlayTransitionIfNecessaryAnimatedCompletion(context, true, false, nullptr);
    _updateDateTimerStatusBarAndLockSlider();
}
