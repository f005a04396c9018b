/*
 * Switches the torch and separately manages the power of its hardware. Reports from the torch lead
 * to _updateState, which derives the on flag, the inoperative flag and the button state from the
 * device itself. Taps and lock notifications go through _enableTorch, which sets the level, while
 * warmup and cooldown only change whether the dark hardware stays powered. Power calls run on a
 * serial background queue, and the module's own state is handled on the main queue.
 */
#include "controlcenter/HTCCFlashlightSetting.h"

#include "capture/AQFlashlight.h"
#include "controlcenter/HTCCDuskmodeSetting.h"
#include "core/HTDeviceClass.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotification.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "hearthuiservices/HTUINotifications.h"
#include "lockscreen/HTDeviceLockController.h"

#include <cmath>
#include <limits>

namespace {

// The warm-up follows the start of the panel's presentation by this long.
constexpr double kHTCCFlashlightWarmupDelay = 0.2;

} // namespace

std::string HTCCFlashlightSetting::classDisplayName()
{
    return "Flashlight";
}

bool HTCCFlashlightSetting::isSupported(int /*section*/)
{
    return !HTDeviceIsTablet() && AQFlashlight::hasFlashlight();
}

HTCCFlashlightSetting::~HTCCFlashlightSetting()
{
    _tearDown();
}

void HTCCFlashlightSetting::activate()
{
    if (AQFlashlight::hasFlashlight()) {
        // A repeated activation keeps the existing torch, so the key path observers are added once
        // per torch object.
        if (!flashlight_) {
            flashlight_ = std::make_shared<AQFlashlight>();
            _observeFlashlight();
        }
        // Being serial, the queue carries out power-on and power-off requests in the order they
        // were made.
        if (!flashlightQueue_)
            flashlightQueue_ = FNQueue::serial("HTCCFlashlightSetting.AQFlashlight", FNQueue::global(FNQueuePriority::Background));
        // Earlier registrations are dropped first, so activating twice does not handle each
        // notification twice.
        _stopObserving();
        auto center = FNNotificationCenter::defaultCenter();
        center->addObserverForName(weak_from_this(), HTDeviceBlockStateDidChangeNotification, nullptr, nullptr,
                                   [this](const auto&) { _deviceBlockStateDidChangeNotification(); });
        center->addObserverForName(weak_from_this(), HTFeaturesShouldBeLockedForRemoteLockNotification, nullptr, nullptr,
                                   [this](const auto& note) { _featureLockStateDidChangeNotification(note->userInfo()); });
    } else {
        FNLogDebug("%s This device has no flashlight :(", "HTCCFlashlightSetting::activate");
    }
    _updateState();
    HTCCSettingModule::activate();
}

void HTCCFlashlightSetting::_observeFlashlight()
{
    std::weak_ptr<HTCCFlashlightSetting> weakSelf = std::static_pointer_cast<HTCCFlashlightSetting>(shared_from_this());
    // The torch reports from any thread; its state is read again on the main queue.
    auto observer = [weakSelf](const std::string&) {
        // One observer serves all three key paths: it ignores which one changed and has everything
        // read again, so several changes close together merely repeat the read.
        FNQueue::main()->async([weakSelf] {
            if (auto self = weakSelf.lock())
                self->_updateState();
        });
    };
    for (const char* keyPath : {"available", "overheated", "flashlightLevel"})
        keyPathObservations_.push_back(flashlight_->addObserverForKeyPath(keyPath, observer));
}

void HTCCFlashlightSetting::deactivate()
{
    HTCCSettingModule::deactivate();
    _tearDown();
}

void HTCCFlashlightSetting::_tearDown()
{
    _stopObserving();
    // A delayed warm-up must not fire once the torch and queue are gone, so it is cancelled before
    // they are released.
    if (pendingPowerUpdate_)
        pendingPowerUpdate_->cancel();
    pendingPowerUpdate_ = nullptr;
    flashlightQueue_ = nullptr;
    keyPathObservations_.clear();
    flashlight_ = nullptr;
    stayWarm_ = false;
}

// Acts only on a real change. When a lit torch goes dark, the power update that was held back
// while it was lit happens now: power is kept if stayWarm_ is set and dropped otherwise.
void HTCCFlashlightSetting::setFlashlightOn(bool on)
{
    if (flashlightOn_ == on)
        return;
    flashlightOn_ = on;
    _updateFlashlightPowerState();
}

