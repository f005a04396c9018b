#include "statusbar/HTStatusBarStateAggregator.h"

#include "assistant/HTAssistantController.h"
#include "core/HTDefaults.h"
#include "core/HTNotifications.h"
#include "core/HTStatusBarishLogger.h"
#include "core/Hearth.h"
#include "device/HTBacklightController.h"
#include "device/HTBluetoothController.h"
#include "device/HTDateTimeController.h"
#include "device/HTOrientationLockManager.h"
#include "device/HTPowerNotifications.h"
#include "device/HTThermalController.h"
#include "device/HTWiFiManager.h"
#include "bulletins/HTBulletinSoundController.h"
#include "car/HTAurigaScreenManager.h"
#include "foundation/FNAssert.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNClock.h"
#include "foundation/FNDateFormatter.h"
#include "foundation/FNLocale.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNTimeZone.h"
#include "foundation/FNTimer.h"
#include "groundwork/GWCommon.h"
#include "foundation/FCNotifyCenter.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "hearthui/HTUIPluginController.h"
#include "location/LQLocationManager.h"
#include "login/HTUserSessionController.h"
#include "power/BYBatteryDeviceController.h"
#include "telephony/HTTelephonyManager.h"
#include "applications/HTApplication.h"
#include "toolkit/PWApplication.h"

#include <cmath>

namespace {

constexpr const char* kBatteryHandlerIdentifier = "StatusBarStateAggregatorBatteryHandler";

FNProcessWide<HTStatusBarStateAggregator>& sharedAggregator()
{
    static FNProcessWide<HTStatusBarStateAggregator> shared([] {
        auto aggregator = std::make_shared<HTStatusBarStateAggregator>();
        aggregator->_registerForNotifications();
        return aggregator;
    });
    return shared;
}

// Observers are told from a snapshot; changing them, or the blocks, while telling them is a
// programming error.
void refuseWhileNotifying(bool notifying, const char* operation)
{
    if (notifying)
        FNRaiseInternalInconsistency(FNFormat("calls to %s are not allowed from within observer notifications",
                                              FNFormat("-[HTStatusBarStateAggregator %s]", operation)));
}

} // namespace

std::shared_ptr<HTStatusBarStateAggregator> HTStatusBarStateAggregator::sharedInstance()
{
    return sharedAggregator().get();
}

std::shared_ptr<HTStatusBarStateAggregator> HTStatusBarStateAggregator::sharedInstanceIfExists()
{
    return sharedAggregator().getIfMade();
}

HTStatusBarStateAggregator::HTStatusBarStateAggregator()
{
    if (PWApplication::userInterfaceLayoutDirection() == 1)
        data_.bitsC |= kPWStatusBarBitDeviceIsRTL;

    const FNValue codes = HTDefaults::localDefaults()->statusBarDefaults()->countryCodesShowingEmergencyOnlyStatus();
    if (const auto* list = codes.asArray()) {
        for (const FNValue& code : *list)
            if (const auto text = code.asString())
                countryCodesShowingEmergencyOnlyStatus_.emplace_back(*text);
        HTStatusBarishLogger::sharedInstance()->logAtLevel(
            3, "HTStatusBarishLog",
            FNFormat("overriding _countryCodesShowingEmergencyOnlyStatus from prefs to be -> %@", codes));
    } else {
        countryCodesShowingEmergencyOnlyStatus_ = {"au"};
    }
}

HTStatusBarStateAggregator::~HTStatusBarStateAggregator()
{
    if (auto controller = HTDateTimeController::sharedInstanceIfExists())
        controller->removeObserver(this);
    BYBatteryDeviceController::sharedInstance()->removeDeviceChangeHandlerWithIdentifier(kBatteryHandlerIdentifier);
    if (locationNotifyToken_)
        FCNotifyCenter::sharedInstance()->cancel(*locationNotifyToken_);
    _stopTimeItemTimer();
}

void HTStatusBarStateAggregator::observe(const char* name, std::function<void()> handler)
{
    observations_.push_back(FNNotificationCenter::defaultCenter()->addObserverForName(
        name, nullptr, nullptr, [handler = std::move(handler)](const std::shared_ptr<FNNotification>&) { handler(); }));
}

