#include "lockscreen/HTLockScreenViewController.h"

#include "lockscreen/HTLockOverlayContext.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenPasscodeOverlayViewController.h"

#include <utility>

namespace {

constexpr std::uint32_t kPasscodeOverlayPriority = 3;
constexpr const char* kPasscodeOverlayRequester = "PasscodeOverlay";

} // namespace

void HTLockScreenViewController::authenticateForNotificationActionWithCompletion(std::function<void(bool)> completion)
{
    if (!completion)
        return;
    if (hasAuthenticatedForNotificationAction_) {
        completion(true);
        return;
    }
    _setHintManagerEnabledIfPossible(false);
    std::weak_ptr<HTLockScreenViewController> weakSelf = std::static_pointer_cast<HTLockScreenViewController>(shared_from_this());
    _addPasscodeOverlayWithCompletion([weakSelf, completion = std::move(completion)](bool authenticated) {
        if (auto self = weakSelf.lock()) {
            self->_setHintManagerEnabledIfPossible(true);
            self->hasAuthenticatedForNotificationAction_ = authenticated;
        }
        completion(authenticated);
    });
}

void HTLockScreenViewController::_addPasscodeOverlayWithCompletion(std::function<void(bool)> completion)
{
    _removePasscodeOverlayWithCompletion(nullptr);
    passcodeOverlayViewController_ = std::make_shared<HTLockScreenPasscodeOverlayViewController>();
    std::weak_ptr<HTLockScreenViewController> weakSelf = std::static_pointer_cast<HTLockScreenViewController>(shared_from_this());
    passcodeOverlayViewController_->setCompletionBlock([weakSelf, completion = std::move(completion)](bool authenticated) {
        auto self = weakSelf.lock();
        if (!self) {
            if (completion)
                completion(authenticated);
            return;
        }
        // Reported once the overlay has gone.
        self->_removePasscodeOverlayWithCompletion([completion, authenticated] {
            if (completion)
                completion(authenticated);
        });
    });
    passcodeOverlayContext_ = std::make_shared<HTLockOverlayContext>(passcodeOverlayViewController_, kPasscodeOverlayPriority);
    const auto elements = [weakSelf](bool hidden) {
        auto self = weakSelf.lock();
        auto view = self ? self->lockScreenView() : nullptr;
        if (!view)
            return;
        view->setModalAlertHiddenForRequester(hidden, kPasscodeOverlayRequester);
        view->setTopBottomGrabbersHiddenForRequester(hidden, kPasscodeOverlayRequester);
        view->setNotificationsHiddenForRequester(hidden, kPasscodeOverlayRequester);
        view->setCameraGrabberHiddenForRequester(hidden, kPasscodeOverlayRequester);
        view->setBottomLeftGrabberHiddenForRequester(hidden, kPasscodeOverlayRequester);
        view->setMediaControlsHiddenForRequester(hidden, kPasscodeOverlayRequester);
        view->setPluginViewHiddenForRequester(hidden, kPasscodeOverlayRequester);
        view->setSlideToUnlockHiddenForRequester(hidden, kPasscodeOverlayRequester);
        view->setStatusTextHiddenForRequester(hidden, kPasscodeOverlayRequester);
        view->setLogoutButtonHiddenForRequester(hidden, kPasscodeOverlayRequester);
        view->setDeviceInformationTextHiddenForRequester(hidden, kPasscodeOverlayRequester);
        view->setScrollingDisabledForRequester(hidden, kPasscodeOverlayRequester);
        // A finger on the sensor would unlock past the passcode the overlay asks for.
        if (auto manager = HTLockScreenManager::sharedInstanceIfExists())
            manager->setBioUnlockingDisabledForRequester(hidden, kPasscodeOverlayRequester);
        self->_updateDateTimerStatusBarAndLockSlider();
    };
    passcodeOverlayContext_->setActivationBlock([elements] { elements(true); });
    passcodeOverlayContext_->setDeactivationBlock([elements] { elements(false); });
    addOverlayTransitionIfNecessaryAnimatedCompletion(passcodeOverlayContext_, true, true, nullptr);
}

void HTLockScreenViewController::_removePasscodeOverlayWithCompletion(std::function<void()> completion)
{
    auto context = std::exchange(passcodeOverlayContext_, nullptr);
    passcodeOverlayViewController_ = nullptr;
    if (context)
        removeOverlayTransitionIfNecessaryAnimatedCompletion(context, true, true, std::move(completion));
    else if (completion)
        completion();
}
