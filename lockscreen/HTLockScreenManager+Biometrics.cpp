#include "lockscreen/HTLockScreenManager.h"

#include "assistant/HTAssistantController.h"
#include "assistant/HTVoiceControlController.h"
#include "bulletins/HTBannerController.h"
#include "controlcenter/HTControlCenterController.h"
#include "core/HTCommon.h"
#include "core/Hearth.h"
#include "device/HTBacklightController.h"
#include "foundation/FNBundle.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthuiservices/HTUINotifications.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "lockscreen/HTPasscodeLockDisableAssertion.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "payments/PYPaymentService.h"

#include <memory>

namespace {

constexpr int kBiometricsUnlockSource = 15;
constexpr const char* kBiometricsAssertionIdentifier = "Bio UI unlock attempt";

bool biometricsScreenIsOn()
{
    auto backlight = HTBacklightController::sharedInstanceIfExists();
    return backlight && backlight->screenIsOn();
}

void biometricsSetMatchMode(int mode)
{
    HTUIBiometricEventMonitor::sharedInstance()->setMatchMode(mode);
}

bool biometricsCentreIsVisible()
{
    auto controlCenter = HTControlCenterController::sharedInstanceIfExists();
    auto notificationCenter = HTNotificationCenterController::sharedInstanceIfExists();
    return (controlCenter && controlCenter->isVisible()) || (notificationCenter && notificationCenter->isVisible());
}

// Runs the block once the home button is up (at once without the application object).
void biometricsWhenMenuButtonIsUp(std::function<void()> block)
{
    if (auto hearth = Hearth::sharedApplicationIfExists())
        hearth->performWhenMenuButtonIsUpUsingBlock(std::move(block));
    else
        block();
}

} // namespace

void HTLockScreenManager::setBioUnlockingDisabledForRequester(bool disabled, const std::string& requester)
{
    if (disabled)
        bioUnlockingDisabledRequesters_.insert(requester);
    else
        bioUnlockingDisabledRequesters_.erase(requester);
}

void HTLockScreenManager::biometricEventMonitorHandleBiometricEvent(const std::shared_ptr<HTUIBiometricEventMonitor>&,
                                                                    unsigned event)
{
    const bool screenOn = biometricsScreenIsOn();
    if (screenOn && uiLocked_)
        if (auto backlight = HTBacklightController::sharedInstanceIfExists())
            backlight->resetLockScreenIdleTimer();
    auto controller = lockScreenViewControllerIfExists();
    if (event == HTUIBiometricEventFingerOn) {
        if (screenOn && !presentingPaycardInterface_) {
            if (PYPaymentService::contactlessInterfaceCanBePresentedFromSource(0)) {
                prearmTrigger_->fingerOn();
            } else {
                FNLogDebug("HTPaycardPrearmTrigger: CONSUME - DONT CARE ON FINGERON");
                biometricsSetMatchMode(1);
            }
        }
        FNNotificationCenter::defaultCenter()->postNotificationName(HTBiometricEventTimestampNotificationFingerOn, nullptr,
                                                                    FNValue::dictionary({{HTBiometricEventScreenIsOnKey, screenOn}}));
    } else if (event >= 5 && event <= 8) {
        if (controller)
            controller->setPasscodeLockVisibleAnimated(true, screenOn);
    } else if (event >= 9 && event <= 11) {
        if (failedPlinthUnlockAttempts_ >= 2) {
            if (controller && !biometricsCentreIsVisible())
                controller->setPasscodeLockVisibleAnimated(true, true);
            return;
        }
        // Without a passcode lock a failed match is not the user's business.
        if (!HTDeviceLockController::sharedController()->isPasscodeLocked())
            return;
        const int failures = ++failedPlinthUnlockAttempts_;
        std::weak_ptr<HTLockScreenViewController> weakController = HTSafeCast<HTLockScreenViewController>(controller);
        biometricsWhenMenuButtonIsUp([weakController, failures] {
            auto shown = weakController.lock();
            if (shown && (failures == 1 || failures == 2))
                shown->shakeSlideToUnlockTextWithCustomText(
                    FNBundle::mainBundle()->localizedStringForKeyValueTable("AWAY_LOCK_TRY_AGAIN", std::nullopt, "Hearth"));
        });
    } else if (event == HTUIBiometricEventIdentityMatch) {
        FNLogDebug("HTPaycardPrearmTrigger: IDENTITY MATCH");
        if (!prearmTrigger_->isTrackingUserInput() && !presentingPaycardInterface_) {
            FNLogDebug("HTPaycardPrearmTrigger: CONSUME - LATE IDENTITY MATCH");
            biometricsSetMatchMode(1);
        } else {
            didMatchBeforeTriggerTimeout_ = true;
        }
    }
}

void HTLockScreenManager::_bioAuthenticated()
{
    if (!bioUnlockingDisabledRequesters_.empty()) {
        std::string requesters;
        for (const std::string& requester : bioUnlockingDisabledRequesters_)
            requesters += (requesters.empty() ? "" : ", ") + requester;
        FNLog("Not bioUnlocking because it is disabled by: %@", requesters);
        return;
    }
    bioAuthenticatedWhileMenuButtonDown_ = true;
    failedPlinthUnlockAttempts_ = 0;
    std::weak_ptr<HTLockScreenManager> weakSelf = std::static_pointer_cast<HTLockScreenManager>(shared_from_this());
    biometricsWhenMenuButtonIsUp([weakSelf] {
        auto self = weakSelf.lock();
        if (!self)
            return;
        self->bioAuthenticatedWhileMenuButtonDown_ = false;
        // What voice control or the assistant shows over the lock screen is not an unlock: while
        // voice control listens the passcode lock takes effect at once.
        if (HTVoiceControlController::isVoiceControlVisible()) {
            HTDeviceLockController::sharedController()->enablePasscodeLockImmediatelyIfNecessary();
            return;
        }
        if (HTAssistantController::isAssistantVisible())
            return;
        FNNotificationCenter::defaultCenter()->postNotificationName(HTBiometricEventTimestampNotificationKeybagUnlock);
        auto unlock = [weakSelf] {
            auto manager = weakSelf.lock();
            if (!manager)
                return;
            auto attempt = std::make_shared<HTPasscodeLockDisableAssertion>(kBiometricsAssertionIdentifier, 2);
            manager->unlockUIFromSourceWithOptions(kBiometricsUnlockSource, FNValue());
            attempt->invalidate();
        };
        if (auto controller = self->lockScreenViewControllerIfExists())
            controller->prepareForPlinthUnlockWithCompletion(unlock);
        else
            unlock();
    });
}

void HTLockScreenManager::_lockScreenDimmed()
{
    failedPlinthUnlockAttempts_ = 0;
    presentingPaycardInterface_ = false;
    justDismissedPaycardInterface_ = false;
    FNLogDebug("HTPaycardPrearmTrigger: MATCH - DIMMED");
    biometricsSetMatchMode(0);
    if (auto banners = HTBannerController::sharedInstanceIfExists())
        banners->dismissBannerWithAnimationReason(false, HTBannerDismissReasonLock);
}