void HTStatusBarStateAggregator::inBlock(const std::function<void()>& body)
{
    beginCoalescentBlock();
    body();
    endCoalescentBlock();
}

// Coalescing.

void HTStatusBarStateAggregator::beginCoalescentBlock()
{
    refuseWhileNotifying(notifyingPostObservers_, "beginCoalescentBlock");
    if (coalescentBlockDepth_++ == 0)
        postObservers_.forEach([this](const auto& observer) { observer->statusBarStateAggregatorDidStartPost(*this); });
}

void HTStatusBarStateAggregator::endCoalescentBlock()
{
    refuseWhileNotifying(notifyingPostObservers_, "endCoalescentBlock");
    if (coalescentBlockDepth_ == 0)
        FNRaiseInternalInconsistency(FNFormat("unbalanced call to %s", "-[HTStatusBarStateAggregator endCoalescentBlock]"));
    if (--coalescentBlockDepth_ != 0)
        return;
    notifyingPostObservers_ = true;
    try {
        postObservers_.forEach([this](const auto& observer) {
            for (int item = 0; item < kHTStatusBarItemCount; ++item)
                if (itemPostState_[item] != 0)
                    observer->statusBarStateAggregatorDidVisitItemWithUpdatesToData(*this, item, itemPostState_[item] == 3,
                                                                                    data_);
            if (nonItemDataChanged_)
                observer->statusBarStateAggregatorDidUpdateNonItemData(*this, data_);
            observer->statusBarStateAggregatorDidFinishPostWithDataActions(*this, data_, actions_);
        });
    } catch (...) {
        notifyingPostObservers_ = false;
        throw;
    }
    itemPostState_.fill(0);
    nonItemDataChanged_ = false;
    actions_ = 0;
    notifyingPostObservers_ = false;
}

void HTStatusBarStateAggregator::addPostingObserver(const std::shared_ptr<HTStatusBarStateAggregatorPosting>& observer)
{
    refuseWhileNotifying(notifyingPostObservers_, "addPostingObserver:");
    if (!observer || postObservers_.contains(observer))
        return;
    postObservers_.add(observer);
    if (hasPostedOnce_) {
        observer->statusBarStateAggregatorDidStartPost(*this);
        for (int item = 0; item < kHTStatusBarItemCount; ++item)
            observer->statusBarStateAggregatorDidVisitItemWithUpdatesToData(*this, item, true, data_);
        observer->statusBarStateAggregatorDidUpdateNonItemData(*this, data_);
        if (coalescentBlockDepth_ == 0)
            observer->statusBarStateAggregatorDidFinishPostWithDataActions(*this, data_, actions_);
        return;
    }
    if (coalescentBlockDepth_ > 0)
        observer->statusBarStateAggregatorDidStartPost(*this);
    // The first observer: build the whole record, posted once when this block closes.
    beginCoalescentBlock();
    _resetTimeItemFormatter();
    for (int item = 0; item < kHTStatusBarItemCount; ++item) {
        updateStatusBarItem(item);
        _notifyItemChanged(item);
    }
    _updateTetheringState();
    hasPostedOnce_ = true;
    endCoalescentBlock();
}

void HTStatusBarStateAggregator::removePostingObserver(const std::shared_ptr<HTStatusBarStateAggregatorPosting>& observer)
{
    refuseWhileNotifying(notifyingPostObservers_, "removePostingObserver:");
    postObservers_.remove(observer);
}

// Recording primitives.

void HTStatusBarStateAggregator::_postItemWithState(int item, std::uint32_t state)
{
    if (item < 0 || item >= kHTStatusBarItemCount)
        return;
    inBlock([&] { itemPostState_[item] |= state; });
}

bool HTStatusBarStateAggregator::_setItemEnabled(int item, bool enabled)
{
    if (item < 0 || item >= kHTStatusBarItemCount)
        return false;
    const std::int8_t value = enabled ? 1 : 0;
    const bool changed = data_.itemIsEnabled[item] != value;
    data_.itemIsEnabled[item] = value;
    _postItemWithState(item, changed ? 3 : 1);
    if (changed)
        HTStatusBarishLogger::sharedInstance()->logAtLevel(
            3, "HTStatusBarishLog", FNFormat("%@abling %@", enabled ? "en" : "dis", HTStatusBarItemName(item)));
    return changed;
}