void HTCCFlashlightSetting::_updateState()
{
    const float level = flashlight_ ? flashlight_->flashlightLevel() : 0;
    // A level smaller than float epsilon, about 0.00000012, counts as dark, which avoids an exact
    // comparison with zero. With no torch the level is 0 and the button becomes inoperative below.
    setFlashlightOn(std::fabs(level) >= std::numeric_limits<float>::epsilon());
    setInoperative(!flashlight_ || !flashlight_->isAvailable() || flashlight_->isOverheated());
    setEnabled(isFlashlightOn());
}

bool HTCCFlashlightSetting::_toggleState()
{
    return _enableTorch(!isEnabled());
}

// On success the button changes at once, while flashlightOn_ follows when the torch reports its
// new level. On failure the real state is read back, so the button does not show a change that did
// not happen.
bool HTCCFlashlightSetting::_enableTorch(bool on)
{
    const float level = on ? AQCaptureMaxAvailableTorchLevel() : 0.0f;
    std::string error;
    if (flashlight_ && flashlight_->setFlashlightLevelWithError(level, &error)) {
        setEnabled(on);
        return true;
    }
    FNLog("%s Unable to set torch level to %f: %@", "HTCCFlashlightSetting::_enableTorch", static_cast<double>(level),
          flashlight_ ? error : std::string("(null)"));
    _updateState();
    return false;
}

// Only the latest request counts: an earlier pending one is cancelled and the 0.2 second delay
// starts again. stayWarm_ is set immediately, so any power update in the meantime already aims for
// warm.
void HTCCFlashlightSetting::warmup()
{
    stayWarm_ = true;
    if (pendingPowerUpdate_)
        pendingPowerUpdate_->cancel();
    std::weak_ptr<HTCCFlashlightSetting> weakSelf = std::static_pointer_cast<HTCCFlashlightSetting>(shared_from_this());
    pendingPowerUpdate_ = FNQueue::main()->asyncAfter(kHTCCFlashlightWarmupDelay, [weakSelf] {
        if (auto self = weakSelf.lock())
            self->_updateFlashlightPowerState();
    });
}

// Takes effect without a delay and also cancels a warm-up still waiting. If it comes 0.1 seconds
// after warmup, the delayed power-on does not run.
void HTCCFlashlightSetting::cooldown()
{
    stayWarm_ = false;
    _updateFlashlightPowerState();
}

void HTCCFlashlightSetting::_updateFlashlightPowerState()
{
    if (pendingPowerUpdate_)
        pendingPowerUpdate_->cancel();
    pendingPowerUpdate_ = nullptr;
    // A lit torch is never powered down from here; power changes only while it is dark.
    if (!flashlight_ || !flashlightQueue_ || isFlashlightOn())
        return;
    // The queued block holds its own reference, so the torch outlives a teardown that happens
    // before the block has run.
    auto flashlight = flashlight_;
    if (stayWarm_) {
        flashlightQueue_->async([flashlight] {
            std::string error;
            if (!flashlight->turnPowerOnWithError(&error))
                FNLogDebug("%s Error powering on flashlight: %@", "HTCCFlashlightSetting::_updateFlashlightPowerState", error);
        });
    } else {
        flashlightQueue_->async([flashlight] { flashlight->turnPowerOff(); });
    }
}

void HTCCFlashlightSetting::_deviceBlockStateDidChangeNotification()
{
    // The notification tells only that the block state changed, so the controller is asked whether
    // the device is blocked now.
    if (isFlashlightOn() && HTDeviceLockController::sharedController()->isBlocked())
        _enableTorch(false);
}

void HTCCFlashlightSetting::_featureLockStateDidChangeNotification(const FNValue& userInfo)
{
    // The new lock state travels in the notification itself; a change to unlocked leaves the torch
    // alone.
    if (userInfo[kHTNotificationKeyState].boolValue() && isFlashlightOn())
        _enableTorch(false);
}

std::optional<std::string> HTCCFlashlightSetting::glyphNameForState(unsigned state) const
{
    // The enabled bit is masked out because state can carry other bits as well.
    return HTCCDuskmodeSetting::shortcutGlyphName((state & kHTCCButtonModuleStateEnabled) ? "ControlCenterGlyphFlashlightOn"
                                                                                          : "ControlCenterGlyphFlashlight");
}
