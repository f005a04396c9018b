#include "telephony/HTTelephonyManager.h"

#include "audio/AQSystemController.h"
#include "callcontrol/TWCallCenter.h"
#include "core/HTDefaults.h"
#include "core/HTExternalDefaults.h"
#include "core/HTExternalGlobalDefaults.h"
#include "core/HTNotifications.h"
#include "device/HTBluetoothController.h"
#include "device/HTWiFiManager.h"
#include "core/HTStatusBarishLogger.h"
#include "device/HTBacklightController.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "homescreen/HTIconController.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNAssert.h"
#include "foundation/FNDevice.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNQueue.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNTimer.h"
#include "hearthuiservices/HTUINotifications.h"
#include "homescreen/HTIconController.h"
#include "telephony/HTTelephonyManagerLogging.h"
#include "telephony/HTUSSDAlert.h"
#include "telephony/TYServerConnection.h"
#include "telephony/TYTelephonyCenter.h"

#include <mutex>
#include <utility>

namespace {

constexpr char kTelephonyClientIdentifier[] = "com.varnel.hearth";
constexpr char kTelephonyBackgroundIdentifier[] = "com.varnel.hearth.background";
constexpr char kTelephonyAudioLoggingNotification[] = "LKAudioLoggingChangedNotification";

std::shared_ptr<HTTelephonyManager>& sharedManager()
{
    static std::shared_ptr<HTTelephonyManager> manager;
    static const FNProcessStateReset kResetManager([] { FNProcessState::retire(std::exchange(manager, nullptr)); });
    return manager;
}

// The background query queue, its connection and the fast-dormancy assertion; the connection and
// the assertion are touched only on the queue.
struct TelephonyBackground {
    std::shared_ptr<FNQueue> queue;
    std::shared_ptr<TYServerConnection> connection;
    std::shared_ptr<TYDormancySuspendAssertion> dormancyAssertion;
};

std::shared_ptr<TelephonyBackground>& telephonyBackgroundStorage()
{
    static std::shared_ptr<TelephonyBackground> background;
    static const FNProcessStateReset kResetBackground([] { FNProcessState::retire(std::exchange(background, nullptr)); });
    return background;
}

std::shared_ptr<TelephonyBackground> telephonyBackground()
{
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    auto& background = telephonyBackgroundStorage();
    if (!background) {
        background = std::make_shared<TelephonyBackground>();
        background->queue = FNQueue::serial("HTTelephonyManagerBackgroundQueryQueue");
        background->connection = _TYServerConnectionCreateWithIdentifier(kTelephonyBackgroundIdentifier, nullptr);
        _TYServerConnectionSetTargetQueue(background->connection, background->queue);
    }
    return background;
}

void telephonyLog(const std::string& line)
{
    HTTelephonyLog(line);
}

void assertTelephonyMainThread()
{
    HTAssertTelephonyMainThread();
}

void queue_setFastDormancySuspended(bool suspended, const std::shared_ptr<TYServerConnection>& connection)
{
    auto background = telephonyBackground();
    if (suspended) {
        if (!connection || background->dormancyAssertion)
            return;
        std::shared_ptr<TYDormancySuspendAssertion> assertion;
        const TYError error = _TYServerConnectionDormancySuspendAssertionCreate(connection, kTelephonyClientIdentifier, &assertion);
        if (error.failed()) {
            FNLog("TYServerConnection failed to acquire fastDormancySuspend assertion: (%i, %i)", error.domain, error.code);
            return;
        }
        background->dormancyAssertion = assertion;
    } else if (background->dormancyAssertion) {
        _TYServerConnectionDormancySuspendAssertionRelease(std::exchange(background->dormancyAssertion, nullptr));
    }
}

// The telephony centre's handlers get the manager as observer.
void _HTEmergencyCallBackModeChangeHandler(TYTelephonyCenter&, const std::shared_ptr<FNObject>&, const std::string& name,
                                           const FNValue& userInfo)
{
    assertTelephonyMainThread();
    if (auto backlight = HTBacklightController::sharedInstanceIfExists())
        backlight->resetIdleTimerAndUndim(true);
    const auto mode = userInfo[kTYEmergencyCallBackMode].asBoolean();
    if (!mode) {
        const std::string line = FNFormat("%s could not understand payload for %@ -> %@", "_HTEmergencyCallBackModeChangeHandler",
                                          name, userInfo);
        FNLog("%@", line);
        telephonyLog(line);
        return;
    }
    if (auto manager = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false))
        manager->_setIsInEmergencyCallbackMode(*mode);
}

} // namespace