void HTStatusBarStateAggregator::_notifyItemChanged(int item) { _postItemWithState(item, 3); }

void HTStatusBarStateAggregator::_notifyNonItemDataChanged()
{
    inBlock([&] { nonItemDataChanged_ = true; });
}

void HTStatusBarStateAggregator::_requestActions(std::uint32_t actions)
{
    if ((actions & ~actions_) == 0)
        return;
    inBlock([&] { actions_ |= actions; });
}

void HTStatusBarStateAggregator::writeMarked(int item, bool changed)
{
    if (changed)
        _notifyItemChanged(item);
}

// State set by other subsystems.

void HTStatusBarStateAggregator::_tickRefCountUpWithTransitionBlock(int& count, bool up,
                                                                    const std::function<void(bool)>& transition)
{
    if (up) {
        if (count++ == 0)
            transition(true);
    } else if (count > 0) {
        if (count-- == 1)
            transition(false);
    }
}

void HTStatusBarStateAggregator::setShowsOverridesForRecording(bool flag)
{
    _tickRefCountUpWithTransitionBlock(showsRecordingOverrides_, flag, [this](bool) {
        inBlock([this] {
            timeItemDateFormatter_.reset();
            _resetTimeItemFormatter();
            updateStatusBarItem(kHTStatusBarItemSignalStrength);
            updateStatusBarItem(kHTStatusBarItemService);
            updateStatusBarItem(kHTStatusBarItemDataNetwork);
            // Without the overrides the level comes from the battery again, not from the
            // demonstration's full one still in the record.
            if (showsRecordingOverrides())
                _updateBatteryItems(nullptr);
            else
                _updateAllInternalBatteryItems();
        });
    });
}

void HTStatusBarStateAggregator::setShowsActivityIndicatorEverywhere(bool flag)
{
    _tickRefCountUpWithTransitionBlock(activityIndicatorEverywhereCount_, flag,
                                       [this](bool) { updateStatusBarItem(kHTStatusBarItemActivity); });
}

void HTStatusBarStateAggregator::setShowsSyncActivityIndicator(bool flag)
{
    _tickRefCountUpWithTransitionBlock(syncActivityIndicatorCount_, flag,
                                       [this](bool) { updateStatusBarItem(kHTStatusBarItemActivity); });
}

void HTStatusBarStateAggregator::setShowsActivityIndicatorOnHomeScreen(bool flag)
{
    showsActivityIndicatorOnHomeScreen_ = flag;
    updateStatusBarItem(kHTStatusBarItemActivity);
}

void HTStatusBarStateAggregator::setAlarmEnabled(bool flag)
{
    alarmEnabled_ = flag;
    updateStatusBarItem(kHTStatusBarItemAlarm);
}

void HTStatusBarStateAggregator::setUserNameOverride(const std::optional<std::string>& name)
{
    overridePersonName_ = name;
    updateStatusBarItem(kHTStatusBarItemPersonName);
}

void HTStatusBarStateAggregator::sendStatusBarActions(std::uint32_t actions) { _requestActions(actions); }

std::shared_ptr<HTUserSessionController> HTStatusBarStateAggregator::_userSessionController()
{
    auto controller = lazyUserSessionController_.lock();
    if (!controller)
        if (auto hearth = std::dynamic_pointer_cast<Hearth>(PWApplication::sharedApplication()))
            lazyUserSessionController_ = controller = hearth->userSessionController();
    return controller;
}

void HTStatusBarStateAggregator::_setUserSessionController(std::shared_ptr<HTUserSessionController> controller)
{
    lazyUserSessionController_ = std::move(controller);
}

