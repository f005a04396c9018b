#include "lockscreen-notifications/HTLockScreenNotificationListController.h"

#include "bulletins/HTBulletinSoundController.h"
#include "device/HTBacklightController.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"
#include "foundation/FNRunLoop.h"
#include "hearthfoundation/HTFLog.h"
#include "hearthui/HTAwayViewPluginController.h"
#include "lockscreen-notifications/HTAwayBulletinListItem.h"
#include "lockscreen/HTLockScreenActionContext.h"
#include "lockscreen/HTLockScreenActionContextFactory.h"
#include "lockscreen/HTLockScreenManager.h"
#include "postwall/POBulletin.h"
#include "power/PXPersistentTimer.h"

#include <algorithm>

namespace {

constexpr double kRealertSpacing = 120;
constexpr double kPocketQueryTimeout = 0.3;

// The pocket states in which the screen cannot be seen.
bool isScreenObscuredInPocketState(int state) { return state == kMOPocketStateInPocket || state == kMOPocketStateFaceDown; }

} // namespace

bool HTLockScreenNotificationListController::shouldTreatItemAsInert(const HTUIQuietModePlayability& item) const
{
    if (item.inertWhenLocked())
        return true;
    if (item.isCritical())
        return false;
    if (quietModeEnabled_ && !item.overridesQuietMode())
        return true;
    if (activePlugin_ && activePlugin_->notificationBehavior() == 0)
        return true;
    return HTLockScreenManager::sharedInstance()->isInLostMode();
}

bool HTLockScreenNotificationListController::shouldPlaySoundForItem(const HTUIQuietModePlayability& item) const
{
    return HTLockScreenManager::sharedInstance()->isUILocked() && !shouldTreatItemAsInert(item);
}

namespace {

// A bulletin's own answers to the alerting questions.
class HTBulletinPlayability : public HTUIQuietModePlayability {
public:
    explicit HTBulletinPlayability(const POBulletin& bulletin) : bulletin_(bulletin) {}
    bool inertWhenLocked() const override { return bulletin_.inertWhenLocked(); }
    bool isCritical() const override { return bulletin_.isCritical(); }
    bool overridesQuietMode() const override { return bulletin_.bulletinAlertShouldOverrideQuietMode(); }
    bool overridesPocketMode() const override { return bulletin_.overridesPocketMode(); }

private:
    const POBulletin& bulletin_;
};

} // namespace

void HTLockScreenNotificationListController::_playSoundForBulletinIfPossible(const std::shared_ptr<POBulletin>& bulletin)
{
    if (!bulletin)
        return;
    const HTBulletinPlayability playability(*bulletin);
    if (!shouldPlaySoundForItem(playability) || (isUsingBanners() && !bulletin->wantsFullscreenPresentation()))
        return;
    const auto backlight = HTBacklightController::sharedInstance();
    if (!backlight->screenIsOn() && notificationView_)
        notificationView_->scrollToTopOfListAnimated(false);
    turnOnScreenIfNecessaryForItemWithCompletion(playability, [bulletin] {
        if (const auto sounds = HTBulletinSoundController::sharedInstance())
            sounds->playSoundForBulletin(bulletin);
    });
}

bool HTLockScreenNotificationListController::_shouldDeterminePocketState() const
{
    const auto backlight = HTBacklightController::sharedInstanceIfExists();
    return _isPocketDetectionEnabled() && backlight && !backlight->screenIsOn();
}

void HTLockScreenNotificationListController::_shouldTurnOnScreenForItemWithResult(const HTUIQuietModePlayability& item,
                                                                                    std::function<void(int)> result)
{
    if (_isSmartCoverClosed() || shouldTreatItemAsInert(item)) {
        result(0);
        return;
    }
    if (item.overridesPocketMode() || !_shouldDeterminePocketState()) {
        result(1);
        return;
    }
    HTFLog("PocketStateManager: query state");
    pocketStateManager_->queryStateOntoQueueAndMonitorForWithTimeoutAndHandler(
        FNQueue::main(), HTBacklightController::defaultLockScreenDimIntervalWhenNotificationsPresent(), kPocketQueryTimeout,
        [result](int state, bool) {
            HTFLog("PocketStateManager: query responded with state: %ld", static_cast<long>(state));
            result(isScreenObscuredInPocketState(state) ? 2 : 1);
        });
}

