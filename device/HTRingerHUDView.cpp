#include "device/HTRingerHUDView.h"

#include "audio/AQSystemController.h"
#include "audio/SoundServices.h"
#include "core/HTDeviceClass.h"
#include "core/HTHUDController.h"
#include "device/HTSoundPreferences.h"
#include "device/VolumeControl.h"
#include "lockscreen/HTLockScreenManager.h"

std::shared_ptr<HTRingerHUDView> HTRingerHUDView::ringerHUDView()
{
    auto view = make<HTRingerHUDView>();
    view->_updateSilentImage();
    return view;
}

void HTRingerHUDView::setSilent(bool silent)
{
    if (silent == silent_)
        return;
    silent_ = silent;
    _updateSilentImage();
}

void HTRingerHUDView::_updateSilentImage()
{
    setTitle(localizedString(VolumeControl::sharedVolumeControl()->headphonesPresent() ? "HEADPHONES_VOLUME" : "RINGER_VOLUME"));
    setImage(imageNamed(silent_ ? "ringer-silence" : "ringer"));
    setSubtitle(silent_ ? localizedString("SILENT_VOLUME") : std::string());
}

void HTRingerHUDController::activate(int state)
{
    const bool vibrateWhenSilent = HTSoundPreferences::vibrateWhenSilent();
    const bool vibrateWhenRinging = HTSoundPreferences::vibrateWhenRinging();
    auto lock = HTLockScreenManager::sharedInstanceIfExists();
    const bool locked = lock && lock->isUILocked();
    const bool tablet = HTDeviceIsTablet();
    // A phone that vibrates tells the user without the screen.
    if (locked && (tablet || (!vibrateWhenSilent && !vibrateWhenRinging)))
        lock->unlockUIFromSourceWithOptions(7, FNValue::dictionary({{HTUIUnlockOptionsTurnOnScreenFirstKey, true}}));
    if (!tablet)
        SoundServicesPlaySystemSound(1107);
    auto hud = HTHUDController::sharedHUDController();
    auto view = hud->visibleHUDViewOfKind<HTRingerHUDView>();
    if (!view)
        view = HTRingerHUDView::ringerHUDView();
    view->setSilent(state == 0);
    float volume = 0;
    if (state == 1 && AQSystemController::sharedAQSystemController()->getVolumeForCategory(&volume, "Ringtone")) {
        view->setShowsProgress(true);
        view->setProgress(volume);
    } else {
        view->setShowsProgress(false);
    }
    hud->presentHUDViewAutoDismissWithDelay(view, 1.5);
}