void HTStatusBarStateAggregator::updateStatusBarItem(int item)
{
    beginCoalescentBlock();
    switch (item) {
    case kHTStatusBarItemTime: _updateTimeItems(); break;
    case kHTStatusBarItemQuietMode: _updateQuietModeItem(); break;
    case kHTStatusBarItemAirplaneMode: _updateAirplaneMode(); break;
    case kHTStatusBarItemSignalStrength: _updateSignalStrengthItem(); break;
    case kHTStatusBarItemService: _updateServiceItem(); break;
    case kHTStatusBarItemPersonName: _updatePersonNameItem(); break;
    case kHTStatusBarItemDataNetwork: _updateDataNetworkItem(); break;
    case kHTStatusBarItemBattery:
    case kHTStatusBarItemBatteryPercent:
    case kHTStatusBarItemNotCharging: _updateBatteryItems(nullptr); break;
    case kHTStatusBarItemBluetoothBattery: _updateBluetoothBatteryItem(); break;
    case kHTStatusBarItemBluetooth: _updateBluetoothItem(); break;
    case kHTStatusBarItemTTY: _updateTTYItem(); break;
    case kHTStatusBarItemAlarm: _updateAlarmItem(); break;
    case 15:
    case 19:
    case 28: break;
    case kHTStatusBarItemLocation: _updateLocationItem(); break;
    case kHTStatusBarItemRotationLock: _updateRotationLockItem(); break;
    case kHTStatusBarItemSkycast: _updateSkycastItem(); break;
    case kHTStatusBarItemAssistant: _updateAssistantItem(); break;
    case kHTStatusBarItemAutocast: _updateAutocastItem(); break;
    case kHTStatusBarItemVPN: _updateVPNItem(); break;
    case kHTStatusBarItemCallForwarding: _updateCallForwardingItem(); break;
    case kHTStatusBarItemActivity: _updateActivityItem(); break;
    case kHTStatusBarItemThermalColor: _updateThermalColorItem(); break;
    default:
        HTStatusBarishLogger::sharedInstance()->logAtLevel(
            3, "HTStatusBarishLog",
            FNFormat("*** %s cannot update unknown status bar item (%i)",
                     "-[HTStatusBarStateAggregator updateStatusBarItem:]", item));
        break;
    }
    endCoalescentBlock();
}

// Time.

void HTStatusBarStateAggregator::_resetTimeItemFormatter()
{
    const auto locale = FNLocale::currentLocale();
    // Our formatter keeps the zone it was made with, so a change of zone makes a new one too.
    const auto zone = showsRecordingOverrides() ? FNTimeZone::timeZoneWithName("GMT") : FNTimeZone::systemTimeZone();
    if (!timeItemDateFormatter_ || !timeItemDateFormatter_->locale() ||
        timeItemDateFormatter_->locale()->identifier() != locale->identifier() ||
        timeItemDateFormatter_->timeZone()->name() != zone->name()) {
        auto formatter = std::make_shared<FNDateFormatter>();
        formatter->setTimeZone(zone);
        formatter->setLocale(locale);
        formatter->setDateStyle(FNDateFormatterStyle::None);
        formatter->setTimeStyle(FNDateFormatterStyle::Short);
        timeItemDateFormatter_ = std::move(formatter);
    }
    _restartTimeItemTimer();
}

void HTStatusBarStateAggregator::_restartTimeItemTimer()
{
    inBlock([this] { _updateTimeItems(); });
    _stopTimeItemTimer();
    if (showsRecordingOverrides() || HTDateTimeController::sharedInstance()->overrideDate())
        return;
    std::weak_ptr<HTStatusBarStateAggregator> weakSelf =
        std::static_pointer_cast<HTStatusBarStateAggregator>(shared_from_this());
    timeItemTimer_ = FNTimer::timerWithTimeIntervalRepeatsBlock(GWTimeUntilNextClockMinute(), false, [weakSelf](FNTimer&) {
        if (auto self = weakSelf.lock())
            self->_restartTimeItemTimer();
    });
    FNRunLoop::current()->addTimerForMode(timeItemTimer_, kFNRunLoopCommonModes);
}

void HTStatusBarStateAggregator::_stopTimeItemTimer()
{
    if (auto timer = std::exchange(timeItemTimer_, nullptr))
        timer->invalidate();
}