void HTLockScreenNotificationListController::turnOnScreenIfNecessaryForItemWithCompletion(const HTUIQuietModePlayability& item,
                                                                                          std::function<void()> completion)
{
    std::weak_ptr<HTLockScreenNotificationListController> weakSelf =
        std::static_pointer_cast<HTLockScreenNotificationListController>(PWViewController::shared_from_this());
    _shouldTurnOnScreenForItemWithResult(item, [weakSelf, completion](int decision) {
        if (const auto self = weakSelf.lock()) {
            if (decision == 1)
                self->_turnOnScreen();
            else if (decision == 2)
                self->_turnOnScreenForOutOfPocketEventBeforeTimeInterval(
                    HTBacklightController::defaultLockScreenDimIntervalWhenNotificationsPresent());
        }
        if (completion)
            completion();
    });
}

void HTLockScreenNotificationListController::_turnOnScreen()
{
    const auto backlight = HTBacklightController::sharedInstance();
    const bool wasOn = backlight->screenIsOn();
    FNValue::Dictionary options{{HTUIUnlockOptionsTurnOnScreenFirstKey, FNValue(true)}};
    if (!wasOn)
        options[HTUIUnlockOptionsStartFadeInAnimation] = FNValue(true);
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(10, FNValue(options));
    backlight->resetLockScreenIdleTimerWithDuration(HTBacklightController::defaultLockScreenDimIntervalWhenNotificationsPresent());
}

void HTLockScreenNotificationListController::_turnOnScreenForOutOfPocketEventBeforeTimeInterval(double interval)
{
    HTFLog("PocketStateManager: turn on screen for out of pocket event before %lf", interval);
    turnOnScreenForOutOfPocketEvent_ = true;
    _createPowerAssertion();
    if (outOfPocketCancellation_)
        outOfPocketCancellation_->cancel();
    std::weak_ptr<HTLockScreenNotificationListController> weakSelf =
        std::static_pointer_cast<HTLockScreenNotificationListController>(PWViewController::shared_from_this());
    outOfPocketCancellation_ = FNQueue::main()->asyncAfter(interval, [weakSelf] {
        if (const auto self = weakSelf.lock())
            self->_cancelTurnOnScreenForOutOfPocketEvents();
    });
}

void HTLockScreenNotificationListController::pocketStateManagerDidUpdateState(MOPocketStateManager&, int state)
{
    HTFLog("pocketStateManager:didUpdateState:%ld", static_cast<long>(state));
    if (isScreenObscuredInPocketState(state))
        return;
    std::weak_ptr<HTLockScreenNotificationListController> weakSelf =
        std::static_pointer_cast<HTLockScreenNotificationListController>(PWViewController::shared_from_this());
    FNQueue::main()->async([weakSelf] {
        if (const auto self = weakSelf.lock())
            self->_turnOnScreenForOutOfPocketEventIfNecessary();
    });
}

void HTLockScreenNotificationListController::_turnOnScreenForOutOfPocketEventIfNecessary()
{
    if (!turnOnScreenForOutOfPocketEvent_)
        return;
    HTFLog("PocketStateManager: turn on screen for out of pocket event");
    _turnOnScreen();
    _cancelTurnOnScreenForOutOfPocketEvents();
    if (outOfPocketCancellation_)
        outOfPocketCancellation_->cancel();
    outOfPocketCancellation_.reset();
}

void HTLockScreenNotificationListController::_cancelTurnOnScreenForOutOfPocketEvents()
{
    _releasePowerAssertion();
    turnOnScreenForOutOfPocketEvent_ = false;
}

void HTLockScreenNotificationListController::_createPowerAssertion()
{
    if (powerAssertionID_ != 0)
        return;
    static int counter = 0;
    HTFLog("%s - About to take out a power assertion so we keep the device awake while we wait to see if it is removed from the pocket",
           __func__);
    const std::string name = FNFormat("com.varnel.hearth.pocketNotification.%d", ++counter);
    const FNValue properties = FNValue::dictionary({{"AssertType", FNValue(kPMSAssertionTypeNoIdleSleep)},
                                                    {"AssertLevel", FNValue(kPMSAssertionLevelOn)},
                                                    {"AssertName", FNValue(name)}});
    PMSAssertionID identifier = 0;
    const int result = PMSAssertionCreateWithProperties(properties, &identifier);
    if (result != 0 || identifier == 0) {
        FNLog("%s - Unable to take power assertion with name %@ - returned %#x", __func__, name, static_cast<unsigned>(result));
        powerAssertionID_ = 0;
        return;
    }
    powerAssertionID_ = identifier;
    powerAssertionName_ = name;
}

void HTLockScreenNotificationListController::_releasePowerAssertion()
{
    if (powerAssertionID_ == 0)
        return;
    HTFLog("%s - Releasing power assertion: %@", __func__, powerAssertionName_.value_or("(null)"));
    PMSAssertionRelease(powerAssertionID_);
    powerAssertionID_ = 0;
    powerAssertionName_.reset();
}

