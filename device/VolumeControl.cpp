#include "device/VolumeControl.h"

#include "applications/HTApplication.h"
#include "audio/AQSystemController.h"
#include "core/HTDeviceClass.h"
#include "core/HTHUDController.h"
#include "device/HTBacklightController.h"
#include "device/HTVolumeHUDView.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotification.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNTimer.h"
#include "graphicsevents/GRKeyEvent.h"
#include "lockscreen/HTLockScreenManager.h"
#include "workspace/HTWorkspaceHome.h"
#include "core/Hearth.h"
#include "lockscreen/HTLockScreenViewController.h"

namespace {

// The locked interface's lock screen is in its screen-off mode.
bool lockScreenIsInScreenOffMode()
{
    auto manager = HTLockScreenManager::sharedInstanceIfExists();
    auto lockScreen = manager && manager->isUILocked() ? manager->lockScreenViewControllerIfExists() : nullptr;
    return lockScreen && lockScreen->isInScreenOffMode();
}

bool caseIsEnabledAndLatched()
{
    auto hearth = Hearth::sharedApplicationIfExists();
    return hearth && hearth->caseIsEnabledAndLatched();
}

} // namespace

namespace {

constexpr const char* kRingtone = "Ringtone";

std::shared_ptr<AQSystemController> audio()
{
    return AQSystemController::sharedAQSystemController();
}

bool uiLocked()
{
    auto manager = HTLockScreenManager::sharedInstanceIfExists();
    return manager && manager->isUILocked();
}

float limitFromValue(const FNValue& value)
{
    return value.isNumber() ? static_cast<float>(value.doubleValue(1.0)) : 1.0f;
}

} // namespace

std::shared_ptr<VolumeControl> VolumeControl::sharedVolumeControl()
{
    static FNProcessWide<VolumeControl> control([] {
        auto made = std::make_shared<VolumeControl>();
        made->_registerForAQSystemControllerNotifications();
        return made;
    });
    return control.get();
}

VolumeControl::VolumeControl()
{
    _initializeEUVolumeLimits();
}

VolumeControl::~VolumeControl()
{
    _unregisterForAQSystemControllerNotifications();
}

void VolumeControl::_registerForAQSystemControllerNotifications()
{
    auto center = FNNotificationCenter::defaultCenter();
    const auto controller = audio();
    observations_[0] = center->addObserverForName(AQSystemController_EffectiveVolumeDidChangeNotification, controller,
                                                  nullptr, [this](const auto& note) { _effectiveVolumeChanged(note); });
    observations_[1] = center->addObserverForName(
        AQSystemController_EUVolumeLimitDidChangeNotification, controller, nullptr, [this](const auto& note) {
            euVolumeLimit_ = limitFromValue(note->userInfo()[AQSystemController_EUVolumeLimitNotificationParameter]);
            FNLogDebug("Got a new EUVolumeLimit: %@", euVolumeLimit_);
        });
    observations_[2] = center->addObserverForName(
        AQSystemController_EUVolumeLimitEnforcedDidChangeNotification, controller, nullptr, [this](const auto& note) {
            euVolumeLimitEnforced_ =
                note->userInfo()[AQSystemController_EUVolumeLimitEnforcedNotificationParameter].boolValue();
            FNLogDebug("EU Volume Enforcement is now %@", euVolumeLimitEnforced_ ? "enforced" : "un-enforced");
        });
    observations_[3] = center->addObserverForName(AQController_ServerConnectionDiedNotification, controller, nullptr,
                                                  [this](const auto&) {
                                                      _unregisterForAQSystemControllerNotifications();
                                                      _registerForAQSystemControllerNotifications();
                                                      _initializeEUVolumeLimits();
                                                  });
}

void VolumeControl::_unregisterForAQSystemControllerNotifications()
{
    for (auto& observation : observations_)
        observation.reset();
}