void HTStatusBarStateAggregator::_updateTimeItems()
{
    if (!timeItemDateFormatter_)
        _resetTimeItemFormatter();
    const FNDate date = showsRecordingOverrides() ? FNDate::withTimeIntervalSince1970(37800)
                                                  : HTDateTimeController::sharedInstance()->currentDate();
    const std::string text = timeItemDateFormatter_->stringFromDate(date);
    _setItemEnabled(kHTStatusBarItemTime, true);
    if (text == timeItemTimeString_)
        return;
    timeItemTimeString_ = text;
    // A text too long for the field clears it (an old time must not stay shown) and is a change.
    PWStatusBarWriteText(data_.timeString, text);
    _notifyItemChanged(kHTStatusBarItemTime);
}

void HTStatusBarStateAggregator::controllerDidChangeOverrideDateFromDate(HTDateTimeController& controller,
                                                                         const std::optional<FNDate>&)
{
    if (controller.overrideDate()) {
        _stopTimeItemTimer();
        updateStatusBarItem(kHTStatusBarItemTime);
    } else {
        _restartTimeItemTimer();
    }
}

// Location.

void HTStatusBarStateAggregator::_buildLocationState()
{
    if (locationNotifyToken_)
        return;
    std::weak_ptr<HTStatusBarStateAggregator> weakSelf =
        std::static_pointer_cast<HTStatusBarStateAggregator>(shared_from_this());
    locationNotifyToken_ = FCNotifyCenter::sharedInstance()->registerDispatch(
        kLQShouldDisplayStatusBarIconChangedNotification, FNQueue::main(), [weakSelf](int) {
            FNQueue::main()->async([weakSelf] {
                if (auto self = weakSelf.lock())
                    self->_updateLocationState();
            });
        });
    _updateLocationState();
}

void HTStatusBarStateAggregator::_updateLocationState()
{
    const int before = locationStatusBarIconType_;
    std::weak_ptr<HTStatusBarStateAggregator> weakSelf =
        std::static_pointer_cast<HTStatusBarStateAggregator>(shared_from_this());
    // The service's answer may take a while; the main thread does not wait for it.
    FNQueue::global()->async([weakSelf, before] {
        const int state = LQGetStatusBarIconState();
        FNQueue::main()->async([weakSelf, before, state] {
            auto self = weakSelf.lock();
            if (!self)
                return;
            self->locationStatusBarIconType_ = state;
            if (state != before)
                self->updateStatusBarItem(kHTStatusBarItemLocation);
        });
    });
}

// Registration.