void HTTelephonyLog(const std::string& line)
{
    HTStatusBarishLogger::sharedInstance()->logAtLevel(3, "HTStatusBarishLog", line);
}

void HTTelephonyLogBoth(const std::string& line)
{
    FNLogDebug("%@", line);
    HTTelephonyLog(line);
}

void HTAssertTelephonyMainThread()
{
    FN_ASSERT(FNQueue::main()->isCurrent(), "this call must be made on the main thread");
}

std::optional<std::string> HTTelephonyBoundedNetworkName(const std::optional<std::string>& name)
{
    if (!name)
        return std::nullopt;
    return HTUSSDBoundedNetworkText(*name, HTTelephonyMaximumNetworkNameLength);
}

void HTTelephonyPost(const char* name, const std::shared_ptr<FNObject>& object)
{
    FNNotificationCenter::defaultCenter()->postNotificationName(name, object);
}

const char* HTStringFromTelephonyTriState(HTTelephonyTriState state)
{
    switch (state) {
    case HTTelephonyTriStateError:
        return "error";
    case HTTelephonyTriStateNotSet:
        return "notSet";
    case HTTelephonyTriStateFalse:
        return "false";
    case HTTelephonyTriStateTrue:
        return "true";
    }
    return "notSet";
}

std::shared_ptr<HTTelephonyManager> HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(bool create)
{
    auto& manager = sharedManager();
    if (!manager && create) {
        manager = std::make_shared<HTTelephonyManager>();
        manager->_start();
    }
    return manager;
}

HTTelephonyManager::~HTTelephonyManager()
{
    for (const auto* timer : {&restartTimer_, &updateCallsTimer_, &startupNotificationTimer_, &fakeServiceTimer_,
                              &fakeCellServiceTimer_, &updateRegistrationTimer_}) {
        if (*timer)
            (*timer)->invalidate();
    }
    auto notify = FCNotifyCenter::sharedInstance();
    for (int token : notifyTokens_)
        notify->cancel(token);
}

void HTTelephonyManager::_start()
{
    containsCellularRadio_ = DQGetBoolAnswer("contains-cellular-radio");
    hasCellularTelephony_ = DQGetBoolAnswer("CellularTelephonyCapability");
    hasCellularData_ = DQGetBoolAnswer("cellular-data");
    inEmergencyCallbackMode_ = HTTelephonyTriStateNotSet;
    _subscribeRadio();
    _subscribe();
    _startVPNWatchers();
    setNetworkRegistrationEnabled(true);
    _updateState();
    _scheduleAfter(updateCallsTimer_, 0, kFNRunLoopDefaultMode, &HTTelephonyManager::updateCalls);
    _startTetheringWatcher();
    HTDefaults::externalDefaults()->globalDefaults()->removeFormattedPhoneNumberFromGlobalPreferences();
    radioPreferences_ = std::make_shared<RadioSwitchPreferences>();
    radioPreferences_->setDelegate(std::static_pointer_cast<HTTelephonyManager>(shared_from_this()));
    HTAudioLoggingChanged();
    _startCellularFallbackWatcher();
    {
        std::weak_ptr<HTTelephonyManager> weakSelf = std::static_pointer_cast<HTTelephonyManager>(shared_from_this());
        observations_.push_back(FNNotificationCenter::defaultCenter()->addObserverForName(
            HTWifiManagerPrimaryInterfaceMayHaveChangedNotification, nullptr, nullptr, [weakSelf](const auto&) {
                if (auto manager = weakSelf.lock())
                    manager->_updateDataConnectionType();
            }));
    }
    _updateDataConnectionType();
    _scheduleAfter(startupNotificationTimer_, 0, kFNRunLoopDefaultMode, &HTTelephonyManager::_postStartupNotification);
    TWCallCenter::sharedInstance();
    TWAudioSystemController::sharedAudioSystemController();
}