void HTLockScreenNotificationListController::_enablePocketDetection()
{
    if (pocketStateManager_ || !MOPocketStateManager::isPocketStateAvailable())
        return;
    HTFLog("PocketStateManager: enable pocket detection");
    pocketStateManager_ = std::make_shared<MOPocketStateManager>();
    pocketStateManager_->setDelegate(std::static_pointer_cast<HTLockScreenNotificationListController>(PWViewController::shared_from_this()));
}

void HTLockScreenNotificationListController::_disablePocketDetection()
{
    if (!pocketStateManager_)
        return;
    HTFLog("PocketStateManager: disable pocket detection");
    pocketStateManager_->setDelegate(nullptr);
    pocketStateManager_.reset();
}

void HTLockScreenNotificationListController::_scheduleRealerts(const std::shared_ptr<POBulletin>& bulletin)
{
    if (!bulletin || !HTLockScreenManager::sharedInstance()->isUILocked() || isUsingBanners() || bulletin->realertCount() == 0)
        return;
    _killRealerts(nullptr);
    std::weak_ptr<HTLockScreenNotificationListController> weakSelf =
        std::static_pointer_cast<HTLockScreenNotificationListController>(PWViewController::shared_from_this());
    for (long k = 1; k <= bulletin->realertCount(); ++k) {
        auto timer = std::make_shared<PXPersistentTimer>(
            FNDate::now().dateByAddingTimeInterval(kRealertSpacing * static_cast<double>(k)),
            FNFormat("com.varnel.hearth.awaylist.realert-%ld", k), FNValue(bulletin->bulletinID()), [weakSelf](PXPersistentTimer& fired) {
                if (const auto self = weakSelf.lock())
                    self->_realertTimerFired(fired);
            });
        timer->setUserVisible(true);
        timer->setMinimumEarlyFireProportion(1.0);
        timer->scheduleInRunLoop(FNRunLoop::current());
        realertTimers_.push_back(std::move(timer));
    }
}

void HTLockScreenNotificationListController::_realertTimerFired(PXPersistentTimer& timer)
{
    const auto manager = HTLockScreenManager::sharedInstance();
    if (!manager->isUILocked() || manager->isInLostMode())
        return;
    const std::string bulletinID = timer.userInfo().stringValue();
    std::erase_if(realertTimers_, [&timer](const auto& held) { return held.get() == &timer; });
    for (const auto& item : listItems_)
        if (const auto group = std::dynamic_pointer_cast<HTAwayBulletinListItem>(item))
            if (const auto bulletin = group->bulletinWithID(bulletinID)) {
                _playSoundForBulletinIfPossible(bulletin);
                return;
            }
}

void HTLockScreenNotificationListController::_killRealerts(const std::shared_ptr<POBulletin>& bulletin)
{
    if (bulletin && (realertTimers_.empty() || realertTimers_.back()->userInfo().stringValue() != bulletin->bulletinID()))
        return;
    for (const auto& timer : realertTimers_)
        timer->invalidate();
    realertTimers_.clear();
}

std::shared_ptr<POBulletin> HTLockScreenNotificationListController::_firstBulletin() const
{
    const auto group = listItems_.empty() ? nullptr : std::dynamic_pointer_cast<HTAwayBulletinListItem>(listItems_.front());
    return group ? group->activeBulletin() : nullptr;
}

bool HTLockScreenNotificationListController::_firstBulletinHasRaiseAction() const
{
    const auto bulletin = _firstBulletin();
    return bulletin && bulletin->ht_supportsRaiseAction();
}

void HTLockScreenNotificationListController::_updateMotionGestureObservation()
{
    const auto gestures = HTMotionGestureController::sharedInstance();
    const auto me = std::static_pointer_cast<HTLockScreenNotificationListController>(PWViewController::shared_from_this());
    const bool observe = notificationView_ && _firstBulletinHasRaiseAction();
    if (observe && !observingRaise_)
        gestures->addGestureObserver(me);
    else if (!observe && observingRaise_)
        gestures->removeGestureObserver(me);
    observingRaise_ = observe;
}

void HTLockScreenNotificationListController::didReceiveRaiseGesture()
{
    if (!_firstBulletinHasRaiseAction())
        return;
    const auto bulletin = _firstBulletin();
    const auto context = HTLockScreenActionContextFactory::sharedInstance()->lockScreenActionContextForBulletinActionOriginPluginActionsAllowedContextCompletion(
        bulletin, bulletin->raiseAction(), 4, true, nullptr, nullptr);
    handleLockScreenActionWithContext(context);
}