void VolumeControl::_initializeEUVolumeLimits()
{
    euVolumeLimit_ = limitFromValue(audio()->attributeForKey(AQSystemController_EUVolumeLimitAttribute));
    euVolumeLimitEnforced_ = audio()->attributeForKey(AQSystemController_EUVolumeLimitEnforcedAttribute).boolValue();
    euDevice_ = audio()->attributeForKey(AQSystemController_DeviceManufacturedForEURegion).boolValue();
}

int VolumeControl::_volumeModeForCategory(const std::string& category)
{
    if (category == "Voicemail" || category == "VoicemailGreeting")
        return 4;
    if (category == "PhoneCall") {
        const std::string route = audio()->attributeForKey(AQController_ActiveAudioRouteAttribute).stringValue();
        return route == "HeadsetBT" || route == "HeadphonesBT" ? 3 : 2;
    }
    if (category == kRingtone || category == "RingtonePreview")
        return 1;
    return 0;
}

// Buttons

void VolumeControl::handleVolumeEvent(const GRKeyEvent& event)
{
    const bool locked = uiLocked();
    const bool down = event.keyboardDown != 0;
    if (event.usage == GRKeyUsageVolumeIncrement) {
        if (down) {
            repeat_.cancel(HTVolumeButtonRepeat::Button::Decrease);
            volumeUpButtonIsDown_ = true;
            repeat_.notePress();
            sendEUVolumeLimitAcknowledgementIfNecessary();
            increaseVolume();
        } else {
            volumeUpButtonIsDown_ = false;
            repeat_.cancel(HTVolumeButtonRepeat::Button::Increase);
        }
    } else if (event.usage == GRKeyUsageVolumeDecrement) {
        if (down) {
            repeat_.cancel(HTVolumeButtonRepeat::Button::Increase);
            volumeDownButtonIsDown_ = true;
            repeat_.notePress();
            numberOfVolumeDecreasesSinceDownButtonDown_ = 0;
            decreaseVolume();
        } else {
            volumeDownButtonIsDown_ = false;
            repeat_.cancel(HTVolumeButtonRepeat::Button::Decrease);
        }
    }
    _turnOnScreenIfNecessaryForEULimit(false);
    if (locked && !lockScreenIsInScreenOffMode()) {
        if (auto backlight = HTBacklightController::sharedInstanceIfExists())
            backlight->resetLockScreenIdleTimer();
    }
}

void VolumeControl::increaseVolume()
{
    repeat_.cancel(HTVolumeButtonRepeat::Button::Increase);
    _changeVolumeBy(volumeStepUp());
    repeat_.scheduleRepeat(HTVolumeButtonRepeat::Button::Increase, *this, &VolumeControl::increaseVolume);
}

void VolumeControl::decreaseVolume()
{
    repeat_.cancel(HTVolumeButtonRepeat::Button::Decrease);
    float amount = volumeStepDown();
    // A tablet's held button empties the volume at its third step.
    if (HTDeviceIsTablet() && numberOfVolumeDecreasesSinceDownButtonDown_ > 1)
        amount = volume();
    _changeVolumeBy(-amount);
    repeat_.scheduleRepeat(HTVolumeButtonRepeat::Button::Decrease, *this, &VolumeControl::decreaseVolume);
    ++numberOfVolumeDecreasesSinceDownButtonDown_;
}

void VolumeControl::cancelVolumeEvent()
{
    repeat_.cancelAll();
}

void VolumeControl::_changeVolumeBy(float delta)
{
    const bool unlocked = HTLockScreenManager::sharedInstanceIfExists() && !uiLocked();
    if (!unlocked && !_isMusicPlayingSomewhere())
        return;
    float current = 0;
    std::string category;
    audio()->getActiveCategoryVolumeAndName(&current, &category);
    if (category != kRingtone && !audio()->currentRouteHasVolumeControl() &&
        !audio()->attributeForKey(AQSystemController_FullMuteAttribute).boolValue())
        return;
    float result = 0;
    std::string affected;
    const bool changed = audio()->changeActiveCategoryVolumeByFallbackCategoryResultVolumeAffectedCategory(
        delta, kRingtone, &result, &affected);
    // A step down never leaves less than one step: it goes to zero.
    if (delta < 0 && changed && result > 0 && result < volumeStepUp())
        audio()->changeActiveCategoryVolumeByFallbackCategoryResultVolumeAffectedCategory(-result, kRingtone, &result,
                                                                                           &affected);
}

