#include "lockscreen/HTLockScreenViewController.h"

#include "device/VolumeControl.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthui/HTAwayViewPluginController.h"
#include "lockscreen/HTLockScreenNowPlayingPluginController.h"
#include "lockscreen/HTScreenFadeAnimationController.h"
#include "mediaui/MYUSystemMediaControlsViewController.h"

namespace {

constexpr const char* kMediaToggleRequester = "MediaToggle";
// While the controls show, the volume display stays away for what plays: they show the volume.
constexpr const char* kMediaAudioVideoCategory = "Audio/Video";

} // namespace

void HTLockScreenViewController::_startObservingMediaControls()
{
    std::weak_ptr<HTLockScreenViewController> weak = std::static_pointer_cast<HTLockScreenViewController>(shared_from_this());
    auto center = FNNotificationCenter::defaultCenter();
    const auto changed = [weak](const std::shared_ptr<FNNotification>& notification) {
        auto self = weak.lock();
        // Only this lock screen's own view.
        if (self && self->lockScreenView() && notification->object().get() == self->lockScreenView().get())
            self->_mediaControlsDidHideOrShow();
    };
    for (const char* name : {HTLockScreenViewControllerMediaControlsDidShowNotification,
                             HTLockScreenViewControllerMediaControlsDidHideNotification})
        observations_.push_back(center->addObserverForName(name, nullptr, nullptr, changed));
}

void HTLockScreenViewController::_toggleMediaControls()
{
    if (inScreenOffMode_ || !nowPlayingController_ || !nowPlayingController_->isNowPlayingPluginActive())
        return;
    // The press that woke the screen only woke it.
    if (ignoreFirstMediaToggle_) {
        ignoreFirstMediaToggle_ = false;
        return;
    }
    _setMediaControlsVisible(!isShowingMediaControls());
}

void HTLockScreenViewController::_setMediaControlsVisible(bool visible)
{
    auto view = lockScreenView();
    if (!view || view->currentPage() != HTLockScreenPageLock)
        return;
    view->setMediaControlsHiddenForRequester(!visible, kMediaToggleRequester);
    auto volume = VolumeControl::sharedVolumeControl();
    if (visible) {
        volume->addAlwaysHiddenCategory(kMediaAudioVideoCategory);
    } else {
        volume->removeAlwaysHiddenCategory(kMediaAudioVideoCategory);
        volume->removeAlwaysHiddenCategory("");
    }
}

void HTLockScreenViewController::_mediaControlsDidHideOrShow()
{
    _updateDateTimerStatusBarAndLockSlider();
    if (!_isFadeInAnimationInProgress())
        return;
    const double alpha = _effectiveOpacityForVisibleDateView();
    HTScreenFadeAnimationController::sharedInstance()->setDateViewAlpha(float(alpha));
    if (chargingViewController_ && chargingViewController_->isViewLoaded())
        chargingViewController_->view()->setAlpha(alpha);
}

void HTLockScreenViewController::_updateMediaControlsForScreenMode()
{
    if (inScreenOffMode_)
        _setMediaControlsVisible(true);
    if (!mediaControlsViewController_)
        return;
    mediaControlsViewController_->setPersistentUpdatesEnabled(!inScreenOffMode_);
    if (isShowingMediaControls()) {
        mediaControlsViewController_->beginAppearanceTransition(true, false);
        mediaControlsViewController_->endAppearanceTransition();
    }
}

bool HTLockScreenViewController::handleMenuButtonTap()
{
    if (isMakingEmergencyCall()) {
        exitEmergencyDialerAnimated(true);
        handlingMenuDoubleTap_ = false;
        return true;
    }
    if (pluginController_ && pluginController_->handleMenuButtonTap()) {
        handlingMenuDoubleTap_ = false;
        return true;
    }
    if (!handlingMenuDoubleTap_)
        _toggleMediaControls();
    handlingMenuDoubleTap_ = false;
    return HTLockScreenViewControllerBase::handleMenuButtonTap();
}

bool HTLockScreenViewController::handleMenuButtonDoubleTap()
{
    handlingMenuDoubleTap_ = true;
    auto plugin = activeLockScreenPluginController();
    return plugin && plugin->handleMenuButtonDoubleTap();
}

bool HTLockScreenViewController::handleMenuButtonHeld()
{
    return pluginController_ && pluginController_->wantsMenuButtonHeldEvent() && pluginController_->handleMenuButtonHeld();
}