std::shared_ptr<TYTelephonyCenter> HTTelephonyManager::defaultTelephonyCenter()
{
    TYTelephonyCenterSetDefaultRunloop();
    return TYTelephonyCenterGetDefault();
}

void HTTelephonyManager::_subscribe()
{
    auto self = std::static_pointer_cast<HTTelephonyManager>(shared_from_this());
    std::weak_ptr<HTTelephonyManager> weakSelf = self;

    auto local = FNNotificationCenter::defaultCenter();
    auto observe = [&](const char* name, void (HTTelephonyManager::*handler)(const std::shared_ptr<FNNotification>&)) {
        observations_.push_back(local->addObserverForName(name, nullptr, nullptr, [weakSelf, handler](const auto& note) {
            if (auto manager = weakSelf.lock())
                ((*manager).*handler)(note);
        }));
    };
    auto observePlain = [&](const char* name, void (HTTelephonyManager::*handler)()) {
        observations_.push_back(local->addObserverForName(name, nullptr, nullptr, [weakSelf, handler](const auto&) {
            if (auto manager = weakSelf.lock())
                ((*manager).*handler)();
        }));
    };
    observe(TWCallCenterCallStatusChangedNotification, &HTTelephonyManager::callEventHandler);
    observe(TWCallCenterCallCarryoverStateChangedNotification, &HTTelephonyManager::callEventHandler);
    observe(TWCallCenterControlFailureNotification, &HTTelephonyManager::handleCallControlFailure);
    observePlain(TWCallCenterRestartNotification, &HTTelephonyManager::HTTelephonyDaemonRestartHandler);
    observePlain(TWCallCenterModelStateChangedNotification, &HTTelephonyManager::updateHearth);
    observePlain(TWAudioSystemAudioPickableRoutesChanged, &HTTelephonyManager::telephonyAudioChangeHandler);

    if (auto token = FCNotifyCenter::sharedInstance()->registerDispatch(kTelephonyAudioLoggingNotification, FNQueue::main(),
                                                                        [weakSelf](int) {
                                                                            if (auto manager = weakSelf.lock())
                                                                                manager->HTAudioLoggingChanged();
                                                                        }))
        notifyTokens_.push_back(*token);

    observePlain(AQSystemController_HeadphoneJackIsConnectedDidChangeNotification, &HTTelephonyManager::_headphoneChanged);
    observePlain(HTBluetoothConnectionChangedNotification, &HTTelephonyManager::_postDataConnectionTypeChanged);
    observe(HTProximityDidChangeNotification, &HTTelephonyManager::_proximityChanged);
}