void HTStatusBarStateAggregator::_registerForNotifications()
{
    auto item = [this](int index) { return [this, index] { updateStatusBarItem(index); }; };
    auto block = [this](std::function<void()> body) { return [this, body = std::move(body)] { inBlock(body); }; };

    observe("HTBootCompleteNotification", [this] {
        _buildLocationState();
        _updatePersonNameItem();
        _updateAllInternalBatteryItems();
    });
    observe(HTSignificantTimeChangedNotification, block([this] { _resetTimeItemFormatter(); }));
    observe(HTCurrentLocaleDidChangeNotification, block([this] {
                _resetTimeItemFormatter();
                _updateBatteryItems(nullptr);
            }));
    observe(HTWorkspaceDidWakeFromSleepNotification, [this] { _restartTimeItemTimer(); });
    observe(HTUIBatteryNotChargingStatusChangedNotification, [this] { _noteNotChargingStatusChanged(); });
    observe(HTBatterySaverModeDidChangeNotification, block([this] { _updateBatteryItems(nullptr); }));
    observe(HTWifiManagerLinkWillChangeNotification, [this] { beginCoalescentBlock(); });
    observe(HTWifiManagerLinkDidChangeNotification, [this] { endCoalescentBlock(); });
    for (const char* name : {HTWifiSignalStrengthChangedNotification, HTWifiManagerLinkHotSpotnessDidChangeNotification})
        observe(name, block([this] { _wifiHandler(); }));
    observe(HTTelephonyManagerWillProcessAirplaneModeChangeNotification, [this] { beginCoalescentBlock(); });
    observe(HTTelephonyManagerAirplaneModeDidChangeNotification, [this] { _noteAirplaneModeChanged(); });
    observe(HTTelephonyManagerDidProcessAirplaneModeChangeNotification, [this] { endCoalescentBlock(); });
    observe(HTLastKnownNetworkCountryCodeDidChangeNotification, block(item(kHTStatusBarItemService)));
    observe(HTSignalStrengthChangedNotification, block(item(kHTStatusBarItemSignalStrength)));
    observe(HTTTYChangedNotification, block(item(kHTStatusBarItemTTY)));
    observe(HTVPNConnectionChangedNotification, block(item(kHTStatusBarItemVPN)));
    observe(HTCallForwardingChangedNotification, block(item(kHTStatusBarItemCallForwarding)));
    observe(HTDataConnectionTypeChangedNotification, block([this] {
                updateStatusBarItem(kHTStatusBarItemVPN);
                _wifiHandler();
            }));
    observe(HTOperatorNameChangedNotification, block([this] { _operatorHandler(); }));
    for (const char* name : {"HTTelephonyManagerDidStartNotification", "HTTelephonyDaemonRestartNotification",
                             HTServiceAvailabilityChangedNotification, "HTPostponementStatusChangedNotification",
                             HTSIMStatusChangedNotification})
        observe(name, block([this] {
                    updateStatusBarItem(kHTStatusBarItemAirplaneMode);
                    updateStatusBarItem(kHTStatusBarItemCallForwarding);
                    updateStatusBarItem(kHTStatusBarItemDataNetwork);
                    _operatorHandler();
                }));
    observe(HTBluetoothConnectionChangedNotification, block(item(kHTStatusBarItemBluetooth)));
    for (const char* name : {HTBluetoothBatteryAvailabilityChangedNotification, HTBluetoothBatteryLevelChangedNotification})
        observe(name, block(item(kHTStatusBarItemBluetoothBattery)));
    for (const char* name : {"HTFrontmostDisplayChangedNotification", HTApplicationShowsProgressChangedNotification})
        observe(name, block(item(kHTStatusBarItemActivity)));
    observe(HTOrientationLockChangedNotification, block(item(kHTStatusBarItemRotationLock)));
    observe(HTQuietModeStatusChangedNotification, block(item(kHTStatusBarItemQuietMode)));
    observe(HTThermalConditionsDidChangeNotification, block(item(kHTStatusBarItemThermalColor)));
    observe(HTAutocastConnectedStatusChangedNotificationName, block(item(kHTStatusBarItemAutocast)));
    for (const char* name : {HTAssistantIsRunningDidChangeNotification, HTUIPluginVisibilityDidChangeNotification})
        observe(name, block(item(kHTStatusBarItemAssistant)));
    observe(HTNetworkTetheringStateChangedNotification, block([this] { _updateTetheringState(); }));

    std::weak_ptr<HTStatusBarStateAggregator> weakSelf =
        std::static_pointer_cast<HTStatusBarStateAggregator>(shared_from_this());
    BYBatteryDeviceController::sharedInstance()->addDeviceChangeHandlerWithIdentifier(
        [weakSelf](const std::shared_ptr<BYBatteryDevice>& device) {
            FNQueue::main()->async([weakSelf, device] {
                if (auto self = weakSelf.lock(); self && device->isInternal())
                    self->_updateBatteryItems(device);
            });
        },
        kBatteryHandlerIdentifier);
    HTDateTimeController::sharedInstance()->addObserver(
        std::static_pointer_cast<HTStatusBarStateAggregator>(shared_from_this()));
    auto defaults = HTDefaults::localDefaults()->statusBarDefaults();
    for (const char* key : {"showBatteryPercentage", "showBatteryLevel"})
        observations_.push_back(defaults->observeDefaultOnQueueWithBlock(key, FNQueue::main(), [this] { _updateBatteryStuff(); }));
}

void HTStatusBarStateAggregator::_updateBatteryStuff()
{
    inBlock([this] {
        updateStatusBarItem(kHTStatusBarItemBatteryPercent);
        HTBluetoothController::sharedInstance()->updateBattery();
    });
}