// Volume and steps

float VolumeControl::volume() const
{
    float current = 0;
    audio()->getActiveCategoryVolumeAndName(&current, nullptr);
    return current;
}

float VolumeControl::volumeStepUp() const
{
    return HTVolumeHUDView::volumeStepUpForCurrentVolumeEuVolumeLimit(volume(), euVolumeLimit_);
}

float VolumeControl::volumeStepDown() const
{
    return HTVolumeHUDView::volumeStepDownForCurrentVolumeEuVolumeLimit(volume(), euVolumeLimit_);
}

bool VolumeControl::headphonesPresent() const
{
    const std::string route = audio()->attributeForKey(AQController_ActiveAudioRouteAttribute).stringValue();
    return route == "Headphone" || route == "Headset";
}

void VolumeControl::toggleMute()
{
    const bool muted = audio()->attributeForKey(AQSystemController_FullMuteAttribute).boolValue();
    audio()->setAttributeForKey(!muted, AQSystemController_FullMuteAttribute);
}

float VolumeControl::getMediaVolume() const
{
    float media = 0;
    audio()->getVolumeForCategory(&media, audio()->volumeCategoryForAudioCategory("MediaPlayback"));
    return media;
}

void VolumeControl::setMediaVolume(float value)
{
    if (euVolumeLimitEnforced_ && euVolumeLimit_ < 1.0f) {
        if (getMediaVolume() <= euVolumeLimit_ && value >= euVolumeLimit_) {
            FNLogDebug("Acknowledging I'm about to pass the EU Volume Limit");
            audio()->allowUserToExceedEUVolumeLimit();
        }
    }
    audio()->setVolumeToForCategory(value, audio()->volumeCategoryForAudioCategory("MediaPlayback"));
}

// The HUD

void VolumeControl::_effectiveVolumeChanged(const std::shared_ptr<FNNotification>& notification)
{
    const FNValue& info = notification->userInfo();
    const std::string reason = info[AQSystemController_EffectiveVolumeNotificationParameter_VolumeChangeReason].stringValue();
    if (reason != AQVolumeChangeReasonExplicit && reason != "FullMuteChange" &&
        reason != AQVolumeChangeReasonCannotExceedEULimit)
        return;
    lastEventCategory_ = info[AQSystemController_EffectiveVolumeNotificationParameter_Category].stringValue();
    lastVolumeChangedWasBlocked_ = reason == AQVolumeChangeReasonCannotExceedEULimit;
    mode_ = _volumeModeForCategory(lastEventCategory_);
    float shown = static_cast<float>(info[AQSystemController_EffectiveVolumeNotificationParameter_Volume].doubleValue());
    const float step = volumeStepUp();
    if (shown > 0 && shown < step)
        shown = step;
    const bool turnedOnScreen = _turnOnScreenIfNecessaryForEULimit(true);
    if (turnedOnScreen || _HUDIsDisplayableForCategory(lastEventCategory_) || lastVolumeChangedWasBlocked_) {
        hudHandledLastVolumeChange_ = true;
        _presentVolumeHUDWithModeVolume(mode_, shown);
    } else {
        hudHandledLastVolumeChange_ = false;
    }
}

bool VolumeControl::_HUDIsDisplayableForCategory(const std::string& category) const
{
    if (!uiLocked() || lockScreenIsInScreenOffMode()) {
        for (const auto& application : HTWorkspaceForegroundApplications()) {
            if (!application->showSystemVolumeHUDForCategory(category))
                return false;
        }
    }
    return !_isCategoryAlwaysHidden(category);
}

bool VolumeControl::_isCategoryAlwaysHidden(const std::string& category) const
{
    return alwaysHiddenCategories_.contains(category) || alwaysHiddenCategories_.contains(HTVolumeControlAllCategoriesHidden);
}