void HTTelephonyManager::_subscribeRadio()
{
    auto self = std::static_pointer_cast<HTTelephonyManager>(shared_from_this());
    auto center = defaultTelephonyCenter();
    using Handler = void (HTTelephonyManager::*)(const FNValue&);
    using Plain = void (HTTelephonyManager::*)();
    auto add = [&](const char* name, TYSuspensionBehavior behavior, Handler handler) {
        TYTelephonyCenterAddObserver(
            center, self,
            [handler](TYTelephonyCenter&, const std::shared_ptr<FNObject>& observer, const std::string&, const FNValue& info) {
                assertTelephonyMainThread();
                (static_cast<HTTelephonyManager&>(*observer).*handler)(info);
            },
            name, behavior);
    };
    auto addPlain = [&](const char* name, TYSuspensionBehavior behavior, Plain handler) {
        TYTelephonyCenterAddObserver(
            center, self,
            [handler](TYTelephonyCenter&, const std::shared_ptr<FNObject>& observer, const std::string&, const FNValue&) {
                assertTelephonyMainThread();
                (static_cast<HTTelephonyManager&>(*observer).*handler)();
            },
            name, behavior);
    };
    auto provisioning = [&](const char* name, int status) {
        TYTelephonyCenterAddObserver(
            center, self,
            [status](TYTelephonyCenter&, const std::shared_ptr<FNObject>& observer, const std::string&, const FNValue&) {
                assertTelephonyMainThread();
                static_cast<HTTelephonyManager&>(*observer)._provisioningUpdateWithStatus(status);
            },
            name, TYSuspensionBehavior::deliverImmediately);
    };
    const auto immediate = TYSuspensionBehavior::deliverImmediately;
    const auto coalesce = TYSuspensionBehavior::coalesce;
    if (containsCellularRadio_) {
        provisioning(kTYServiceProvisioningStartedNotification, 0);
        provisioning(kTYServiceProvisioningSuccessfulNotification, 1);
        provisioning(kTYServiceProvisioningFailedNotification, 2);
    }
    if (hasCellularTelephony_) {
        add(kTYCallForwardedNotification, immediate, &HTTelephonyManager::_CallForwardedHandler);
        addPlain(kTYCallForwardingActiveNotification, immediate, &HTTelephonyManager::_CallForwardingActiveHandler);
        TYTelephonyCenterAddObserver(
            center, self,
            [](TYTelephonyCenter&, const std::shared_ptr<FNObject>& observer, const std::string& name, const FNValue& info) {
                assertTelephonyMainThread();
                static_cast<HTTelephonyManager&>(*observer)._CallForwardingSettingChanged(name, info);
            },
            kTYIndicatorsUnconditionalCallForwardingNotification, immediate);
        TYTelephonyCenterAddObserver(center, self, &_HTEmergencyCallBackModeChangeHandler,
                                     kTYEmergencyCallBackModeStatusNotification, immediate);
    }
    add(kTYSIMSupportSIMStatusChangeNotification, immediate, &HTTelephonyManager::_SIMChangedHandler);
    addPlain(kTYRegistrationCellChangedNotification, immediate, &HTTelephonyManager::_CellChangedHandler);
    addPlain(kTYRegistrationNewServingNetworkNotification, immediate, &HTTelephonyManager::_CellChangedHandler);
    add(kTYRegistrationDisplayStatusChangedNotification, immediate, &HTTelephonyManager::_RegistrationStatusChangedHandler);
    add(kTYIndicatorsSignalStrengthNotification, coalesce, &HTTelephonyManager::_SignalStrengthChanged);
    add(kTYRegistrationOperatorNameChangedNotification, immediate, &HTTelephonyManager::_OperatorNameChanged);
    addPlain(kTYRegistrationServiceProviderNameChangedNotification, immediate, &HTTelephonyManager::_ProviderNameChanged);
    addPlain(kTYPowerRadioModuleDeadNotification, immediate, &HTTelephonyManager::_RadioModuleDead);
    add(kTYRegistrationDataStatusChangedNotification, coalesce, &HTTelephonyManager::_DataStatusChanged);
    if (DQGetBoolAnswer("data-plan")) {
        add(kTYRegistrationCellularDataPlanActivateFailedNotification, immediate, &HTTelephonyManager::_DataPlanActivateFailed);
        add(kTYCellularDataPlanStatusNotification, immediate, &HTTelephonyManager::_DataPlanStatusHandler);
    }
    add(kTYRegistrationCellularDataPlanHideIndicatorNotification, immediate, &HTTelephonyManager::_HideDataIndicatorChanged);
    std::weak_ptr<HTTelephonyManager> weakSelf = self;
    auto notify = FCNotifyCenter::sharedInstance();
    if (auto token = notify->registerDispatch("com.varnel.relayhouse.InternationalRoamingEDGE.changed", FNQueue::main(),
                                              [weakSelf](int) {
                                                  if (auto manager = weakSelf.lock())
                                                      manager->_DataStatusChanged(FNValue());
                                              }))
        notifyTokens_.push_back(*token);
    addPlain(kTYPowerRadioModuleResetNotification, coalesce, &HTTelephonyManager::_BasebandReset);
    addPlain(kTYPostponementStatusChangeNotification, immediate, &HTTelephonyManager::postponementStatusChanged);

    _noteOperatorPreferencesPathAtStart();
    addPlain(kTYCarrierSettingsNewOperatorNotification, TYSuspensionBehavior::drop, &HTTelephonyManager::_OperatorBundleChanged);
    addPlain(kTYCarrierSettingsNewCarrierNotification, TYSuspensionBehavior::drop, &HTTelephonyManager::_CarrierBundleChanged);
    if (auto token = notify->registerDispatch("com.varnel.hearth.edgeEnabledChanged", FNQueue::main(), [weakSelf](int) {
            if (auto manager = weakSelf.lock())
                manager->_resetModemConnectionType();
        }))
        notifyTokens_.push_back(*token);
}