bool VolumeControl::_isMusicPlayingSomewhere() const
{
    return audio()->attributeForKey(AQSystemController_AudioIsPlayingSomewhereAttribute).boolValue();
}

void VolumeControl::addAlwaysHiddenCategory(const std::string& category)
{
    alwaysHiddenCategories_.insert(category.empty() ? HTVolumeControlAllCategoriesHidden : category);
}

void VolumeControl::removeAlwaysHiddenCategory(const std::string& category)
{
    alwaysHiddenCategories_.erase(category.empty() ? HTVolumeControlAllCategoriesHidden : category);
}

std::shared_ptr<HTVolumeHUDView> VolumeControl::_volumeHUDViewWithModeVolume(int mode, float shown) const
{
    auto view = HTHUDController::sharedHUDController()->visibleHUDViewOfKind<HTVolumeHUDView>();
    if (!view)
        view = HTVolumeHUDView::volumeHUDView();
    view->setMode(mode);
    view->setProgress(shown);
    view->setEUVolumeLimit(euVolumeLimit_);
    view->setShowsProgress(audio()->currentRouteHasVolumeControl());
    view->setHeadphonesPresent(headphonesPresent());
    return view;
}

void VolumeControl::_presentVolumeHUDWithModeVolume(int mode, float shown)
{
    auto view = _volumeHUDViewWithModeVolume(mode, shown);
    // The caller that hides the HUD for a category asks after the one last shown.
    lastDisplayedCategory_ = lastEventCategory_;
    HTHUDController::sharedHUDController()->presentHUDViewAutoDismissWithDelay(view, mode == 3 ? 3.0 : 1.5);
}

std::shared_ptr<HTVolumeHUDView> VolumeControl::volumeHUDForCurrentCategory() const
{
    float current = 0;
    std::string category;
    if (!audio()->getActiveCategoryVolumeAndName(&current, &category))
        return nullptr;
    return _volumeHUDViewWithModeVolume(_volumeModeForCategory(category), current);
}

bool VolumeControl::_isVolumeHUDVisible() const
{
    return HTHUDController::sharedHUDController()->visibleHUDViewOfKind<HTVolumeHUDView>() != nullptr;
}

bool VolumeControl::_isVolumeHUDVisibleOrFading() const
{
    return std::dynamic_pointer_cast<HTVolumeHUDView>(HTHUDController::sharedHUDController()->visibleOrFadingHUDView()) !=
           nullptr;
}

void VolumeControl::hideVolumeHUDIfVisible()
{
    if (_isVolumeHUDVisible())
        HTHUDController::sharedHUDController()->hideHUDView();
}

// The EU limit

bool VolumeControl::_turnOnScreenIfNecessaryForEULimit(bool fromChange)
{
    if (!euDevice_ || euVolumeLimit_ == 1.0f)
        return false;
    if (!uiLocked() || !lockScreenIsInScreenOffMode() || caseIsEnabledAndLatched())
        return false;
    if (!(volumeUpButtonIsDown_ || volumeDownButtonIsDown_ || fromChange))
        return false;
    if (!HTVolumeHUDView::wouldShowAtLeastAYellowBlockForVolumeEuVolumeLimit(volume(), euVolumeLimit_))
        return false;
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(
        6, FNValue::dictionary({{HTUIUnlockOptionsTurnOnScreenFirstKey, true}}));
    return true;
}

void VolumeControl::sendEUVolumeLimitAcknowledgementIfNecessary()
{
    if (_isVolumeHUDVisibleOrFading() || (lastVolumeChangedWasBlocked_ && !hudHandledLastVolumeChange_))
        _userAcknowledgedEUEnforcement();
}

void VolumeControl::_userAcknowledgedEUEnforcement()
{
    if (!euVolumeLimitEnforced_ || euVolumeLimit_ >= 1.0f)
        return;
    if (volume() + volumeStepUp() <= euVolumeLimit_)
        return;
    FNLogDebug("Acknowledging I'm about to pass the EU Volume Limit");
    audio()->allowUserToExceedEUVolumeLimit();
}