void HTTelephonyManager::_scheduleAfter(std::shared_ptr<FNTimer>& slot, double delay, const std::string& mode,
                                        void (HTTelephonyManager::*perform)())
{
    if (slot)
        slot->invalidate();
    std::weak_ptr<HTTelephonyManager> weakSelf = std::static_pointer_cast<HTTelephonyManager>(shared_from_this());
    slot = FNTimer::timerWithTimeIntervalRepeatsBlock(delay, false, [weakSelf, perform](FNTimer&) {
        if (auto manager = weakSelf.lock())
            ((*manager).*perform)();
    });
    FNRunLoop::main()->addTimerForMode(slot, mode);
}

void HTTelephonyManager::_postStartupNotification()
{
    FNNotificationCenter::defaultCenter()->postNotificationName(HTTelephonyManagerDidStartNotification);
}

std::shared_ptr<TYServerConnection> HTTelephonyManager::_serverConnection()
{
    if (serverConnection_)
        return serverConnection_;
    serverConnection_ = _TYServerConnectionCreateWithIdentifier(kTelephonyClientIdentifier, [] {});
    if (!serverConnection_)
        FNLog("Unable to create FCServerConnection. Telephony state may be incorrect.");
    return serverConnection_;
}

void HTTelephonyManager::_serverConnectionDidError(const TYError& error)
{
    FNLog("TYServerConnection returned error: (%i, %i). Destroying connection. (Callstack: %@)", error.domain, error.code,
          FNFormat("%s", "main thread"));
    // Errors in a row keep postponing the one restart.
    _scheduleAfter(restartTimer_, 1.0, kFNRunLoopCommonModes, &HTTelephonyManager::HTTelephonyDaemonRestartHandler);
}

void HTTelephonyManager::HTTelephonyDaemonRestartHandler()
{
    if (restartTimer_)
        std::exchange(restartTimer_, nullptr)->invalidate();
    serverConnection_ = nullptr;
    _serverConnection();
    _performQueryInBackgroundWithMainQueueResultHandler(
        [](const std::shared_ptr<TYServerConnection>&) {
            auto background = telephonyBackground();
            if (!background->dormancyAssertion)
                return;
            // The suspension outlives the restart: taken again on a fresh background connection.
            _TYServerConnectionDormancySuspendAssertionRelease(std::exchange(background->dormancyAssertion, nullptr));
            background->connection = _TYServerConnectionCreateWithIdentifier(kTelephonyBackgroundIdentifier, nullptr);
            _TYServerConnectionSetTargetQueue(background->connection, background->queue);
            queue_setFastDormancySuspended(true, background->connection);
        },
        nullptr);
    handleCallControlFailure(nullptr);
    _updateState();
    updateCallForwardingIndicator();
    // Whatever idle-mode text the old daemon brought goes with it.
    if (auto icons = HTIconController::sharedInstanceIfExists())
        icons->setIdleModeText(std::nullopt);
    FNNotificationCenter::defaultCenter()->postNotificationName(HTTelephonyDaemonRestartNotification);
}

void HTTelephonyManager::_performQueryInBackgroundWithMainQueueResultHandler(
    std::function<void(const std::shared_ptr<TYServerConnection>&)> query, std::function<void()> result)
{
    auto background = telephonyBackground();
    background->queue->async([background, query = std::move(query), result = std::move(result)] {
        if (query)
            query(background->connection);
        if (result)
            FNQueue::main()->async(result);
    });
}

void HTTelephonyManager::_updateState()
{
    std::weak_ptr<HTTelephonyManager> weakSelf = std::static_pointer_cast<HTTelephonyManager>(shared_from_this());
    _fetchOperatorNameWithCompletion([weakSelf](const auto& name) {
        if (auto self = weakSelf.lock())
            self->setOperatorName(name);
    });
    updateAirplaneMode();
    updateLocale();
    updateTTYIndicator();
}

void HTTelephonyManager::setFastDormancySuspended(bool suspended)
{
    assertTelephonyMainThread();
    _performQueryInBackgroundWithMainQueueResultHandler(
        [suspended](const std::shared_ptr<TYServerConnection>&) {
            queue_setFastDormancySuspended(suspended, telephonyBackground()->connection);
        },
        nullptr);
}

void HTTelephonyManager::_proximityChanged(const std::shared_ptr<FNNotification>& notification)
{
    setLimitTransmitPowerPerBandEnabled(notification && notification->userInfo()[kHTNotificationKeyState].asBoolean().value_or(false));
}

void HTTelephonyManager::setLimitTransmitPowerPerBandEnabled(bool enabled)
{
    FNLog("Setting _TYServerConnection%@TransmitPowerLimitPerBand()", enabled ? "Enable" : "Disable");
    if (!serverConnection_)
        return;
    if (enabled)
        _TYServerConnectionEnableTransmitPowerLimitPerBand(serverConnection_);
    else
        _TYServerConnectionDisableTransmitPowerLimitPerBand(serverConnection_);
}

void HTTelephonyManager::dumpBasebandState(const std::string& reason)
{
    auto connection = _serverConnection();
    if (!connection)
        return;
    FNLog("Dumping baseband state: %@", reason);
    const TYError error = _TYServerConnectionDumpBasebandState(connection, reason);
    if (error.failed())
        _serverConnectionDidError(error);
}

bool HTTelephonyManager::MALoggingEnabled()
{
    auto connection = _serverConnection();
    if (!connection)
        return false;
    FNValue value;
    if (_TYServerConnectionCopyTraceProperty(connection, "CSILog", "enabled", &value).failed())
        return false;
    return value.asBoolean().value_or(false);
}

FNValue HTTelephonyManager::_copyFromService(TYError (*copy)(const std::shared_ptr<TYServerConnection>&, FNValue*))
{
    auto connection = _serverConnection();
    if (!connection)
        return FNValue();
    FNValue value;
    const TYError error = copy(connection, &value);
    if (error.failed()) {
        _serverConnectionDidError(error);
        return FNValue();
    }
    return value;
}

FNValue HTTelephonyManager::copyMobileEquipmentInfo()
{
    return _copyFromService(&_TYServerConnectionCopyMobileEquipmentInfo);
}

FNValue HTTelephonyManager::copyTelephonyCapabilities()
{
    return _copyFromService(&_TYServerConnectionCopySystemCapabilities);
}

void HTTelephonyManager::HTAudioLoggingChanged()
{
    const std::string path = FNDevice::homeDirectory() + "/Media/Larkmoor/lk.plist";
    const auto list = FNPropertyListSerialization::propertyListWithContentsOfFile(path);
    loggingCallAudio_ = list && (*list)["isStreaming"].asBoolean().value_or(false);
}

void HTTelephonyManager::_cancel(std::shared_ptr<FNTimer>& slot)
{
    if (slot)
        std::exchange(slot, nullptr)->invalidate();
}
